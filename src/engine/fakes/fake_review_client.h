#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/device.h"

namespace bw {

// Answers review requests as the test sets (a ticket unless set otherwise) and records them.
// Answers come at once, or, when deferred, only at completePending() — as a store that takes
// its time.
class FakeReviewClient : public ReviewClient {
  public:
    void requestReviewFlow(std::function<void(Result)> done) override;
    void launchReviewFlow(const std::string& ticket, std::function<void(bool done)> done) override;

    void setRequestResult(Result result);
    void setLaunchResult(bool done);
    void setDeferred(bool deferred);
    // Runs the answers held back while deferred, in call order; returns how many ran.
    int completePending();

    int requests() const;
    const std::vector<std::string>& launchedTickets() const;

  private:
    Result requestResult_{true, "fake-review-ticket", {}};
    bool launchResult_ = true;
    bool deferred_ = false;
    int requests_ = 0;
    std::vector<std::string> launched_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace bw
