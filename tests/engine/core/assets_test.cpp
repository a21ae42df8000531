/*
 * Tests the asset loader: requests are made on the main thread, a worker decodes, and a later
 * frame hands the result over. A test starts a load, waits for the worker with waitIdle(), then
 * steps a frame, or calls settleAssets() to have finished loads delivered. Gate replaces the
 * decoders and can stop the worker inside a decode, so cancelling, swapping decoders and shutting
 * down happen at a known moment. CountingClips counts decodes instead, to show which clips the
 * loader keeps and reuses. Reading picture sizes from file headers is tested separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

using AssetLoaderTest = testing::EngineTest;

TEST_F(AssetLoaderTest, CompletionsRunOnTheMainThreadOnALaterFrame) {
    openScene("S", [](Scene&) {});
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> seen;
    // Both completions fold their check into this with &=, so one call on the wrong thread is
    // enough to turn it false for good.
    bool onMain = true;
    auto ok = engine().assets().loadPictures(
        "Assets/Games/Languages/fr/Textures/fizzlet_title.png", [&](const AssetLoadHandle& h) {
            onMain &= std::this_thread::get_id() == mainThread;
            seen.push_back(h->status() == LoadStatus::Succeeded ? "ok" : "failed");
        });
    auto missing =
        engine().assets().loadPictures("Assets/Nowhere.png", [&](const AssetLoadHandle&) {
            onMain &= std::this_thread::get_id() == mainThread;
            seen.push_back("missing");
        });
    EXPECT_TRUE(seen.empty());  // never inside the request
    engine().assets().waitIdle();
    EXPECT_TRUE(seen.empty());  // decoded, but handed over only by a frame
    stepFrames(1);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(onMain);
    ASSERT_EQ(ok->pictures().size(), 1u);
    EXPECT_EQ(ok->pictures()[0]->name(), "fizzlet_title");
    EXPECT_GT(ok->pictures()[0]->size().x, 0.0f);
    EXPECT_EQ(missing->status(), LoadStatus::Failed);
    EXPECT_NE(missing->error().find("Assets/Nowhere.png"), std::string::npos);

    engine().assets().release(ok);
    EXPECT_FALSE(ok->isValid());
    EXPECT_TRUE(ok->pictures().empty());
}

TEST_F(AssetLoaderTest, ALabelWithoutAnAudioDecoderFailsCleanly) {
    // This fixture has no audio system: the load must fail with a reason, not crash.
    AssetLoadHandle result;
    engine().assets().loadClips("Numbers_en", [&](const AssetLoadHandle& h) { result = h; });
    settleAssets();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status(), LoadStatus::Failed);
    EXPECT_FALSE(result->error().empty());
    EXPECT_TRUE(result->clips().empty());
}

// Stands in for the backend's decoders and can hold the worker inside a decode, so a test can
// act while a load is in flight. It remembers what it made, to show results are freed.
class Gate {
  public:
    void hold() {
        std::lock_guard lock(mutex_);
        holding_ = true;
    }
    void letGo() {
        std::lock_guard lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }
    // Waits (a few seconds at most) until n decodes have begun.
    bool waitForDecodes(int n) {
        // started_ counts decodes entered, not finished, so this returns while the worker is still
        // held inside one. False means the five seconds ran out.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(5), [&] { return started_ >= n; });
    }
    int decodes() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    int alive() {
        std::lock_guard lock(mutex_);
        // Counts what somebody still owns. A failed decode is recorded as a null pointer, whose
        // weak_ptr is expired from the start and does not count.
        return static_cast<int>(
            std::count_if(made_.begin(), made_.end(), [](auto& w) { return !w.expired(); }));
    }

    static AssetLoader::PictureDecoder pictures(std::shared_ptr<Gate> gate) {
        // The closure shares ownership of the gate, which therefore lives as long as the loader
        // keeps the decoder, even past the test's own pointer.
        return [gate](const std::filesystem::path& file, const std::string& name) {
            gate->enter();
            auto size = readPictureSize(file);
            // The size comes from the real file, so picture files need a readable header; without
            // one the result is null, which stands for a failed decode.
            Sprite picture = size ? Picture::fromFile(file, name, *size) : nullptr;
            gate->made(picture);
            return picture;
        };
    }
    static AssetLoader::ClipDecoder clips(std::shared_ptr<Gate> gate) {
        return [gate](const std::filesystem::path& file, const std::string& name) {
            gate->enter();
            // The file is not opened here, so any content will do for a sound.
            auto clip = std::make_shared<Clip>(name, file);
            gate->made(clip);
            return std::shared_ptr<AudioClip>(clip);
        };
    }

  private:
    struct Clip : AudioClip {
        Clip(const std::string& name, const std::filesystem::path& file)
            : AudioClip(name, file, 1.0, false) {}
    };
    // The count is raised and announced before waiting, so waitForDecodes() can see a decode that
    // is held. The wait releases the lock, which lets letGo() and the counters in.
    void enter() {
        std::unique_lock lock(mutex_);
        ++started_;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !holding_; });
    }
    void made(std::shared_ptr<const void> asset) {
        std::lock_guard lock(mutex_);
        // Becomes a weak_ptr when pushed, so the record does not keep the asset alive.
        made_.push_back(asset);
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool holding_ = false;
    int started_ = 0;
    std::vector<std::weak_ptr<const void>> made_;
};

// A small assets folder of its own: three faces, two voices and a few odd labels.
AssetCatalogue writeCatalogue(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "faces");
    std::filesystem::create_directories(root / "voices");
    // Each face has its own size, so a test can tell which file a picture came from: sad is 30 by
    // 40.
    for (auto [name, w, h] : {std::tuple{"happy", 10, 20}, {"sad", 30, 40}, {"sleepy", 50, 60}})
        std::ofstream(root / "faces" / (std::string(name) + ".svg"))
            << "<svg width=\"" << w << "\" height=\"" << h << "\"></svg>";
    std::ofstream(root / "voices" / "one.ogg") << "one";
    std::ofstream(root / "voices" / "two.ogg") << "two";
    // Broken pairs a file that exists with one that does not, to show that a single missing member
    // fails the set; Empty is a known label with nothing in it.
    std::ofstream(root / "catalogue.json") << R"({
        "assets": {"Title": "faces/happy.svg"},
        "labels": {
            "Faces": ["faces/happy.svg", "faces/sad.svg", "faces/sleepy.svg"],
            "Voices": ["voices/one.ogg", "voices/two.ogg"],
            "Broken": ["faces/happy.svg", "faces/gone.svg"],
            "Empty": []
        }})";
    return AssetCatalogue::load(root);
}

// Pictures come first, then clips, each in the order the load holds them, so comparing with a list
// also checks the order.
std::vector<std::string> namesOf(const AssetLoad& load) {
    std::vector<std::string> names;
    for (auto& p : load.pictures())
        names.push_back(p->name());
    for (auto& c : load.clips())
        names.push_back(c->name());
    return names;
}

class AssetLoadTest : public testing::EngineTest {
  protected:
    // Members are initialised before the constructor body runs, so gate exists when the decoders
    // are built from it.
    AssetLoadTest() {
        loader().setCatalogue(writeCatalogue(dataDir() / "assets"));
        loader().setPictureDecoder(Gate::pictures(gate));
        loader().setClipDecoder(Gate::clips(gate));
    }
    // A failed test must not leave the worker held while the engine joins it.
    ~AssetLoadTest() override { gate->letGo(); }

    AssetLoader& loader() { return engine().assets(); }

    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(AssetLoadTest, ALoadChangesOnlyWhenItsCompletionIsDelivered) {
    // Held before the request, so the worker cannot finish the set before the test looks.
    gate->hold();
    int calls = 0;
    auto load = loader().loadPictureSet("Faces", [&](const AssetLoadHandle&) { ++calls; });
    ASSERT_TRUE(gate->waitForDecodes(1));
    gate->letGo();
    // Polled while the worker decodes the rest of the set.
    bool changed = false;
    // No frame is stepped in this loop, so a change seen here could have come only from the worker
    // writing to the load directly.
    for (int i = 0; i < 20000; ++i)
        changed |= load->isDone() || load->status() != LoadStatus::Pending ||
                   !load->pictures().empty() || !load->error().empty();
    EXPECT_FALSE(changed);
    loader().waitIdle();
    EXPECT_FALSE(load->isDone());  // decoded, not yet handed over
    // A decoded load counts as pending until a frame delivers it.
    EXPECT_EQ(loader().pendingCount(), 1u);
    EXPECT_EQ(calls, 0);

    stepFrames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(load->status(), LoadStatus::Succeeded);
    EXPECT_EQ(namesOf(*load), (std::vector<std::string>{"happy", "sad", "sleepy"}));
    EXPECT_EQ(load->pictures()[1]->size(), Vec2(30, 40));
    EXPECT_EQ(loader().pendingCount(), 0u);
    stepFrames(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetLoadTest, LabelledSetsResolveEveryKeyOrFailAsAWhole) {
    struct Case {
        bool clips;
        const char* label;
        LoadStatus status;
        std::vector<std::string> names;
        const char* errorNames;
    } cases[] = {
        {false, "Faces", LoadStatus::Succeeded, {"happy", "sad", "sleepy"}, ""},
        {true, "Voices", LoadStatus::Succeeded, {"one", "two"}, ""},
        {false, "Empty", LoadStatus::Succeeded, {}, ""},
        {false, "Broken", LoadStatus::Failed, {}, "faces/gone.svg"},
        {true, "Broken", LoadStatus::Failed, {}, "faces/gone.svg"},
        {false, "Nobody", LoadStatus::Failed, {}, "Nobody"},
    };
    // The handles live inside the loop, so after it no test variable keeps assets alive and the
    // final count shows what the loader itself holds.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + (c.clips ? " as clips" : " as pictures"));
        AssetLoadHandle seen;
        auto done = [&](const AssetLoadHandle& h) { seen = h; };
        auto load =
            c.clips ? loader().loadClips(c.label, done) : loader().loadPictureSet(c.label, done);
        settleAssets();
        ASSERT_EQ(seen, load);
        EXPECT_EQ(load->key(), c.label);
        EXPECT_EQ(load->status(), c.status);
        EXPECT_EQ(namesOf(*load), c.names);
        // The error must name the culprit: the missing file for a broken set, the label itself for
        // an unknown one.
        EXPECT_NE(load->error().find(c.errorNames), std::string::npos) << load->error();
        EXPECT_EQ(load->error().empty(), c.status == LoadStatus::Succeeded);
    }
    // The failed sets kept nothing they had decoded; only the loader keeps its decoded clips.
    EXPECT_EQ(gate->alive(), static_cast<int>(loader().keptClips()));
}

TEST_F(AssetLoadTest, ReleaseInFlightCancelsTheLoad) {
    enum class When { Decoding, Queued, Decoded };
    struct Case {
        const char* name;
        bool clips;
        When when;
        // Releasing during the first decode lets that decode finish but starts no more: 1 of 3
        // faces, or 1 of 2 voices. Released from the queue, Faces adds none and the 1 is Title's.
        // After decoding, all 3 faces had been made.
        int decodes;  // what the worker decoded in all
    } cases[] = {
        {"while its first picture decodes", false, When::Decoding, 1},
        {"while its first clip decodes", true, When::Decoding, 1},
        {"while queued behind another load", false, When::Queued, 1},
        {"after decoding, before delivery", false, When::Decoded, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = gate->decodes();
        int ran = 0, otherRan = 0;
        auto start = [&] {
            auto done = [&](const AssetLoadHandle&) { ++ran; };
            return c.clips ? loader().loadClips("Voices", done)
                           : loader().loadPictureSet("Faces", done);
        };
        AssetLoadHandle load, other;
        if (c.when == When::Decoded) {
            load = start();
            loader().waitIdle();
        } else {
            gate->hold();
            // Started first, so this is the load the worker is held in, and Faces waits behind it.
            if (c.when == When::Queued)
                other = loader().loadPictures("Title", [&](const AssetLoadHandle&) { ++otherRan; });
            load = start();
            ASSERT_TRUE(gate->waitForDecodes(before + 1));
        }
        loader().release(load);
        EXPECT_FALSE(load->isValid());
        // A release takes the load out of the count at once, though the worker may still be inside
        // its decode.
        EXPECT_EQ(loader().pendingCount(), other ? 1u : 0u);
        gate->letGo();
        settleAssets();
        stepFrames(1);
        EXPECT_EQ(ran, 0);
        // Cancelled is not failed: the status stays as it was at the release.
        EXPECT_EQ(load->status(), LoadStatus::Pending);
        EXPECT_TRUE(namesOf(*load).empty());
        EXPECT_EQ(gate->decodes() - before, c.decodes);
        if (other) {
            EXPECT_EQ(otherRan, 1);
            // Only the other load's picture, besides the clips the loader keeps.
            EXPECT_EQ(gate->alive(), 1 + static_cast<int>(loader().keptClips()));
            loader().release(other);
        }
        EXPECT_EQ(gate->alive(), static_cast<int>(loader().keptClips()));
        EXPECT_EQ(loader().pendingCount(), 0u);
    }
}

TEST_F(AssetLoadTest, ReleaseAfterCompletionFreesTheResultsAndKeepsTheOutcome) {
    // A null completion is allowed; the result is then read from the handle.
    auto load = loader().loadPictureSet("Faces", nullptr);
    settleAssets();
    ASSERT_EQ(load->pictures().size(), 3u);
    EXPECT_EQ(gate->alive(), 3);
    loader().release(load);
    loader().release(load);  // twice, and nothing at all, are harmless
    loader().release(nullptr);
    EXPECT_FALSE(load->isValid());
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(load->status(), LoadStatus::Succeeded);
    EXPECT_TRUE(load->pictures().empty());
    EXPECT_EQ(gate->alive(), 0);
}

TEST_F(AssetLoadTest, ADecoderSwapWaitsForTheDecodeUnderWay) {
    // What the old decoder holds (the audio backend) must not die on the worker thread.
    struct Witness {
        std::atomic<std::thread::id>* diedOn;
        ~Witness() { *diedOn = std::this_thread::get_id(); }
    };
    std::atomic<std::thread::id> diedOn;
    auto witness = std::make_shared<Witness>(&diedOn);
    loader().setClipDecoder(
        [witness, inner = Gate::clips(gate)](const std::filesystem::path& f, const std::string& n) {
            return inner(f, n);
        });
    // The decoder now holds the last reference, so the witness dies when the old decoder is
    // destroyed, and its destructor records on which thread that was.
    witness.reset();
    gate->hold();
    auto load = loader().loadClip("voices/one.ogg", nullptr);
    ASSERT_TRUE(gate->waitForDecodes(1));
    // The main thread blocks in setClipDecoder() below until the decode ends, so another thread
    // has to open the gate. The 50 ms give the swap time to begin waiting.
    std::thread later([gate = gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate->letGo();
    });
    loader().setClipDecoder(nullptr);
    EXPECT_EQ(diedOn.load(), std::this_thread::get_id());
    later.join();
    settleAssets();
    EXPECT_EQ(load->clips().size(), 1u);  // the decode under way finished with the old one
}

// An empty component whose lifetime is all that matters: it serves as the owner of a load.
class Keeper : public ComponentOf<Keeper> {};

TEST_F(AssetLoadTest, AnOwnedCompletionRunsOnlyWhileItsOwnerLives) {
    enum class Owner { Alive, ObjectBeingDestroyed, SceneReplaced };
    struct Case {
        const char* name;
        Owner owner;
    } cases[] = {
        {"owner alive", Owner::Alive},
        {"owner's object destroyed before the frame", Owner::ObjectBeingDestroyed},
        {"owner's scene replaced", Owner::SceneReplaced},
    };
    engine().registerScene("Other", {[](Scene&) {}, {}, false});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openScene("Owned", [](Scene& s) { s.createObject("Keeper").addComponent<Keeper>(); });
        GameObject* object = engine().find("Keeper");
        ASSERT_NE(object, nullptr);
        Keeper* keeper = object->getComponent<Keeper>();
        int owned = 0, free = 0;
        // The third argument ties the load to keeper. When keeper dies first, the load is released
        // too, not merely left unannounced.
        auto load = loader().loadPictures(
            "Title", [&](const AssetLoadHandle&) { ++owned; }, keeper);
        loader().loadPictures("Title", [&](const AssetLoadHandle&) { ++free; });
        if (c.owner == Owner::ObjectBeingDestroyed) engine().destroy(*object);
        if (c.owner == Owner::SceneReplaced) engine().loadSceneNow("Other");
        settleAssets();
        EXPECT_EQ(free, 1);  // without an owner it always runs
        bool alive = c.owner == Owner::Alive;
        EXPECT_EQ(owned, alive ? 1 : 0);
        EXPECT_EQ(load->isValid(), alive);
        EXPECT_EQ(load->pictures().size(), alive ? 1u : 0u);
        EXPECT_EQ(loader().pendingCount(), 0u);
    }
}

TEST_F(AssetLoadTest, AHandlerMayStartAndReleaseLoadsOfItsOwnBatch) {
    // The first handler uses second, which is assigned after the first request is made. That works
    // because a completion does not run inside the request.
    AssetLoadHandle first, second, third;
    std::vector<std::string> ran;
    first = loader().loadPictures("Title", [&](const AssetLoadHandle& self) {
        ran.push_back("first");
        loader().release(second);  // already decoded in this batch
        loader().release(self);
        // A load started from a handler waits for a later batch: after the first settleAssets() it
        // is still pending, and the second delivers it.
        third = loader().loadPictureSet("Faces",
                                        [&](const AssetLoadHandle&) { ran.push_back("third"); });
    });
    second =
        loader().loadPictures("Title", [&](const AssetLoadHandle&) { ran.push_back("second"); });
    settleAssets();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_FALSE(first->isValid());
    EXPECT_FALSE(second->isValid());
    ASSERT_TRUE(third);
    EXPECT_EQ(loader().pendingCount(), 1u);
    settleAssets();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
    EXPECT_EQ(third->pictures().size(), 3u);
}

TEST(AssetLoaderLifetimeTest, ALoaderDestroyedWithLoadsInFlightRunsNoCompletion) {
    testing::TempDir dir;
    auto gate = std::make_shared<Gate>();
    auto loader = std::make_unique<AssetLoader>();
    loader->setCatalogue(writeCatalogue(dir.path()));
    loader->setPictureDecoder(Gate::pictures(gate));
    // Each handler holds a copy of this pointer. Once the test gives up its own, watch expires
    // when both handlers have been destroyed, so it shows that neither is leaked.
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    auto counting = [&] { return [captured](const AssetLoadHandle&) { ++*captured; }; };
    gate->hold();
    auto decoding = loader->loadPictureSet("Faces", counting());
    auto queued = loader->loadPictures("Title", counting());
    captured.reset();
    ASSERT_TRUE(gate->waitForDecodes(1));
    // Let go only once the destructor is likely waiting for the worker.
    std::thread later([gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate->letGo();
    });
    // The destructor waits for the worker, which is stuck at the gate until the other thread opens
    // it.
    loader.reset();
    later.join();
    EXPECT_TRUE(watch.expired());  // the handlers died unrun, with what they captured
    for (auto& load : {decoding, queued}) {
        EXPECT_FALSE(load->isValid());
        EXPECT_FALSE(load->isDone());
        EXPECT_TRUE(load->pictures().empty());
    }
    EXPECT_EQ(gate->alive(), 0);
}

// A broken click sound is met by every button of every screen: it is decoded and reported once.
TEST_F(AssetLoaderTest, AFailedLoadIsRememberedAndLoggedOnce) {
    testing::TempDir dir;
    std::ofstream(dir.path() / "broken.ogg") << "OggS but not really";
    std::ofstream(dir.path() / "broken.png") << "no picture";
    std::ofstream(dir.path() / "catalogue.json") << "{}";
    engine().assets().setCatalogue(AssetCatalogue::load(dir.path()));
    // Four requests ask for broken.ogg, three direct and one asynchronous, and one decode answers
    // them all. gone.ogg does not exist, so it does not get as far as the decoder.
    int decodes = 0;
    engine().assets().setClipDecoder([&](const std::filesystem::path&, const std::string&) {
        ++decodes;
        return std::shared_ptr<AudioClip>();
    });
    logs().clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(engine().assets().clip("broken.ogg"));
        EXPECT_FALSE(engine().assets().clip("gone.ogg"));
        EXPECT_FALSE(engine().assets().picture("broken.png"));
    }
    AssetLoadHandle async;
    // A remembered failure still gives an asynchronous load its reason, though nothing is decoded
    // or logged again.
    engine().assets().loadClip("broken.ogg", [&](const AssetLoadHandle& h) { async = h; });
    settleAssets();
    ASSERT_TRUE(async);
    EXPECT_EQ(async->status(), LoadStatus::Failed);
    EXPECT_NE(async->error().find("broken.ogg"), std::string::npos);  // the reason still given
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(logs().count("cannot decode audio"), 1);
    EXPECT_EQ(logs().count("Missing sound gone.ogg"), 1);
    EXPECT_EQ(logs().count("broken.png"), 1);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(PictureSizeTest, ReadsSvgAndPngHeaders) {
    testing::TempDir dir;
    // In order: a px unit is accepted; a percentage is no size, so the viewBox gives 36 by 24,
    // commas allowed; stroke-width must not be taken for width; nan and inf without a viewBox end
    // at 100 by 100; 1e39 is beyond the largest float, about 3.4e38, so both sides come from the
    // viewBox, 4 by 2, and the valid height of 5 is ignored.
    struct Case {
        const char* svg;
        Vec2 size;
    } cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80px">)", {120, 80}},
        {R"(<?xml version="1.0"?><svg viewBox="0,0,36,24" width="100%">)", {36, 24}},
        {R"(<svg stroke-width="3" viewBox="0 0 64 32">)", {64, 32}},
        // Found by fuzzing: sizes that are no number of pixels fall back as a missing one does.
        {R"(<svg width="nan" height="inf">)", {100, 100}},
        {R"(<svg width="1e39" height="5" viewBox="0 0 4 2">)", {4, 2}},
    };
    for (const auto& c : cases) {
        auto file = dir.path() / "p.svg";
        std::ofstream(file) << c.svg << "</svg>";
        EXPECT_EQ(readPictureSize(file), std::optional<Vec2>(c.size)) << c.svg;
    }
    // A real picture from the assets folder. Its exact size is not pinned, so replacing the
    // picture does not break the test.
    auto png = findAssetsDir() / "pictures/titles/en/fizzlet_title.png";
    auto size = readPictureSize(png);
    ASSERT_TRUE(size);
    EXPECT_GT(size->x, 0);
    EXPECT_FALSE(readPictureSize(dir.path() / "missing.svg"));
    // A PNG header of zero or more than 2^31 - 1 pixels a side is broken.
    for (unsigned char first : {0x00, 0x80}) {
        // The length is spelled out because of the NUL bytes: 8 of signature, 4 of chunk length
        // and 4 of chunk type make 16.
        std::string header("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
        // A big-endian width, then a height of 1. With first at 0x00 the width is 0; with 0x80 it
        // is 0x80000000, or 2147483648, one more than the limit.
        header += std::string{static_cast<char>(first), 0, 0, 0, 0, 0, 0, 1};
        std::ofstream(dir.path() / "p.png", std::ios::binary) << header;
        EXPECT_FALSE(readPictureSize(dir.path() / "p.png")) << int(first);
    }
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// A decoder that counts its calls per file and makes clips of the length the file's name says
// ("long" ones run two minutes, the mixer's 20 MiB); files under music/ are streamed.
struct CountingClips {
    struct Clip : AudioClip {
        Clip(const std::string& name, const std::filesystem::path& file, double length,
             bool streamed)
            : AudioClip(name, file, length, streamed) {}
    };
    std::map<std::string, int> decodes;
    AssetLoader::ClipDecoder decoder() {
        // Captures this, so the CountingClips object must outlive any decode made through it.
        return [this](const std::filesystem::path& file, const std::string& name) {
            ++decodes[file.filename().string()];
            const bool streamed = file.parent_path().filename() == "music";
            const double length = name.starts_with("long") ? 120.0 : 1.0;
            return std::shared_ptr<AudioClip>(std::make_shared<Clip>(name, file, length, streamed));
        };
    }
};

class DecodedClipsTest : public testing::EngineTest {
  protected:
    DecodedClipsTest() {
        const auto root = dataDir() / "assets";
        std::filesystem::create_directories(root / "sounds");
        std::filesystem::create_directories(root / "music");
        // The content is not audio; the decoder above looks just at the path.
        for (const char* f :
             {"sounds/pop.ogg", "sounds/long1.ogg", "sounds/long2.ogg", "music/tune.ogg"})
            std::ofstream(root / f) << "ogg";
        std::ofstream(root / "catalogue.json") << R"({"labels": {"Pops": ["sounds/pop.ogg"]}})";
        loader().setCatalogue(AssetCatalogue::load(root));
        loader().setClipDecoder(clips.decoder());
    }
    AssetLoader& loader() { return engine().assets(); }
    CountingClips clips;
};

TEST_F(DecodedClipsTest, AClipIsDecodedOnceWhicheverSceneOrWayAsksForIt) {
    // The scene is entered twice, so each clip is asked for twice: pop.ogg is decoded once and
    // kept, while tune.ogg lies in music/ and is opened again.
    for (int entry = 0; entry < 2; ++entry)
        openScene("Board", [this](Scene&) {
            EXPECT_TRUE(loader().clip("sounds/pop.ogg"));
            EXPECT_TRUE(loader().clip("music/tune.ogg"));
        });
    AssetLoadHandle async;
    // Goes through a label and an asynchronous load, yet finds the clip that the scene's direct
    // call had decoded.
    loader().loadClips("Pops", [&](const AssetLoadHandle& h) { async = h; });
    settleAssets();
    ASSERT_TRUE(async);
    EXPECT_EQ(async->status(), LoadStatus::Succeeded);
    EXPECT_EQ(clips.decodes["pop.ogg"], 1);
    // Each stream is opened anew: it plays from its own start.
    EXPECT_EQ(clips.decodes["tune.ogg"], 2);
    EXPECT_EQ(loader().keptClips(), 1u);

    // Another backend's clips are not played by the next one.
    CountingClips next;
    // Changing the decoder empties the kept clips, so pop.ogg is decoded afresh by next.
    loader().setClipDecoder(next.decoder());
    EXPECT_EQ(loader().keptClips(), 0u);
    EXPECT_TRUE(loader().clip("sounds/pop.ogg"));
    EXPECT_EQ(next.decodes["pop.ogg"], 1);
}

TEST_F(DecodedClipsTest, TheLeastRecentlyUsedClipGoesWhenTheBudgetIsFull) {
    // When long2 arrives, the order of use is long1, then pop. Two long clips would take about 40
    // MiB, over the budget of 32, so the one used least recently is dropped. Without the second
    // use of pop, pop would have been first to go.
    loader().clip("sounds/pop.ogg");
    loader().clip("sounds/long1.ogg");
    loader().clip("sounds/pop.ogg");    // used again: long1 is now the oldest
    loader().clip("sounds/long2.ogg");  // 20 MiB more than the 32 allow: long1 goes
    EXPECT_LE(loader().keptClipBytes(), AssetLoader::kClipBudgetBytes);
    EXPECT_EQ(loader().keptClips(), 2u);
    loader().clip("sounds/pop.ogg");
    loader().clip("sounds/long2.ogg");
    EXPECT_EQ(clips.decodes["pop.ogg"], 1);
    EXPECT_EQ(clips.decodes["long2.ogg"], 1);
    // Dropped when long2 came in, so it has to be decoded a second time.
    loader().clip("sounds/long1.ogg");
    EXPECT_EQ(clips.decodes["long1.ogg"], 2);
}

}  // namespace
}  // namespace bw
