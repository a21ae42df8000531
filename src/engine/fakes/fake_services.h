#pragma once

#include <filesystem>

#include "engine/core/services.h"

namespace bw {

// Fakes throughout, for tests: a real settings file in dataDir, RecordingAnalytics,
// RecordingUrlOpener, FakePermissions, FakeCameraService (no cameras), RecordingGallery under
// <dataDir>/Pictures, FakeReviewClient, FakeDeviceInfo.
Services makeFakeServices(const std::filesystem::path& dataDir);

// The camera that headless runs see: one device, named kTestCameraName, whose stream shows
// the moving test picture.
inline constexpr const char* kTestCameraName = "Test camera";
std::unique_ptr<CameraService> makeTestCamera();

}  // namespace bw
