// Checks the committed assets: the catalogue, every file under assets/, the translation tables
// and the learning boards' pictures and voices. Prints one line per problem, a voice coverage
// table and the total size; exits non-zero on any problem.
//
// Usage: content_check <assets folder>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "engine/core/json.h"
#include "games/game_kinds.h"
#include "loudness.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr std::uintmax_t kMaxAssetBytes = 15u * 1024u * 1024u;
// The app decodes no picture larger than this a side; a file that declares more is a fault.
constexpr double kMaxPictureSide = 4096;
// Pictures are drawn at most this large here: enough to see whether they draw anything.
constexpr double kCheckSide = 1024;
// The contrast of a board's pictures: drawn this many pixels a side, looked at this far
// across an edge and within this share of the middle; colours this close count as one.
constexpr int kContrastSide = 260;
constexpr int kContrastReach = 3;
// A share of the half-side: in a picture 260 pixels wide, edges are judged within 0.72 * 130 =
// 93.6 pixels of the centre.
constexpr double kContrastMiddle = 0.72;
// The sum of the three channel differences, not a limit for each: (200, 100, 50) against (216,
// 116, 66) gives 48 and still counts as one colour.
constexpr int kContrastSameColour = 48;
constexpr double kContrastFloor = 3.0;
constexpr double kContrastShare = 0.6;
// 0.82 * 130 = 106.6 pixels from the centre, so the background is sampled outside the circle in
// which edges are judged.
constexpr double kContrastRing = 0.82;  // of the half-side: where the own background shows
// The codes are part of the catalogue's keys: translation tables, title pictures, the grown-up
// clip and the voice labels. A code added here makes all of these required for the new language.
const std::vector<std::string> kLanguages = {"en", "fr", "de", "es"};
// Ends in a slash because the language code is appended straight to it.
const std::string kLanguageRoot = "Assets/Games/Languages/";

// The SVG loader (nanosvg) draws none of these; a picture that needs them comes out wrong.
const std::vector<std::string> kUndrawableSvgElements = {"<text", "<use",    "<style", "<clipPath",
                                                         "<mask", "<filter", "<image", "<pattern"};

// The three deleters call the libraries' own release functions, so the many early returns below
// need no clean-up. Chunks and fonts must be released before main closes the audio device and the
// font library, which holds because no check keeps one beyond its own call.
struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

