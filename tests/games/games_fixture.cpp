/*
 * Sets up the games screen for the tests and finds things on it. SetUp registers the activity's
 * scene and builds the central controller; open or openLoaded then stores an icon, loads the scene
 * and steps it. The lookups go through control(), which finds the screen afresh at each call, so
 * they follow a change of scene. useContent swaps in altered asset data and must run before a game
 * is opened.
 */
#include "games/games_fixture.h"

#include <fstream>

#include "engine/core/asset_catalogue.h"
#include "engine/core/audio.h"
#include "engine/core/time.h"
#include "games/activity.h"
#include "games/game_main_scene.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/scenes.h"

namespace bw::testing {

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// The stream closes on return, so the file is complete when the catalogue is loaded from it.
void writeJson(const std::filesystem::path& file, const nlohmann::json& value) {
    std::ofstream out(file);
    out << value.dump(2);
}

}  // namespace

void GamesTest::SetUp() {
    registerActivityScene(engine(), gamesActivity());
    // The central controller as the splash scene holds it; it moves to the persistent scene.
    openScene("Central", [](Scene& s) { buildCentralControl(s); });
    stepFrames(1);
}

// The icon must be stored before the load, since the scene picks its game from that setting when
// it starts.
GameMainControl& GamesTest::open(int iconIndex) {
    settings().setInt(GameMainControl::kSelectedGameKey, iconIndex);
    engine().loadSceneNow(scenes::kGameMain);
    stepFrames(1);
    return control();
}

GameMainControl& GamesTest::openLoaded(int iconIndex) {
    open(iconIndex);
    stepFrames(1);  // a fixed step delivers the load on the next frame
    return control();
}

// Throws rather than returning null, so a helper used without an open games screen ends the test
// with a message. The reference lasts only as long as the scene.
GameMainControl& GamesTest::control() {
    GameObject* screen = engine().find("GameMainScreen");
    GameMainControl* c = screen ? screen->getComponent<GameMainControl>() : nullptr;
    if (!c) throw std::logic_error("no games screen");
    return *c;
}

// Links every asset into a temporary folder except the two JSON files, which are read, handed to
// the change and written anew, so the real assets stay untouched.
void GamesTest::useContent(const ContentChange& change) {
    const auto real = findAssetsDir();
    const auto copy = dataDir() / "assets";
    std::filesystem::create_directories(copy);
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
        const auto name = entry.path().filename();
        if (name != "catalogue.json" && name != "games.json")
            std::filesystem::create_symlink(entry.path(), copy / name);
    }
    nlohmann::json catalogue = readJson(real / "catalogue.json");
    nlohmann::json games = readJson(real / "games.json");
    change(catalogue, games);
    writeJson(copy / "catalogue.json", catalogue);
    // A change that sets games to null leaves the folder without a games.json.
    if (!games.is_null()) writeJson(copy / "games.json", games);
    engine().assets().setCatalogue(AssetCatalogue::load(copy));
}

void GamesTest::stepTo(double time) {
    // Half a frame of slack: fixed steps add up with rounding errors.
    while (engine().clock().time() < time - Clock::kFixedStep * 0.5)
        engine().step();
}

// With two buttons of one name this returns the first.
GameObject& GamesTest::button(const std::string& name) {
    for (GameObject* b : control().answerButtons(control().game_order))
        if (b->name() == name) return *b;
    throw std::logic_error("no answer button " + name);
}

Sprite GamesTest::faceOf(const std::string& name) {
    return button(name).getComponent<Image>()->sprite;
}

GameObject* GamesTest::shownBoard() {
    GameObject* shown = nullptr;
    for (const auto& board : control().buttonPanel->children())
        if (board->activeSelf()) {
            // Null means no board is active; two active boards are an error, not a choice to be
            // made here.
            if (shown) throw std::logic_error("two boards shown");
            shown = board.get();
        }
    return shown;
}

AudioSource& GamesTest::voiceOf(const std::string& name) {
    return *button(name).getComponent<AudioSource>();
}

std::string assetPathOf(const AudioClip& clip) {
    const std::string file = clip.file().lexically_normal().generic_string();
    auto at = file.find("/voices/");
    // Cuts just after the slash: ".../assets/voices/fr/numbers/3.ogg" gives
    // "voices/fr/numbers/3.ogg". A path without that folder comes back whole.
    return at == std::string::npos ? file : file.substr(at + 1);
}

}  // namespace bw::testing
