#pragma once

#include <memory>
#include <string>

#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/window.h"

namespace bw {

class Engine;

// What every activity controller shares: the activity-start report and the return home.
// Derive through ActivityControlOf<YourControl>.
class ActivityControl : public Component, public WindowRequestListener {
  public:
    // The names sent to analytics. An empty level name sends no level or screen events (the
    // screens that stand in for activities still to come).
    ActivityControl(std::string levelName, std::string screenName)
        : levelName_(std::move(levelName)), screenName_(std::move(screenName)) {}

    const std::string& levelName() const { return levelName_; }
    const std::string& screenName() const { return screenName_; }

    // The activity's clean-up on the way home; none by default.
    virtual void clearCache() {}

    // Bound to the home button: starts a return of its own and returns at once. Each call
    // starts another; all of them end with the scene.
    void backMain();
    Routine WaitForSceneLoad();

    // The back key (Escape) presses the scene's home button, as a tap on it would: not while
    // something covers it. The child lock, when on, takes the key first.
    bool onWindowRequest(WindowRequest request) override;

    // The level-start and screen-view events; the activity calls it from its opening.
    void reportActivityStart();
    // Hands the scene's own music to the music controller, when the scene has one.
    void insertSceneClip(std::shared_ptr<AudioClip> clip);

  private:
    std::string levelName_;
    std::string screenName_;
};

template <class Derived>
class ActivityControlOf : public ComponentOf<Derived, ActivityControl> {
  public:
    using ComponentOf<Derived, ActivityControl>::ComponentOf;
};

// The return without a wait and without a clean-up (the drawing screen's home button): the
// main music, the level end, then "MainScene".
void returnHomeNow(Engine& engine, const std::string& levelName);

// The standard home button of an activity, top left, named "backMain": calls the activity's
// backMain, with its click and press pulse.
GameObject& buildHomeButton(GameObject& parent, ActivityControl& activity);

// The central music controller's main music, the level end (when there is a level name), then
// "MainScene" at the end of the frame. Shared by both returns.
void leaveForHome(Engine& engine, const std::string& levelName);

}  // namespace bw
