#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>

#include "drawing/activity.h"
#include "drawing/drawable.h"
#include "drawing/drawing_scene.h"
#include "drawing/drawing_settings.h"
#include "engine/core/physics.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"

namespace bw::testing {

using Rgba = std::array<std::uint8_t, 4>;

// The drawing scene with the central controller, its music and the trigger physics; the
// drawing's static values start as at launch with each test's fresh engine.
class DrawingTest : public ShellTest {
  protected:
    void SetUp() override {
        engine().addSubsystem(std::make_unique<Physics2D>(engine()));
        registerActivityScene(engine(), drawingActivity());
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
    }

    Drawable& open() {
        engine().loadSceneNow(scenes::kDrawing);
        stepFrames(1);
        return canvas();
    }
    Drawable& canvas() {
        Drawable* d = Drawable::drawable(engine()).get();
        if (!d) throw std::logic_error("no canvas");
        return *d;
    }
    DrawingSettings& panel() {
        GameObject* o = engine().find("ToolPanel");
        DrawingSettings* s = o ? o->getComponent<DrawingSettings>() : nullptr;
        if (!s) throw std::logic_error("no tool panel");
        return *s;
    }
    const PixelBuffer& pixels() { return *canvas().drawable_texture(); }
    int width() { return pixels().width; }
    int height() { return pixels().height; }

    // The canvas point over pixel (x, y), counted from the canvas's bottom-left corner, y up;
    // a fifth of a pixel in, so rounding lands on that pixel.
    Vec2 at(float x, float y) {
        auto c = canvas().gameObject().worldCorners();
        const float sx = (c[2].x - c[0].x) / static_cast<float>(width());
        const float sy = (c[2].y - c[0].y) / static_cast<float>(height());
        return {c[0].x + (x + 0.2f) * sx, c[0].y + (y + 0.2f) * sy};
    }
    Rgba pixel(int x, int y) {
        const std::uint8_t* p = pixels().at(x, height() - 1 - y);
        return {p[0], p[1], p[2], p[3]};
    }
    bool painted(int x, int y) { return pixel(x, y)[3] != 0; }

    // The pixels that are not clear, and the box around them (bottom-left origin, inclusive).
    struct Paint {
        int count = 0;
        int minX = 0, minY = 0, maxX = -1, maxY = -1;
        bool operator==(const Paint&) const = default;
    };
    Paint paint() {
        Paint p;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x) {
                if (!painted(x, y)) continue;
                if (p.count++ == 0) {
                    p.minX = p.maxX = x;
                    p.minY = p.maxY = y;
                }
                p.minX = std::min(p.minX, x);
                p.maxX = std::max(p.maxX, x);
                p.minY = std::min(p.minY, y);
                p.maxY = std::max(p.maxY, y);
            }
        return p;
    }
    // A square of side 2r + 1 about (x, y), cut to the canvas.
    Paint square(int x, int y, int r) {
        Paint p{0, std::max(0, x - r), std::max(0, y - r), std::min(width() - 1, x + r),
                std::min(height() - 1, y + r)};
        p.count = (p.maxX - p.minX + 1) * (p.maxY - p.minY + 1);
        return p;
    }

    static Rgba bytes(Color c) {
        auto b = [](float v) {
            return static_cast<std::uint8_t>(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        return {b(c.r), b(c.g), b(c.b), b(c.a)};
    }
    AudioSource& toolSound() { return *canvas().playerAudio; }
    GameObject& tool() { return *canvas().player; }
    Sprite face(const std::string& button) {
        return engine().find(button)->getComponent<Image>()->sprite;
    }
};

}  // namespace bw::testing
