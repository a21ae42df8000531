#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/core/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "phone_chrome/button_utils.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Frames of any length: the clock runs on explicit real-time readings.
class ButtonUtilsTest : public testing::EngineTest {
  protected:
    ButtonUtils& makeButton(float initScale = 1.0f) {
        openScene("Pulse", [&](Scene& s) {
            button_ = &s.createObject("PlayButton");
            pulse_ = &button_->addComponent<ButtonUtils>();
            pulse_->initScale = initScale;
            pulse_->nextScale = initScale * 0.9f;
        });
        engine().clock().setFixedStep(std::nullopt);
        frame(0.0);
        frame(1.0 / 60);
        return *pulse_;
    }
    void frame(double seconds) {
        real_ += seconds;
        engine().step(real_);
    }
    float scale() const { return button_->localScale().x; }
    bool atRest() const {
        float s = pulse_->initScale;
        return button_->localScale() == Vec3(s, s, 1);
    }

    GameObject* button_ = nullptr;
    ButtonUtils* pulse_ = nullptr;
    double real_ = 100.0;
};

TEST_F(ButtonUtilsTest, PulseDipsAndEndsExactlyAtRestWhateverTheFrameTime) {
    struct Case {
        double frame;
        float initScale;
        float deepest;  // of the rest scale
    };
    // With frames over 0.1 s the first frame shows one nominal frame's dip (the press's frame
    // says nothing of the next one), and the next step goes down and back at once.
    constexpr float kOneFramesDip = 1.0f - 0.1f * (10.0f / 60.0f);
    for (const Case& c :
         {Case{1.0 / 60, 1.0f, 0.9f}, Case{1.0 / 30, 1.0f, 0.9f}, Case{0.07, 1.2f, 0.9f},
          Case{0.25, 1.0f, kOneFramesDip}, Case{0.25, 0.8f, kOneFramesDip}}) {
        SCOPED_TRACE(::testing::Message() << c.frame << " s frames, rest " << c.initScale);
        ButtonUtils& pulse = makeButton(c.initScale);
        frame(c.frame);
        pulse.prepareAnimation(true);
        EXPECT_TRUE(atRest());
        float deepest = c.initScale;
        int frames = 0;
        while (pulse.pulsing() && frames < 100) {
            frame(c.frame);
            ++frames;
            deepest = std::min(deepest, scale());
        }
        EXPECT_LE(frames * c.frame, 0.2 + 2 * c.frame);
        EXPECT_FLOAT_EQ(deepest, c.initScale * c.deepest);
        EXPECT_TRUE(atRest());
    }
}

TEST_F(ButtonUtilsTest, LongFrameCapsTheDipSoTheNextStepGrowsBack) {
    ButtonUtils& pulse = makeButton();
    pulse.prepareAnimation(false);
    frame(0.25);  // shrinking step: the count would pass 1 many times over
    float before = scale();
    EXPECT_LT(before, 1.0f);
    EXPECT_GE(before, 0.9f);
    // The next step comes at the next frame, not a long frame later, and the pulse grows back
    // in its usual tenth of a second, exactly to rest, never beyond the deepest point.
    int frames = 0;
    while (pulse.pulsing() && frames < 30) {
        frame(1.0 / 60);
        ++frames;
        EXPECT_GE(scale(), 0.9f);
    }
    EXPECT_NEAR(frames, 6, 1);
    EXPECT_TRUE(atRest());
}

// Frames early and late, as a window gives them: the pulse still takes a fifth of a second.
TEST_F(ButtonUtilsTest, OnIrregularFramesThePulseKeepsItsLength) {
    ButtonUtils& pulse = makeButton();
    constexpr double kGaps[] = {0.0167, 0.0141, 0.0193, 0.0118, 0.0216, 0.0152};
    pulse.prepareAnimation(true);
    double took = 0.0;
    for (std::size_t i = 0; pulse.pulsing() && took < 1.0; ++i) {
        frame(kGaps[i % std::size(kGaps)]);
        took += kGaps[i % std::size(kGaps)];
    }
    EXPECT_NEAR(took, 0.2, 0.03);
    EXPECT_TRUE(atRest());
}

TEST_F(ButtonUtilsTest, NewPressRestartsThePulseFromRest) {
    ButtonUtils& pulse = makeButton();
    pulse.prepareAnimation(true);
    for (int i = 0; i < 8; ++i)
        frame(1.0 / 60);
    ASSERT_LT(scale(), 0.95f);
    pulse.prepareAnimation(true);
    EXPECT_TRUE(atRest());
    for (int i = 0; i < 3; ++i)
        frame(1.0 / 60);
    EXPECT_LT(scale(), 1.0f);
    for (int i = 0; i < 20; ++i)
        frame(1.0 / 60);
    EXPECT_TRUE(atRest());
    EXPECT_FALSE(pulse.pulsing());
}

TEST_F(ButtonUtilsTest, PressPulseRunsOnPointerDownAroundTheButtonsOwnScale) {
    GameObject* button = nullptr;
    int clicks = 0;
    openScene("Pulse", [&](Scene& s) {
        GameObject& root = s.createObject("Canvas");
        root.makeRect();
        root.setAnchors({0, 0}, {1, 1});
        root.setSizeDelta({0, 0});
        root.addComponent<Canvas>();
        button = &root.addChild("backMain");
        button->makeRect();
        button->setSizeDelta({160, 160});
        button->addComponent<Image>();
        button->addComponent<Button>().addListener([&clicks] { ++clicks; });
        button->setLocalScale({1.5f, 1.5f, 1});
        addPressPulse(*button);
        addPressPulse(*button);
    });
    EXPECT_EQ(button->getComponents<ButtonUtils>().size(), 1u);
    EXPECT_EQ(button->getComponents<PressPulseTrigger>().size(), 1u);
    stepFrames(2);
    press(centreOf(*button));
    stepFrames(4);
    EXPECT_LT(button->localScale().x, 1.5f);
    EXPECT_GE(button->localScale().x, 1.35f - 1e-5f);
    release(centreOf(*button));
    EXPECT_EQ(clicks, 1);
    stepFrames(20);
    EXPECT_EQ(button->localScale(), Vec3(1.5f, 1.5f, 1));
}

}  // namespace
}  // namespace bw
