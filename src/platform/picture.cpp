/*
 * Builds pictures from a file path or from pixels in memory, and reads the natural size of a PNG
 * or SVG without decoding the image. A picture made from a file holds just the path and the size
 * it is told, while one made from pixels owns its buffer and takes its size from it.
 */
#include "platform/picture.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace bw {

std::shared_ptr<Picture> Picture::fromFile(std::filesystem::path file, std::string name,
                                           Vec2 naturalSize) {
    auto p = std::make_shared<Picture>();
    p->file_ = std::move(file);
    p->name_ = std::move(name);
    p->size_ = naturalSize;
    return p;
}

std::shared_ptr<Picture> Picture::fromPixels(std::string name, PixelBuffer pixels) {
    auto p = std::make_shared<Picture>();
    p->name_ = std::move(name);
    // The size must be read before the next line moves the buffer away.
    p->size_ = {static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
    p->pixels_ = std::make_unique<PixelBuffer>(std::move(pixels));
    return p;
}

// Earlier pixels are dropped, not scaled into the new buffer.
void Picture::resize(int width, int height) {
    pixels_ = std::make_unique<PixelBuffer>(width, height);
    size_ = {static_cast<float>(width), static_cast<float>(height)};
    apply();
}

namespace {

// The first 24 bytes are enough: 8 of signature, 8 of chunk length and type, then the width at 16
// and the height at 20, both big-endian. Bytes 00 00 01 00 give 256. A shorter file yields
// nothing.
std::optional<Vec2> pngSize(std::ifstream& in) {
    unsigned char header[24];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    for (int i = 0; i < 8; ++i)
        if (header[i] != sig[i]) return std::nullopt;
    auto be32 = [&](int o) {
        return (static_cast<unsigned>(header[o]) << 24) |
               (static_cast<unsigned>(header[o + 1]) << 16) |
               (static_cast<unsigned>(header[o + 2]) << 8) | static_cast<unsigned>(header[o + 3]);
    };
    return Vec2{static_cast<float>(be32(16)), static_cast<float>(be32(20))};
}

std::optional<float> svgLength(const std::string& tag, const std::string& attr) {
    // The leading space keeps "width" from matching inside "stroke-width". Lengths such as "100%"
    // or "10em" do not match, which sends the caller on to the viewBox.
    std::regex re("\\s" + attr + "\\s*=\\s*[\"']\\s*([0-9.]+)\\s*(px)?\\s*[\"']");
    std::smatch m;
    if (std::regex_search(tag, m, re)) return std::stof(m[1].str());
    return std::nullopt;
}

std::optional<Vec2> svgSize(std::ifstream& in) {
    std::stringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    auto start = text.find("<svg");
    if (start == std::string::npos) return std::nullopt;
    auto end = text.find('>', start);
    std::string tag =
        text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    auto w = svgLength(tag, "width");
    auto h = svgLength(tag, "height");
    // One length alone is not used. A viewBox of "0 0 64 32" then gives 64 by 32, and a tag with
    // neither gets 100 by 100.
    if (w && h) return Vec2{*w, *h};
    std::regex vb("viewBox\\s*=\\s*[\"']\\s*([-0-9.]+)[ ,]+([-0-9.]+)[ ,]+([0-9.]+)[ ,]+([0-9.]+)");
    std::smatch m;
    if (std::regex_search(tag, m, vb)) return Vec2{std::stof(m[3].str()), std::stof(m[4].str())};
    return Vec2{100.0f, 100.0f};
}

}  // namespace

std::optional<Vec2> readPictureSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    if (file.extension() == ".svg") return svgSize(in);
    return pngSize(in);
}

}  // namespace bw
