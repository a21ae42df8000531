/*
 * Tests AssetCatalogue, which maps keys, labels and text paths to files under one root folder, and
 * TextResources, which loads texts through it. The tests of loading build a small assets folder on
 * disk, write a catalogue.json into it, and check both what resolves and what is logged. Lookups
 * that lead outside the root must be refused, and a bad entry or a broken catalogue must cost a
 * log line rather than the lookups that still make sense.
 */
#include "engine/core/asset_catalogue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/text_resources.h"

namespace bw {
namespace {

class CatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bw-assets-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        write("audio/call_grown_up_fr.mp3", "mp3");
        write("pictures/one.png", "png");
        write("pictures/two.png", "png");
        write("texts/fr.json", R"({"Calling": "Appel"})");
        // The length is given because the data holds a NUL byte, which would end a plain literal
        // early. The byte 0xff cannot occur in UTF-8, so the file is no text.
        write("texts/binary.bin", std::string("\xff\xfe\0\x01", 4));
        // A real file beside the root, named after it to stay unique. Since it exists, a refusal
        // to resolve it comes from where it lies and not from a missing file.
        std::ofstream(root_.parent_path() / (root_.filename().string() + "-outside.txt"))
            << "secret";
    }
    void TearDown() override {
        std::filesystem::remove_all(root_);
        // It lies beside root_, so removing that folder does not reach it.
        std::filesystem::remove(root_.parent_path() / (root_.filename().string() + "-outside.txt"));
    }

    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary) << text;
    }

    std::filesystem::path root_;
};

// Five entries are refused on loading: Escaping, /abs/key and NotAString among the assets, and
// "../x" and 3 inside Mixed. Missing and the de text are well formed, so they cost no such message
// and come to nothing when looked up.
constexpr const char* kCatalogue = R"({
  "assets": {
    "Assets/Games/Languages/fr/VoiceOvers/CallAGrownUp.mp3": "audio/call_grown_up_fr.mp3",
    "Missing": "audio/nothing.mp3",
    "Escaping": "../outside.txt",
    "/abs/key": "pictures/one.png",
    "NotAString": 5
  },
  "labels": {
    "Numbers_fr": ["pictures/two.png", "Assets/Games/Languages/fr/VoiceOvers/CallAGrownUp.mp3", "pictures/one.png"],
    "Mixed": ["pictures/one.png", "../x", 3]
  },
  "texts": {
    "fr/Translations/Translation": "texts/fr.json",
    "de/Translations/Translation": "texts/de.json",
    "bin/Translations/Translation": "texts/binary.bin"
  }
})";

TEST_F(CatalogueTest, ResolvesKeysPathsLabelsAndTexts) {
    write("catalogue.json", kCatalogue);
    LogCapture capture(LogCapture::Echo::Quiet);
    const AssetCatalogue catalogue = AssetCatalogue::load(root_);
    EXPECT_EQ(catalogue.root(), root_);
    // One line per refused entry.
    EXPECT_EQ(capture.count("skipping"), 5);

    EXPECT_EQ(catalogue.resolve("Assets/Games/Languages/fr/VoiceOvers/CallAGrownUp.mp3"),
              root_ / "audio/call_grown_up_fr.mp3");
    // The name is the stem of the file, not of the key: call_grown_up_fr rather than CallAGrownUp.
    EXPECT_EQ(catalogue.name("Assets/Games/Languages/fr/VoiceOvers/CallAGrownUp.mp3"),
              "call_grown_up_fr");
    EXPECT_EQ(catalogue.resolve("pictures/one.png"), root_ / "pictures/one.png");
    EXPECT_EQ(catalogue.name("pictures/two.png"), "two");
    // "pictures" exists but is a folder, so being on disk is not enough to resolve.
    for (const char* key : {"Missing", "pictures/none.png", "pictures", "", "Escaping",
                            "../outside.txt", "/abs/key", "NotAString"}) {
        EXPECT_FALSE(catalogue.resolve(key)) << key;
    }
    const auto outside = "../" + root_.filename().string() + "-outside.txt";
    EXPECT_FALSE(catalogue.resolve(outside));
    EXPECT_FALSE(catalogue.resolve((root_ / "pictures/one.png").string()));

    EXPECT_EQ(catalogue.label("Numbers_fr"),
              (std::vector<std::string>{"pictures/two.png",
                                        "Assets/Games/Languages/fr/VoiceOvers/CallAGrownUp.mp3",
                                        "pictures/one.png"}));
    // Bad entries are dropped one by one; the good one keeps the label usable.
    EXPECT_EQ(catalogue.label("Mixed"), std::vector<std::string>{"pictures/one.png"});
    EXPECT_FALSE(catalogue.label("Numbers_xx"));

    const TextResources texts(catalogue);
    EXPECT_EQ(texts.load("fr/Translations/Translation"), R"({"Calling": "Appel"})");
    EXPECT_FALSE(texts.load("de/Translations/Translation"));   // mapped, file missing
    EXPECT_FALSE(texts.load("es/Translations/Translation"));   // not mapped
    EXPECT_FALSE(texts.load("bin/Translations/Translation"));  // not text
    EXPECT_FALSE(texts.load("texts/fr.json"));                 // a file path is no text path
}

TEST_F(CatalogueTest, BrokenCatalogueIsLoggedAndEmpty) {
    const char* cases[] = {
        "{\"assets\": {",
        "[\"assets\"]",
        "{\"assets\": [\"pictures/one.png\"]}",
        "{\"texts\": \"fr\"}",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        write("catalogue.json", text);
        // Made anew for each case, so that the counts below belong to a single load.
        LogCapture capture(LogCapture::Echo::Quiet);
        const AssetCatalogue catalogue = AssetCatalogue::load(root_);
        EXPECT_EQ(capture.count("Broken asset catalogue"), 1);
        EXPECT_EQ(capture.lines().size(), 1u);
        EXPECT_FALSE(catalogue.text("fr/Translations/Translation"));
        // Plain paths still work, so an app with a broken index can show what it finds.
        EXPECT_EQ(catalogue.resolve("pictures/one.png"), root_ / "pictures/one.png");
    }
    // A missing catalogue is told apart from a broken one by its own message.
    std::filesystem::remove(root_ / "catalogue.json");
    LogCapture capture(LogCapture::Echo::Quiet);
    AssetCatalogue::load(root_);
    EXPECT_EQ(capture.count("Asset catalogue not found"), 1);
}

TEST_F(CatalogueTest, FindAssetsDirPrefersTheEnvironment) {
    const char* old = std::getenv("BW_ASSETS");
    // Copied into a string because the pointer from getenv may no longer be valid after setenv or
    // unsetenv.
    const std::string saved = old != nullptr ? old : "";
    ::setenv("BW_ASSETS", root_.c_str(), 1);
    EXPECT_EQ(findAssetsDir(), root_);
    ::unsetenv("BW_ASSETS");
    // Without it: next to the executable, or the source tree; either way a real folder name.
    EXPECT_EQ(findAssetsDir().filename(), "assets");
    // Restored only if it was set; otherwise unsetenv has already left things as they were.
    if (old != nullptr) ::setenv("BW_ASSETS", saved.c_str(), 1);
}

}  // namespace
}  // namespace bw
