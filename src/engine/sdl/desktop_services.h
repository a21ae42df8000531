#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/services.h"

namespace bw {

// Opens addresses with the desktop's handler (xdg-open). A store deep link opens its web page,
// since a desktop has no store app. False when the handler is missing or says it failed, so
// that the address can be shown instead; SDL_OpenURL reports success in both cases.
class DesktopUrlOpener : public UrlOpener {
  public:
    // Addresses a desktop opens in another form: the app's store pages in the software centre
    // ("appstream://" + its identifier), say. Any other store link opens its web page.
    using DesktopForms = std::map<std::string, std::string>;

    explicit DesktopUrlOpener(std::string handler = "xdg-open", DesktopForms desktopForms = {});
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    bool openUrl(const std::string& url) override;

    // How long the handler may take to say whether it could open an address; one that takes
    // longer (a browser that stays in the foreground) counts as opened.
    static constexpr int kAnswerMilliseconds = 3000;

  private:
    void reap();

    std::string handler_;
    DesktopForms desktopForms_;
    std::vector<int> running_;  // handlers that had not answered yet
};

// Where the desktop looks for webcams: every /dev/video* node of a folder, or one device.
class V4l2Nodes {
  public:
    V4l2Nodes(std::filesystem::path folder = "/dev");  // NOLINT: a folder reads as its nodes
    static V4l2Nodes device(std::filesystem::path node);
    // The nodes that exist, in number order.
    std::vector<std::filesystem::path> paths() const;

  private:
    std::filesystem::path folder_;
    std::optional<std::filesystem::path> device_;
};

// What opening a video node tells.
enum class VideoNodeAccess {
    Capture,  // a camera this user can use now
    Other,    // no camera: metadata or output nodes, stale nodes, not a device at all
    Refused,  // a device this user may not use now: no rights, or busy with another program
};
VideoNodeAccess probeVideoNode(const std::filesystem::path& node);

// The desktop's answer to the camera permission: refused only when there are video nodes and
// none of them can be used. With no camera at all there is nothing to refuse, so the screen
// shows its placeholder without asking anyone.
bool cameraPermitted(const std::vector<VideoNodeAccess>& nodes);

// Whether photos can be written into the album folder: the folder, or the nearest folder above
// it that exists, is a writable directory. Nothing is created to find out.
bool albumWritable(const std::filesystem::path& albumFolder);

// A desktop asks no one: the camera is granted unless every webcam there is refuses to open
// (always granted without webcam nodes to look at, for the test camera or none), storage when
// the album folder can be written. Callbacks run before requestPermission returns.
class DesktopPermissions : public Permissions {
  public:
    DesktopPermissions(std::optional<V4l2Nodes> cameras, std::filesystem::path albumFolder);
    DesktopPermissions();  // the webcams under /dev and the album in the user's Pictures
    bool hasPermission(const std::string& name) override;
    void requestPermission(const std::string& name, Callbacks callbacks) override;

  private:
    std::optional<V4l2Nodes> cameras_;
    std::filesystem::path albumFolder_;
};

// A video capture node found under the device folder.
struct V4l2Device {
    std::string name;  // the driver's card name, made unique
    std::filesystem::path path;
};
// Capture-capable nodes that can be opened, in number order; empty without any.
std::vector<V4l2Device> listV4l2Devices(const V4l2Nodes& nodes = V4l2Nodes());

// Webcams through libv4l2, converted to RGB24 and handed out as RGBA. Every stream reads its
// device on a thread of its own while it plays.
class V4l2CameraService : public CameraService {
  public:
    explicit V4l2CameraService(V4l2Nodes nodes = V4l2Nodes());
    std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> openStream(const std::string& name, int width = 0,
                                             int height = 0) override;

  private:
    V4l2Nodes nodes_;
};

// Saves into an album folder under the user's Pictures folder, and shows that folder with the
// desktop's handler (xdg-open).
class DesktopGallery : public Gallery {
  public:
    explicit DesktopGallery(std::filesystem::path picturesFolder, std::string handler = "xdg-open");
    DesktopGallery();  // the user's Pictures folder
    ~DesktopGallery() override;
    DesktopGallery(const DesktopGallery&) = delete;
    DesktopGallery& operator=(const DesktopGallery&) = delete;
    std::optional<std::filesystem::path> savePng(const std::string& album,
                                                 const std::string& fileName,
                                                 const PixelBuffer& pixels) override;
    // No settings page for an app on a desktop: logs and returns false.
    bool openAppSettings() override;
    std::filesystem::path albumFolder(const std::string& album) const override;
    // The folder's path goes to the handler as its one argument, never through a shell.
    // False when the handler is missing or says it failed.
    bool openAlbumFolder(const std::string& album) override;

  private:
    std::filesystem::path picturesFolder_;
    std::string handler_;
    std::vector<int> running_;  // handlers that had not answered yet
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
// cameras and photos in picturesFolder (by default the user's Pictures folder).
Services makeDesktopServices(const std::filesystem::path& dataDir);
Services makeDesktopServices(const std::filesystem::path& dataDir,
                             const std::filesystem::path& picturesFolder);

// The user's data folder (SDL_GetPrefPath("Bindlewick", "Bindlewick")).
std::filesystem::path defaultDataDir();

// $XDG_PICTURES_DIR, else the one in ~/.config/user-dirs.dirs, else ~/Pictures.
std::filesystem::path userPicturesFolder();

inline constexpr const char* kFallbackLanguage = "en";

// The desktop's language among the supported codes: the first supported one of LANGUAGE's
// list, unless the messages locale (LC_ALL, else LC_MESSAGES, else LANG) is C or POSIX; else
// the first supported language of LC_ALL, LC_MESSAGES, LANG, stopping at a C or POSIX one.
// Unsupported codes are skipped; "en" when nothing fits. env reads a variable (null if unset).
std::string desktopLanguage(const std::function<const char*(const char*)>& env,
                            const std::vector<std::string>& supported);

// desktopLanguage of this process's environment, among the app's four languages.
std::string preferredLanguage();

}  // namespace bw
