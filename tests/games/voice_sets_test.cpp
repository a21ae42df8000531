/*
 * Checks how a game's voice set is chosen by language, handed out to the answer buttons and
 * released again. The tests change the catalogue or the boards' data through useContent, open a
 * game, and compare each button's clip with the stored set. Others leave the screen before or
 * after the set arrives and check, through handles they copied earlier, that the load was
 * released. Missing, empty and short sets must leave the game playable without those voices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "games/game_main_control.h"
#include "games/games_fixture.h"
#include "games/object_panel.h"
#include "shell/scenes.h"

namespace bw {
namespace {

using nlohmann::json;
using testing::assetPathOf;
using testing::GamesTest;

// Reads what the games screen holds at the end of every frame, so a test can see the very
// frame before the scene was replaced.
class LeavingProbe : public ComponentOf<LeavingProbe> {
  public:
    // One entry per frame: how many clips the store held, and whether no load handle was still
    // valid.
    struct Seen {
        std::size_t stored;
        bool allReleased;
    };
    // Owned by the test and must outlive the scene, because the probe writes to it up to the last
    // frame.
    std::vector<Seen>* seen = nullptr;
    void lateUpdate() override {
        auto* ctl = gameObject().getComponent<GameMainControl>();
        if (!ctl || !seen) return;
        // An empty list also counts as released, since none_of is true when there is nothing to
        // look at.
        bool released = std::none_of(ctl->audioClipObjList.begin(), ctl->audioClipObjList.end(),
                                     [](const AssetLoadHandle& h) { return h->isValid(); });
        seen->push_back({ctl->audioStore.size(), released});
    }
};

// Gives "none" for a silent button, so a comparison fails with a readable value and no null is
// dereferenced.
std::string clipPathOf(AudioSource& source) {
    return source.clip() ? assetPathOf(*source.clip()) : std::string("none");
}

TEST_F(GamesTest, FrenchLoadsTheFrenchNumbersAndThreeSaysTrois) {
    // Must be set before the opening, which picks the set by language: 1 leads to the key
    // "Numbers_fr".
    settings().setInt("Language", 1);
    GameMainControl& ctl = openLoaded(0);

    ASSERT_EQ(ctl.audioClipObjList.size(), 1u);
    EXPECT_EQ(ctl.audioClipObjList[0]->key(), "Numbers_fr");
    tapObject("3");
    AudioSource& voice = voiceOf("3");
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(clipPathOf(voice), "voices/fr/numbers/3.ogg");
    for (GameObject* b : ctl.answerButtons(0))
        EXPECT_EQ(clipPathOf(*b->getComponent<AudioSource>()),
                  "voices/fr/numbers/" + b->name() + ".ogg");
}

TEST_F(GamesTest, TheAlphabetTakesItsClipsByPositionRowByRow) {
    // Delivered Z to A: names play no part, the k-th button speaks the k-th clip.
    useContent([](json& catalogue, json&) {
        // Reversing the label changes the order of delivery but not the files, so a match by name
        // would still give A its own clip and fail the test.
        auto& label = catalogue["labels"]["Alphabets_en"];
        std::reverse(label.begin(), label.end());
    });
    GameMainControl& ctl = openLoaded(1);

    const auto buttons = ctl.answerButtons(1);
    ASSERT_EQ(buttons.size(), 26u);
    ASSERT_EQ(ctl.audioStore.size(), 26u);
    for (std::size_t k = 0; k < buttons.size(); ++k)
        EXPECT_EQ(buttons[k]->getComponent<AudioSource>()->clip(), ctl.audioStore[k]) << k;
    EXPECT_EQ(clipPathOf(voiceOf("A")), "voices/en/alphabet/Z.ogg");

    // The first letter of the second row follows the first row's last one.
    GameObject* rows = buttons.front()->parent()->parent();
    // Rows are read from the board itself, so the check follows its layout.
    GameObject& firstRow = *rows->child(0);
    GameObject& secondRow = *rows->child(1);
    // A to G fill the first row, so H is at position 7. In the reversed set of 26 that position
    // holds letter 25 - 7 = 18 counted from A as 0, which is S.
    const int firstRowLength = firstRow.childCount();
    AudioSource& rowStart = *secondRow.child(0)->getComponent<AudioSource>();
    EXPECT_EQ(rowStart.clip(), ctl.audioStore[static_cast<std::size_t>(firstRowLength)]);
    EXPECT_EQ(secondRow.child(0)->name(), "H");
    EXPECT_EQ(clipPathOf(rowStart), "voices/en/alphabet/S.ogg");
}

TEST_F(GamesTest, AnAlphabetSetShorterThanTheBoardStopsAtItsEndWithOneLogLine) {
    useContent([](json& catalogue, json&) {
        auto& label = catalogue["labels"]["Alphabets_en"];
        // Keeps positions 0 to 9, so A to J get a voice and K to Z stay silent.
        label.erase(label.begin() + 10, label.end());
    });
    GameMainControl& ctl = openLoaded(1);

    const auto buttons = ctl.answerButtons(1);
    for (std::size_t k = 0; k < buttons.size(); ++k)
        EXPECT_EQ(buttons[k]->getComponent<AudioSource>()->clip() != nullptr, k < 10) << k;
    // One line for the whole set, not one for each of the 16 letters left over.
    EXPECT_EQ(logs().count("has 10 clips for 26 letters"), 1);

    // A silent letter still shows its picture and celebrates.
    tapObject("Z");
    stepSeconds(0.3);
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "Z");
    EXPECT_TRUE(panel().activeSelf());
}

// The probe records each frame of the games screen, so the test can see that the set was let go
// while the screen still existed, not merely as a result of its destruction.
TEST_F(GamesTest, GoingHomeReleasesTheSetFirstAndTheNextVisitSpeaksTheNewLanguage) {
    GameMainControl& ctl = openLoaded(5);
    std::vector<LeavingProbe::Seen> seen;
    ctl.gameObject().addComponent<LeavingProbe>().seen = &seen;
    // A copy of the handles, still usable after the scene and its control are gone; ctl must not
    // be touched once the home screen is open.
    const auto loads = ctl.audioClipObjList;
    ASSERT_EQ(loads.size(), 1u);
    ASSERT_EQ(ctl.audioStore.size(), 18u);

    tapObject("backMain");
    waitForScene(scenes::kMain);
    ASSERT_FALSE(seen.empty());
    // The first frame seen still has all 18 clips, which shows that the empty store at the end
    // comes from leaving.
    EXPECT_EQ(seen.front().stored, 18u);
    EXPECT_EQ(seen.back().stored, 0u);  // the last frame of the games screen
    EXPECT_TRUE(seen.back().allReleased);
    EXPECT_FALSE(loads[0]->isValid());
    EXPECT_TRUE(loads[0]->clips().empty());

    settings().setInt("Language", 2);
    GameMainControl& again = openLoaded(5);
    ASSERT_EQ(again.audioClipObjList.size(), 1u);
    EXPECT_EQ(again.audioClipObjList[0]->key(), "FruitsVeggies_de");
    EXPECT_EQ(clipPathOf(voiceOf("apple")), "voices/de/fruits/apple.ogg");
    // The second visit makes a load of its own and does not bring the old handle back to life.
    EXPECT_FALSE(loads[0]->isValid());
}

TEST_F(GamesTest, AVoiceSetLandingAfterTheGamesClosedIsReleasedAndDoesNothing) {
    // Uses open, not openLoaded, because the load must still be on its way.
    GameMainControl& ctl = open(0);
    const AssetLoadHandle load = ctl.pendingVoiceLoad();
    ASSERT_TRUE(load);
    engine().loadSceneNow(scenes::kMain);  // gone before the set arrives
    // Enough frames for the set to have been delivered, had the screen stayed.
    stepFrames(2);

    EXPECT_FALSE(load->isValid());
    EXPECT_TRUE(load->clips().empty());
    EXPECT_EQ(engine().assets().pendingCount(), 0u);
    // The late arrival must not write a line on behalf of a screen that is gone.
    EXPECT_FALSE(logs().contains("GameMain: "));
    EXPECT_EQ(engine().activeSceneName(), scenes::kMain);
}

TEST_F(GamesTest, TheCleanUpCancelsASetStillOnItsWay) {
    GameMainControl& ctl = open(1);
    const AssetLoadHandle load = ctl.pendingVoiceLoad();
    ASSERT_TRUE(load);
    // Here the scene stays open, so only the clean-up can keep the clips from reaching the buttons
    // two frames later.
    ctl.clearCache();
    stepFrames(2);

    EXPECT_FALSE(load->isValid());
    EXPECT_TRUE(ctl.audioStore.empty());
    EXPECT_TRUE(ctl.audioClipObjList.empty());
    for (GameObject* b : ctl.answerButtons(1))
        EXPECT_EQ(b->getComponent<AudioSource>()->clip(), nullptr) << b->name();
}

// A set that does not load, and one that loads empty: the game goes on silently.
struct SilentSetCase {
    const char* name;
    bool keepLabel;  // false: the catalogue has no such label, so the load fails
    // Handles expected in audioClipObjList: a failed load is not recorded, while an empty set
    // loaded successfully and must still be released later.
    std::size_t recorded;
    const char* logged;
};

void PrintTo(const SilentSetCase& c, std::ostream* os) {
    *os << c.name;
}

class SilentSetTest : public GamesTest, public ::testing::WithParamInterface<SilentSetCase> {};

// Whether the label is absent or has no entries, the buttons stay without clips, one log line
// tells why, and a tap still brings picture and balloons.
TEST_P(SilentSetTest, LeavesTheButtonsSilentAndTheGameGoingOn) {
    const SilentSetCase& c = GetParam();
    useContent([&](json& catalogue, json&) {
        if (c.keepLabel)
            catalogue["labels"]["Colors_en"] = json::array();
        else
            catalogue["labels"].erase("Colors_en");
    });
    GameMainControl& ctl = openLoaded(2);

    EXPECT_EQ(ctl.audioClipObjList.size(), c.recorded);
    EXPECT_TRUE(ctl.audioStore.empty());
    for (GameObject* b : ctl.answerButtons(2))
        EXPECT_EQ(b->getComponent<AudioSource>()->clip(), nullptr);
    EXPECT_EQ(logs().count(c.logged), 1);

    tapObject("blue");
    stepSeconds(0.3);
    EXPECT_FALSE(voiceOf("blue").isPlaying());
    EXPECT_EQ(ctl.objectPanel->sprite->name(), "blue");
    EXPECT_TRUE(animator().getBool(object_panel::kBalloonFlag));

    // Copied before leaving, for the check after the scene is gone. In the "Missing" case the list
    // is empty and the loop checks nothing.
    const auto loads = ctl.audioClipObjList;
    tapObject("backMain");
    waitForScene(scenes::kMain);
    for (const auto& load : loads)
        EXPECT_FALSE(load->isValid());
}

INSTANTIATE_TEST_SUITE_P(Sets, SilentSetTest,
                         ::testing::Values(SilentSetCase{"Missing", false, 0, "did not load"},
                                           SilentSetCase{"Empty", true, 1, "is empty"}),
                         [](const ::testing::TestParamInfo<SilentSetCase>& info) {
                             return info.param.name;
                         });

TEST_F(GamesTest, AClipNamedAsTwoButtonsSpeaksOnBoth) {
    useContent([](json&, json& games) {
        auto& items = games["games"][0]["items"];
        // A separate copy, because adding to the array may move the element it came from.
        json twin = items[2];  // "3"
        items.push_back(twin);
    });
    GameMainControl& ctl = openLoaded(0);
    // Collected by hand, because button() and voiceOf() stop at the first match.
    std::vector<GameObject*> threes;
    for (GameObject* b : ctl.answerButtons(0))
        if (b->name() == "3") threes.push_back(b);
    ASSERT_EQ(threes.size(), 2u);
    EXPECT_NE(threes[0]->getComponent<AudioSource>()->clip(), nullptr);
    EXPECT_EQ(threes[0]->getComponent<AudioSource>()->clip(),
              threes[1]->getComponent<AudioSource>()->clip());
}

}  // namespace
}  // namespace bw
