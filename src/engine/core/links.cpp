/*
 * Turns app-specific addresses into ones a browser or a person can use, by matching fixed prefixes
 * and moving the value behind them into a web address. Mail links are cut down in typedAddressOf,
 * which passes the rest on to webAddressOf.
 */
#include "engine/core/links.h"

#include <string_view>

namespace bw {

namespace {

// The value after prefix when url starts with it and holds nothing but one plain value.
std::string valueAfter(std::string_view url, std::string_view prefix) {
    if (url.substr(0, prefix.size()) != prefix) return {};
    std::string_view value = url.substr(prefix.size());
    if (value.find_first_of("&#?/ ") != std::string_view::npos) return {};
    return std::string(value);
}

}  // namespace

std::string webAddressOf(const std::string& url) {
    if (auto id = valueAfter(url, "market://details?id="); !id.empty())
        return "https://play.google.com/store/apps/details?id=" + id;
    if (auto id = valueAfter(url, "amzn://apps/android?p="); !id.empty())
        return "https://www.amazon.com/gp/mas/dl/android?p=" + id;
    if (auto asin = valueAfter(url, "amzn://apps/android?asin="); !asin.empty())
        return "https://www.amazon.com/dp/" + asin;
    return url;
}

std::string typedAddressOf(const std::string& url) {
    constexpr std::string_view kMail = "mailto:";
    // In "mailto:abc?subject=x" the '?' is at 10, so 10 - 7 = 3 characters are kept.
    if (std::string_view(url).substr(0, kMail.size()) == kMail)
        return url.substr(kMail.size(), url.find('?') == std::string::npos
                                            ? std::string::npos
                                            : url.find('?') - kMail.size());
    return webAddressOf(url);
}

}  // namespace bw
