/*
 * Decides whether expectations about a scene dump or a picture file hold. The check functions
 * share one convention: an empty optional means the check passed, and a string is the message
 * saying what was expected and what was found. Scene checks read values from the dump as text and
 * pass them to compareValues, which picks numeric or text comparison; picture checks find a file
 * by pattern, have the engine decode it and look at its pixels or size.
 */
#include "engine/automation/script_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/automation/scene_dump.h"
#include "engine/core/engine.h"

namespace bw {

namespace {

// Dump values are rounded to two decimals, so a difference of one last digit is meant to count as
// equal.
constexpr double kNumberTolerance = 0.01;

// The names isExpectField accepts. A field newly added to the dump has to be listed here as well
// to be recognised.
constexpr const char* kFields[] = {"active", "tag",  "picture", "text", "on",   "playing",
                                   "state",  "clip", "x",       "y",    "w",    "h",
                                   "cx",     "cy",   "sprite",  "name", "path", "focused"};
constexpr const char* kNumberFields[] = {"x", "y", "w", "h", "cx", "cy"};

}  // namespace

std::optional<CompareOp> parseCompareOp(const std::string& text) {
    if (text == "=") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == ">") return CompareOp::Greater;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">=") return CompareOp::GreaterEqual;
    return std::nullopt;
}

const char* toString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal:
            return "=";
        case CompareOp::NotEqual:
            return "!=";
        case CompareOp::Less:
            return "<";
        case CompareOp::Greater:
            return ">";
        case CompareOp::LessEqual:
            return "<=";
        case CompareOp::GreaterEqual:
            return ">=";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default.
    return "?";
}

bool isOrdering(CompareOp op) {
    return op != CompareOp::Equal && op != CompareOp::NotEqual;
}

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "12px" is not a number, and neither are "inf" and "nan",
    // which strtod itself would accept. Exponents such as "1e3" pass.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool compareValues(const std::string& actual, CompareOp op, const std::string& expected) {
    auto a = parseNumber(actual);
    auto e = parseNumber(expected);
    // Numbers are compared as such only when both sides parse, so "1.0" equals "1"; if either side
    // is other text, the strings themselves are compared.
    if (a && e) {
        bool equal = std::abs(*a - *e) <= kNumberTolerance;
        switch (op) {
            case CompareOp::Equal:
                return equal;
            case CompareOp::NotEqual:
                return !equal;
            case CompareOp::Less:
                // The tolerance also applies to the strict orderings, so exactly one of less,
                // equal and greater holds: 10.005 against 10 is equal and therefore not greater.
                return *a < *e && !equal;
            case CompareOp::Greater:
                return *a > *e && !equal;
            case CompareOp::LessEqual:
                return *a < *e || equal;
            case CompareOp::GreaterEqual:
                return *a > *e || equal;
        }
    }
    if (op == CompareOp::Equal) return actual == expected;
    if (op == CompareOp::NotEqual) return actual != expected;
    return false;  // an ordering of something that is not a number never holds
}

bool isExpectField(const std::string& field) {
    return std::find(std::begin(kFields), std::end(kFields), field) != std::end(kFields);
}

bool isNumberField(const std::string& field) {
    return std::find(std::begin(kNumberFields), std::end(kNumberFields), field) !=
           std::end(kNumberFields);
}

std::optional<std::string> checkObject(const nlohmann::json& dump, const std::string& object,
                                       const std::string& field, CompareOp op,
                                       const std::string& value) {
    // Built before the lookup because both failure messages need it.
    const std::string wanted = object + " " + field + " " + toString(op) + " " + value;
    const nlohmann::json* entry = findInDump(dump, object);
    // A missing object fails the check whatever the operator, even for "!=". A missing field
    // doesn't: it reads as "none" and is compared like any other text.
    if (!entry)
        return "expected " + wanted + ", but there is no object " +
               (object.find('/') != std::string::npos ? "at " : "named ") + object;
    std::string actual = dumpField(*entry, field);
    if (compareValues(actual, op, value)) return std::nullopt;
    return "expected " + wanted + ", actual " + actual;
}

std::optional<std::string> checkCount(const nlohmann::json& dump, const std::string& name,
                                      CompareOp op, double count) {
    // Inactive objects are not counted, and a dump without objects counts as zero, so expecting a
    // count of 0 passes there.
    int active = 0;
    for (const auto& entry : dump.value("objects", nlohmann::json::array()))
        if (entry.value("name", "") == name && entry.value("active", false)) ++active;
    std::string actual = std::to_string(active);
    // Both sides go through text to share compareValues; numberText makes 3.0 into "3", which also
    // keeps the message readable.
    if (compareValues(actual, op, numberText(count))) return std::nullopt;
    return "expected " + std::string(toString(op)) + " " + numberText(count) +
           " active objects named " + name + ", actual " + actual;
}

std::optional<std::string> checkOnScreen(const nlohmann::json& dump, const std::string& object,
                                         std::array<double, 2> lo, std::array<double, 2> hi) {
    // Half a unit of overhang is forgiven on each side, which absorbs rounding: with a right limit
    // of 1920, an edge at 1920.4 passes and one at 1920.6 fails.
    constexpr double kSlack = 0.5;
    const nlohmann::json* entry = findInDump(dump, object);
    if (!entry) return "no object " + object;
    // findInDump prefers active objects, so for a plain name this means that none of that name is
    // active.
    if (!entry->value("active", false)) return object + " is not active";
    const double x = dumpNumber(*entry, "x").value_or(0.0);
    const double y = dumpNumber(*entry, "y").value_or(0.0);
    const double right = x + dumpNumber(*entry, "w").value_or(0.0);
    const double top = y + dumpNumber(*entry, "h").value_or(0.0);
    if (x >= lo[0] - kSlack && y >= lo[1] - kSlack && right <= hi[0] + kSlack &&
        top <= hi[1] + kSlack)
        return std::nullopt;
    return object + " reaches from " + numberText(x) + ", " + numberText(y) + " to " +
           numberText(right) + ", " + numberText(top) + "; the screen from " + numberText(lo[0]) +
           ", " + numberText(lo[1]) + " to " + numberText(hi[0]) + ", " + numberText(hi[1]);
}

