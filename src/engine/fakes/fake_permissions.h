#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/device.h"

namespace bw {

// Permissions as the test sets them. A request records the name and answers at once with the
// answer set for it (Grant unless set); a granted answer also grants the permission.
class FakePermissions : public Permissions {
  public:
    enum class Answer { Grant, Deny, DenyAndDontAskAgain, None };

    bool hasPermission(const std::string& name) override;
    void requestPermission(const std::string& name, Callbacks callbacks) override;

    void setGranted(const std::string& name, bool granted);
    void setAnswer(const std::string& name, Answer answer);
    const std::vector<std::string>& requests() const;
    int requestCount(const std::string& name) const;

  private:
    std::map<std::string, bool> granted_;
    std::map<std::string, Answer> answers_;
    std::vector<std::string> requests_;
};

}  // namespace bw
