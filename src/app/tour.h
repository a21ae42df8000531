#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/sdl/sdl_platform.h"

namespace bw {

class Engine;

// The labels of the last drawn frame whose text leaves its box, runs into the edge of the card
// or button it sits on, or crosses a picture beside it, and the button labels drawn smaller
// than the body text of their panel: one line each, naming it and why.
std::vector<std::string> labelProblems(const SdlPlatform& platform);
std::vector<std::string> labelProblems(const std::vector<SdlPlatform::DrawnLabel>& labels);

// Opens every scene of the catalogue in turn and writes a picture of each: the splash as soon as
// it has drawn, the home screen once its intro settled, then every other scene after 2 s. The
// learning games' scene is visited once per game, as its home icon would open it, and written
// as GameMain-<icon>.png. Last, back home, the grown-up's screens in each language: the settings
// panel as Settings-<code>.png, the album over it as Album-<code>.png and the play-time break
// with its offers as Break-<code>.png
// (the language for this run only; nothing is stored). On each picture it checks the labels: one
// whose text leaves its box, runs into the edge of the card or button it sits on, or crosses a
// picture beside it, is an error line.
class Tour {
  public:
    explicit Tour(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Call once before each frame; false once the tour is over.
    bool tick(Engine& engine, SdlPlatform& platform);
    void setSplashName(std::string name) { splash_ = std::move(name); }
    // False when a picture could not be written.
    bool ok() const { return ok_; }

  private:
    enum class Stage { Splash, Home, Scenes, GrownUp };
    struct Visit {
        std::string scene;
        int icon = -1;  // the home icon stored for the learning games; -1 for other scenes
        std::string picture;
    };
    void planVisits(Engine& engine);
    void shoot(SdlPlatform& platform, const std::string& picture);
    void checkLabels(SdlPlatform& platform, const std::string& picture);
    bool settled(Engine& engine, double seconds);
    bool tickGrownUp(Engine& engine, SdlPlatform& platform);

    std::filesystem::path dir_;
    Stage stage_ = Stage::Splash;
    int frames_ = 0;
    double settleFrom_ = -1;
    long loadsBefore_ = 0;
    std::vector<Visit> pending_;
    std::optional<Visit> current_;
    std::string splash_;
    int grownUpStep_ =
        -1;  // -1 until home has settled; then language * 3 + (settings, album, break)
    bool grownUpShown_ = false;
    bool ok_ = true;
};

}  // namespace bw
