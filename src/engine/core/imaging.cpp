#include "engine/core/imaging.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "engine/core/atomic_file.h"
#include "engine/core/log.h"

namespace bw {

namespace {

void putBigEndian(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xff));
    out.push_back(static_cast<char>((v >> 16) & 0xff));
    out.push_back(static_cast<char>((v >> 8) & 0xff));
    out.push_back(static_cast<char>(v & 0xff));
}

void putChunk(std::string& out, const char type[4], const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body(type, 4);
    body += data;
    out += body;
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    putBigEndian(out, static_cast<std::uint32_t>(crc));
}

int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Each row gets the filter whose output has the smallest sum of magnitudes, the usual
// heuristic: photos and paintings shrink to a fraction of their raw size.
std::string filteredRows(const PixelBuffer& px) {
    const std::size_t stride = static_cast<std::size_t>(px.width) * 4;
    std::string out;
    out.reserve((stride + 1) * static_cast<std::size_t>(px.height));
    std::array<std::string, 5> candidates;
    for (auto& c : candidates)
        c.resize(stride);
    for (int y = 0; y < px.height; ++y) {
        const std::uint8_t* row = px.rgba.data() + stride * static_cast<std::size_t>(y);
        const std::uint8_t* up = y > 0 ? row - stride : nullptr;
        for (std::size_t i = 0; i < stride; ++i) {
            const int x = row[i];
            const int a = i >= 4 ? row[i - 4] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= 4) ? up[i - 4] : 0;
            candidates[0][i] = static_cast<char>(x);
            candidates[1][i] = static_cast<char>(x - a);
            candidates[2][i] = static_cast<char>(x - b);
            candidates[3][i] = static_cast<char>(x - (a + b) / 2);
            candidates[4][i] = static_cast<char>(x - paeth(a, b, c));
        }
        std::size_t best = 0;
        long bestCost = -1;
        for (std::size_t f = 0; f < candidates.size(); ++f) {
            long cost = 0;
            for (char v : candidates[f])
                cost += std::abs(static_cast<int>(static_cast<signed char>(v)));
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = f;
            }
        }
        out.push_back(static_cast<char>(best));
        out += candidates[best];
    }
    return out;
}

// One path component: no separators, nothing that walks out of the album.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

namespace {

std::optional<std::string> encodePng(const PixelBuffer& px, std::string& error) {
    if (px.width <= 0 || px.height <= 0 ||
        px.rgba.size() !=
            static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height) * 4) {
        error = "pixel buffer does not match " + std::to_string(px.width) + " x " +
                std::to_string(px.height) + " RGBA";
        return std::nullopt;
    }
    const std::string raw = filteredRows(px);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  6) != Z_OK) {
        error = "cannot compress the pixels";
        return std::nullopt;
    }
    packed.resize(packedSize);

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(px.width));
    putBigEndian(header, static_cast<std::uint32_t>(px.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, none
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

bool writePng(const PixelBuffer& px, const std::filesystem::path& file, std::string& error) {
    auto png = encodePng(px, error);
    return png && writeFileAtomically(file, *png, error);
}

int tidyAlbum(const std::filesystem::path& albumFolder) {
    const int removed = removeAbandonedTemporaries(albumFolder, [](std::string_view finalName) {
        return lower(std::filesystem::path(finalName).extension().string()) == ".png";
    });
    if (removed > 0)
        logInfo("Gallery: removed " + std::to_string(removed) + " unfinished save(s) from " +
                albumFolder.string());
    return removed;
}

std::optional<std::filesystem::path> savePngToAlbum(const std::filesystem::path& picturesRoot,
                                                    const std::string& album,
                                                    const std::string& fileName,
                                                    const PixelBuffer& pixels) {
    if (!isPlainName(album) || !isPlainName(fileName)) {
        logError("Gallery: refusing album \"" + album + "\" / file \"" + fileName + "\"");
        return std::nullopt;
    }
    std::filesystem::path name(fileName);
    if (lower(name.extension().string()) != ".png") name += ".png";
    const std::filesystem::path folder = picturesRoot / album;
    std::string error;
    auto png = encodePng(pixels, error);
    if (!png) {
        logError("Gallery: cannot save " + (folder / name).string() + ": " + error);
        return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        logError("Gallery: cannot create " + folder.string() + ": " + ec.message());
        return std::nullopt;
    }
    tidyAlbum(folder);
    auto nameFor = [&name](int attempt) {
        if (attempt <= 1) return name;
        return std::filesystem::path(name.stem().string() + " (" + std::to_string(attempt) + ")" +
                                     name.extension().string());
    };
    auto written = writeNewFileAtomically(folder, nameFor, *png, error);
    if (!written) logError("Gallery: cannot save " + (folder / name).string() + ": " + error);
    return written;
}

}  // namespace bw
