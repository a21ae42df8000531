/*
 * Takes an activity back to the home scene and connects it to analytics and the central music. The
 * home button calls backMain, whose routine waits, lets the activity clean up and ends in
 * leaveForHome; the back key takes the same path by clicking that button. returnHomeNow goes to
 * leaveForHome directly.
 */
#include "shell/activity_control.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/ui/input.h"
#include "shell/central_control.h"
#include "shell/scenes.h"
#include "shell/shell_assets.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {
constexpr float kLeaveDelay = 0.5f;
constexpr Vec2 kHomeButtonMargin{36.0f, -36.0f};
// buildHomeButton gives the button this name and onWindowRequest looks it up by it, so the two
// must agree.
constexpr const char* kHomeButtonName = "backMain";
}  // namespace

void ActivityControl::backMain() {
    startRoutine(WaitForSceneLoad());
}

Routine ActivityControl::WaitForSceneLoad() {
    co_await seconds(kLeaveDelay);
    // The clean-up comes before leaveForHome, while the activity's scene has not yet been asked to
    // give way.
    clearCache();
    leaveForHome(engine(), levelName_);
}

bool ActivityControl::onWindowRequest(WindowRequest request) {
    if (request != WindowRequest::Back) return false;
    EventSystem* events = engine().subsystem<EventSystem>();
    for (GameObject* o : engine().findAll(kHomeButtonName)) {
        // The search by name runs over the whole engine, so buttons of other scenes and hidden
        // ones are passed over.
        if (o->scene() != gameObject().scene() || !o->activeInHierarchy()) continue;
        Button* button = o->getComponent<Button>();
        if (!button) continue;
        if (events) {
            auto c = o->worldCorners();
            // The middle of two opposite corners is the button's centre: (0, 0) and (100, 60) give
            // (50, 30). A hit on the button or on something inside it counts as uncovered; without
            // an event system the test is left out.
            GameObject* hit = events->raycast(engine().worldToScreen((c[0] + c[2]) * 0.5f));
            if (!hit || !(hit == o || hit->isChildOf(*o))) return false;
        }
        button->click();
        return true;
    }
    return false;
}

void ActivityControl::reportActivityStart() {
    if (levelName_.empty()) return;
    AnalyticsClient& analytics = *engine().services().analytics;
    analytics.logLevelStart(levelName_);
    analytics.logScreenView(screenName_, screenName_);
}

void ActivityControl::insertSceneClip(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;  // the main music goes on
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (CentralBGMControl* bgm = central ? central->CentralBGM() : nullptr)
        bgm->insertClip(std::move(clip));
}

void leaveForHome(Engine& engine, const std::string& levelName) {
    CentralControl* central = CentralControl::Instance(engine).get();
    if (CentralBGMControl* bgm = central ? central->CentralBGM() : nullptr)
        bgm->changetoMainSceneClip();
    else
        logWarning("Going home without the central controller: the music stays as it is");
    if (!levelName.empty()) engine.services().analytics->logLevelEnd(levelName);
    engine.loadScene(scenes::kMain);
}

void returnHomeNow(Engine& engine, const std::string& levelName) {
    leaveForHome(engine, levelName);
}

GameObject& buildHomeButton(GameObject& parent, ActivityControl& activity) {
    Engine& engine = parent.boundEngine();
    // The click handler keeps a Ref and checks it, so a click after the controller is gone does
    // nothing.
    GameObject& button = ui::makeImageButton(
        parent, kHomeButtonName, shell_assets::kHomeButton,
        [activity = Ref<ActivityControl>(&activity)] {
            if (activity) activity->backMain();
        },
        ui::clickClip(engine, shell_assets::kClickBubble));
    ui::pinAt(button, ui::kTopLeft, kHomeButtonMargin);
    return button;
}

}  // namespace bw
