#include "engine/core/imaging.h"

#include <libdeflate.h>

#include <algorithm>
#include <cctype>
#include <memory>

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

// A chunk whose data already sits at the end of out, after room left for its length and type.
void closeChunk(std::string& out, std::size_t start, const char type[4]) {
    const std::size_t length = out.size() - start - 8;
    std::string head;
    putBigEndian(head, static_cast<std::uint32_t>(length));
    head.append(type, 4);
    out.replace(start, 8, head);
    const std::uint32_t crc = libdeflate_crc32(0, out.data() + start + 4, length + 4);
    putBigEndian(out, crc);
}

void putChunk(std::string& out, const char type[4], const std::string& data) {
    const std::size_t start = out.size();
    out.append(8, '\0');
    out += data;
    closeChunk(out, start, type);
}

// Every row with the Up filter: photos and paintings change little from one row to the next,
// and at a fast compression level it comes within a few per cent of trying each filter per row
// at a tenth of the time.
struct FilteredRows {
    std::unique_ptr<std::uint8_t[]> bytes;  // left uninitialised: every byte is written
    std::size_t size = 0;
    std::size_t zeros = 0;  // pixel bytes the same as the one above
};

FilteredRows filteredRows(const PixelBuffer& px) {
    const std::size_t stride = static_cast<std::size_t>(px.width) * 4;
    FilteredRows out;
    out.size = (stride + 1) * static_cast<std::size_t>(px.height);
    out.bytes.reset(new std::uint8_t[out.size]);
    const std::uint8_t* src = px.rgba.data();
    std::uint8_t* dst = out.bytes.get();
    for (int y = 0; y < px.height; ++y) {
        *dst++ = 2;  // Up; the first row's prior row counts as zeros
        if (y > 0) {
            const std::uint8_t* up = src - stride;
            std::size_t zeros = 0;
            for (std::size_t i = 0; i < stride; ++i) {
                dst[i] = static_cast<std::uint8_t>(src[i] - up[i]);
                zeros += dst[i] == 0;
            }
            out.zeros += zeros;
        } else {
            std::copy_n(src, stride, dst);
        }
        src += stride;
        dst += stride;
    }
    return out;
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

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
    const FilteredRows raw = filteredRows(px);
    // The fastest levels of libdeflate: the photo and the painting are saved while a child
    // waits. Level 1 suits a photo's noise but slows down on long runs of one colour, as in a
    // painting or a flat picture, where level 2 is both faster and smaller.
    const bool flat = raw.zeros * 2 > raw.size;
    std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(flat ? 2 : 1));
    if (!compressor) {
        error = "cannot compress the pixels: out of memory";
        return std::nullopt;
    }
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), raw.size);
    std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[bound]);
    const std::size_t packedSize =
        libdeflate_zlib_compress(compressor.get(), raw.bytes.get(), raw.size, packed.get(), bound);
    if (packedSize == 0) {
        error = "cannot compress the pixels";
        return std::nullopt;
    }

    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(px.width));
    putBigEndian(header, static_cast<std::uint32_t>(px.height));
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive, none
    png.reserve(png.size() + 12 + header.size() + 12 + packedSize + 12);
    putChunk(png, "IHDR", header);
    const std::size_t idat = png.size();
    png.append(8, '\0');
    png.append(reinterpret_cast<const char*>(packed.get()), packedSize);
    closeChunk(png, idat, "IDAT");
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
