/*
 * Plays both steps of a review flow, request and launch. Each call is recorded and then wrapped,
 * callback and result together, into an answer that runs at once or waits in one list shared by
 * both steps until completePending.
 */
#include "engine/fakes/fake_review_client.h"

#include "engine/core/log.h"

namespace bw {

void FakeReviewClient::requestReviewFlow(std::function<void(Result)> done) {
    ++requests_;
    logInfo("In-app review flow requested (recorded)");
    // The result is copied now, so a later setRequestResult does not change an answer that is
    // already waiting.
    auto answer = [done = std::move(done), result = requestResult_] {
        if (done) done(result);
    };
    if (deferred_) {
        pending_.push_back(std::move(answer));
    } else {
        answer();
    }
}

void FakeReviewClient::launchReviewFlow(const std::string& ticket, std::function<void(bool)> done) {
    launched_.push_back(ticket);
    logInfo("In-app review flow launched (recorded): " + ticket);
    auto answer = [done = std::move(done), result = launchResult_] {
        if (done) done(result);
    };
    if (deferred_) {
        pending_.push_back(std::move(answer));
    } else {
        answer();
    }
}

void FakeReviewClient::setRequestResult(Result result) {
    requestResult_ = std::move(result);
}

void FakeReviewClient::setLaunchResult(bool done) {
    launchResult_ = done;
}

// Switching this off does not release answers already held back; they still need completePending.
void FakeReviewClient::setDeferred(bool deferred) {
    deferred_ = deferred;
}

int FakeReviewClient::completePending() {
    int ran = 0;
    // An answer may ask again (request, then launch), which adds to the list while it runs.
    while (!pending_.empty()) {
        // Moved out first, because an answer that adds to pending_ while it is being looped over
        // could invalidate the iterators. A deferred request whose callback launches takes two
        // rounds and returns 2.
        auto batch = std::move(pending_);
        pending_.clear();
        for (auto& answer : batch) {
            answer();
            ++ran;
        }
    }
    return ran;
}

int FakeReviewClient::requests() const {
    return requests_;
}

const std::vector<std::string>& FakeReviewClient::launchedTickets() const {
    return launched_;
}

}  // namespace bw
