// The alphabet's big pictures: a capital and its lowercase letter side by side inside the card,
// for every letter of every language's board, read from the glyph outlines of each picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "games/game_main_control.h"
#include "games/games_fixture.h"

namespace bw {
namespace {

using testing::GamesTest;

struct Box {
    float left = 0, top = 0, right = 0, bottom = 0;
    Box grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};

struct Card {
    Box box;
    float radius = 0;
};

// What a letter picture is made of: its card (the first rectangle), and the fill of each glyph
// (a path with no stroke of its own; its ink rim is the stroked copy before it), in drawing
// order. Path data here is absolute (M, L, Q, Z): the box of its points holds the outline.
struct LetterPicture {
    std::optional<Card> card;
    std::vector<Box> glyphs;
    float rim = 0;  // half the widest glyph rim
};

// The text of an attribute of one element ("<path d=... />"), if it has it.
std::optional<std::string> text(const std::string& element, const std::string& name) {
    const std::string key = " " + name + "=\"";
    const std::size_t at = element.find(key);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t from = at + key.size();
    const std::size_t to = element.find('"', from);
    if (to == std::string::npos) return std::nullopt;
    return element.substr(from, to - from);
}

std::optional<float> attribute(const std::string& element, const std::string& name) {
    auto value = text(element, name);
    if (!value) return std::nullopt;
    try {
        return std::stof(*value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Every number in path data, in order.
std::vector<float> numbers(const std::string& data) {
    std::vector<float> out;
    const char* p = data.c_str();
    while (*p) {
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        if (end == p) {
            ++p;  // a command letter or a separator
            continue;
        }
        out.push_back(v);
        p = end;
    }
    return out;
}

LetterPicture readLetterPicture(const std::string& svg) {
    LetterPicture picture;
    for (std::size_t open = svg.find('<'); open != std::string::npos;
         open = svg.find('<', open + 1)) {
        const std::size_t close = svg.find('>', open);
        if (close == std::string::npos) break;
        const std::string e = svg.substr(open, close - open + 1);
        const bool rect = e.rfind("<rect ", 0) == 0, path = e.rfind("<path ", 0) == 0;
        if (rect) {
            if (picture.card) continue;
            const float x = attribute(e, "x").value_or(0), y = attribute(e, "y").value_or(0);
            picture.card = Card{{x, y, x + attribute(e, "width").value_or(0),
                                 y + attribute(e, "height").value_or(0)},
                                attribute(e, "rx").value_or(0)};
            continue;
        }
        if (!path) continue;
        if (auto width = attribute(e, "stroke-width")) {
            picture.rim = std::max(picture.rim, *width / 2);
            continue;
        }
        const std::vector<float> n = numbers(text(e, "d").value_or(""));
        if (n.size() < 2) continue;
        Box box{n[0], n[1], n[0], n[1]};
        for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
            box.left = std::min(box.left, n[i]);
            box.right = std::max(box.right, n[i]);
            box.top = std::min(box.top, n[i + 1]);
            box.bottom = std::max(box.bottom, n[i + 1]);
        }
        picture.glyphs.push_back(box);
    }
    return picture;
}

// Whether a point lies inside the card's rounded rectangle brought in by margin on every side.
bool insideCard(const Card& card, float margin, float x, float y) {
    const Box in = card.box.grown(-margin);
    if (x < in.left || x > in.right || y < in.top || y > in.bottom) return false;
    const float r = std::max(0.0f, card.radius - margin);
    const float cx = std::clamp(x, in.left + r, in.right - r);
    const float cy = std::clamp(y, in.top + r, in.bottom - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Units of the 520-unit card between a letter's rim and the card's edge: clear of the card's
// own 12-unit border, with room to breathe.
constexpr float kMargin = 32.0f;

// What is wrong with a letter picture's layout; empty when the capital (first glyph) and the
// lowercase letter (second) stand side by side, rims apart, inside the card.
std::vector<std::string> layoutProblems(const LetterPicture& p) {
    std::vector<std::string> problems;
    if (!p.card) return {"no card"};
    if (p.glyphs.size() != 2) return {std::to_string(p.glyphs.size()) + " glyphs, not 2"};
    const Box capital = p.glyphs[0].grown(p.rim), lower = p.glyphs[1].grown(p.rim);
    if (capital.right > lower.left) problems.push_back("the lowercase letter overlaps the capital");
    const bool aside = lower.top < capital.bottom && capital.top < lower.bottom;
    if (!aside) problems.push_back("the letters are not side by side");
    const char* names[] = {"capital", "lowercase"};
    for (int i = 0; i < 2; ++i) {
        const Box& b = i == 0 ? capital : lower;
        for (auto [x, y] :
             {std::pair{b.left, b.top}, {b.right, b.top}, {b.left, b.bottom}, {b.right, b.bottom}})
            if (!insideCard(*p.card, kMargin, x, y)) {
                problems.push_back(std::string("the ") + names[i] + " comes within " +
                                   std::to_string(static_cast<int>(kMargin)) +
                                   " units of the card's edge");
                break;
            }
    }
    return problems;
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The old layout of Mm: the lowercase letter over the capital's right foot and against the
// card's right edge (the glyphs as boxes, the way the check sees them).
constexpr const char* kOverlappingPair =
    R"(<svg viewBox="0 0 520 520"><rect x="10" y="10" width="500" height="500" rx="110"/>)"
    R"(<path d="M100 165L300 165L300 375L100 375Z" stroke="#2D3047" stroke-width="22"/>)"
    R"(<path d="M100 165L300 165L300 375L100 375Z" fill="#2EC4B6"/>)"
    R"(<path d="M298 277L472 277L472 397L298 397Z" stroke="#2D3047" stroke-width="20"/>)"
    R"(<path d="M298 277L472 277L472 397L298 397Z" fill="#FFFFFF"/></svg>)";

TEST(AlphabetLayoutCheck, ReportsALowercaseLetterOverTheCapitalAndAgainstTheEdge) {
    const auto problems = layoutProblems(readLetterPicture(kOverlappingPair));
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "the lowercase letter overlaps the capital");
    EXPECT_EQ(problems[1], "the lowercase comes within 32 units of the card's edge");
    EXPECT_EQ(layoutProblems(readLetterPicture("<svg/>")), std::vector<std::string>{"no card"});
}

TEST_F(GamesTest, EveryAlphabetPictureSetsItsLettersSideBySideInsideTheCard) {
    for (int language = 0; language < 4; ++language) {
        settings().setInt("Language", language);
        openLoaded(1);
        const auto& pictures = game().objectSprite;
        ASSERT_EQ(pictures.size(), 26u) << "language " << language;
        for (const Sprite& picture : pictures) {
            ASSERT_TRUE(picture && !picture->file().empty());
            const auto problems = layoutProblems(readLetterPicture(readText(picture->file())));
            for (const std::string& problem : problems)
                ADD_FAILURE() << picture->file().filename() << " (language " << language
                              << "): " << problem;
        }
    }
}

}  // namespace
}  // namespace bw
