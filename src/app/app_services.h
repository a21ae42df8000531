#pragma once

#include <filesystem>

#include "platform/services.h"

namespace bw {

// As the desktop, but nothing leaves the app and nothing depends on the machine:
// addresses go to <dataDir>/opened_urls.txt, photos to <dataDir>/Pictures/<album>/, review
// requests are only recorded, and the camera is the test camera with both permissions given.
Services makeHeadlessServices(const std::filesystem::path& dataDir);

}  // namespace bw
