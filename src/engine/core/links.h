#pragma once

#include <string>

namespace bw {

// The web page behind a store deep link ("market://details?id=X", "amzn://apps/android?p=X" or
// "?asin=X"): what a machine without the store app opens instead. Any other address as it is.
std::string webAddressOf(const std::string& url);

// What a grown-up would type to reach an address by hand: a store link's web page, a mail
// link's address without its subject and body, anything else as it is.
std::string typedAddressOf(const std::string& url);

}  // namespace bw
