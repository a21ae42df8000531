#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/tour.h"
#include "camera/camera_control.h"
#include "camera/camera_fixture.h"
#include "engine/core/scene.h"
#include "engine/sdl/sdl_draw.h"
#include "engine/sdl/sdl_window.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/ui_builders.h"
#include "support/test_video.h"

namespace bw {
namespace {

std::vector<SdlPlatform::DrawnLabel> drawn(SdlVideo& video) {
    std::vector<SdlPlatform::DrawnLabel> out;
    for (const auto& l : video.painter().drawnLabels())
        out.push_back({l.text, l.block, l.box, l.turned, l.size});
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines)
        all += line + "\n";
    return all;
}

class LabelSizeTest : public testing::CameraTest {
  protected:
    bool dialogue(int n) { return shown(n == 1 ? "AskPermissionPanel1" : "AskPermissionPanel2"); }
    // Each dialogue of a camera without storage, in every language: no label problems.
    void checkCameraDialogues(SdlVideo& video) {
        for (int language = 0; language < 4; ++language) {
            SCOPED_TRACE("language " + std::to_string(language));
            settings().setInt("Language", language);
            plugCamera();
            grant(true, false);
            permissions().setAnswer(kStorage, FakePermissions::Answer::Deny);
            open();
            ASSERT_TRUE(dialogue(1));
            stepFrames(1);
            EXPECT_TRUE(labelProblems(drawn(video)).empty()) << joined(labelProblems(drawn(video)));
            tapObject("HandleCameraYesButton");
            ASSERT_TRUE(stepUntil([&] { return dialogue(2); }, 400));
            stepFrames(1);
            EXPECT_TRUE(labelProblems(drawn(video)).empty()) << joined(labelProblems(drawn(video)));
        }
    }
    // A card with a title, a line of body text and one button with a label of that size, on
    // its face or as a caption under it.
    void openCard(int buttonFont, bool withBody = true, bool caption = false) {
        openScene("Card", [=](Scene& s) {
            GameObject& canvas = ui::makeCanvas(s, "Canvas");
            GameObject& card = ui::makePanel(canvas, "Card", {1000.0f, 700.0f});
            card.addComponent<Image>().sprite = Picture::fromPixels("card", PixelBuffer(4, 4));
            ui::makeLabel(card, "CardTitle", {900.0f, 100.0f}, 60).setAnchoredPosition({0, 250});
            if (withBody)
                ui::makeLabel(card, "CardText", {900.0f, 100.0f}, 40).setAnchoredPosition({0, 80});
            GameObject& button = ui::makePanel(card, "OkButton", {400.0f, 140.0f});
            button.addComponent<Image>().sprite = Picture::fromPixels("face", PixelBuffer(4, 4));
            button.addComponent<Button>();
            button.setAnchoredPosition({0, -200});
            GameObject& label =
                ui::makeLabel(button, "OkLabel", {360.0f, caption ? 60.0f : 120.0f}, buttonFont);
            if (caption) {
                button.setAnchoredPosition({0, -150});
                ui::placeAt(label, ui::kBottom, ui::kTop, {0.0f, -6.0f});
            }
        });
        stepFrames(1);
    }
};

TEST_F(LabelSizeTest, AButtonLabelSmallerThanItsPanelsBodyTextIsReported) {
    auto& video = testing::openTestVideo(engine(), 1280, 720);
    openCard(24);
    const auto problems = labelProblems(drawn(video));
    ASSERT_EQ(problems.size(), 1u) << joined(problems);
    EXPECT_NE(problems[0].find("OkLabel"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("CardText"), std::string::npos) << "names the body text";

    openCard(40);
    EXPECT_TRUE(labelProblems(drawn(video)).empty()) << joined(labelProblems(drawn(video)));
    // A title alone is no body text to measure against.
    openCard(24, false);
    EXPECT_TRUE(labelProblems(drawn(video)).empty()) << joined(labelProblems(drawn(video)));
    // A caption under a picture button is a name, like a home icon's, not the button's words.
    openCard(24, true, true);
    EXPECT_TRUE(labelProblems(drawn(video)).empty()) << joined(labelProblems(drawn(video)));
}

// The camera's dialogues in every language, in the default window and the smallest.
TEST_F(LabelSizeTest, TheCameraDialoguesButtonsReadAsLargeAsTheirText) {
    checkCameraDialogues(testing::openTestVideo(engine(), 1280, 720));
}

TEST_F(LabelSizeTest, TheCameraDialoguesButtonsReadAsLargeAsTheirTextInTheSmallestWindow) {
    checkCameraDialogues(testing::openTestVideo(engine(), 800, 480));
}

}  // namespace
}  // namespace bw
