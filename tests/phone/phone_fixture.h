#pragma once

#include "phone/activity.h"
#include "phone/friends_contact_control.h"
#include "shell/central_control.h"
#include "shell/shell_fixture.h"

namespace bw::testing {

// A phone activity with the persistent central controller and its music, and a contact
// selection that starts empty and is left empty for the next test.
class PhoneTest : public ShellTest {
  protected:
    void SetUp() override {
        for (const auto& activity : {contactsActivity(), dialerActivity(), messagesActivity()})
            registerActivityScene(engine(), activity);
        // The central controller as the splash scene holds it; it moves to the persistent scene.
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
    }
    // Opens a registered scene and returns its controller, found by its object's name.
    template <class Control>
    Control& openControl(const std::string& scene, const std::string& object) {
        engine().loadSceneNow(scene);
        stepFrames(1);
        return *engine().find(object)->template getComponent<Control>();
    }
};

}  // namespace bw::testing
