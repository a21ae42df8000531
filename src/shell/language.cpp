#include "shell/language.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/services.h"
#include "shell/common_used.h"

namespace bw {

namespace {
constexpr const char* kLanguageKey = "Language";
}  // namespace

LanguageService& LanguageService::of(Engine& engine) {
    if (auto* service = engine.subsystem<LanguageService>()) return *service;
    return engine.addSubsystem(std::make_unique<LanguageService>(engine));
}

std::string LanguageService::code() const {
    SettingsStore* store = engine_.services().settings.get();
    if (override_) {
        if (!store || !store->hasKey(kLanguageKey)) return *override_;
        int stored = store->getInt(kLanguageKey, 0);
        if (!overrideSeenStored_) overrideSeenStored_ = stored;
        if (*overrideSeenStored_ == stored) return *override_;
    }
    return languageCodeOf(store ? store->getInt(kLanguageKey, 0) : 0);
}

int LanguageService::index() const {
    return languageIndexOf(code());
}

void LanguageService::storeDefault(int languageIndex) {
    SettingsStore* store = engine_.services().settings.get();
    if (store && !store->hasKey(kLanguageKey)) store->setInt(kLanguageKey, languageIndex);
}

void LanguageService::choose(int languageIndex) {
    if (SettingsStore* store = engine_.services().settings.get())
        store->setInt(kLanguageKey, languageIndex);
    std::erase_if(followers_, [](const Follower& f) { return !f.owner; });
    // A follower may begin following others while it is told.
    std::vector<Follower> told = followers_;
    for (const Follower& follower : told)
        if (follower.owner && follower.onChange) follower.onChange();
}

void LanguageService::setOverride(std::optional<std::string> code) {
    override_ = std::move(code);
    overrideSeenStored_.reset();
}

void LanguageService::follow(Component& owner, std::function<void()> onChange) {
    followers_.push_back({Ref<Component>(&owner), std::move(onChange)});
}

}  // namespace bw
