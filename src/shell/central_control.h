#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "shell/central_bgm_control.h"
#include "shell/common_used.h"
#include "shell/hooks.h"

namespace bw {

class Scene;

// Marks a screen for grown-ups: the gate, the settings panel, the rating prompts, the child
// lock's offers. While one is shown with its mark enabled, the pretend call neither arms nor
// rings; closing the screen arms it again. A screen that slides away disables its mark first.
class GrownUpScreen : public ComponentOf<GrownUpScreen> {};

// The one controller that lives for the whole run. The first copy to wake becomes Instance and
// moves to the persistent scene; any later copy destroys itself.
class CentralControl : public ComponentOf<CentralControl>, public IControlParent {
  public:
    // Names of the objects of the central hierarchy.
    static constexpr const char* kObjectName = "CentralControl";
    static constexpr const char* kBgmName = "CentralBGM";
    static constexpr const char* kClickSourceName = "CrossSceneAudio";
    static constexpr const char* kParentAuthName = "ParentAuth";
    static constexpr const char* kRatingPanelName = "AskForRatingPanel";
    static constexpr const char* kFeedbackPanelName = "AskForFeedbackPanel";
    static constexpr const char* kDialPanelName = "DialPanel";
    static constexpr const char* kDialAudioName = "DialPanelAudio";

    CentralControl() = default;

    std::vector<Sprite> profiles;
    std::vector<std::shared_ptr<AudioClip>> profileChatterSfx;
    Ref<GameObject> dialPanel;
    Ref<AudioSource> dialPanelAudioSource;
    std::vector<std::shared_ptr<AudioClip>> dialRingtone;
    Ref<GameObject> askForRatingPanel;
    Ref<GameObject> askForFeedbackPanel;
    FreshOnCopy<InterfaceRef<ParentGate>> parentAuth;
    std::vector<Ref<Text>> translation;
    Ref<CentralBGMControl> centralBGM;

    static inline PerEngine<Ref<CentralControl>> Instance;

    FreshOnCopy<MarketplaceEnum> marketplaceInfo = MarketplaceEnum::UNSUPPORTED;
    FreshOnCopy<int> currentState = 0;
    FreshOnCopy<bool> isNewUpdate = false;
    FreshOnCopy<int> playGameCount = 0;
    FreshOnCopy<int> randomIcon = 0;

    // The object that carries the gate: the grown-up layer puts ParentAuth on it.
    Ref<GameObject> parentAuthObject;
    // Rating and the incoming call, when their layers are present.
    FreshOnCopy<InterfaceRef<ReviewHooks>> review;
    FreshOnCopy<InterfaceRef<IncomingCallHooks>> incomingCall;

    void awake() override;
    void start() override;
    void onDestroy() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(dialPanel);
        f(dialPanelAudioSource);
        f(askForRatingPanel);
        f(askForFeedbackPanel);
        f(parentAuthObject);
        f(centralBGM);
        for (auto& label : translation)
            f(label);
    }

    ParentGate* ParentAuth() const { return parentAuth->get(); }
    CentralBGMControl* CentralBGM() const { return centralBGM.get(); }

    void updateTranslation(const std::vector<Ref<Text>>& labels);
    void UpdateCentralTranslation() { updateTranslation(translation); }
    void GetMarketplaceInfo();
    MarketplaceEnum GetAndroidMarketplace() const { return marketplaceInfo; }
    bool GetisNewUpdate() const { return isNewUpdate; }
    void CheckAnalyticsDependencies();

    bool grownUpScreenShown() const;

    // Forwarded to the layers that own them; nothing happens while a layer is absent.
    // Arming waits while a grown-up screen is shown.
    void updateActionParent() override;
    void CallInAppReview();
    void OpenDialPanel();
    void CancelDialPanel();

    // Hooks registered after wake-up instead of found on the hierarchy.
    void setParentGate(InterfaceRef<ParentGate> gate) { parentAuth = gate; }
    void setReviewHooks(InterfaceRef<ReviewHooks> hooks) { review = hooks; }
    void setIncomingCallHooks(InterfaceRef<IncomingCallHooks> hooks) { incomingCall = hooks; }

    // The analytics client's default app, stored when the start-up check succeeded. The check
    // may complete on another thread.
    std::string app() const;

  private:
    struct AppSlot {
        mutable std::mutex mutex;
        std::string handle;
    };
    void findHooks();

    std::shared_ptr<AppSlot> app_ = std::make_shared<AppSlot>();
};

// Later layers add their objects and components to the central hierarchy while it is built
// (before it wakes). A second registration under the same name replaces the first.
using CentralExtension = std::function<void(GameObject& centralRoot)>;
void addCentralExtension(Engine& engine, const std::string& name, CentralExtension extension);
void clearCentralExtensions(Engine& engine);

// Builds the central hierarchy as a root of scene: "CentralControl" with "CentralBGM" (music,
// with "CrossSceneAudio" for clicks), the dial panel's audio, and the hidden panels
// "DialPanel", "AskForRatingPanel", "AskForFeedbackPanel" and "ParentAuth". Then the
// extensions run.
GameObject& buildCentralControl(Scene& scene);

}  // namespace bw
