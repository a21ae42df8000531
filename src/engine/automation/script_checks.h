#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace bw {

class Engine;

// The comparisons of the expect verbs. = and != compare any value (numbers within 0.01), the
// others numbers only.
enum class CompareOp { Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual };
std::optional<CompareOp> parseCompareOp(const std::string& text);
const char* toString(CompareOp op);
bool isOrdering(CompareOp op);
std::optional<double> parseNumber(const std::string& text);

// Whether actual OP expected holds; both as the dump shows them.
bool compareValues(const std::string& actual, CompareOp op, const std::string& expected);

// The fields expect can read, and which of them are numbers.
bool isExpectField(const std::string& field);
bool isNumberField(const std::string& field);

// A check of the live scene: nothing when it holds, else the error naming expected and actual.
std::optional<std::string> checkObject(const nlohmann::json& dump, const std::string& object,
                                       const std::string& field, CompareOp op,
                                       const std::string& value);
std::optional<std::string> checkCount(const nlohmann::json& dump, const std::string& name,
                                      CompareOp op, double count);
// The object is active and its rectangle lies on the screen, whose corners in canvas units are
// lo (bottom left) and hi (top right), within half a unit.
std::optional<std::string> checkOnScreen(const nlohmann::json& dump, const std::string& object,
                                         std::array<double, 2> lo, std::array<double, 2> hi);

// Files matching a pattern whose last part may hold * and ?, sorted by name. A pattern with
// wildcards in a folder part matches nothing (the parser refuses it).
bool hasWildcards(const std::string& text);
bool matchesGlob(const std::string& pattern, const std::string& name);
std::vector<std::filesystem::path> findFiles(const std::string& pattern);

struct PixelCheck {
    int x = 0, y = 0;
    int r = 0, g = 0, b = 0;
    int tolerance = 0;
};
// Decodes the first matching picture and reads its pixel (origin top left).
std::optional<std::string> checkPixel(Engine& engine, const std::string& pattern,
                                      const PixelCheck& check);
// Decodes the first matching picture and compares its size.
std::optional<std::string> checkPictureSize(Engine& engine, const std::string& pattern, int width,
                                            int height);

}  // namespace bw
