/*
 * Builds and runs the one controller that stays alive across scene changes. buildCentralControl
 * creates its object with the music, the sound sources and the hidden overlay panels, then runs
 * the registered extensions on it, so these must be added before the build. awake settles which
 * controller is the instance, and start does the settings, analytics and language work for that
 * one alone. The gate, review and incoming-call features are reached through optional hooks, and a
 * call to a review or call hook that is absent does nothing.
 */
#include "shell/central_control.h"

#include <charconv>
#include <map>

#include "engine/core/analytics.h"
#include "engine/core/assets.h"
#include "engine/core/canvas.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "shell/common_used.h"
#include "shell/language.h"
#include "shell/shell_assets.h"

namespace bw {

namespace {

// Above every scene's canvas: the gate, the prompts and the incoming call stand on top.
constexpr int kOverlaySortingOrder = 100;
constexpr const char* kAmazonInstaller = "com.amazon.venezia";

// Held in the engine's state, so each engine has its own set. The ordered map makes extensions run
// by name, not in the order they were added.
struct CentralExtensions {
    std::map<std::string, CentralExtension> byName;
};

std::map<std::string, CentralExtension>& extensions(Engine& engine) {
    return engine.state<CentralExtensions>().byName;
}

// Anchors on opposite corners with a zero size delta make the rectangle follow its parent: in a
// parent of 1920 by 1080 it is 1920 by 1080.
void fillParent(GameObject& object) {
    object.makeRect();
    object.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    object.setSizeDelta({0.0f, 0.0f});
    object.setAnchoredPosition({0.0f, 0.0f});
}

GameObject& addHiddenPanel(GameObject& root, const char* name) {
    GameObject& panel = root.addChild(name);
    fillParent(panel);
    panel.setActive(false);
    return panel;
}

// A "DateInitialized" that holds no date the clock can use is as good as none.
bool hasFirstStartDate(const SettingsStore& settings) {
    if (!settings.hasKey("DateInitialized")) return false;
    const std::string text = settings.getString("DateInitialized");
    std::int64_t value = 0;
    // The number must fill the whole text: "123abc" parses as 123 but stops before the end and is
    // refused.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size() && fromLocalDateBinary(value))
        return true;
    logWarning("\"DateInitialized\" holds no usable date (\"" + text +
               "\"); the first start is counted from now");
    return false;
}

// Calls a method on each component below the object that implements I. The listeners are gathered
// before the first call, because a listener may add or remove objects and upset a walk in
// progress. An empty Ref casts to null and is skipped. The walk does not ask whether objects are
// active, so hidden panels hear the call too.
template <class I>
void notifyAll(const GameObject& object, void (I::*call)()) {
    std::vector<Ref<Component>> listeners;
    auto walk = [&](auto&& self, const GameObject& o) -> void {
        for (auto& c : o.components())
            if (dynamic_cast<I*>(c.get())) listeners.emplace_back(c.get());
        for (auto& child : o.children())
            self(self, *child);
    };
    walk(walk, object);
    for (auto& ref : listeners)
        if (auto* listener = dynamic_cast<I*>(ref.get())) (listener->*call)();
}

}  // namespace

// The slot is taken when it is empty or when its holder is about to be destroyed. Otherwise this
// object is a copy and removes itself, leaving the instance's music and hooks untouched.
void CentralControl::awake() {
    CentralControl* current = Instance(engine()).get();
    if (!current || current->gameObject().destroyPending()) {
        Instance(engine()) = this;
        // The grown-up's switch for the activity log, before anything is logged this run.
        engine().services().analytics->setRecording(
            engine().services().settings->getInt(kAnalyticsSwitchKey, 1) == 1);
        if (GameObject* bgm = gameObject().find(kBgmName))
            centralBGM = bgm->getComponent<CentralBGMControl>();
        findHooks();
        engine().dontDestroyOnLoad(gameObject());
    } else {
        // A scene holding a copy was loaded again: the instance stays as it is.
        engine().destroy(gameObject());
    }
    GetMarketplaceInfo();
}

// A hook that is already set is kept; only the empty ones are searched for on this object.
void CentralControl::findHooks() {
    if (!*parentAuth) parentAuth = findInterface<ParentGate>(gameObject());
    if (!*review) review = findInterface<ReviewHooks>(gameObject());
    if (!*incomingCall) incomingCall = findInterface<IncomingCallHooks>(gameObject());
}

void CentralControl::start() {
    // A copy that awake has marked for destruction stops here, before it can write settings or
    // follow the language.
    if (Instance(engine()).get() != this) return;
    CheckAnalyticsDependencies();
    updateTranslation(translation);
    SettingsStore& settings = *engine().services().settings;
    // Written once and kept on later starts. The date goes in as text because it is a 64-bit
    // number and the store's numbers are plain int.
    if (!hasFirstStartDate(settings))
        settings.setString("DateInitialized",
                           std::to_string(toLocalDateBinary(engine().clock().now())));
    playGameCount = 0;
    if (dialPanel) dialPanel->setActive(false);
    // A missing version differs from a real one, so a first run counts as a new update too. The
    // stored version is only read here.
    isNewUpdate = settings.getString("AppVersion", "") != engine().services().device->appVersion();
    CommonUsed::LoadGrownUpClip(engine());
    // The grown-up clip and the overlays' labels speak the language chosen next.
    LanguageService::of(engine()).follow(*this, [this] {
        CommonUsed::LoadGrownUpClip(engine());
        UpdateCentralTranslation();
    });
}

void CentralControl::onDestroy() {
    // The instance ends only with the run; its clip must not outlive the audio device.
    if (Instance(engine()).get() == this) CommonUsed::audioClip(engine()).reset();
}

// The plain labels are translated first, then the listeners are told, so a listener finds these
// labels already in the new language.
void CentralControl::updateTranslation(const std::vector<Ref<Text>>& labels) {
    translateLabels(engine(), labels);
    notifyAll<TranslationListener>(gameObject(), &TranslationListener::onTranslationUpdated);
}

// Without an installer marketplaceInfo keeps the value it had. An installer other than the one
// named above counts as Google, including names this code does not know.
void CentralControl::GetMarketplaceInfo() {
    auto installer = engine().services().device->installerPackageName();
    if (!installer || installer->empty()) {
        // The store's own wording; a desktop run has no installer, and its log stays quiet.
        logDebug("No installer found.Ignoring...");
        return;
    }
    if (*installer == kAmazonInstaller) {
        marketplaceInfo = MarketplaceEnum::AMAZON;
        return;
    }
    marketplaceInfo = MarketplaceEnum::GOOGLE;
    logDebug("Unsupported marketplace default Google");
}

void CentralControl::CheckAnalyticsDependencies() {
    AnalyticsClient* client = engine().services().analytics.get();
    if (!client) return;
    // The slot, not this controller, is what a late completion on another thread touches.
    client->checkAndFixDependenciesAsync([slot = app_, client](DependencyStatus status) {
        if (status == DependencyStatus::Available) {
            // The handle is fetched before the lock is taken, so the mutex is held only for the
            // move.
            std::string handle = client->defaultAppHandle();
            std::lock_guard lock(slot->mutex);
            slot->handle = std::move(handle);
        } else {
            logError("Could not resolve all analytics dependencies: " + toString(status));
        }
    });
}

// Returns a copy made under the lock, since the completion may write the handle from another
// thread.
std::string CentralControl::app() const {
    std::lock_guard lock(app_->mutex);
    return app_->handle;
}

void CentralControl::updateActionParent() {
    if (ReviewHooks* hooks = review->get()) hooks->updateActionParent();
}

void CentralControl::CallInAppReview() {
    if (ReviewHooks* hooks = review->get()) hooks->CallInAppReview();
}

// Searches the roots of the whole engine, not just this controller's panels, so a grown-up screen
// inside an ordinary scene counts as well. One that is inactive or disabled does not.
bool CentralControl::grownUpScreenShown() const {
    for (GameObject* root : engine().roots())
        for (const GrownUpScreen* screen : root->getComponentsInChildren<GrownUpScreen>())
            if (screen->isActiveAndEnabled()) return true;
    return false;
}

void CentralControl::OpenDialPanel() {
    if (grownUpScreenShown()) {
        logInfo("The pretend call is not armed while a grown-up screen is shown");
        return;
    }
    if (IncomingCallHooks* hooks = incomingCall->get()) hooks->OpenDialPanel();
}

// Unlike opening, cancelling is not held back by a grown-up screen, so a call armed earlier can
// still be called off while one is shown.
void CentralControl::CancelDialPanel() {
    if (IncomingCallHooks* hooks = incomingCall->get()) hooks->CancelDialPanel();
}

// ---------------------------------------------------------------- building

void addCentralExtension(Engine& engine, const std::string& name, CentralExtension extension) {
    // A second extension under the same name replaces the first, so registering twice does not run
    // it twice.
    extensions(engine)[name] = std::move(extension);
}

// Affects later builds only; what an extension has already added to a controller stays.
void clearCentralExtensions(Engine& engine) {
    extensions(engine).clear();
}

GameObject& buildCentralControl(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& root = scene.createObject(CentralControl::kObjectName);
    fillParent(root);
    root.addComponent<Canvas>().sortingOrder = kOverlaySortingOrder;
    auto& central = root.addComponent<CentralControl>();

    // awake looks this child up by name, and CentralBGMControl takes the AudioSource from its own
    // object, so the source and the control must both sit here.
    GameObject& bgm = root.addChild(CentralControl::kBgmName);
    auto& music = bgm.addComponent<AudioSource>();
    music.outputGroup = "Music";
    auto& bgmControl = bgm.addComponent<CentralBGMControl>();
    bgmControl.splashScreenMusicClip = engine.assets().clip(shell_assets::kOpeningMusic);
    bgmControl.mainMusicClip = engine.assets().clip(shell_assets::kMainMusic);
    // Clicks get a source of their own, so stopping or muting the music does not cut them off.
    GameObject& clicks = bgm.addChild(CentralControl::kClickSourceName);
    clicks.addComponent<AudioSource>().outputGroup = "Sfx";

    GameObject& dialAudio = root.addChild(CentralControl::kDialAudioName);
    auto& dialSource = dialAudio.addComponent<AudioSource>();
    dialSource.outputGroup = "Sfx";
    central.dialPanelAudioSource = &dialSource;

    // Drawn in this order: the gate last, above the prompts and the call that may open it.
    central.dialPanel = &addHiddenPanel(root, CentralControl::kDialPanelName);
    central.askForRatingPanel = &addHiddenPanel(root, CentralControl::kRatingPanelName);
    // This marker is what grownUpScreenShown looks for: while the panel is active, OpenDialPanel
    // refuses to arm the call. The feedback panel gets the same marker.
    central.askForRatingPanel->addComponent<GrownUpScreen>();
    central.askForFeedbackPanel = &addHiddenPanel(root, CentralControl::kFeedbackPanelName);
    central.askForFeedbackPanel->addComponent<GrownUpScreen>();
    central.parentAuthObject = &addHiddenPanel(root, CentralControl::kParentAuthName);

    // Runs last, so an extension finds the panels and sound sources in place. Empty functions are
    // skipped.
    for (auto& [name, extension] : extensions(root.boundEngine()))
        if (extension) extension(root);
    return root;
}

}  // namespace bw
