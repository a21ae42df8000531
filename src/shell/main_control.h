#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/graphic.h"
#include "shell/activity.h"
#include "shell/hooks.h"

namespace bw {

class Scene;

// The home screen: the title, the icons that open the activities, their pulse and the tool
// buttons' shake.
class MainControl : public ComponentOf<MainControl>, public IControlParent, public HomeScreen {
  public:
    static constexpr float kFirstVisitDelay = 2.0f;  // the intro; taps wait for it
    static constexpr float kFirstVisitToolsDelay = 3.0f;
    static constexpr float kLaterVisitDelay = 0.1f;

    MainControl();

    Ref<GameObject> mainPanel;
    Ref<GameObject> toolsParent;
    Ref<GameObject> settingPanel;
    Ref<Image> fizzletTitle;
    std::shared_ptr<AudioClip> settingBGM;
    // False at launch, true from 2 s into the first home visit for the rest of the run.
    static inline PerEngine<bool> isReadyToMainScene{false};
    Ref<GameObject> animator;
    int currentState = 0;
    // What the icons open.
    std::shared_ptr<const ActivityList> activities;

    void awake() override;
    void start() override;
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(mainPanel);
        f(toolsParent);
        f(settingPanel);
        f(fizzletTitle);
        f(animator);
    }

    void LoadFizzletTitle();
    void OnInitializeComplete(const AssetLoadHandle& load);
    void loadSelectedGame(int selectedBtn);
    void startAnimateIcons();
    Routine MainIconsAnimation();
    void toolsBtnAnimation();
    void unlockAnimation();

    // The grown-up buttons: both go through the parental gate (0 more apps, 1 settings).
    void openSettingPanel(int index);
    void GoMoreApps(int index);
    void updateActionParent() override;
    void closeSettingPanel() override;
    void setSettingPanel(GameObject& panel, std::shared_ptr<AudioClip> music) override;
    void showSettingPanel() override;

  private:
    void registerOps();
    void askGrownUp(int index);
    void setIntro(bool on);
};

// Later layers add to the home scene while it is built (the settings panel, the rating
// prompt's trigger). A second registration under the same name replaces the first.
using HomeExtension = std::function<void(GameObject& canvas, HomeScreen& home)>;
void addHomeExtension(Engine& engine, const std::string& name, HomeExtension extension);
void clearHomeExtensions(Engine& engine);

// The home scene: a phone with its status bar, the title, the activities' panel icons in rows
// of three ("MainPanel"), the dock with the dock icons, and the two tool buttons.
void buildHomeScene(Scene& scene, std::shared_ptr<const ActivityList> activities);
// The pictures the home scene shows, for a background load to decode first.
std::vector<std::string> homeScenePictures(const ActivityList& activities);

}  // namespace bw