std::string lower(std::string s) {
    // tolower is defined only for values of unsigned char and EOF; a plain char from a UTF-8 name
    // may be negative.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string and not
// nullopt, which is kept for a file that cannot be opened.
std::optional<std::string> readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Decodes UTF-8; returns false on a malformed sequence.
bool decodeUtf8(const std::string& text, std::vector<std::uint32_t>* out) {
    // The first byte of a character tells how many more follow and holds its top bits; each byte
    // after it adds six bits. For E2 82 AC, extra is 2 and cp goes from 0x2 to 0x82 to 0x20AC, the
    // euro sign.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        // i + extra is the index of the character's last byte. A three-byte character at i = 5
        // ends at 7, so a text of 7 bytes is cut off too soon.
        if (extra > 0 && i + static_cast<std::size_t>(extra) >= text.size()) return false;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // out may be null when only the validity matters. After a failure it holds the characters
        // before the fault.
        if (out) out->push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

struct Size {
    double w = 0, h = 0;
};

std::string sizeText(Size s) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f x %.0f", s.w, s.h);
    return text;
}

// A PNG's size from its header, without decoding it.
std::optional<Size> declaredPngSize(const fs::path& path) {
    // The signature takes 8 bytes, and the length and type of the first chunk 4 each, so the width
    // starts at byte 16 and the height at 20. A file shorter than these 24 bytes gives nullopt,
    // and the decoder is left to report it.
    unsigned char head[24];
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
    if (head[0] != 0x89 || head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return std::nullopt;
    auto be32 = [&](int o) {
        // Each byte is widened before the shift: as a plain int, a top byte of 0x80 or more would
        // overflow when shifted by 24. The highest byte comes first, so 00 00 04 00 is 1024.
        return static_cast<double>((std::uint32_t{head[o]} << 24) |
                                   (std::uint32_t{head[o + 1]} << 16) |
                                   (std::uint32_t{head[o + 2]} << 8) | std::uint32_t{head[o + 3]});
    };
    return Size{be32(16), be32(20)};
}

// The number in a width="..." or height="..." of the <svg> tag, in plain or px units.
std::optional<double> svgLength(const std::string& tag, const std::string& attr) {
    // Goes through the places where the name turns up and stops at the first that is an attribute
    // of its own. The whitespace before it rules out the width in stroke-width, and the = after it
    // rules out a longer name that starts the same way.
    for (std::size_t at = tag.find(attr); at != std::string::npos; at = tag.find(attr, at + 1)) {
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        std::size_t p = tag.find_first_not_of(" \t\r\n", at + attr.size());
        if (p == std::string::npos || tag[p] != '=') continue;
        p = tag.find_first_not_of(" \t\r\n", p + 1);
        if (p == std::string::npos || (tag[p] != '"' && tag[p] != '\'')) continue;
        // The value ends at the same kind of quote that opened it, so either kind may stand inside
        // the other.
        const std::string value = tag.substr(p + 1, tag.find(tag[p], p + 1) - p - 1);
        char* end = nullptr;
        // strtod stops at the first character that is not part of the number, and what is left is
        // the unit: 24px gives 24 and px, while 100% leaves a % and is refused, as it names no
        // size in pixels.
        double v = std::strtod(value.c_str(), &end);
        if (end == value.c_str() || v <= 0) return std::nullopt;
        std::string unit(end);
        if (!unit.empty() && unit != "px") return std::nullopt;
        return v;
    }
    return std::nullopt;
}

// An SVG's width and height as its root tag declares them, when it does.
std::optional<Size> declaredSvgSize(const std::string& text) {
    const auto start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    const std::string tag = text.substr(start, text.find('>', start) - start);
    auto w = svgLength(tag, "width"), h = svgLength(tag, "height");
    // One length alone is not enough; decodeSvg then draws at a size of its own choosing.
    if (!w || !h) return std::nullopt;
    return Size{*w, *h};
}

// Runs the checks one after another and counts what they find. The catalogue has to come first,
// since the translation and game checks look things up in catalogue_. A problem does not stop the
// run: problem() prints and counts it, and run() turns the count into the exit code. Files are
// opened through decode(), whose cache means that a picture named in several places, and met again
// in the walk over the folder, is decoded once.
class Checker {
  public:
    explicit Checker(fs::path root) : root_(std::move(root)) {}

    int run() {
        checkCatalogue();
        checkTranslations();
        checkGames();
        checkEveryFile();
        checkSize();
        if (problems_ == 0) {
            std::printf("content_check: all good\n");
            return 0;
        }
        std::printf("content_check: %d problem(s)\n", problems_);
        return 1;
    }

  private:
    void problem(const std::string& where, const std::string& what) {
        ++problems_;
        std::printf("content_check: %s: %s\n", where.c_str(), what.c_str());
    }

    // Decodes one file by its type, once; returns the problem or nothing.
    std::optional<std::string> decode(const std::string& rel) {
        // Only the work is saved, not the message: a broken file is reported again for each place
        // that names it, so every wrong reference shows up.
        if (auto it = decoded_.find(rel); it != decoded_.end()) return it->second;
        auto result = decodeUncached(root_ / rel);
        decoded_[rel] = result;
        return result;
    }

    std::optional<std::string> decodeUncached(const fs::path& path) {
        // A folder of that name gets the same answer, as it is not a regular file either.
        if (!fs::is_regular_file(path)) return "missing file";
        if (fs::file_size(path) == 0) return "empty file";
        const std::string ext = lower(path.extension().string());
        const std::string name = path.string();
        if (ext == ".png") {
            // A header can claim any size; decoding it would allocate all of it.
            if (auto size = declaredPngSize(path);
                size && (size->w > kMaxPictureSide || size->h > kMaxPictureSide))
                return "PNG declares " + sizeText(*size) + " pixels, more than 4096 a side";
            SurfacePtr s(IMG_Load(name.c_str()));
            if (!s) return std::string("PNG does not decode: ") + IMG_GetError();
            if (s->w <= 0 || s->h <= 0) return "PNG has no pixels";
            return std::nullopt;
        }
        if (ext == ".svg") return decodeSvg(path);
        if (ext == ".ogg" || ext == ".wav" || ext == ".mp3") {
            // The mixer converts what it loads to the format of the open device. That is why main
            // opens audio before the checks start, and why checkLevel can read all clips the same
            // way.
            ChunkPtr chunk(Mix_LoadWAV(name.c_str()));
            if (!chunk) return std::string("sound does not decode: ") + Mix_GetError();
            if (chunk->alen == 0) return "sound has no samples";
            // The verdict goes by the path within the assets folder, with forward slashes, so the
            // full path is cut back to that.
            return checkLevel(fs::relative(path, root_).generic_string(), *chunk);
        }
        if (ext == ".ttf" || ext == ".otf") {
            FontPtr font(TTF_OpenFont(name.c_str(), 24));
            if (!font) return std::string("font does not open: ") + TTF_GetError();
            return std::nullopt;
        }
        if (ext == ".json") {
            auto text = readText(path);
            if (!text) return "cannot read";
            // As the app reads it: within its depth and size limits.
            const bw::JsonRead read = bw::parseJson(*text);
            // Plain syntax errors get one short message; other refusals keep the parser's own
            // text, which tells them apart.
            if (!read.ok())
                return read.error.starts_with(bw::kNotJson) ? "not valid JSON" : read.error;
            return std::nullopt;
        }
        if (ext == ".md" || ext == ".txt") {
            auto text = readText(path);
            if (!text) return "cannot read";
            if (!decodeUtf8(*text, nullptr)) return "not valid UTF-8 text";
            return std::nullopt;
        }
        // checkEveryFile brings every regular file here, so a new kind of asset needs a branch
        // above before it can be committed. A file with no extension is reported as unknown file
        // type ''.
        return "unknown file type '" + ext + "'";
    }

    // Every clip keeps to one loudness plan, so that no sound jumps out over the music.
    static std::optional<std::string> checkLevel(const std::string& rel, const Mix_Chunk& chunk) {
        int rate = 0;
        int channels = 0;
        Uint16 format = 0;
        // The rate, channel count and format are read back from the device instead of being
        // assumed, because the chunk's samples are in whatever form the device has.
        if (Mix_QuerySpec(&rate, &format, &channels) == 0) return "audio device is not open";
        if (format != AUDIO_S16SYS) return "audio device is not 16-bit; cannot measure loudness";
        // alen counts bytes and a sample has two, with the channels interleaved: 176400 bytes are
        // 88200 samples, one second of stereo at 44100 Hz. They are copied, since abuf is only a
        // byte buffer.
        std::vector<std::int16_t> samples(chunk.alen / sizeof(std::int16_t));
        std::memcpy(samples.data(), chunk.abuf, samples.size() * sizeof(std::int16_t));
        return loudness::verdict(rel, loudness::measure(samples, channels, rate));
    }

    static std::optional<std::string> decodeSvg(const fs::path& path) {
        auto text = readText(path);
        if (!text) return "cannot read";
        if (text->find("<svg") == std::string::npos) return "no <svg> element";
        for (const auto& element : kUndrawableSvgElements) {
            // The space or bracket after the name keeps longer names apart: <use> is refused, but
            // an element whose name merely begins with use is not. The list holds the names
            // without a bracket, so the message adds one.
            if (text->find(element + " ") != std::string::npos ||
                text->find(element + ">") != std::string::npos) {
                return "uses " + element + ">, which the SVG loader does not draw";
            }
        }
        // Drawn at its own size only when that is small: a declared size can be anything.
        const auto size = declaredSvgSize(*text);
        if (size && (size->w > kMaxPictureSide || size->h > kMaxPictureSide))
            return "SVG declares " + sizeText(*size) + " pixels, more than 4096 a side";
        // Zero for both asks the loader for the picture's own size. That is kept when it is
        // declared and neither side is over 1024; a declared 2000 x 500, or no declared size, is
        // drawn to fit 1024 instead.
        int w = 0, h = 0;
        if (!size || size->w > kCheckSide || size->h > kCheckSide)
            w = h = static_cast<int>(kCheckSide);
        // The stream only borrows the text's memory, so text must live until the stream is closed.
        // The loader leaves the closing to its caller, and it is done before the result is looked
        // at, so a failed load does not leak it.
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        SurfacePtr s(IMG_LoadSizedSVG_RW(rw, w, h));
        SDL_RWclose(rw);
        if (!s) return std::string("SVG does not decode: ") + IMG_GetError();
        if (s->w <= 0 || s->h <= 0) return "SVG has no size";
        // RGBA32 means the bytes lie in the order red, green, blue, alpha on any machine, so byte
        // 3 of each pixel is its alpha.
        SurfacePtr rgba(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
        if (!rgba) return std::string("SVG does not convert: ") + SDL_GetError();
        bool drawn = false;
        SDL_LockSurface(rgba.get());
        for (int y = 0; y < rgba->h && !drawn; ++y) {
            // Rows are found by pitch and not by w * 4, since a surface may pad its rows.
            const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                // One pixel that is not fully transparent is enough; drawn then ends the outer
                // loop as well.
                if (row[x * 4 + 3] != 0) {
                    drawn = true;
                    break;
                }
            }
        }
        SDL_UnlockSurface(rgba.get());
        if (!drawn) return "SVG draws nothing";
        return std::nullopt;
    }

    // A board's picture stands out from its own background by WCAG's 3:1 for large graphics.
    // Its own background is the colour that most of a ring of points near its rim shows (the
    // card or circle it is drawn on; for a button, the face under it); a picture with none, a
    // balloon on nothing, is seen against the screen and not measured. Where the background
    // meets the subject in the middle of the picture, most colours that touch it must reach
    // the figure.
    std::optional<std::string> checkContrast(const std::string& rel, const std::string& under) {
        SurfacePtr picture = rasterise(rel);
        if (!picture) return std::nullopt;  // reported where it is decoded
        if (!under.empty()) {
            SurfacePtr face = rasterise(under);
            if (!face) return std::nullopt;
            // The button is blended onto the face by its alpha, so the face shows through where
            // the button is transparent, and the result takes the button's place in picture.
            // Everything after this measures what the two look like together.
            SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
            SDL_BlitSurface(picture.get(), nullptr, face.get(), nullptr);
            picture = std::move(face);
        }
        // Taken after the possible swap above; it points into picture, which stays the owner.
        SDL_Surface* rgba = picture.get();
        SDL_LockSurface(rgba);
        const int w = rgba->w, h = rgba->h;
        auto at = [&](int x, int y) {
            return static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
        };
        // Packs a colour into one number that can be compared and used as a map key: (255, 128, 0)
        // becomes 0xFF8000. Alpha is left out, so the callers test it first.
        auto key = [](const std::uint8_t* p) {
            return (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
        };
        std::map<std::uint32_t, int> ring;
        // Eight points 45 degrees apart, starting at 22.5 so that none lies on an axis or a
        // diagonal. In a square of 260 pixels the first is x = 130 + 106.6 * 0.924, cut to 228,
        // and y = 130 + 106.6 * 0.383, cut to 170. Points that are not fully opaque do not count.
        for (int k = 0; k < 8; ++k) {
            const double a = (22.5 + 45.0 * k) * 3.14159265358979 / 180.0;
            const int x = static_cast<int>(w / 2.0 + kContrastRing * w / 2.0 * std::cos(a));
            const int y = static_cast<int>(h / 2.0 + kContrastRing * h / 2.0 * std::sin(a));
            if (at(x, y)[3] == 255) ++ring[key(at(x, y))];
        }
        std::optional<std::uint32_t> found;
        // Five of eight is a majority, so at most one colour can qualify and the order of the map
        // does not matter. The colours must match exactly: a rim with a gradient, or a transparent
        // one, gives no background and the picture passes unmeasured.
        for (const auto& [colour, n] : ring)
            if (n >= 5) found = colour;
        if (!found) {
            SDL_UnlockSurface(rgba);
            return std::nullopt;
        }
        const std::uint32_t bg = *found;
        // Relative luminance: each channel is turned from its stored value into linear light, then
        // weighted by how bright the eye finds it. The weights add up to 1, so black gives 0 and
        // white gives 1.
        auto luminance = [](std::uint32_t c) {
            auto channel = [](double v) {
                v /= 255.0;
                return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * channel((c >> 16) & 255) + 0.7152 * channel((c >> 8) & 255) +
                   0.0722 * channel(c & 255);
        };
        auto distance = [](std::uint32_t a, std::uint32_t b) {
            int d = 0;
            for (int shift : {16, 8, 0})
                d += std::abs(static_cast<int>((a >> shift) & 255) -
                              static_cast<int>((b >> shift) & 255));
            return d;
        };
        const double bgLum = luminance(bg);
        // These count looks at a neighbour, not pixels: one background pixel in a narrow gap can
        // add up to four, one for each direction.
        int edges = 0, clear = 0;
        const double middle = kContrastMiddle * w / 2.0;
        // The margin keeps the look to each side inside the surface: x runs from 3 to w - 4, so x
        // + 3 is at most w - 1.
        for (int y = kContrastReach; y < h - kContrastReach; ++y)
            for (int x = kContrastReach; x < w - kContrastReach; ++x) {
                if (at(x, y)[3] != 255 || key(at(x, y)) != bg) continue;
                // Farther out, the rim of the card itself would be measured and not the subject on
                // it.
                if (std::hypot(x - w / 2.0, y - h / 2.0) > middle) continue;
                const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& d : steps) {
                    // Past the anti-aliased pixels, onto the colour itself.
                    const std::uint8_t* q =
                        at(x + d[0] * kContrastReach, y + d[1] * kContrastReach);
                    // A neighbour that is see-through or close to the background in colour is no
                    // edge, so it counts neither for the picture nor against it.
                    if (q[3] != 255 || distance(key(q), bg) <= kContrastSameColour) continue;
                    const double l = luminance(key(q));
                    ++edges;
                    // The lighter over the darker, each raised by 0.05. White beside a luminance
                    // of 0.25 gives 1.05 / 0.30 = 3.5 and is clear; 0.5 beside 0.2 gives 0.55 /
                    // 0.25 = 2.2 and is not.
                    if ((std::max(l, bgLum) + 0.05) / (std::min(l, bgLum) + 0.05) >= kContrastFloor)
                        ++clear;
                }
            }
        SDL_UnlockSurface(rgba);
        // A picture without edges in the circle passes, which also keeps the division below from
        // meeting zero. Of 200 edges, 120 clear ones are enough; with 119 the message says 59%, as
        // the integer division drops the half.
        if (edges == 0 || clear >= kContrastShare * edges) return std::nullopt;
        return "stands out from its background by 3:1 on only " +
               std::to_string(100 * clear / edges) + "% of its edge";
    }

    // An SVG drawn at the contrast check's size, as RGBA.
    SurfacePtr rasterise(const std::string& rel) {
        // A file that cannot be read, is not an SVG or does not decode gives null, which
        // checkContrast takes as nothing to measure. The decoding checks report such faults, so
        // they are not reported twice.
        auto text = readText(root_ / rel);
        if (!text || lower(fs::path(rel).extension().string()) != ".svg") return nullptr;
        SDL_RWops* rw = SDL_RWFromConstMem(text->data(), static_cast<int>(text->size()));
        SurfacePtr s(IMG_LoadSizedSVG_RW(rw, kContrastSide, kContrastSide));
        SDL_RWclose(rw);
        if (!s) return nullptr;
        return SurfacePtr(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_RGBA32, 0));
    }

    void needFile(const std::string& where, const std::string& rel) {
        const fs::path p(rel);
        // In root_ / rel an absolute path would replace root_, and a .. part would climb out of
        // it, so both are refused before the disk is touched. An empty path would mean the folder
        // itself. Parts are compared whole, so a name like a..b.png is allowed.
        const bool escapes =
            p.is_absolute() || rel.empty() ||
            std::any_of(p.begin(), p.end(), [](const fs::path& part) { return part == ".."; });
        if (escapes) {
            problem(where + " -> " + rel, "leaves the assets folder");
            return;
        }
        if (auto error = decode(rel)) problem(where + " -> " + rel, *error);
    }

    // An entry may be a key of the assets section or already a path: a key gives the path it maps
    // to, anything else comes back unchanged. The result is not looked up a second time.
    std::string resolve(const std::string& entry) const {
        if (catalogue_.contains("assets") && catalogue_["assets"].contains(entry) &&
            catalogue_["assets"][entry].is_string()) {
            return catalogue_["assets"][entry].get<std::string>();
        }
        return entry;
    }

    // The file name without folder and extension: animals/cat.svg gives cat. Items, pictures and
    // voices are matched by this.
    static std::string stem(const std::string& rel) { return fs::path(rel).stem().string(); }

    void checkCatalogue() {
        const auto text = readText(root_ / "catalogue.json");
        if (!text) {
            problem("catalogue.json", "missing");
            return;
        }
        bw::JsonRead read = bw::parseJson(*text);
        catalogue_ = read.ok() ? std::move(read.doc) : json();
        if (!catalogue_.is_object()) {
            problem("catalogue.json", "not a JSON object");
            // Later checks index catalogue_ by section name, which throws on a list, so an empty
            // object takes the place of what was read. What those checks require is then reported
            // as not catalogued.
            catalogue_ = json::object();
            return;
        }
        for (const char* section : {"assets", "labels", "texts"}) {
            if (!catalogue_.contains(section) || !catalogue_[section].is_object()) {
                problem("catalogue.json", std::string("section '") + section + "' is missing");
                // An empty section in its place lets the loops below and the later checks go on
                // without a test of their own.
                catalogue_[section] = json::object();
            }
        }
        for (const auto& [key, value] : catalogue_["assets"].items()) {
            if (!value.is_string()) {
                problem("asset " + key, "does not map to a path");
                continue;
            }
            needFile("asset " + key, value.get<std::string>());
        }
        for (const auto& [name, entries] : catalogue_["labels"].items()) {
            if (!entries.is_array() || entries.empty()) {
                problem("label " + name, "must be a non-empty list");
                continue;
            }
            for (const auto& entry : entries) {
                if (!entry.is_string()) {
                    problem("label " + name, "holds an entry that is not a string");
                    continue;
                }
                // Label entries may be asset keys and so go through resolve; the values in assets
                // and texts are taken as paths directly.
                needFile("label " + name, resolve(entry.get<std::string>()));
            }
        }
        for (const auto& [key, value] : catalogue_["texts"].items()) {
            if (!value.is_string()) {
                problem("text " + key, "does not map to a path");
                continue;
            }
            needFile("text " + key, value.get<std::string>());
        }
        // The loops above check only what the catalogue lists, so they cannot notice an absent
        // key. These keys are required for each language and are therefore asked for by name.
        for (const auto& code : kLanguages) {
            const std::string base = kLanguageRoot + code;
            for (const std::string& key :
                 {base + "/Textures/fizzlet_title.png", base + "/Textures/grown-ups_title.png",
                  base + "/VoiceOvers/CallAGrownUp.mp3"}) {
                if (!catalogue_["assets"].contains(key)) problem("asset " + key, "not catalogued");
            }
            for (const std::string& key :
                 {base + "/Textures/fizzlet_title.png", base + "/Textures/grown-ups_title.png"}) {
                // An absent key was reported just above. This looks at the file the key maps to,
                // whose type may differ from the .png in the key itself.
                if (catalogue_["assets"].contains(key) &&
                    lower(fs::path(resolve(key)).extension().string()) != ".png") {
                    problem("asset " + key, "must be a PNG picture");
                }
            }
        }
    }

    void checkTranslations() {
        // All tables are read first and compared afterwards, so that a key found in one language
        // is required in the others. A language whose table could not be read has no entry here:
        // it is reported once, not again for each key.
        std::map<std::string, std::map<std::string, std::string>> tables;
        for (const auto& code : kLanguages) {
            const std::string key = code + "/Translations/Translation";
            if (!catalogue_["texts"].contains(key) || !catalogue_["texts"][key].is_string()) {
                problem("text " + key, "not catalogued");
                continue;
            }
            const std::string rel = catalogue_["texts"][key].get<std::string>();
            const auto text = readText(root_ / rel);
            if (!text) continue;  // already reported as a missing file
            const bw::JsonRead read = bw::parseJson(*text);
            const json& table = read.doc;
            if (!read.ok() || !table.is_object()) {
                problem(rel, "a translation table must be one JSON object");
                continue;
            }
            // This creates the language's entry even when none of its texts turns out good, so its
            // missing keys are still reported.
            auto& out = tables[code];
            for (const auto& [k, v] : table.items()) {
                // Such a key is also left out of the table, so it is reported as missing too when
                // another language has it.
                if (!v.is_string() || v.get<std::string>().empty()) {
                    problem(rel, "key '" + k + "' needs a non-empty text");
                    continue;
                }
                out[k] = v.get<std::string>();
            }
        }
        std::set<std::string> every;
        for (const auto& [code, table] : tables) {
            for (const auto& [k, v] : table)
                every.insert(k);
        }
        // The digits 1 to 9 are required whatever the tables hold; comparing the tables with each
        // other could not notice a digit that is absent from all of them.
        for (int n = 1; n <= 9; ++n)
            every.insert(std::to_string(n));
        for (const auto& [code, table] : tables) {
            for (const auto& k : every) {
                if (!table.count(k)) problem(code + " translations", "key '" + k + "' is missing");
            }
        }
        checkGlyphs(tables);
    }

    // Every character of every text must be in the app's font, or labels show boxes.
    void checkGlyphs(const std::map<std::string, std::map<std::string, std::string>>& tables) {
        const fs::path fontPath = root_ / "fonts" / "Quicksand-Regular.ttf";
        FontPtr font(TTF_OpenFont(fontPath.string().c_str(), 24));
        if (!font) {
            problem("fonts/Quicksand-Regular.ttf", "the labels' font does not open");
            return;
        }
        for (const auto& [code, table] : tables) {
            for (const auto& [k, v] : table) {
                std::vector<std::uint32_t> cps;
                if (!decodeUtf8(v, &cps)) {
                    problem(code + " translations", "key '" + k + "' is not valid UTF-8");
                    continue;
                }
                for (auto cp : cps) {
                    // A line break is not drawn, so the font needs no glyph for it.
                    if (cp != '\n' && !TTF_GlyphIsProvided32(font.get(), cp)) {
                        char hex[16];
                        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
                        problem(code + " translations",
                                "key '" + k + "' uses " + hex + ", which the font lacks");
                    }
                }
            }
        }
    }

    void checkGames() {
        const auto text = readText(root_ / "games.json");
        if (!text) {
            problem("games.json", "missing");
            return;
        }
        const bw::JsonRead read = bw::parseJson(*text);
        const json& data = read.doc;
        if (!read.ok() || !data.is_object() || !data.contains("games") ||
            !data["games"].is_array()) {
            problem("games.json", "needs a 'games' list");
            return;
        }
        struct Coverage {
            int voiced = 0;
            int total = 0;
        };
        std::map<std::string, std::map<std::string, Coverage>> coverage;  // game -> language
        std::vector<std::string> order;
        for (const auto& game : data["games"]) {
            const std::string id = game.value("id", std::string("?"));
            const std::string prefix = game.value("voicePrefix", std::string());
            // With position, clip i must belong to item i; otherwise any clip in the set with the
            // item's name will do, in any order.
            const bool byPosition = game.value("voiceMatch", std::string("name")) == "position";
            // The coverage map sorts by id, so this list keeps the order of the file for the
            // table. A game without items stays in it and shows 0/0.
            order.push_back(id);
            if (!game.contains("items") || !game["items"].is_array() || game["items"].empty()) {
                problem("games.json " + id, "has no items");
                continue;
            }
            // The normal face, under every button's picture on the boards that draw them on
            // one (as the app's own table of games says); the others' pictures are their faces.
            const int gameOrder = game.value("order", -1);
            // The range is tested before the cast, which would turn -1 into a huge index. A game
            // that gives no order counts as one whose buttons are not drawn on a face.
            const bool onFace = gameOrder >= 0 && gameOrder < bw::kBoardCount &&
                                bw::kGameKinds[static_cast<std::size_t>(gameOrder)].swapsFaces;
            std::string face;
            // Every face is checked as a file, but the first one given is the normal face that
            // goes under the buttons for the contrast check.
            for (const auto& f : game.value("buttonFaces", json::array())) {
                if (!f.is_string()) continue;
                needFile("game " + id + " button face", f.get<std::string>());
                if (face.empty()) face = f.get<std::string>();
            }
            if (game.contains("background")) {
                needFile("game " + id + " background", game["background"].get<std::string>());
            }
            std::vector<std::string> ids;
            for (const auto& item : game["items"]) {
                const std::string itemId = item.value("id", std::string());
                // Added even when the id is empty, so that an index into ids stays the item's
                // position in the file, which the position match relies on.
                ids.push_back(itemId);
                for (const char* kind : {"button", "picture"}) {
                    const std::string rel = item.value(kind, std::string());
                    const std::string where = "game " + id + " item " + itemId + " " + kind;
                    if (rel.empty()) {
                        problem(where, "not given");
                        continue;
                    }
                    needFile(where, rel);
                    // The id ties the files of an item together: for cat, button and picture must
                    // both be called cat, in whatever folder or format.
                    if (stem(rel) != itemId) problem(where, "file must be named " + itemId);
                    // A button that is its own face stands on the board, as a balloon does.
                    const bool button = std::string(kind) == "button";
                    if (button && !onFace) continue;
                    // An empty second argument measures the picture by itself. That is so for the
                    // picture kind, and also for a button when the game gives no face.
                    if (auto faint = checkContrast(rel, button ? face : std::string()))
                        problem(where + " -> " + rel, *faint);
                }
            }
            for (const auto& code : kLanguages) {
                auto& cov = coverage[id][code];
                cov.total = static_cast<int>(ids.size());
                // With the prefix Animals_ and the code fr, the label looked up is Animals_fr.
                const std::string labelName = prefix + code;
                std::vector<std::string> clips;
                if (catalogue_["labels"].contains(labelName) &&
                    catalogue_["labels"][labelName].is_array()) {
                    for (const auto& e : catalogue_["labels"][labelName]) {
                        if (e.is_string()) clips.push_back(resolve(e.get<std::string>()));
                    }
                } else {
                    problem("label " + labelName, "voice set is not catalogued");
                }
                for (std::size_t i = 0; i < ids.size(); ++i) {
                    bool found = false;
                    // For the items cat, dog, cow and the clips cat, cow, dog, a match by name
                    // finds all three. A match by position finds only cat, and entries 1 and 2,
                    // counted from 0, are reported.
                    if (byPosition) {
                        found = i < clips.size() && stem(clips[i]) == ids[i];
                    } else {
                        found = std::any_of(clips.begin(), clips.end(), [&](const std::string& c) {
                            return stem(c) == ids[i];
                        });
                    }
                    // When there are no clips at all, the whole set has already been reported,
                    // here or by checkCatalogue, so the items are not listed one by one. The
                    // coverage table still shows them as unvoiced.
                    if (found) {
                        ++cov.voiced;
                    } else if (!clips.empty()) {
                        problem("label " + labelName,
                                byPosition ? "entry " + std::to_string(i) + " must be " + ids[i]
                                           : "has no voice named " + ids[i]);
                    }
                }
            }
        }
        std::printf("\nvoice coverage (items with a voice / items)\n%-10s", "game");
        for (const auto& code : kLanguages)
            std::printf(" %8s", code.c_str());
        std::printf("\n");
        for (const auto& id : order) {
            std::printf("%-10s", id.c_str());
            for (const auto& code : kLanguages) {
                const auto& cov = coverage[id][code];
                // The count, slash and total fill 5 + 1 + 2 = 8 characters, the width of the
                // language headings above, so the columns line up.
                std::printf(" %5d/%-2d", cov.voiced, cov.total);
            }
            std::printf("\n");
        }
        std::printf("\n");
    }

    void checkEveryFile() {
        int count = 0;
        // Finds faults in files that no list names. A file already decoded comes from the cache,
        // and a broken one is reported again under its bare path.
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file()) continue;
            // Forward slashes on every platform, so that the path matches the cache entries made
            // from the paths in the JSON files.
            const std::string rel = fs::relative(entry.path(), root_).generic_string();
            if (auto error = decode(rel)) problem(rel, *error);
            ++count;
        }
        std::printf("content_check: %d files decoded\n", count);
    }

    void checkSize() {
        std::uintmax_t total = 0;
        std::map<std::string, std::uintmax_t> byFolder;
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file()) continue;
            const auto size = entry.file_size();
            total += size;
            const auto rel = fs::relative(entry.path(), root_);
            // Files are grouped by the first part of their path: sounds/en/cat.ogg counts under
            // sounds, and a file directly in the assets folder counts under a dot.
            byFolder[rel.has_parent_path() ? rel.begin()->string() : std::string(".")] += size;
        }
        for (const auto& [folder, size] : byFolder) {
            std::printf("  %-10s %8.2f MiB\n", folder.c_str(), size / (1024.0 * 1024.0));
        }
        std::printf("content_check: assets total %.2f MiB (limit %.0f MiB)\n",
                    total / (1024.0 * 1024.0), kMaxAssetBytes / (1024.0 * 1024.0));
        // Reaching the limit is already too much: a total of exactly 15 * 1024 * 1024 = 15728640
        // bytes is reported.
        if (total >= kMaxAssetBytes) problem("assets", "larger than 15 MiB");
    }

    fs::path root_;
    json catalogue_ = json::object();
    // Keyed by the path relative to root_. An entry holding nullopt is a file found good; a path
    // without an entry has not been looked at yet.
    std::map<std::string, std::optional<std::string>> decoded_;
    int problems_ = 0;
};

}  // namespace

// The exit code is 0 when nothing was found, 1 when the assets have problems, and 2 when the check
// could not be made at all, as with a wrong argument or no audio device.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: content_check <assets folder>\n");
        return 2;
    }
    const fs::path root(argv[1]);
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "content_check: %s is not a folder\n", argv[1]);
        return 2;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "content_check: SDL_Init failed: %s\n", SDL_GetError());
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    // Nothing is played, but the mixer needs an open device to decode clips into. The default
    // format is 16-bit, which checkLevel requires.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "content_check: Mix_OpenAudio failed: %s\n", Mix_GetError());
        return 2;
    }
    TTF_Init();
    // The Checker is a temporary and is gone at the end of this statement, so no sound or font is
    // left when the libraries are shut down below, in the reverse order of their start.
    int result = Checker(root).run();
    TTF_Quit();
    Mix_CloseAudio();
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
    return result;
}
