#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "camera/activity.h"
#include "camera/camera_control.h"
#include "camera/camera_scene.h"
#include "engine/fakes/fake_cameras.h"
#include "engine/fakes/fake_imaging.h"
#include "engine/fakes/fake_permissions.h"
#include "engine/fakes/recording_gallery.h"
#include "engine/ui/graphic.h"
#include "grownup/grownup_setup.h"
#include "shell/app.h"
#include "shell/central_control.h"
#include "shell/scenes.h"
#include "shell/shell_fixture.h"

namespace bw::testing {

// The camera screen with the central controller, its music and the parental gate, on the
// fake cameras, permissions and gallery (nothing granted, no camera until a test says so).
class CameraTest : public ShellTest {
  protected:
    static constexpr const char* kCamera = permission::kCamera;
    static constexpr const char* kStorage = permission::kWriteExternalStorage;
    static constexpr const char* kTestCamera = "Test camera";

    void SetUp() override {
        registerGrownUp(engine());
        registerActivityScene(engine(), cameraActivity());
        openScene("Central", [](Scene& s) { buildCentralControl(s); });
        stepFrames(1);
        settleAssets();
    }

    FakeCameraService& cameras() { return dynamic_cast<FakeCameraService&>(*services().cameras); }
    FakePermissions& permissions() {
        return dynamic_cast<FakePermissions&>(*services().permissions);
    }
    RecordingGallery& gallery() { return dynamic_cast<RecordingGallery&>(*services().gallery); }

    void grant(bool camera, bool storage) {
        permissions().setGranted(kCamera, camera);
        permissions().setGranted(kStorage, storage);
    }
    void plugCamera(int width = 640, int height = 480, bool mirrored = false, int angle = 0) {
        cameras().setDevices({{kTestCamera, false}});
        cameras().setStreamProperties(width, height, mirrored, angle);
    }
    // The usual start: a camera, both permissions already given.
    void readyCamera() {
        plugCamera();
        grant(true, true);
    }

    // Opens the camera screen; its objects have started when this returns.
    CameraControl& open() {
        engine().loadSceneNow(scenes::kCamera);
        stepFrames(1);
        openedAt_ = engine().clock().time();
        return control();
    }
    CameraControl& control() {
        GameObject* screen = engine().find("CameraScreen");
        CameraControl* c = screen ? screen->getComponent<CameraControl>() : nullptr;
        if (!c) throw std::logic_error("no camera screen");
        return *c;
    }
    double sinceOpened() { return engine().clock().time() - openedAt_; }

    // Any object of the camera scene by name, shown or not.
    GameObject& object(const std::string& name) {
        for (const auto& root : engine().activeScene()->roots())
            if (GameObject* o = root->name() == name ? root.get() : root->findDescendant(name))
                return *o;
        throw std::logic_error("no object " + name);
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    Image& imageOf(const std::string& name) { return *object(name).getComponent<Image>(); }

    // With the fixed clock a photo is written and reported by the frame after the capture.
    void waitForPhotos() {
        stepFrames(1);
        ASSERT_EQ(control().photosBeingWritten(), 0) << "a photo is still being written";
    }

    bool placeholderShown() { return shown("NoCamera"); }
    bool previewShown() { return shown("DeviceCamera"); }
    std::string status() { return control().status(); }

    // A screen painted in one colour that the photo is read from, where nothing draws.
    FakeFrameReader& paintedScreen(Color color = {0.2f, 0.6f, 0.4f, 1.0f}) {
        auto& reader = engine().addSubsystem(std::make_unique<FakeFrameReader>(engine()));
        const Vec2 size = engine().screenSize();
        PixelBuffer screen(static_cast<int>(size.x), static_cast<int>(size.y));
        for (std::size_t i = 0; i < screen.rgba.size(); i += 4) {
            screen.rgba[i] = static_cast<std::uint8_t>(color.r * 255.0f);
            screen.rgba[i + 1] = static_cast<std::uint8_t>(color.g * 255.0f);
            screen.rgba[i + 2] = static_cast<std::uint8_t>(color.b * 255.0f);
            screen.rgba[i + 3] = 255;
        }
        reader.setScreen(std::move(screen));
        return reader;
    }

  private:
    double openedAt_ = 0.0;
};

}  // namespace bw::testing
