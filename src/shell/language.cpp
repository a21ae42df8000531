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
    if (store && store->hasKey(kLanguageKey)) return languageCodeOf(store->getInt(kLanguageKey, 0));
    // Nothing chosen in the settings panel: follow the device, which may change between runs.
    DeviceInfo* device = engine_.services().device.get();
    return languageCodeOf(device ? languageIndexOf(device->systemLanguage()) : 0);
}

int LanguageService::index() const {
    return languageIndexOf(code());
}

void LanguageService::choose(int languageIndex) {
    if (SettingsStore* store = engine_.services().settings.get())
        store->setInt(kLanguageKey, languageIndex);
    tellFollowers();
}

void LanguageService::tellFollowers() {
    std::erase_if(followers_, [](const Follower& f) { return !f.owner; });
    // A follower may begin following others while it is told.
    std::vector<Follower> told = followers_;
    for (const Follower& follower : told)
        if (follower.owner && follower.onChange) follower.onChange();
}

void LanguageService::setOverride(std::optional<std::string> code) {
    const std::string before = this->code();
    override_ = std::move(code);
    overrideSeenStored_.reset();
    // A run's language may change while screens are shown (the tour goes through all four).
    if (this->code() != before) tellFollowers();
}

void LanguageService::follow(Component& owner, std::function<void()> onChange) {
    followers_.push_back({Ref<Component>(&owner), std::move(onChange)});
}

}  // namespace bw
