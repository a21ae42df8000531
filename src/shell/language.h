#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace bw {

class Component;

// The language the app speaks, one per engine: the stored "Language" setting (0 "en", 1 "fr",
// 2 "de", 3 "es"; anything else "en"), the device's while none is stored (it is stored only
// when a grown-up picks one), or this run's --lang until a grown-up picks one. The
// labels and voice clips that depend on it follow it through onChange.
class LanguageService : public Subsystem {
  public:
    explicit LanguageService(Engine& engine) : engine_(engine) {}

    // The engine's service, made on first use.
    static LanguageService& of(Engine& engine);

    // The current language code; read from the settings each time, so a value written
    // behind the service's back still counts.
    std::string code() const;
    int index() const;

    // A grown-up's choice: stored, then every follower is told.
    void choose(int languageIndex);

    // A language for this run only ("--lang"); it stands until the stored language changes
    // after it was first seen, so a choice in the settings still takes effect. Followers are
    // told when it changes the language spoken.
    void setOverride(std::optional<std::string> code);

    // Calls onChange after each choice while owner lives; followers are told in the order
    // they began to follow.
    void follow(Component& owner, std::function<void()> onChange);

  private:
    void tellFollowers();

    struct Follower {
        Ref<Component> owner;
        std::function<void()> onChange;
    };

    Engine& engine_;
    std::optional<std::string> override_;
    mutable std::optional<int> overrideSeenStored_;
    std::vector<Follower> followers_;
};

}  // namespace bw
