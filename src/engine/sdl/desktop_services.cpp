/*
 * Provides the desktop services: links and album folders go to an outside handler program,
 * permissions are read off video nodes and folder rights, and texts about the machine come from
 * system files and uname. The URL opener and the gallery share launchHandler, each with its own
 * list of handlers left running, which is polled later so that finished ones do not stay behind as
 * zombies. Folders and language are worked out from the environment, with fallbacks when it says
 * nothing usable. makeDesktopServices ties the parts together.
 */
#include "engine/sdl/desktop_services.h"

#include <SDL.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

#include "engine/core/imaging.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/services.h"

#ifndef BW_VERSION
#define BW_VERSION "0.0.0"
#endif

namespace bw {
namespace {

std::string trim(std::string s) {
    // Takes an unsigned char because isspace is undefined for negative values, which bytes of
    // UTF-8 text become where char is signed.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    // The backward search stops at the last character to keep, and base() points just after it, so
    // the erase drops the tail alone. A string of nothing but spaces is already empty here.
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

// A file that is missing or cannot be read gives an empty string, with no error.
std::string firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return trim(line);
}

std::string unquote(std::string s) {
    // The length check keeps a single quote character from counting as both ends. One pair is
    // removed, and escapes inside it stay as they are.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    // The entry belongs to the C library and a later call may overwrite it, so its folder is
    // copied into the returned path at once.
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return ".";
}

std::filesystem::path expandHome(const std::string& value) {
    if (value.rfind("$HOME", 0) == 0) {
        std::string rest = value.substr(5);
        // Leading slashes have to go, since joining an absolute path would replace the home folder
        // instead of extending it: "$HOME/Photos" leaves "Photos" to join.
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        return homeFolder() / rest;
    }
    return value;
}

// Runs the desktop's handler on one argument, without a shell, and waits a while for its
// answer; one still busy after that (a browser that stays in the foreground) counts as done
// and joins running, to be reaped later. Logs what happened to the argument.
bool launchHandler(const std::string& handler, const std::string& argument,
                   std::vector<int>& running) {
    // The argument list wants writable pointers and a null at its end, hence the local copy of the
    // handler's name.
    std::string program = handler;
    std::vector<char*> argv{program.data(), const_cast<char*>(argument.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp looks the handler up on PATH and returns the error number itself, so errno is
    // not consulted.
    if (int error = ::posix_spawnp(&pid, handler.c_str(), nullptr, nullptr, argv.data(), environ);
        error != 0) {
        logWarning("Cannot open " + argument + ": " + handler + ": " + std::strerror(error));
        return false;
    }
    // WNOHANG makes waitpid return 0 while the handler runs, so each round is a quick look
    // followed by a 10 ms sleep. The limit adds up the sleeps alone, so the real wait can be a
    // little longer.
    for (int waited = 0; waited < DesktopUrlOpener::kAnswerMilliseconds; waited += 10) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
                logInfo("Opened " + argument);
                return true;
            }
            logWarning("Cannot open " + argument + ": " + handler + " failed (" +
                       (WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                          : std::string("killed")) +
                       ")");
            return false;
        }
        // No status can be had, for example when SIGCHLD is ignored. The handler then counts as
        // still busy, and its pid leaves the list at a later reapHandlers.
        if (done < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    running.push_back(pid);
    logInfo("Opened " + argument + " (" + handler + " still busy)");
    return true;
}

void reapHandlers(std::vector<int>& running) {
    // Just 0 means still running. A pid that was reaped or gives an error must leave the list,
    // because the system may hand the same number to another process.
    std::erase_if(running, [](int pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string handler, DesktopForms desktopForms)
    : handler_(std::move(handler)), desktopForms_(std::move(desktopForms)) {}

DesktopUrlOpener::~DesktopUrlOpener() {
    // Looks once without waiting, so a browser still open does not hold up shutdown; it simply
    // outlives this object.
    reap();
}

void DesktopUrlOpener::reap() {
    reapHandlers(running_);
}

bool DesktopUrlOpener::openUrl(const std::string& url) {
    // Clearing finished handlers at each opening keeps the list short without a thread or a signal
    // handler.
    reap();
    const auto desktopForm = desktopForms_.find(url);
    // An exact match in desktopForms_ wins over the general conversion by webAddressOf.
    const std::string address =
        desktopForm != desktopForms_.end() ? desktopForm->second : webAddressOf(url);
    // Only addresses of the kinds the app hands out, and nothing the handler could take for
    // one of its options.
    const bool known = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0 ||
                       address.rfind("mailto:", 0) == 0 || address.rfind("appstream:", 0) == 0;
    if (!known) {
        logWarning("Cannot open " + address + ": not a web or mail address");
        return false;
    }
    return launchHandler(handler_, address, running_);
}

// A refusal counts only when no node can capture: refused plus capture gives true, refused alone
// gives false. An empty list gives true, since having no camera is not a matter of permission.
bool cameraPermitted(const std::vector<VideoNodeAccess>& nodes) {
    auto has = [&nodes](VideoNodeAccess a) {
        return std::find(nodes.begin(), nodes.end(), a) != nodes.end();
    };
    return has(VideoNodeAccess::Capture) || !has(VideoNodeAccess::Refused);
}

// The album may not exist yet, so the nearest existing folder above it is tested instead. If
// /home/a exists but /home/a/Pictures does not, the answer for /home/a/Pictures/Album comes from
// /home/a.
bool albumWritable(const std::filesystem::path& albumFolder) {
    std::error_code ec;
    std::filesystem::path folder = std::filesystem::absolute(albumFolder, ec);
    if (ec) return false;
    while (!std::filesystem::exists(folder, ec)) {
        // The root is its own parent, so without that comparison the climb might never end.
        if (ec || !folder.has_parent_path() || folder.parent_path() == folder) return false;
        folder = folder.parent_path();
    }
    // Making an entry in a folder takes both the write and the search right, hence the two flags.
    return std::filesystem::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

DesktopPermissions::DesktopPermissions(std::optional<V4l2Nodes> cameras,
                                       std::filesystem::path albumFolder)
    : cameras_(std::move(cameras)), albumFolder_(std::move(albumFolder)) {}

DesktopPermissions::DesktopPermissions()
    : DesktopPermissions(V4l2Nodes(), userPicturesFolder() / kGalleryAlbum) {}

bool DesktopPermissions::hasPermission(const std::string& name) {
    if (name == permission::kCamera) {
        // Without a node source there is nothing to probe, and the camera counts as permitted.
        if (!cameras_) return true;
        std::vector<VideoNodeAccess> nodes;
        for (const auto& node : cameras_->paths())
            nodes.push_back(probeVideoNode(node));
        return cameraPermitted(nodes);
    }
    if (name == permission::kWriteExternalStorage) return albumWritable(albumFolder_);
    // Names other than these two are refused.
    return false;
}

// Calls back before returning, and a refusal goes to denied, not to deniedAndDontAskAgain, because
// it need not be final.
void DesktopPermissions::requestPermission(const std::string& name, Callbacks callbacks) {
    // Nobody to ask: the answer is what the machine allows right now, and asking again later
    // may give another (a camera plugged in, a folder made writable).
    if (hasPermission(name)) {
        if (callbacks.granted) callbacks.granted(name);
    } else if (callbacks.denied) {
        callbacks.denied(name);
    }
}

DesktopGallery::DesktopGallery(std::filesystem::path picturesFolder, std::string handler)
    : picturesFolder_(std::move(picturesFolder)), handler_(std::move(handler)) {}

DesktopGallery::~DesktopGallery() {
    reapHandlers(running_);
}

DesktopGallery::DesktopGallery() : DesktopGallery(userPicturesFolder()) {}

std::optional<std::filesystem::path> DesktopGallery::savePng(const std::string& album,
                                                             const std::string& fileName,
                                                             const PixelBuffer& pixels) {
    auto path = savePngToAlbum(picturesFolder_, album, fileName, pixels);
    if (path) logInfo("Saved photo " + path->string());
    return path;
}

bool DesktopGallery::openAppSettings() {
    logWarning("App settings page: not available on the desktop");
    return false;
}

std::filesystem::path DesktopGallery::albumFolder(const std::string& album) const {
    return picturesFolder_ / album;
}

bool DesktopGallery::openAlbumFolder(const std::string& album) {
    reapHandlers(running_);
    std::error_code ec;
    // Absolute, so that the handler can never take it for one of its options.
    const std::filesystem::path folder = std::filesystem::absolute(albumFolder(album), ec);
    // The error code overload reports an unreadable path as no folder instead of throwing. A
    // missing album folder is refused here, not created.
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        logWarning("Cannot open " + albumFolder(album).string() + ": no such folder");
        return false;
    }
    return launchHandler(handler_, folder.string(), running_);
}

void DesktopReviewClient::requestReviewFlow(std::function<void(Result)> done) {
    logInfo("In-app review: not available on the desktop");
    // The callback runs even though there is no review flow, so a caller waiting for it can go on.
    if (done) done(Result{false, {}, "not available"});
}

void DesktopReviewClient::launchReviewFlow(const std::string&, std::function<void(bool)> done) {
    logInfo("In-app review: not available on the desktop");
    if (done) done(false);
}

std::optional<std::string> DesktopDeviceInfo::installerPackageName() {
    return std::nullopt;
}

std::string DesktopDeviceInfo::systemLanguage() {
    return preferredLanguage();
}

std::string DesktopDeviceInfo::appIdentifier() {
    return kAppIdentifier;
}

std::string DesktopDeviceInfo::appVersion() {
    return BW_VERSION;
}

std::string DesktopDeviceInfo::deviceModel() {
    const std::string vendor = firstLine("/sys/class/dmi/id/sys_vendor");
    const std::string product = firstLine("/sys/class/dmi/id/product_name");
    // The outer trim covers a missing part: no vendor leaves just the product, and with neither
    // the text is empty and uname's machine name is used, as in "x86_64 computer".
    std::string model = trim(vendor + " " + product);
    if (!model.empty()) return model;
    utsname u{};
    if (::uname(&u) == 0) return std::string(u.machine) + " computer";
    return "unknown computer";
}

std::string DesktopDeviceInfo::osText() {
    std::string pretty;
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);) {
        // The 12 skips "PRETTY_NAME=". Reading goes on to the end, so the last such line wins, as
        // it would in a shell that sources the file.
        if (line.rfind("PRETTY_NAME=", 0) == 0) pretty = unquote(trim(line.substr(12)));
    }
    utsname u{};
    std::string kernel;
    if (::uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release;
    // Either half may be missing. A name X and a kernel Y give "X (Y)", one alone stands by
    // itself, and with neither the text is "Linux".
    if (pretty.empty()) return kernel.empty() ? "Linux" : kernel;
    return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
}

// Tries the environment variable, then the user-dirs.dirs file, then Pictures in the home folder.
// The folder returned is not checked for existence.
std::filesystem::path userPicturesFolder() {
    if (const char* env = std::getenv("XDG_PICTURES_DIR"); env != nullptr && *env != '\0') {
        return expandHome(env);
    }
    std::filesystem::path config;
    if (const char* env = std::getenv("XDG_CONFIG_HOME"); env != nullptr && *env != '\0') {
        config = env;
    } else {
        config = homeFolder() / ".config";
    }
    std::ifstream in(config / "user-dirs.dirs");
    for (std::string line; std::getline(in, line);) {
        line = trim(line);
        // Lines commented out with # fail this test too, as the name must come first; the 17 below
        // is the length of the prefix.
        if (line.rfind("XDG_PICTURES_DIR=", 0) != 0) continue;
        // Paths compare element by element, so home with and without a trailing slash are
        // different values, and both have to be ruled out below.
        const std::filesystem::path dir = expandHome(unquote(line.substr(17)));
        // "$HOME/" alone means the folder is switched off.
        if (!dir.empty() && dir != homeFolder() && dir != homeFolder() / "") return dir;
    }
    return homeFolder() / "Pictures";
}

namespace {

// The language part of a locale name ("pt_BR.UTF-8@euro" gives "pt"), lower case; empty when
// it names no language.
std::string languageOfLocale(std::string_view locale) {
    // Without a separator this is npos, and substr then takes the whole name.
    const std::size_t end = locale.find_first_of("_.@");
    std::string_view lang = locale.substr(0, end);
    // Language codes have two or three letters, so "C" and "POSIX" already drop out here.
    if (lang.size() < 2 || lang.size() > 3) return {};
    std::string code;
    for (char ch : lang) {
        if (!std::isalpha(static_cast<unsigned char>(ch))) return {};
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return code;
}

// "C", "POSIX" and their forms with a codeset ("C.UTF-8"): no language at all.
bool isPlainLocale(std::string_view locale) {
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

}  // namespace

// Goes through the LANGUAGE list in order first, then the locale variables, and returns the first
// supported code. With LANG "pt_BR.UTF-8", LANGUAGE "pt:de" and support for en, fr, de and es,
// "pt" is passed over and the result is "de". The env function lets a caller supply values without
// touching the real environment.
std::string desktopLanguage(const std::function<const char*(const char*)>& env,
                            const std::vector<std::string>& supported) {
    const auto isSupported = [&supported](const std::string& code) {
        return std::find(supported.begin(), supported.end(), code) != supported.end();
    };
    const auto value = [&env](const char* name) {
        const char* v = env(name);
        // Building a string from a null pointer is undefined, so an unset variable becomes an
        // empty one and the two are treated alike.
        return std::string(v ? v : "");
    };
    // The locale messages follow, as gettext finds it: the first of these that is set.
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (locale = value(name); !locale.empty()) break;
    }
    // As gettext: LANGUAGE counts unless the locale is exactly C or POSIX (C.UTF-8 is a real
    // locale with the C messages, and LANGUAGE still picks among translations there).
    const std::string languages = value("LANGUAGE");
    // This is a view into languages, which therefore has to live as long as the loop below.
    std::string_view list = locale.empty() || locale == "C" || locale == "POSIX"
                                ? std::string_view{}
                                : std::string_view{languages};
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        if (std::string code = languageOfLocale(list.substr(0, colon)); isSupported(code))
            return code;
        // Past the last colon the list becomes empty, which ends the loop.
        list = colon == std::string_view::npos ? std::string_view{} : list.substr(colon + 1);
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const std::string v = value(name);
        // A plain locale ends the search, so that LC_ALL "C" is not overruled by LANG "de_DE". An
        // unset or unsupported one does not: with LC_ALL "pt_BR" and LANG "de_DE" the result is
        // "de" if German is supported.
        if (isPlainLocale(v)) break;
        if (std::string code = languageOfLocale(v); isSupported(code)) return code;
    }
    return kFallbackLanguage;
}

std::string preferredLanguage() {
    return desktopLanguage([](const char* name) { return std::getenv(name); },
                           {"en", "fr", "de", "es"});
}

// The pictures folder is looked up once, here, so later changes to the environment do not move it
// for these services.
Services makeDesktopServices(const std::filesystem::path& dataDir) {
    return makeDesktopServices(dataDir, userPicturesFolder());
}

Services makeDesktopServices(const std::filesystem::path& dataDir,
                             const std::filesystem::path& picturesFolder) {
    Services s;
    s.settings = std::make_unique<SettingsStore>(dataDir / kSettingsFileName);
    s.analytics = std::make_unique<FileAnalytics>(dataDir / kAnalyticsFileName);
    s.urls = std::make_unique<DesktopUrlOpener>();
    // Storage is asked of the album the photos go to.
    s.permissions =
        std::make_unique<DesktopPermissions>(V4l2Nodes(), picturesFolder / kGalleryAlbum);
    s.cameras = std::make_unique<V4l2CameraService>();
    // Has to get the same picturesFolder as the permissions above, or the storage answer would be
    // about a folder that receives no photos.
    s.gallery = std::make_unique<DesktopGallery>(picturesFolder);
    s.review = std::make_unique<DesktopReviewClient>();
    s.device = std::make_unique<DesktopDeviceInfo>();
    return s;
}

std::filesystem::path defaultDataDir() {
    // SDL allocates this string and the caller must release it with SDL_free, so it is copied
    // first.
    if (char* pref = SDL_GetPrefPath("Bindlewick", "Bindlewick"); pref != nullptr) {
        std::string dir(pref);
        SDL_free(pref);
        // SDL ends the path with a separator, which is taken off here; the length check keeps a
        // bare "/" from becoming empty.
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        return dir;
    }
    logWarning(std::string("No user data folder from SDL: ") + SDL_GetError());
    // SDL creates the folder it returns, but this fallback is just a path and may not exist yet.
    return homeFolder() / ".local" / "share" / "Bindlewick" / "Bindlewick";
}

}  // namespace bw
