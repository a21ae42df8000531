/*
 * Checks the JSON that dumpScene makes of a running engine: the order of the objects, their
 * bounds, and the fields left out when an object lacks them. The engine tests start from
 * buildFieldScene and look entries up with findInDump, and one has a ScriptRunner write the dump
 * to disk and reads it back. The last test covers the helpers that shorten paths and print
 * numbers, and needs no scene.
 */
#include "engine/automation/scene_dump.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/automation/automation_scene.h"
#include "engine/automation/script_runner.h"

namespace bw {
namespace {

using nlohmann::json;
using SceneDumpTest = testing::AutomationTest;

// Keeps the order of the dump, so one comparison checks both which objects are listed and where.
std::vector<std::string> paths(const json& dump) {
    std::vector<std::string> out;
    for (const json& o : dump["objects"])
        out.push_back(o["path"]);
    return out;
}

TEST_F(SceneDumpTest, ListsSceneThenPersistentObjectsInHierarchyOrder) {
    buildFieldScene();
    GameObject& keeper = engine().activeScene()->createObject("Keeper");
    // Only Keeper is passed to dontDestroyOnLoad, yet its child must move with it to the end of
    // the list.
    keeper.addChild("Inside");
    engine().dontDestroyOnLoad(keeper);

    json dump = dumpScene(engine());
    EXPECT_EQ(dump["scene"], "Fields");
    const std::vector<std::string> want = {
        "Canvas",         "Canvas/Panel",  "Canvas/Painted", "Canvas/Label",    "Canvas/Switch",
        "Canvas/Speaker", "Canvas/Dancer", "Canvas/Off",     "Canvas/Off/Twin", "Canvas/On",
        "Canvas/On/Twin", "Canvas/Turned", "World",          "Keeper",          "Keeper/Inside"};
    EXPECT_EQ(paths(dump), want);

    const json* twin = findInDump(dump, "Canvas/Off/Twin");
    ASSERT_TRUE(twin);
    EXPECT_EQ((*twin)["active"], false);  // its parent is off
    // Canvas/Off/Twin comes earlier in the dump, but a bare name prefers an active object.
    EXPECT_EQ((*findInDump(dump, "Twin"))["path"], "Canvas/On/Twin");
}

TEST_F(SceneDumpTest, GivesWorldBoundsAndOnlyTheFieldsAnObjectHas) {
    buildFieldScene();
    json dump = dumpScene(engine());

    const json& panel = *findInDump(dump, "Panel");
    // Lowest x and y, then width and height: the centre is at x 100 + 200 / 2 = 200.
    EXPECT_EQ(panel["rect"], json::array({100.0, 50.0, 200.0, 100.0}));
    EXPECT_EQ(panel["components"], json::array({"Image"}));
    EXPECT_FALSE(panel.contains("text"));
    EXPECT_FALSE(panel.contains("playing"));

    // A turned square: the bounds of its corners, around its centre.
    const json& turned = *findInDump(dump, "Turned");
    // 70.71 is half of 141.42, the diagonal of a square with sides of 100, so the square stands on
    // its corner.
    EXPECT_NEAR(turned["rect"][0].get<double>(), 1500 - 70.71, 0.01);
    EXPECT_NEAR(turned["rect"][1].get<double>(), 500 - 70.71, 0.01);
    EXPECT_NEAR(turned["rect"][2].get<double>(), 141.42, 0.01);

    // No rectangle: its position, zero size.
    EXPECT_EQ((*findInDump(dump, "World"))["rect"], json::array({300.0, 200.0, 0.0, 0.0}));
    EXPECT_EQ((*findInDump(dump, "Speaker"))["components"], json::array({"AudioSource"}));
    EXPECT_EQ((*findInDump(dump, "Switch"))["on"], true);
    // The dump leaves the field out, and dumpField reads a missing field as none.
    EXPECT_EQ(dumpField(*findInDump(dump, "Switch"), "text"), "none");
}

// With the moment it was written added, on both clocks.
TEST_F(SceneDumpTest, ScriptWritesTheSameDump) {
    buildFieldScene();
    const auto file = dataDir() / "dumps" / "fields.json";
    std::string error;
    auto runner = ScriptRunner::parse("dump " + file.string() + "\n", &error);
    ASSERT_TRUE(runner) << error;
    // One tick does the whole dump and no engine step follows, so clock and scene still match when
    // they are compared below.
    runner->tick(engine());
    ASSERT_TRUE(runner->finished());
    EXPECT_EQ(runner->exitCode(), 0);
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    json written = json::parse(in);
    EXPECT_EQ(written["time"]["game"].get<double>(), engine().clock().time());
    EXPECT_GE(written["time"]["wall"].get<double>(), 0.0);
    // dumpScene gives no time, so it has to go before the two can be equal.
    written.erase("time");
    EXPECT_EQ(written, dumpScene(engine()));
}

TEST(AssetPath, RelativeInsideTheAssetsFolderElseAsItStands) {
    EXPECT_EQ(assetPath("/a/assets/pictures/x.svg", "/a/assets"), "pictures/x.svg");
    // The dots are resolved first; this path only looks as if it were inside the folder.
    EXPECT_EQ(assetPath("/a/assets/../other/x.svg", "/a/assets"), "/a/other/x.svg");
    EXPECT_EQ(assetPath("/elsewhere/x.png", "/a/assets"), "/elsewhere/x.png");
    EXPECT_EQ(numberText(200.0), "200");
    EXPECT_EQ(numberText(1080.916), "1080.92");
    // Rounded to two decimals this is zero, and it must not print as -0.
    EXPECT_EQ(numberText(-0.001), "0");
}

}  // namespace
}  // namespace bw
