/*
 * Builds the engine the shell's tests run on and finds the live objects they look at. The
 * constructor adds audio and registers the scenes; launch then starts the app and hands over to
 * waitForScene, which steps frames through stepUntilLoaded and notes the clock's time. The
 * accessors look their objects up at the moment of the call, so the scene that holds them must
 * already be open.
 */
#include "shell/shell_fixture.h"

#include "app/activities.h"
#include "engine/sdl/sdl_audio.h"
#include "shell/common_used.h"

namespace bw::testing {

ActivityList standInActivities() {
    ActivityList list = appActivities();
    for (ActivityDescriptor& activity : list)
        activity.build = nullptr;
    return list;
}

ShellTest::ShellTest() {
    audio_ = &engine().addSubsystem(std::make_unique<AudioSystem>(engine(), makeSdlAudioBackend()));
    registerAppScenes(engine(), standInActivities());
}

ShellTest::~ShellTest() = default;

FakeDeviceInfo& ShellTest::device() {
    return dynamic_cast<FakeDeviceInfo&>(*services().device);
}

void ShellTest::launch(AppOptions options) {
    std::string target = options.startScene;
    startApp(engine(), options);
    waitForScene(target);
}

void ShellTest::waitForScene(const std::string& name) {
    bool up = stepUntilLoaded([&] { return engine().activeSceneName() == name; });
    // A fatal assertion leaves this function only: the caller, launch for one, runs on, and
    // sceneStartedAt_ keeps its old value.
    ASSERT_TRUE(up) << "scene " << name << " did not open; active: " << engine().activeSceneName();
    stepFrames(1);  // its starts run in this frame
    sceneStartedAt_ = engine().clock().time();
}

bool ShellTest::stepUntilLoaded(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        engine().assets().waitIdle();
        engine().step();
    }
    // The last step may have met the condition, so it is tested once more; with maxFrames 0 this
    // is the only test.
    return condition();
}

CentralControl& ShellTest::central() {
    CentralControl* c = CentralControl::Instance(engine()).get();
    if (!c) throw std::logic_error("no central controller");
    return *c;
}

MainControl& ShellTest::home() {
    GameObject* canvas = engine().find("Canvas");
    MainControl* control = canvas ? canvas->getComponent<MainControl>() : nullptr;
    if (!control) throw std::logic_error("no home screen");
    return *control;
}

AudioSource& ShellTest::clickSource() {
    return *central().gameObject().find("CentralBGM/CrossSceneAudio")->getComponent<AudioSource>();
}

}  // namespace bw::testing
