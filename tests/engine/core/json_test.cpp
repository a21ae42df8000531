#include "engine/core/json.h"

#include <gtest/gtest.h>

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
        EXPECT_NO_THROW(result = parseStringMap(c.text));
        EXPECT_FALSE(result.map);
        EXPECT_NE(result.error.find(c.mention), std::string::npos) << result.error;
    }
}

}  // namespace
}  // namespace bw
