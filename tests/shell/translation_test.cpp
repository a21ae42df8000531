#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/asset_catalogue.h"
#include "engine/core/assets.h"
#include "engine/core/text_resources.h"
#include "engine/ui/graphic.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/hooks.h"
#include "shell/shell_fixture.h"
#include "shell/ui_builders.h"

namespace bw {
namespace {

// Counts the translations the central controller reports to its hierarchy.
class CountingListener : public ComponentOf<CountingListener>, public TranslationListener {
  public:
    void onTranslationUpdated() override { ++count; }
    int count = 0;
};

class TranslationTest : public testing::ShellTest {
  protected:
    // Labels as a scene would hold them: name = key, text = what the scene was made with.
    std::vector<Ref<Text>> makeLabels(
        std::initializer_list<std::pair<const char*, const char*>> l) {
        std::vector<Ref<Text>> labels;
        // The builder has run by the time openScene returns, so labels is filled when it is handed
        // back.
        openScene("Labels", [&](Scene& s) {
            GameObject& root = ui::makeCanvas(s);
            for (auto [key, text] : l) {
                auto* t = ui::makeLabel(root, key, {400, 60}, 40).getComponent<Text>();
                // Replaces whatever text makeLabel set, so a test can tell a label that was
                // translated from one that was left alone.
                t->text = text;
                labels.emplace_back(t);
            }
        });
        return labels;
    }
    // A catalogue whose only text is the given English table.
    void useEnglishTable(const std::string& json) {
        // The stream is a temporary: it closes at the end of the statement, so the file is
        // complete before the catalogue is loaded. Calling this again overwrites both files.
        std::ofstream(dir_.path() / "t.json") << json;
        std::ofstream(dir_.path() / "catalogue.json")
            << R"({"texts": {"en/Translations/Translation": "t.json"}})";
        engine().assets().setCatalogue(AssetCatalogue::load(dir_.path()));
    }
    testing::TempDir dir_;
};

TEST_F(TranslationTest, LabelsNamedByAKeyTakeTheTextOthersKeepTheirs) {
    settings().setInt("Language", 2);
    auto labels = makeLabels(
        {{"SettingsButton", "Settings"}, {"NoSuchKey", "as made"}, {"ActivityMusic", "Music"}});
    translateLabels(engine(), labels);
    EXPECT_EQ(labels[0]->text, "Einstellungen");
    EXPECT_EQ(labels[1]->text, "as made");
    EXPECT_EQ(labels[2]->text, "Musik");
    // A key the table lacks is not logged. The message after << is evaluated only on failure, so
    // front() never runs on an empty list.
    EXPECT_TRUE(logs().lines().empty()) << logs().lines().front();
}

// Every label of every screen looks its text up: the table is read once, and again only after
// the language changed.
TEST_F(TranslationTest, TheTableIsReadOncePerLanguageChange) {
    useEnglishTable(R"({"Greeting": "Hello"})");
    auto labels = makeLabels({{"Greeting", "?"}});
    translateLabels(engine(), labels);
    EXPECT_EQ(labels[0]->text, "Hello");
    // The file changes but the language does not, so the next lookup must still give the old text.
    std::ofstream(dir_.path() / "t.json") << R"({"Greeting": "Hi there"})";
    translateLabels(engine(), labels);
    EXPECT_EQ(labels[0]->text, "Hello");  // not read again

    settings().setInt("Language", 1);  // French has no table here: logged, labels kept
    translateLabels(engine(), labels);
    // Going to French and back counts as a change of language, which makes the rewritten English
    // table show.
    settings().setInt("Language", 0);
    translateLabels(engine(), labels);
    EXPECT_EQ(labels[0]->text, "Hi there");
}

// A table far larger than any real one is refused with one line, not read at every lookup.
TEST_F(TranslationTest, AnOversizedTableIsRefused) {
    // The JSON is well formed and holds the key, so only its size can get it refused: the padding
    // alone is kMaxBytes long and the text around it takes it over the limit.
    std::string big = R"({"Greeting": "Hello", "Pad": ")";
    big += std::string(TextResources::kMaxBytes, 'x') + "\"}";
    useEnglishTable(big);
    auto labels = makeLabels({{"Greeting", "as made"}});
    logs().clear();
    translateLabels(engine(), labels);
    EXPECT_EQ(labels[0]->text, "as made");
    EXPECT_EQ(logs().count("t.json: larger than 1 MiB): File not found"), 1);
}

TEST_F(TranslationTest, AMissingOrBrokenTableLeavesLabelsAndLogsOncePerCall) {
    // The first case selects a language without a table; the others are English tables that are
    // cut off, hold a number for a text, or are an array instead of an object.
    for (const char* table : {"", R"({"Greeting": )", R"({"Greeting": 5})", R"(["Greeting"])"}) {
        SCOPED_TRACE(table);
        useEnglishTable(*table ? table : R"({})");
        settings().setInt("Language", *table ? 0 : 1);  // "": French has no table at all
        auto labels = makeLabels({{"Greeting", "as made"}});
        logs().clear();
        translateLabels(engine(), labels);
        translateLabels(engine(), labels);
        EXPECT_EQ(labels[0]->text, "as made");
        // Two calls, two lines: a failed read is reported again by the next call.
        EXPECT_EQ(logs().count(": File not found"), 2);
    }
}

TEST_F(TranslationTest, AGoneLabelStopsTheFillThere) {
    auto labels =
        makeLabels({{"SettingsButton", "a"}, {"MoreAppsButton", "b"}, {"CloseButton", "c"}});
    settings().setInt("Language", 3);
    engine().destroy(labels[1]->gameObject());
    // A frame passes after destroy, so the label is gone before labels[1] is used again.
    stepFrames(1);
    logs().clear();
    translateLabels(engine(), labels);
    // Labels before the gone one are filled, the ones after it keep their text, and the stop
    // leaves one log line.
    EXPECT_EQ(labels[0]->text, "Ajustes");
    EXPECT_EQ(labels[2]->text, "c");
    EXPECT_EQ(logs().count(": File not found"), 1);
}

TEST_F(TranslationTest, CentralTranslationFillsItsOwnLabelsAndTellsItsListeners) {
    CountingListener* listener = nullptr;
    addCentralExtension(engine(), "test", [&](GameObject& root) {
        GameObject& panel = *root.find("AskForRatingPanel");
        auto* t = ui::makeLabel(panel, "RatingYes", {400, 60}, 40).getComponent<Text>();
        root.getComponent<CentralControl>()->translation.emplace_back(t);
        listener = &panel.addComponent<CountingListener>();
    });
    settings().setInt("Language", 1);
    bootToHome();
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(listener->count, 1);  // at start
    ASSERT_EQ(central().translation.size(), 1u);
    EXPECT_EQ(central().translation[0]->text, "Oui, j’aime !");

    settings().setInt("Language", 0);
    central().UpdateCentralTranslation();
    EXPECT_EQ(central().translation[0]->text, "Yes, I like it!");
    EXPECT_EQ(listener->count, 2);
    // Also when the table cannot be read.
    useEnglishTable("broken");
    central().UpdateCentralTranslation();
    EXPECT_EQ(listener->count, 3);
}

TEST_F(TranslationTest, LanguageOverrideHoldsUntilTheStoredLanguageChanges) {
    settings().setInt("Language", 0);
    launch({"MainScene", "de"});
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "de");
    EXPECT_EQ(settings().getInt("Language"), 0);  // not stored
    GameObject* label = engine().find("ActivityMusic");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getComponent<Text>()->text, "Musik");
    settings().setInt("Language", 3);  // the settings panel's choice wins
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "es");
}

TEST_F(TranslationTest, LanguageOverrideOnAFirstRunStoresNothing) {
    device().setSystemLanguage("fr");
    launch({"MainScene", "es"});
    EXPECT_FALSE(settings().hasKey("Language"));  // the next run follows the desktop again
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "es");
    CommonUsed::setLanguageOverride(engine(), std::nullopt);
    EXPECT_EQ(CommonUsed::getLanguage(engine()), "fr");
}

}  // namespace
}  // namespace bw
