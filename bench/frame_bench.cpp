// Per-frame cost of a scene of 2,000 objects with rectangles and components: the update pass
// plus the layout walk, no drawing.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "engine/fakes/fake_services.h"

namespace {

class Spinner : public bw::ComponentOf<Spinner> {
  public:
    // The turn is a fixed 1.0 a call, not scaled by elapsed time, so each step leaves a rotation
    // the previous layout walk has not seen.
    void update() override {
        auto r = gameObject().localEulerAngles();
        r.z += 1.0f;
        gameObject().setLocalEulerAngles(r);
    }
};

// For objects of 1 or more, makes that many in all, the canvas included, which is why made starts
// at 1. A panel and its 19 items make 20, so 2000 gives 99 full panels (1 + 99 * 20 = 1981) and a
// hundredth with 18 items.
void buildGrid(bw::Scene& scene, int objects) {
    auto& canvas = scene.createObject("Canvas");
    canvas.makeRect();
    canvas.setAnchors({0, 0}, {1, 1});
    canvas.setSizeDelta({0, 0});
    int made = 1;
    int panel = 0;
    while (made < objects) {
        auto& p = canvas.addChild("Panel" + std::to_string(panel++));
        p.makeRect();
        p.setAnchors({0.1f, 0.1f}, {0.9f, 0.9f});
        ++made;
        for (int i = 0; i < 19 && made < objects; ++i, ++made) {
            auto& item = p.addChild("Item" + std::to_string(i));
            item.makeRect();
            item.setAnchoredPosition({static_cast<float>(i * 10), 0});
            item.setSizeDelta({80, 80});
            item.addComponent<Spinner>();
        }
    }
}

void BM_Frame2000Objects(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "bw-bench";
    std::filesystem::create_directories(dir);
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    bw::Engine engine(std::make_unique<bw::Services>(bw::makeFakeServices(dir)));
    engine.clock().setFixedStep(bw::Clock::kFixedStep);
    engine.registerScene("Bench", {[](bw::Scene& s) { buildGrid(s, 2000); }, {}, false});
    engine.loadSceneNow("Bench");
    // One step runs before the timing, so work done only in the first frame stays out of the
    // result.
    engine.step();
    std::size_t visited = 0;
    for (auto _ : state) {
        engine.step();
        bw::walkLayout(engine, [&](bw::GameObject&, const bw::LayoutInfo& info) {
            benchmark::DoNotOptimize(info.world.tx);
            ++visited;
            return true;
        });
    }
    // visited adds up over all timed frames, so dividing by the iterations gives the objects
    // walked in one frame.
    state.counters["objects"] =
        static_cast<double>(visited) / static_cast<double>(state.iterations());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Frame2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
