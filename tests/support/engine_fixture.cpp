/*
 * Gives each test an engine of its own, with fake services, a temporary data folder and a clock
 * the test drives. Time passes only as frames are stepped: the step methods, settleAssets and the
 * pointer methods all go through frame(), which picks the fixed step or the irregular gaps.
 * Pointer events are handed in before their frame, so that this frame already sees them. The event
 * and focus systems are always added; audio and video are left to whoever needs them.
 */
#include "support/engine_fixture.h"

#include <cstdlib>
#include <random>

#include "engine/core/asset_catalogue.h"
#include "engine/fakes/fake_services.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "engine/ui/focus.h"
#include "engine/ui/input.h"

namespace bw::testing {

namespace {
// Tests never open a real window or sound device, however they are started.
const bool kHeadless = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("bw-test-" + std::to_string(rd()));
        // create_directory returns false when the folder is already there, so a name taken by
        // another run is tried again with a new number. Other failures throw and so end the loop.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports a failure instead of throwing, which must not happen in a
    // destructor.
    std::filesystem::remove_all(path_, ec);
}

EngineTest::EngineTest() {
    // The capture comes before the engine, so that messages from the engine's own setup are caught
    // too.
    logs_ = std::make_unique<LogCapture>(LogCapture::Echo::Quiet);
    engine_ = std::make_unique<Engine>(std::make_unique<Services>(makeFakeServices(data_.path())));
    engine_->clock().setFixedStep(Clock::kFixedStep);
    engine_->assets().setCatalogue(AssetCatalogue::load(findAssetsDir()));
    engine_->setScreenSize(1920, 1080);
    engine_->setPictureDecoder(std::make_shared<SdlPictureDecoder>());
    engine_->addSubsystem(std::make_unique<EventSystem>(*engine_));
    engine_->addSubsystem(std::make_unique<FocusSystem>(*engine_));
}

EngineTest::~EngineTest() {
    // The engine goes first: what it logs while shutting down still reaches the capture, and it is
    // gone before data_ removes its folder.
    engine_.reset();
    logs_.reset();
}

RecordingAnalytics& EngineTest::analytics() {
    return dynamic_cast<RecordingAnalytics&>(*services().analytics);
}

RecordingUrlOpener& EngineTest::urls() {
    return dynamic_cast<RecordingUrlOpener&>(*services().urls);
}

Scene& EngineTest::openScene(const std::string& name, SceneBuilder builder) {
    engine_->registerScene(name, {std::move(builder), {}, false});
    engine_->loadSceneNow(name);
    return *engine_->activeScene();
}

void EngineTest::useIrregularFrames() {
    engine_->clock().setFixedStep(std::nullopt);
    irregular_ = true;
}

void EngineTest::frame() {
    if (!irregular_) return engine_->step();
    // Around 60 a second as a window paces them, with early and late ones among them, and now
    // and then a dropped frame.
    static constexpr double kGaps[] = {0.0167, 0.0141, 0.0193, 0.0152, 0.0181,
                                       0.0334, 0.0118, 0.0216, 0.0166, 0.0149};
    // The gaps are walked in a ring, so a run is irregular yet the same each time: ten frames
    // always take 0.1817 seconds.
    realNow_ += kGaps[gap_++ % std::size(kGaps)];
    engine_->step(realNow_);
}

void EngineTest::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i)
        frame();
}

void EngineTest::stepSeconds(double seconds) {
    // The tiny allowance keeps rounding in the summed steps from costing an extra frame.
    double until = engine_->clock().time() + seconds - 1e-9;
    while (engine_->clock().time() < until)
        frame();
}

bool EngineTest::stepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        frame();
    }
    return condition();
}

void EngineTest::settleAssets() {
    engine_->assets().waitIdle();
    frame();
}

namespace {
EventSystem& events(Engine& e) {
    auto* es = e.subsystem<EventSystem>();
    if (!es) throw std::logic_error("no EventSystem");
    return *es;
}
}  // namespace

void EngineTest::press(Vec2 canvas, int pointer) {
    events(*engine_).pointerDown(pointer, engine_->worldToScreen(canvas));
    frame();
}

void EngineTest::move(Vec2 canvas, int pointer) {
    events(*engine_).pointerMove(pointer, engine_->worldToScreen(canvas));
    frame();
}

void EngineTest::release(Vec2 canvas, int pointer) {
    events(*engine_).pointerUp(pointer, engine_->worldToScreen(canvas));
    frame();
}

void EngineTest::tap(Vec2 canvas, int pointer) {
    press(canvas, pointer);
    release(canvas, pointer);
}

Vec2 EngineTest::centreOf(const GameObject& object) const {
    auto c = object.worldCorners();
    // Corners 0 and 2 are opposite each other, so their mean is the centre even when the object is
    // rotated.
    return (c[0] + c[2]) * 0.5f;
}

void EngineTest::tapObject(const std::string& name) {
    GameObject* o = engine_->find(name);
    ASSERT_NE(o, nullptr) << "no active object named " << name;
    tap(centreOf(*o));
}

void EngineTest::drag(Vec2 from, Vec2 to, double seconds, int pointer) {
    press(from, pointer);
    // At least one move is made, so a drag of no duration still reaches its end. With 4 frames the
    // moves land at 1/4, 2/4, 3/4 and 4/4 of the way; the press and the release take a frame each
    // on top.
    int frames = std::max(1, static_cast<int>(seconds / Clock::kFixedStep));
    for (int i = 1; i <= frames; ++i)
        move(lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)), pointer);
    release(to, pointer);
}

}  // namespace bw::testing
