#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/device.h"

namespace bw {

// Cameras as the test lists them. Their streams show a moving test pattern: colour bars that
// slide one step each time a frame is read while playing, over a strip of four fixed colours
// (navy, white, purple, near black) across the bottom quarter. A test can make them fail as real
// cameras do: refuse to open, refuse to play, or go away while they stream.
class FakeCameraService : public CameraService {
  public:
    struct OpenRequest {
        std::string name;
        int width = 0;
        int height = 0;
    };
    // Shared with the streams, so a test can see what happened to them after handing them off.
    struct StreamState {
        std::string name;
        int width = 0;
        int height = 0;
        bool mirrored = false;
        int angle = 0;
        bool playing = false;
        bool failed = false;  // unplugged: stopped, and never plays again
        bool destroyed = false;
        int plays = 0;
        int stops = 0;
    };

    std::vector<CameraDevice> devices() override;
    std::unique_ptr<CameraStream> openStream(const std::string& name, int width = 0,
                                             int height = 0) override;

    void setDevices(std::vector<CameraDevice> devices);
    // How later streams report themselves; 0 for a size means "as asked, or 640 x 480".
    void setStreamProperties(int width, int height, bool mirrored, int angle);

    // Later openings fail with a log line, as a busy camera does.
    void setOpenFails(bool fails);
    // Later streams open but do not start playing, with a log line.
    void setPlayFails(bool fails);
    // Later streams report a size of 0 x 0 until that many frames have been read.
    void setSizeAfterFrames(int frames);
    // The cameras go away: none is listed any more and every live stream stops for good.
    void unplug();

    const std::vector<OpenRequest>& openRequests() const;
    std::vector<std::shared_ptr<const StreamState>> streams() const;
    int playingStreams() const;  // streams alive and playing

  private:
    std::vector<CameraDevice> devices_;
    int width_ = 0;
    int height_ = 0;
    bool mirrored_ = false;
    int angle_ = 0;
    bool openFails_ = false;
    bool playFails_ = false;
    int sizeAfterFrames_ = 0;
    std::vector<OpenRequest> requests_;
    std::vector<std::shared_ptr<StreamState>> streams_;
};

}  // namespace bw
