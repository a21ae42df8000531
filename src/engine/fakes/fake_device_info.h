/*
 * Keeps the device answers in plain fields: each getter returns a copy of its field, and the
 * matching setter replaces it. The fields start with usable values, so a test sets just those it
 * cares about, and a change shows at the next call.
 */
#pragma once

#include <optional>
#include <string>

#include "engine/core/device.h"

#ifndef BW_VERSION
#define BW_VERSION "0.0.0"
#endif

namespace bw {

// Device answers as the test sets them.
class FakeDeviceInfo : public DeviceInfo {
  public:
    std::optional<std::string> installerPackageName() override { return installer_; }
    std::string systemLanguage() override { return language_; }
    std::string appIdentifier() override { return identifier_; }
    std::string appVersion() override { return version_; }
    std::string deviceModel() override { return model_; }
    std::string osText() override { return os_; }

    void setInstallerPackageName(std::optional<std::string> name) { installer_ = std::move(name); }
    void setSystemLanguage(std::string code) { language_ = std::move(code); }
    void setAppIdentifier(std::string id) { identifier_ = std::move(id); }
    void setAppVersion(std::string version) { version_ = std::move(version); }
    void setDeviceModel(std::string model) { model_ = std::move(model); }
    void setOsText(std::string os) { os_ = std::move(os); }

  private:
    // Starts without a value, so until a test sets a name the caller sees no installer at all,
    // which is not the same as an empty name.
    std::optional<std::string> installer_;
    std::string language_ = "en";
    std::string identifier_ = kAppIdentifier;
    std::string version_ = BW_VERSION;
    std::string model_ = "Test Phone";
    std::string os_ = "Test OS 1.0";
};

}  // namespace bw
