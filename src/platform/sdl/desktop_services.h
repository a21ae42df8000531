#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device.h"
#include "platform/services.h"

namespace bw {

// Opens addresses with the desktop's handler (SDL_OpenURL).
class DesktopUrlOpener : public UrlOpener {
  public:
    bool openUrl(const std::string& url) override;
};

// A desktop asks no one: the camera is granted when a capture device can be opened, storage
// always. Callbacks run before requestPermission returns.
class DesktopPermissions : public Permissions {
  public:
    explicit DesktopPermissions(std::filesystem::path deviceFolder = "/dev");
    bool hasPermission(const std::string& name) override;
    void requestPermission(const std::string& name, Callbacks callbacks) override;

  private:
    std::filesystem::path deviceFolder_;
};

// A video capture node found under the device folder.
struct V4l2Device {
    std::string name;  // the driver's card name, made unique
    std::filesystem::path path;
};
// Capture-capable /dev/video* nodes that can be opened, in number order; empty without any.
std::vector<V4l2Device> listV4l2Devices(const std::filesystem::path& deviceFolder = "/dev");

// Webcams through libv4l2, converted to RGB24 and handed out as RGBA. Every stream reads its
// device on a thread of its own while it plays.
class V4l2CameraService : public CameraService {
  public:
    explicit V4l2CameraService(std::filesystem::path deviceFolder = "/dev");
    std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> openStream(const std::string& name, int width = 0,
                                             int height = 0) override;

  private:
    std::filesystem::path deviceFolder_;
};

// Saves into an album folder under the user's Pictures folder.
class DesktopGallery : public Gallery {
  public:
    explicit DesktopGallery(std::filesystem::path picturesFolder);
    DesktopGallery();  // the user's Pictures folder
    std::optional<std::filesystem::path> savePng(const std::string& album,
                                                 const std::string& fileName,
                                                 const PixelBuffer& pixels) override;
    // No settings page for an app on a desktop: logs and returns false.
    bool openAppSettings() override;

  private:
    std::filesystem::path picturesFolder_;
};

// There is no store review dialogue on a desktop: every request ends with the error
// "not available", before the call returns.
class DesktopReviewClient : public ReviewClient {
  public:
    void requestReviewFlow(std::function<void(Result)> done) override;
    void launchReviewFlow(const std::string& ticket, std::function<void(bool done)> done) override;
};

class DesktopDeviceInfo : public DeviceInfo {
  public:
    std::optional<std::string> installerPackageName() override;
    std::string systemLanguage() override;
    std::string appIdentifier() override;
    std::string appVersion() override;
    std::string deviceModel() override;
    std::string osText() override;
};

// The real desktop: the settings and analytics files in dataDir, SDL for addresses, libv4l2
// cameras and the user's Pictures folder.
Services makeDesktopServices(const std::filesystem::path& dataDir);

// The user's data folder (SDL_GetPrefPath("Bindlewick", "Bindlewick")).
std::filesystem::path defaultDataDir();

// $XDG_PICTURES_DIR, else the one in ~/.config/user-dirs.dirs, else ~/Pictures.
std::filesystem::path userPicturesFolder();

// The first preferred locale's language as a two-letter lower-case code; "en" when none.
std::string preferredLanguage();

}  // namespace bw
