#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/device.h"

namespace bw {

// Saves into <picturesFolder>/<album>/ (a folder of the test or of the headless run's data
// folder, never the user's pictures) and records every call.
class RecordingGallery : public Gallery {
  public:
    struct Save {
        std::string album;
        std::string fileName;
        int width = 0;
        int height = 0;
        std::optional<std::filesystem::path> path;  // what savePng returned
    };

    explicit RecordingGallery(std::filesystem::path picturesFolder);

    std::optional<std::filesystem::path> savePng(const std::string& album,
                                                 const std::string& fileName,
                                                 const PixelBuffer& pixels) override;
    bool openAppSettings() override;
    std::filesystem::path albumFolder(const std::string& album) const override;
    // Records the folder; answers as set (true unless set).
    bool openAlbumFolder(const std::string& album) override;
    const std::vector<std::filesystem::path>& foldersOpened() const { return foldersOpened_; }
    void setOpenFolderResult(bool result) { openFolderResult_ = result; }

    const std::vector<Save>& saves() const;
    int appSettingsOpened() const;
    // Makes later saves fail, as a full disk would.
    void setFailSaves(bool fail);
    // What openAppSettings answers; true unless set.
    void setAppSettingsResult(bool result);
    const std::filesystem::path& picturesFolder() const;

  private:
    std::filesystem::path picturesFolder_;
    std::vector<Save> saves_;
    int appSettingsOpened_ = 0;
    bool failSaves_ = false;
    bool appSettingsResult_ = true;
    std::vector<std::filesystem::path> foldersOpened_;
    bool openFolderResult_ = true;
};

}  // namespace bw
