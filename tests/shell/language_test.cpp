/*
 * Exercises the language service of an engine: where its current language comes from and who is
 * told when it changes. A language set for the run holds until a choice is made, a stored choice
 * comes before the device's language, and the device's language serves when nothing is stored.
 * Choosing stores the index and calls the followers, each tied to an owning component.
 */
#include "shell/language.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/fakes/fake_device_info.h"
#include "engine/fakes/fake_services.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

class LanguageTest : public testing::EngineTest {
  protected:
    LanguageService& language() { return LanguageService::of(engine()); }
    GameObject& makeObject(const char* name) {
        // Opens a scene only for the first object; opening another would replace the one that
        // already holds the earlier object.
        if (!engine().activeScene()) openScene("Lang", [](Scene&) {});
        return engine().activeScene()->createObject(name);
    }
};

// An empty component that serves only as the owner of a follower.
class Marker : public ComponentOf<Marker> {};

TEST_F(LanguageTest, AChoiceIsStoredAndFollowersAreToldInOrderWhileTheirOwnersLive) {
    Marker& first = makeObject("First").addComponent<Marker>();
    Marker& second = makeObject("Second").addComponent<Marker>();
    std::vector<std::string> told;
    language().follow(first, [&] { told.push_back("first " + language().code()); });
    language().follow(second, [&] { told.push_back("second " + language().code()); });

    language().choose(2);
    // The default of -1 would reveal a missing key, as it is no valid index.
    EXPECT_EQ(settings().getInt("Language", -1), 2);
    EXPECT_EQ(told, (std::vector<std::string>{"first de", "second de"}));

    engine().destroy(first.gameObject());
    // After this frame the first owner is gone and its callback, though never withdrawn by hand,
    // must not run.
    stepFrames(1);
    told.clear();
    language().choose(3);
    EXPECT_EQ(told, (std::vector<std::string>{"second es"}));
}

TEST_F(LanguageTest, TheDevicesLanguageIsFollowedUntilOneIsChosen) {
    auto& device = dynamic_cast<FakeDeviceInfo&>(*services().device);
    device.setSystemLanguage("fr");
    EXPECT_EQ(language().code(), "fr");
    device.setSystemLanguage("es");
    EXPECT_EQ(language().code(), "es");
    // Reading the language must not store it, or later changes of the device would be ignored.
    EXPECT_FALSE(settings().hasKey("Language"));
    language().choose(2);
    device.setSystemLanguage("fr");
    EXPECT_EQ(language().code(), "de");
}

TEST_F(LanguageTest, TheRunsLanguageHoldsUntilAChoiceAndStaysInItsEngine) {
    // Stores English so that it disagrees with the German override, which has to win.
    settings().setInt("Language", 0);
    language().setOverride("de");
    EXPECT_EQ(language().code(), "de");
    EXPECT_EQ(language().index(), 2);

    testing::TempDir otherData;
    // A second engine with its own services and data folder; an override kept in global state
    // would make it answer "de".
    Engine other(std::make_unique<Services>(makeFakeServices(otherData.path())));
    EXPECT_EQ(LanguageService::of(other).code(), "en");

    language().choose(1);
    EXPECT_EQ(language().code(), "fr");
}

}  // namespace
}  // namespace bw
