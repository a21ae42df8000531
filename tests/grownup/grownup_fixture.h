#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "grownup/gate_answer.h"
#include "grownup/grownup_setup.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"
#include "grownup/settings_control.h"
#include "shell/shell_fixture.h"

namespace bw::testing {
// Each test file gets its own copies: the clone test skips component types of tests this way.
namespace {

class CallCounter : public ComponentOf<CallCounter>, public IncomingCallHooks {
  public:
    int armed = 0;
    int disarmed = 0;
    void OpenDialPanel() override { ++armed; }
    void CancelDialPanel() override { ++disarmed; }
};

// The app with the grown-up area booted to the home screen, and the ways a grown-up goes past
// the gate.
class GrownUpTest : public PassesTheGate<ShellTest> {
  protected:
    // The app with the grown-up area, up to the home screen once its intro is over.
    void boot(std::optional<std::string> installer = std::nullopt,
              std::optional<std::string> language = std::nullopt) {
        device().setInstallerPackageName(std::move(installer));
        device().setAppVersion("1.2.3");
        registerGrownUp(engine());
        addCentralExtension(engine(), "test.calls",
                            [](GameObject& root) { root.addComponent<CallCounter>(); });
        AppOptions options;
        options.language = std::move(language);
        startApp(engine(), options);
        // The home scene's pictures decode in the background: let them, frame by frame.
        for (int i = 0; i < 600 && engine().activeSceneName() != "MainScene"; ++i) {
            engine().assets().waitIdle();
            stepFrames(1);
        }
        ASSERT_EQ(engine().activeSceneName(), "MainScene");
        stepSeconds(MainControl::kFirstVisitToolsDelay);
        settleAssets();
    }

    CallCounter& calls() { return *central().gameObject().getComponent<CallCounter>(); }
    GameObject& panel() { return *home().settingPanel; }
    SettingsControl& settingsControl() { return *panel().getComponent<SettingsControl>(); }
    GameObject& named(const std::string& name) {
        GameObject* o = home().gameObject().findDescendant(name);
        if (!o) throw std::logic_error("no object " + name);
        return *o;
    }
    std::string textOf(const GameObject& root, const std::string& key) {
        GameObject* o = root.findDescendant(key);
        if (!o) throw std::logic_error("no label " + key);
        return o->getComponent<Text>()->text;
    }
    float musicVolume() {
        float db = 0.0f;
        EXPECT_TRUE(audio().mixer().group("Music").getFloat("Volume", db));
        return db;
    }

    // Taps a grown-up button and passes the gate.
    void passGateFrom(const std::string& button) {
        tapObject(button);
        passOpeningGate();
    }
    // Passes the gate that has just been asked for.
    void passOpeningGate() {
        ASSERT_TRUE(gate().locked()) << "the gate did not open";
        answerGate();
    }
    void openSettings() {
        passGateFrom("openSettingPanel");
        ASSERT_TRUE(panel().activeInHierarchy());
        stepFrames(1);  // the panel's start
    }
};

}  // namespace
}  // namespace bw::testing