bool hasWildcards(const std::string& text) {
    return text.find_first_of("*?") != std::string::npos;
}

// The match covers the whole name, not a part of it. "*" stands for any run of characters, an
// empty one included, and "?" for exactly one.
bool matchesGlob(const std::string& pattern, const std::string& name) {
    // Iterative match with one backtrack point for the last "*".
    std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            // At first the star takes nothing; its place and the current spot in the name are kept
            // for a retry.
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            // On a mismatch the last star takes one more character and matching resumes behind it.
            // For "a*c" and "abcc" the star first grows to "b", then to "bc" because a character
            // was left over, and the match succeeds. Earlier stars never need revisiting.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Once the name is used up, only stars may remain in the pattern, since they can match
    // nothing.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

std::vector<std::filesystem::path> findFiles(const std::string& pattern) {
    std::filesystem::path full(pattern);
    std::filesystem::path folder = full.parent_path();
    const std::string last = full.filename().string();
    std::vector<std::filesystem::path> out;
    // Wildcards work only in the last part of the path; in a folder name they yield an empty
    // result.
    if (hasWildcards(folder.string())) return out;
    std::error_code ec;
    if (!hasWildcards(last)) {
        // The overload with an error code reports a missing or unreadable file as false instead of
        // throwing.
        if (std::filesystem::is_regular_file(full, ec)) out.push_back(full);
        return out;
    }
    // An empty folder can't be listed, so the current one is opened instead; results are still
    // joined to the folder as given and get no "./" in front.
    std::filesystem::path in = folder.empty() ? std::filesystem::path(".") : folder;
    // A folder that can't be opened sets the error code and ends the loop at once, which looks the
    // same to the caller as no match.
    for (auto it = std::filesystem::directory_iterator(in, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (matchesGlob(last, name)) out.push_back(folder / name);
    }
    // Directory order is unspecified, and firstPicture takes the front entry, so sorting makes its
    // choice repeatable. The order is by text: "shot10.png" comes before "shot2.png".
    std::sort(out.begin(), out.end());
    return out;
}

namespace {

// The first picture matching pattern, decoded; nothing, with the reason in problem, when there is
// none or it cannot be decoded.
std::optional<PixelBuffer> firstPicture(Engine& engine, const std::string& pattern,
                                        std::filesystem::path& file, std::string& problem) {
    auto files = findFiles(pattern);
    if (files.empty()) {
        problem = "expected a picture matching " + pattern + ", found none";
        return std::nullopt;
    }
    // Set before decoding, so that the messages here and in the callers can name the file actually
    // chosen.
    file = files.front();
    auto pixels = engine.decodePicture(file);
    if (!pixels || pixels->width <= 0) {
        problem = "expected a picture in " + file.string() + ", but it cannot be decoded";
        return std::nullopt;
    }
    return pixels;
}

}  // namespace

std::optional<std::string> checkPixel(Engine& engine, const std::string& pattern,
                                      const PixelCheck& c) {
    std::filesystem::path file;
    std::string problem;
    auto pixels = firstPicture(engine, pattern, file, problem);
    if (!pixels) return problem;
    // Indices start at zero, so in a picture 640 wide x may be 639 at most; this has to be settled
    // before the pixel is read.
    if (c.x >= pixels->width || c.y >= pixels->height)
        return "expected pixel " + std::to_string(c.x) + " " + std::to_string(c.y) + " in " +
               file.string() + ", but the picture is " + std::to_string(pixels->width) + " x " +
               std::to_string(pixels->height);
    // Only the first three bytes are compared; any alpha value plays no part.
    const std::uint8_t* px = pixels->at(c.x, c.y);
    const int actual[3] = {px[0], px[1], px[2]};
    const int wanted[3] = {c.r, c.g, c.b};
    bool close = true;
    // Each channel must be within the tolerance on its own, with no summing: wanted 200 and
    // tolerance 3 accept 197 to 203.
    for (int i = 0; i < 3; ++i)
        close = close && std::abs(actual[i] - wanted[i]) <= c.tolerance;
    if (close) return std::nullopt;
    auto rgb = [](const int* v) {
        return std::to_string(v[0]) + " " + std::to_string(v[1]) + " " + std::to_string(v[2]);
    };
    return "expected pixel " + std::to_string(c.x) + " " + std::to_string(c.y) + " of " +
           file.string() + " within " + std::to_string(c.tolerance) + " of " + rgb(wanted) +
           ", actual " + rgb(actual);
}

std::optional<std::string> checkPictureSize(Engine& engine, const std::string& pattern, int width,
                                            int height) {
    std::filesystem::path file;
    std::string problem;
    auto pixels = firstPicture(engine, pattern, file, problem);
    if (!pixels) return problem;
    // Sizes must match exactly; there is no tolerance as there is for colours.
    if (pixels->width == width && pixels->height == height) return std::nullopt;
    return "expected " + file.string() + " to be " + std::to_string(width) + " x " +
           std::to_string(height) + ", but it is " + std::to_string(pixels->width) + " x " +
           std::to_string(pixels->height);
}

}  // namespace bw
