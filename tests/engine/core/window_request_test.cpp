/*
 * Follows a window request from being posted to the listener that takes it, or to the engine's own
 * response when nobody does. Components record what they hear in a shared list, and a fake window
 * stands in for the real one. The fixture sets up an ordinary, an inactive and a persistent
 * listener, so a test can read the order and reach of a request from the list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/window.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Shared by all Takers and across tests, so SetUp empties it before each one.
std::vector<std::string> heard;

class Taker : public ComponentOf<Taker>, public WindowRequestListener {
  public:
    bool takes = false;
    bool onWindowRequest(WindowRequest request) override {
        // Recorded before answering, so the list also shows listeners that let the request pass.
        heard.push_back(gameObject().name() + " " + toString(request));
        return takes;
    }
};

class Thrower : public ComponentOf<Thrower>, public WindowRequestListener {
  public:
    bool onWindowRequest(WindowRequest) override { throw std::runtime_error("broken"); }
};

// Being both a subsystem and an AppWindow, it can be added to the engine and then receive the
// fullscreen calls.
class FakeWindow : public Subsystem, public AppWindow {
  public:
    bool full = false;
    bool fullscreen() const override { return full; }
    void setFullscreen(bool on) override { full = on; }
    void setKeyboardGrab(bool) override {}
};

class WindowRequestTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        heard.clear();
        openScene("Requests", [this](Scene& s) {
            scene = &s.createObject("Scene").addComponent<Taker>();
            hidden = &s.createObject("Hidden").addComponent<Taker>();
            hidden->gameObject().setActive(false);
            // Created last and kept across scene loads, yet it hears before the scene's own
            // objects.
            overlay = &s.createObject("Overlay").addComponent<Taker>();
            engine().dontDestroyOnLoad(overlay->gameObject());
        });
        stepFrames(1);
    }
    void post(WindowRequest r) {
        // Posting only queues the request; the frame after it delivers it.
        engine().postWindowRequest(r);
        stepFrames(1);
    }
    Taker* scene = nullptr;
    Taker* hidden = nullptr;
    Taker* overlay = nullptr;
};

TEST_F(WindowRequestTest, TheOverlaysHearFirstAndTheFirstTakerEndsIt) {
    overlay->takes = true;
    post(WindowRequest::Close);
    EXPECT_EQ(heard, std::vector<std::string>{"Overlay close"});
    EXPECT_FALSE(engine().quitRequested());

    overlay->takes = false;
    scene->takes = true;
    heard.clear();
    post(WindowRequest::Back);
    // The inactive object hears nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"Overlay back", "Scene back"}));
}

TEST_F(WindowRequestTest, UntakenACloseQuitsAndF11TogglesTheWindow) {
    // The engine owns the window and returns a reference to it, which is valid while the engine
    // lives.
    auto& window = static_cast<FakeWindow&>(engine().addSubsystem(std::make_unique<FakeWindow>()));
    post(WindowRequest::Back);
    EXPECT_FALSE(engine().quitRequested());
    post(WindowRequest::ToggleFullscreen);
    EXPECT_TRUE(window.full);
    post(WindowRequest::ToggleFullscreen);
    EXPECT_FALSE(window.full);
    EXPECT_FALSE(engine().quitRequested());
    post(WindowRequest::Close);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(heard.size(), 8u);  // two listeners heard each of the four
}

TEST_F(WindowRequestTest, OneThatThrowsIsLoggedAndKeepsTheCloseFromQuitting) {
    // It sits on the overlay after the Taker, so the Taker still hears each request first.
    // Throwing then counts as taking it, which is why the scene's listener hears nothing and the
    // close does not quit.
    overlay->gameObject().addComponent<Thrower>();
    post(WindowRequest::Close);
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_TRUE(logs().contains("broken"));
    // The frames go on past it; nobody after it hears what it took.
    post(WindowRequest::Back);
    EXPECT_EQ(heard, (std::vector<std::string>{"Overlay close", "Overlay back"}));
}

}  // namespace
}  // namespace bw
