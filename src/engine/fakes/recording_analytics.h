#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/analytics.h"

namespace bw {

// Keeps every event in order for tests to read. The dependency check completes with the status
// the test sets: at once on the caller's thread, on a thread of its own, or when the test says.
class RecordingAnalytics : public AnalyticsClient {
  public:
    struct Event {
        std::string name;
        EventParams params;
        bool operator==(const Event&) const = default;
        // The value of a parameter, empty when absent.
        std::string param(const std::string& key) const;
    };
    enum class Completion { Immediate, OtherThread, Manual };

    RecordingAnalytics() = default;
    ~RecordingAnalytics() override;  // joins the completion threads
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void logEvent(const std::string& name, const EventParams& params) override;
    std::string defaultAppHandle() const override;
    void clearLog() override { clearEvents(); }

    std::vector<Event> events() const;
    void clearEvents();
    // Events of this name; when paramValue is given, only those with a parameter of that value.
    int countEvent(const std::string& name, const std::string& paramValue = {}) const;

    void setDependencyStatus(DependencyStatus status);
    void setCompletion(Completion completion);
    void setAppHandle(std::string handle);
    int dependencyChecks() const;
    // Completion::Manual: runs the checks still waiting, with the current status.
    void completePendingChecks();
    // Waits for the checks running on threads of their own.
    void joinCompletionThreads();

  private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
    DependencyStatus status_ = DependencyStatus::Available;
    Completion completion_ = Completion::Immediate;
    std::string handle_ = "recording";
    int checks_ = 0;
    std::vector<std::function<void(DependencyStatus)>> pending_;
    std::vector<std::thread> threads_;
};

}  // namespace bw
