#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/services.h"

namespace bw {

// The camera a run uses ("--camera DEVICE|test|none").
struct CameraChoice {
    enum class Kind {
        Default,  // the webcams under /dev on the desktop, the test camera headless
        Device,   // one video node
        Test,     // the moving test picture
        None,     // no camera at all
    };
    Kind kind = Kind::Default;
    std::filesystem::path device;  // for Device
};

// "test", "none", or a device: a path, or a node name such as "video2" under /dev. Nothing
// for an empty value.
std::optional<CameraChoice> parseCameraChoice(const std::string& value);

// The real desktop with that camera, photos in picturesFolder (the user's Pictures folder, or
// <dataDir>/Pictures with --data-dir). Whatever the camera, storage is granted when the album
// there can be written; the camera permission follows the webcam rules for webcams and is
// granted for the test camera or none.
Services makeAppServices(const std::filesystem::path& dataDir, const CameraChoice& camera,
                         const std::filesystem::path& picturesFolder);

// As the desktop, but nothing leaves the app and nothing depends on the machine:
// addresses go to <dataDir>/opened_urls.txt, photos to <dataDir>/Pictures/<album>/, review
// requests are only recorded, and the camera is the test camera with both permissions given
// (or none, with both given; or a webcam, under the desktop's rules with the data folder's
// album).
Services makeHeadlessServices(const std::filesystem::path& dataDir,
                              const CameraChoice& camera = {});

}  // namespace bw
