#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/picture.h"

namespace bw {

namespace permission {
inline constexpr const char* kCamera = "android.permission.CAMERA";
inline constexpr const char* kWriteExternalStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace permission

// Hands an address (store deep link, web page, "mailto:" link) to the device.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    // False when the device could not take the address.
    virtual bool openUrl(const std::string& url) = 0;
};

class Permissions {
  public:
    struct Callbacks {
        std::function<void(const std::string&)> granted;
        std::function<void(const std::string&)> denied;
        std::function<void(const std::string&)> deniedAndDontAskAgain;
    };
    virtual ~Permissions() = default;
    virtual bool hasPermission(const std::string& name) = 0;
    // Exactly one callback (if set) runs with the permission's name, on the main thread; it may
    // run before this call returns or on a later frame, so callers must not rely on either.
    virtual void requestPermission(const std::string& name, Callbacks callbacks) = 0;
};

struct CameraDevice {
    std::string name;
    bool frontFacing = false;
    bool operator==(const CameraDevice&) const = default;
};

// The latest picture of a stream.
struct CameraFrame : PixelBuffer {
    std::uint64_t counter = 0;  // 1 for the first frame of a stream, then one more per frame
};

class CameraStream {
  public:
    virtual ~CameraStream() = default;  // stops the stream
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual bool isPlaying() const = 0;
    // The size the camera actually delivers, which may differ from the one asked for.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual bool isVerticallyMirrored() const = 0;
    virtual int rotationAngle() const = 0;  // degrees, clockwise
    // Frames delivered so far; compare with a kept value to see whether a new one came.
    virtual std::uint64_t frameCounter() const = 0;
    // Copies the latest frame into `frame` (reusing its storage); false when none came yet.
    virtual bool latestFrame(CameraFrame& frame) = 0;
};

class CameraService {
  public:
    virtual ~CameraService() = default;
    virtual std::vector<CameraDevice> devices() = 0;
    // A stopped stream on the named camera; 0 for a size means the camera's default. Nothing
    // (and one log line) when the camera is unknown or cannot be opened.
    virtual std::unique_ptr<CameraStream> openStream(const std::string& name, int width = 0,
                                                     int height = 0) = 0;
};

// The album the app saves its photos and paintings into.
inline constexpr const char* kGalleryAlbum = "Bindlewick";

class Gallery {
  public:
    virtual ~Gallery() = default;
    // Saves the pixels as a PNG file in the album. A name already taken gets " (2)", " (3)",
    // ... before its extension; nothing is overwritten. Returns the written file, or nothing
    // with a log line.
    virtual std::optional<std::filesystem::path> savePng(const std::string& album,
                                                         const std::string& fileName,
                                                         const PixelBuffer& pixels) = 0;
    // Opens this app's page in the device settings; false when there is no such page.
    virtual bool openAppSettings() = 0;
    // The folder that holds an album's pictures (it may not exist yet).
    virtual std::filesystem::path albumFolder(const std::string& album) const = 0;
    // Shows an album's folder in the device's file manager; false when nothing could.
    virtual bool openAlbumFolder(const std::string& album) = 0;
};

// The store's in-app review dialogue.
class ReviewClient {
  public:
    struct Result {
        bool ok = false;
        std::string ticket;
        std::string error;
    };
    virtual ~ReviewClient() = default;
    // Both callbacks run on the main thread, before the call returns or on a later frame.
    virtual void requestReviewFlow(std::function<void(Result)> done) = 0;
    virtual void launchReviewFlow(const std::string& ticket, std::function<void(bool done)>) = 0;
};

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    // The store that installed the app; nothing when unknown (installed by hand).
    virtual std::optional<std::string> installerPackageName() = 0;
    // Two-letter lower-case language code, "en" when unknown.
    virtual std::string systemLanguage() = 0;
    virtual std::string appIdentifier() = 0;
    virtual std::string appVersion() = 0;
    virtual std::string deviceModel() = 0;
    virtual std::string osText() = 0;
};

inline constexpr const char* kAppIdentifier = "com.bindlewick.pretendphone";

}  // namespace bw
