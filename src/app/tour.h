#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bw {

class Engine;
class SdlPlatform;

// Opens every scene of the catalogue in turn and writes a picture of each: the splash as soon as
// it has drawn, the home screen once its intro settled, then every other scene after 2 s.
class Tour {
  public:
    explicit Tour(std::filesystem::path dir) : dir_(std::move(dir)) {}

    // Call once before each frame; false once the tour is over.
    bool tick(Engine& engine, SdlPlatform& platform);
    void setSplashName(std::string name) { splash_ = std::move(name); }
    // False when a picture could not be written.
    bool ok() const { return ok_; }

  private:
    enum class Stage { Splash, Home, Scenes };
    void shoot(SdlPlatform& platform, const std::string& scene);
    bool settled(Engine& engine, double seconds);

    std::filesystem::path dir_;
    Stage stage_ = Stage::Splash;
    int frames_ = 0;
    double settleFrom_ = -1;
    std::vector<std::string> pending_;
    std::string current_;
    std::string splash_;
    bool ok_ = true;
};

}  // namespace bw
