#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/sdl/sdl_window.h"

namespace bw::testing {

// Adds an SDL video of that size to the engine, unpaced so that frames step at once.
inline SdlVideo& openTestVideo(Engine& engine, int width, int height, bool headless = true,
                               bool drawEveryFrame = true) {
    SdlVideo::Options o;
    o.width = width;
    o.height = height;
    o.headless = headless;
    o.maxFps = 0;
    o.drawEveryFrame = drawEveryFrame;
    auto& video = engine.addSubsystem(std::make_unique<SdlVideo>(engine, o));
    EXPECT_TRUE(video.isOpen());
    return video;
}

}  // namespace bw::testing
