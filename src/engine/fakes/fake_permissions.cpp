/*
 * Answers permission questions from two maps keyed by name: one holds what is granted now, the
 * other what a request will answer. They are set independently, so a permission can be held while
 * its answer is Deny. Callbacks run inside requestPermission, before it returns.
 */
#include "engine/fakes/fake_permissions.h"

#include <algorithm>

namespace bw {

bool FakePermissions::hasPermission(const std::string& name) {
    auto it = granted_.find(name);
    return it != granted_.end() && it->second;
}

void FakePermissions::requestPermission(const std::string& name, Callbacks callbacks) {
    requests_.push_back(name);
    auto it = answers_.find(name);
    const Answer answer = it == answers_.end() ? Answer::Grant : it->second;
    switch (answer) {
        case Answer::Grant:
            // Stored before the callback runs, so a callback that asks hasPermission already sees
            // the grant.
            granted_[name] = true;
            if (callbacks.granted) callbacks.granted(name);
            break;
        // A refusal leaves granted_ alone, so an earlier grant still stands.
        case Answer::Deny:
            if (callbacks.denied) callbacks.denied(name);
            break;
        case Answer::DenyAndDontAskAgain:
            if (callbacks.deniedAndDontAskAgain) callbacks.deniedAndDontAskAgain(name);
            break;
        case Answer::None:
            break;
    }
}

void FakePermissions::setGranted(const std::string& name, bool granted) {
    granted_[name] = granted;
}

void FakePermissions::setAnswer(const std::string& name, Answer answer) {
    answers_[name] = answer;
}

const std::vector<std::string>& FakePermissions::requests() const {
    return requests_;
}

int FakePermissions::requestCount(const std::string& name) const {
    return static_cast<int>(std::count(requests_.begin(), requests_.end(), name));
}

}  // namespace bw
