// The grown-up's album with a thousand pictures: reading the folder, and the screen from its
// opening to its first screen of thumbnails, against floors that do the same work the plain
// way (the folder read and sorted, the same thumbnails, those in view and the rows ahead,
// decoded one after another by the same decoder on one thread). Times are the process's CPU time,
// the worker's included. Budget: the screen within 1.5 times its floor, its decoded thumbnails
// within AlbumControl::kThumbnailBudgetBytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/imaging.h"
#include "engine/core/log.h"
#include "engine/core/picture_worker.h"
#include "engine/core/services.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "grownup/album.h"
#include "grownup/album_builder.h"
#include "grownup/album_control.h"
#include "shell/ui_builders.h"

namespace {

constexpr int kPictures = 1000;
constexpr int kDistinct = 40;  // each written once, the rest hard links to them
constexpr int kFirstScreen = 20;
// What the screen asks for at its opening: the cells in view and the rows ahead below them.
constexpr int kAskedAtFirst =
    kFirstScreen + bw::AlbumControl::kRowsAhead * bw::AlbumControl::kColumns;

// A data folder whose album holds kPictures photos of 800 x 600 with gradients and a little
// noise, as a webcam gives them.
const std::filesystem::path& dataFolder() {
    static const std::filesystem::path data = [] {
        auto dir = std::filesystem::temp_directory_path() / "bw-album-bench";
        const auto album = dir / bw::kHeadlessPicturesFolder / bw::kGalleryAlbum;
        if (bw::listAlbum(album).size() == kPictures) return dir;
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(album);
        std::mt19937 noise(7);
        for (int i = 0; i < kPictures; ++i) {
            const auto file = album / ("Photo" + std::to_string(10000 + i) + ".png");
            if (i >= kDistinct) {
                std::filesystem::create_hard_link(
                    album / ("Photo" + std::to_string(10000 + i % kDistinct) + ".png"), file);
                continue;
            }
            bw::PixelBuffer photo(800, 600);
            for (int y = 0; y < photo.height; ++y)
                for (int x = 0; x < photo.width; ++x) {
                    std::uint8_t* p = photo.at(x, y);
                    const int n = static_cast<int>(noise() % 5) - 2;
                    p[0] = static_cast<std::uint8_t>(std::clamp((x + i * 9) / 4 + n, 0, 255));
                    p[1] = static_cast<std::uint8_t>(std::clamp(y / 3 + n, 0, 255));
                    p[2] = static_cast<std::uint8_t>(std::clamp((x + y) / 6 + n, 0, 255));
                    p[3] = 255;
                }
            std::string error;
            bw::writePng(photo, file, error);
        }
        return dir;
    }();
    return data;
}

std::filesystem::path albumFolder() {
    return dataFolder() / bw::kHeadlessPicturesFolder / bw::kGalleryAlbum;
}

// The plain way: every entry, its time, sorted newest first.
std::vector<std::filesystem::path> plainListing() {
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> entries;
    for (const auto& entry : std::filesystem::directory_iterator(albumFolder()))
        entries.emplace_back(entry.last_write_time(), entry.path());
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> files;
    for (auto& e : entries)
        files.push_back(std::move(e.second));
    return files;
}

void BM_AlbumListing(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(bw::listAlbum(albumFolder()));
    state.counters["pictures"] = static_cast<double>(bw::listAlbum(albumFolder()).size());
}
BENCHMARK(BM_AlbumListing)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_AlbumListingFloor(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(plainListing());
}
BENCHMARK(BM_AlbumListingFloor)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

// The screen opened afresh each time (a new worker, nothing kept), until its first screen of
// thumbnails shows.
void BM_AlbumFirstScreen(benchmark::State& state) {
    bw::LogCapture quiet(bw::LogCapture::Echo::Quiet);
    bw::Engine engine(std::make_unique<bw::Services>(bw::makeHeadlessServices(dataFolder())));
    engine.clock().setFixedStep(bw::Clock::kFixedStep);
    engine.assets().setCatalogue(bw::AssetCatalogue::load(bw::findAssetsDir()));
    engine.setPictureDecoder(std::make_shared<bw::SdlPictureDecoder>());
    engine.registerScene(
        "Album",
        {[](bw::Scene& scene) { bw::buildAlbumScreen(bw::ui::makeCanvas(scene)); }, {}, false});
    std::size_t kept = 0;
    int frames = 0;
    for (auto _ : state) {
        engine.loadSceneNow("Album");
        auto* album = engine.find(bw::album_names::kScreen)->getComponent<bw::AlbumControl>();
        frames = 0;
        while (album->cellsShowingPictures() < kFirstScreen && frames < 100) {
            engine.step();
            ++frames;
        }
        if (album->cellsShowingPictures() < kFirstScreen) {
            state.SkipWithError("the first screen of thumbnails never showed");
            break;
        }
        kept = album->thumbnailBytes();
    }
    state.counters["frames"] = frames;
    state.counters["kept_mib"] = static_cast<double>(kept) / (1u << 20);
    state.counters["budget_mib"] =
        static_cast<double>(bw::AlbumControl::kThumbnailBudgetBytes) / (1u << 20);
}
BENCHMARK(BM_AlbumFirstScreen)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

void BM_AlbumFirstScreenFloor(benchmark::State& state) {
    bw::SdlPictureDecoder decoder;
    for (auto _ : state) {
        auto files = plainListing();
        for (int i = 0; i < kAskedAtFirst; ++i) {
            std::string error;
            benchmark::DoNotOptimize(bw::decodeToFit(decoder, files[static_cast<std::size_t>(i)],
                                                     bw::AlbumControl::kThumbnailBox, error));
        }
    }
}
BENCHMARK(BM_AlbumFirstScreenFloor)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
