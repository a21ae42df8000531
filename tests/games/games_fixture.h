#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/game_main_control.h"
#include "shell/shell_fixture.h"

namespace bw::testing {

// The learning games with the persistent central controller and its music, real (dummy-driver)
// audio and the app's assets.
class GamesTest : public ShellTest {
  protected:
    void SetUp() override;

    // Stores the icon index as the home screen does and opens "GameMain"; its start has run,
    // the voice set is still loading.
    GameMainControl& open(int iconIndex);
    // Opens and lets the voice set arrive.
    GameMainControl& openLoaded(int iconIndex);
    GameMainControl& control();

    // The app's assets with the catalogue or the boards' file changed; every other file is the
    // app's own. Call before opening.
    using ContentChange = std::function<void(nlohmann::json& catalogue, nlohmann::json& games)>;
    void useContent(const ContentChange& change);

    // Steps until the clock has reached that time, to the nearest frame.
    void stepTo(double time);

    GameObject& button(const std::string& name);
    Sprite faceOf(const std::string& name);
    GameObject* shownBoard();
    AudioSource& voiceOf(const std::string& name);
    GameObject& panel() { return control().objectPanel->gameObject(); }
    Animator& animator() { return *control().panelAnimator(); }
    const Game& game() { return control().games[static_cast<std::size_t>(control().game_order)]; }
};

// The file a clip was decoded from, relative to the assets folder ("voices/fr/numbers/3.ogg").
std::string assetPathOf(const AudioClip& clip);

}  // namespace bw::testing
