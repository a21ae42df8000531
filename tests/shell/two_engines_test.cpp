#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/services.h"
#include "engine/core/settings_store.h"
#include "engine/fakes/fake_services.h"
#include "phone/friends_contact_control.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/main_control.h"
#include "shell/shell_fixture.h"

namespace bw {
namespace {

// Two engines in one process, as two windows or two tests would have: what the shell keeps
// for a run (language, the extensions, its shared values) belongs to one engine only.
class TwoEnginesTest : public testing::ShellTest {
  protected:
    TwoEnginesTest() : other(std::make_unique<Services>(makeFakeServices(otherData.path()))) {}
    testing::TempDir otherData;
    Engine other;
};

TEST_F(TwoEnginesTest, NeitherSeesTheOthersShellState) {
    settings().setInt("Language", 0);
    other.services().settings->setInt("Language", 2);
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "en");
    EXPECT_EQ(CommonUsed::getLanguage(other), "de");
    CommonUsed::setLanguageOverride(other, "es");
    EXPECT_EQ(CommonUsed::getLanguage(other), "es");
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "en");

    int ranHere = 0;
    int ranThere = 0;
    addCentralExtension(engine(), "probe", [&](GameObject&) { ++ranHere; });
    addCentralExtension(other, "probe", [&](GameObject&) { ++ranThere; });
    addHomeExtension(other, "probe", [&](GameObject&, HomeScreen&) { ++ranThere; });
    clearHomeExtensions(engine());
    launch();
    stepUntil([&] { return MainControl::isReadyToMainScene(engine()); }, 60 * 4);
    EXPECT_EQ(ranHere, 1);
    EXPECT_EQ(ranThere, 0);
    EXPECT_NE(CommonUsed::askAdultHelps(engine()), nullptr);
    EXPECT_EQ(CommonUsed::askAdultHelps(other), nullptr);
    // The run-long statics: this run's home screen and central controller are not the other's.
    EXPECT_TRUE(MainControl::isReadyToMainScene(engine()));
    EXPECT_FALSE(MainControl::isReadyToMainScene(other));
    EXPECT_NE(CentralControl::Instance(engine()).get(), nullptr);
    EXPECT_EQ(CentralControl::Instance(other).get(), nullptr);
    FriendsContactControl::friendIndex(other) = 3;
    EXPECT_EQ(FriendsContactControl::friendIndex(engine()), -1);
}

}  // namespace
}  // namespace bw
