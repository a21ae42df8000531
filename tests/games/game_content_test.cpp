/*
 * Checks how the boards' file, games.json, is read when parts or all of it are wrong. The parser
 * is first given whole texts it must refuse with an exact error, then a file with some bad
 * entries, of which it must keep the good ones. The last tests put an unusable file under the real
 * scene and check that it still opens and leads home.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "games/game_content.h"
#include "games/games_fixture.h"
#include "shell/scenes.h"

namespace bw {
namespace {

using nlohmann::json;

struct BrokenFileCase {
    const char* name;
    const char* text;
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// failures then show the case's name instead of raw bytes.
void PrintTo(const BrokenFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenContentFileTest : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenContentFileTest, GivesNothingAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(parseGameContent(GetParam().text, &error));
    EXPECT_EQ(error, GetParam().error);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. TooDeep also lacks most of its closing brackets, yet the depth error must win
// over "not JSON".
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenContentFileTest,
    ::testing::Values(BrokenFileCase{"Cut", "{\"games\": [", "not JSON"},
                      BrokenFileCase{"Empty", "", "not JSON"},
                      BrokenFileCase{"NotAnObject", "[1, 2]", "needs a 'games' list"},
                      BrokenFileCase{"GamesNotAList", "{\"games\": 3}", "needs a 'games' list"},
                      BrokenFileCase{"TooDeep",
                                     "{\"games\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
                                     "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]}",
                                     "nested deeper than 64"}),
    [](const ::testing::TestParamInfo<BrokenFileCase>& info) { return info.param.name; });

// The five problems are the item with an empty id, the item whose button is a number, the order
// given as text, the single button face, and an iconIndex of 4294967300. That last one is 2^32 +
// 4, so cut to 32 bits it would pass as 4.
TEST(GameContentTest, LeavesOutBrokenGamesAndItemsAndKeepsTheRest) {
    LogCapture logs(LogCapture::Echo::Quiet);
    const char* text = R"({"games": [
        {"id": "numbers", "order": 0, "iconIndex": 0, "columns": 5, "background": "bg.svg",
         "buttonFaces": ["n.svg", "t.svg"],
         "items": [{"id": "1", "button": "b1.svg", "picture": "p1.svg"},
                   {"id": "", "button": "b2.svg", "picture": "p2.svg"},
                   {"id": "3", "button": 3, "picture": "p3.svg"},
                   {"id": "4", "button": "b4.svg", "picture": "p4.svg"}]},
        {"id": "colors", "order": "two", "iconIndex": 2, "background": "bg.svg",
         "buttonFaces": ["n.svg", "t.svg"], "items": []},
        {"id": "fruits", "order": 3, "iconIndex": 5, "background": "bg.svg",
         "buttonFaces": ["n.svg"], "items": []},
        {"id": "wraps", "order": 2, "iconIndex": 4294967300, "background": "bg.svg",
         "buttonFaces": ["n.svg", "t.svg"], "items": []},
        {"id": "alphabet", "order": 1, "iconIndex": 1, "columns": -2, "background": "bg.svg",
         "buttonFaces": ["n.svg", "t.svg"], "backdrop": "flags.svg", "items": []}
    ]})";
    auto games = parseGameContent(text, nullptr);
    ASSERT_TRUE(games);
    ASSERT_EQ(games->size(), 2u);

    const GameContent& numbers = (*games)[0];
    EXPECT_EQ(numbers.columns, 5);
    EXPECT_EQ(numbers.buttonFaces[1], "t.svg");
    ASSERT_EQ(numbers.items.size(), 2u);
    EXPECT_EQ(numbers.items[0].id, "1");
    EXPECT_EQ(numbers.items[1].id, "4");
    // One line for all five, with their number: the screen reads the file at every visit.
    EXPECT_EQ(logs.count("games.json: 5 problems: "), 1);
    EXPECT_EQ(logs.count("left out"), 1);
    // The same text a second time must add no line, so the count stays at 1.
    parseGameContent(text, nullptr);
    EXPECT_EQ(logs.count("left out"), 1);

    const GameContent& alphabet = (*games)[1];
    EXPECT_EQ(alphabet.order, 1);
    // A column count of -2 is raised to 1 and the game is kept; it is not among the five problems.
    EXPECT_EQ(alphabet.columns, 1);
    EXPECT_EQ(alphabet.backdrop, "flags.svg");
}

// The scene with a boards' file it cannot use: no boards, one log line, and the way home.
struct UnusableCase {
    const char* name;
    json games;  // null: no file at all
    const char* logged;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes only the parameter interface, since TestWithParam would bring in a second Test base beside
// the one of GamesTest.
class UnusableContentTest : public testing::GamesTest,
                            public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableContentTest, OpensWithoutBoardsAndStillGoesHome) {
    // Must come before openLoaded, because the scene reads the file as it opens.
    useContent([](json&, json& games) { games = GetParam().games; });
    GameMainControl& ctl = openLoaded(0);
    EXPECT_EQ(logs().count(GetParam().logged), 1);
    EXPECT_TRUE(ctl.answerButtons(0).empty());
    ASSERT_NE(shownBoard(), nullptr);  // the board is there, empty
    EXPECT_EQ(shownBoard()->childCount(), 0);

    tapObject("backMain");
    waitForScene(scenes::kMain);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableContentTest,
    ::testing::Values(UnusableCase{"Missing", nullptr, "no games.json"},
                      UnusableCase{"NotAnObject", json("broken"), "games.json is unusable"}),
    [](const ::testing::TestParamInfo<UnusableCase>& info) { return info.param.name; });

}  // namespace
}  // namespace bw
