/*
 * Checks that JSON reading returns either a document or a status with a readable error, whatever
 * the text. parseStringMap accepts only an object whose values are strings, while parseJson and
 * readJsonFile take general JSON within limits on depth and size. The last test changes the signal
 * handling of the whole process, so it saves the old handlers first and puts them back at the end.
 */
#include "engine/core/json.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "engine/core/quit_signal.h"

namespace bw {
namespace {

TEST(JsonTest, ParsesObjectOfStrings) {
    const auto result =
        parseStringMap(R"({"Calling": "Appel", "1": "un", "empty": "", "emoji": "\u00e9t\u00e9"})");
    ASSERT_TRUE(result.map) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(*result.map,
              (std::map<std::string, std::string>{
                  {"Calling", "Appel"}, {"1", "un"}, {"empty", ""}, {"emoji", "été"}}));
    EXPECT_TRUE(parseStringMap(" {} ").map->empty());
}

TEST(JsonTest, BadInputFailsWithADescription) {
    struct Case {
        const char* text;
        const char* mention;  // what the error should point at
    };
    const Case cases[] = {
        {"", "Malformed"},
        {"{\"a\": \"b\"", "Malformed"},
        {"{\"a\": \"b\"} trailing", "Malformed"},
        {"[\"a\", \"b\"]", "not an object"},
        {"\"just text\"", "not an object"},
        {"null", "not an object"},
        {"{\"ok\": \"x\", \"count\": 3}", "\"count\""},
        {"{\"a\": null}", "\"a\""},
        {"{\"a\": {\"b\": \"c\"}}", "\"a\""},
        {"{\"a\": [\"b\"]}", "\"a\""},
        {"{\"a\": true}", "\"a\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StringMapResult result;
        // Failures have to come back in the result; an exception that escaped would end the
        // caller's load.
        EXPECT_NO_THROW(result = parseStringMap(c.text));
        EXPECT_FALSE(result.map);
        EXPECT_NE(result.error.find(c.mention), std::string::npos) << result.error;
    }
}

// Alternates arrays and objects, so both kinds count towards the depth: nested(3) gives
// [{"k":[1]}]. The second loop runs backwards to close the innermost first.
std::string nested(int depth, const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += i % 2 ? "{\"k\":" : "[";
    text += inner;
    for (int i = depth - 1; i >= 0; --i)
        text += i % 2 ? "}" : "]";
    return text;
}

TEST(JsonTest, NestingPastTheLimitIsRefusedUpToItParsed) {
    const int limit = JsonLimits::kMaxDepth;
    JsonRead at = parseJson(nested(limit));
    ASSERT_TRUE(at.ok()) << at.error;
    EXPECT_EQ(jsonDepth(at.doc), limit);
    for (int depth : {limit + 1, 60'000, 5'000'000}) {
        SCOPED_TRACE(depth);
        // Five million levels take about 20 MB of text. The size limit is raised so that the depth
        // limit is what refuses it.
        JsonRead deep = parseJson(nested(depth), {limit, 64 * 1024 * 1024});
        EXPECT_EQ(deep.status, JsonRead::Status::Refused);
        EXPECT_EQ(deep.error, "nested deeper than 64");
    }
    // The same within a string is only text.
    EXPECT_TRUE(parseJson("[\"" + std::string(500, '[') + "\"]").ok());
    // The depth is reported, not the wrong type of "a", because parsing fails before the values
    // are looked at.
    EXPECT_EQ(parseStringMap("{\"a\": " + nested(100) + "}").error,
              "Malformed JSON: nested deeper than 64");
}

TEST(JsonTest, TextOverTheSizeLimitIsRefusedBeforeParsing) {
    // Valid JSON that is two bytes over the limit because of the brackets. It parses once the
    // limit is raised to its own size.
    const std::string big = "[" + std::string(JsonLimits::kMaxBytes, ' ') + "]";
    JsonRead read = parseJson(big);
    EXPECT_EQ(read.status, JsonRead::Status::Refused);
    EXPECT_EQ(read.error, "larger than 1 MiB");
    EXPECT_TRUE(parseJson(big, {JsonLimits::kMaxDepth, big.size()}).ok());

    // The pid in the name keeps test processes running side by side from using the same file.
    const auto file = std::filesystem::temp_directory_path() /
                      ("bw-json-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << big;
    EXPECT_EQ(readJsonFile(file).error, "larger than 1 MiB");
    std::ofstream(file) << "{\"a\": [1, 2]}";
    EXPECT_EQ(readJsonFile(file).doc["a"][1], 2);
    std::filesystem::remove(file);
    EXPECT_EQ(readJsonFile(file).status, JsonRead::Status::Missing);
}

// SIGTERM during a long parse: the parse gives up, saying so, rather than finishing first.
TEST(JsonTest, AQuitSignalStopsALongParse) {
    // Passing no new action only reads the current one, which is kept for the end of the test.
    struct ::sigaction previous[4]{};
    const int signals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
    for (int i = 0; i < 4; ++i)
        ::sigaction(signals[i], nullptr, &previous[i]);
    installQuitSignals();
    std::string many = "[";
    for (int i = 0; i < 100'000; ++i)
        many += "1,";
    many += "1]";
    EXPECT_TRUE(parseJson(many).ok());
    ::raise(SIGTERM);
    // raise returns only after the handler has run, so the flag can be read at once.
    EXPECT_TRUE(quitSignalled());
    EXPECT_EQ(quitSignalNumber(), SIGTERM);
    JsonRead stopped = parseJson(many);
    EXPECT_EQ(stopped.status, JsonRead::Status::Stopped);
    // The signal stays noted until it is cleared; without this the next parse would stop as well.
    clearQuitSignal();
    EXPECT_TRUE(parseJson(many).ok());
    for (int i = 0; i < 4; ++i)
        ::sigaction(signals[i], &previous[i], nullptr);
    ::signal(SIGPIPE, SIG_DFL);
}

}  // namespace
}  // namespace bw
