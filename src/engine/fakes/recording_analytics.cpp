/*
 * Records events and dependency checks behind one mutex, so calls may come from several threads.
 * Readers get copies, which stay as they were while logging goes on. Completions run on a thread
 * that does not hold the mutex, because they may call back into this object and the mutex is not
 * recursive. Waiting callbacks and threads are therefore swapped out of the members before they
 * are run or joined.
 */
#include "engine/fakes/recording_analytics.h"

#include <algorithm>

namespace bw {

std::string RecordingAnalytics::Event::param(const std::string& key) const {
    // The first match wins when a name appears twice, and a parameter present with an empty value
    // looks the same as an absent one.
    for (const auto& [name, value] : params) {
        if (name == key) return value;
    }
    return {};
}

RecordingAnalytics::~RecordingAnalytics() {
    // Destroying a std::thread that is still joinable ends the program. Joining here, before the
    // members go, also lets running completions still use them.
    joinCompletionThreads();
}

void RecordingAnalytics::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    if (!done) done = [](DependencyStatus) {};
    std::unique_lock lock(mutex_);
    ++checks_;
    const DependencyStatus status = status_;
    switch (completion_) {
        case Completion::Immediate:
            lock.unlock();
            done(status);
            break;
        case Completion::OtherThread:
            // Uses the status read at the time of the call, while a Manual check gets the status
            // current when it is completed.
            threads_.emplace_back([done = std::move(done), status] { done(status); });
            break;
        case Completion::Manual:
            pending_.push_back(std::move(done));
            break;
    }
}

void RecordingAnalytics::logEvent(const std::string& name, const EventParams& params) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, params});
}

std::string RecordingAnalytics::defaultAppHandle() const {
    std::lock_guard lock(mutex_);
    return handle_;
}

std::vector<RecordingAnalytics::Event> RecordingAnalytics::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void RecordingAnalytics::clearEvents() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

int RecordingAnalytics::countEvent(const std::string& name, const std::string& paramValue) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        if (e.name != name) return false;
        if (paramValue.empty()) return true;
        // An event counts once, however many of its parameters hold the value.
        return std::any_of(e.params.begin(), e.params.end(),
                           [&](const auto& p) { return p.second == paramValue; });
    }));
}

void RecordingAnalytics::setDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(mutex_);
    status_ = status;
}

void RecordingAnalytics::setCompletion(Completion completion) {
    std::lock_guard lock(mutex_);
    completion_ = completion;
}

void RecordingAnalytics::setAppHandle(std::string handle) {
    std::lock_guard lock(mutex_);
    handle_ = std::move(handle);
}

int RecordingAnalytics::dependencyChecks() const {
    std::lock_guard lock(mutex_);
    return checks_;
}

void RecordingAnalytics::completePendingChecks() {
    std::vector<std::function<void(DependencyStatus)>> pending;
    DependencyStatus status;
    {
        std::lock_guard lock(mutex_);
        // A callback that starts another Manual check adds it to the emptied member list, where it
        // waits for the next call instead of disturbing this loop.
        pending.swap(pending_);
        status = status_;
    }
    for (auto& done : pending)
        done(status);
}

void RecordingAnalytics::joinCompletionThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    // Joined without the mutex, since a completion still running may need it to finish.
    for (auto& t : threads)
        t.join();
}

}  // namespace bw
