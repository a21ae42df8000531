/*
 * Exercises the services an app needs from its device, in fake and desktop forms: links,
 * galleries, permissions, cameras, store review, language and data folders. Most cases work in a
 * temporary folder that DeviceTest makes before each test and removes afterwards, and they check
 * return values, files written there and lines counted by a LogCapture. Small shell scripts take
 * the place of the desktop's opener program and leave their arguments in args.txt, while ScopedEnv
 * sets the environment a case depends on. Towards the end, whole service sets are built over one
 * folder, so that what one set saved can be read by the next.
 */
#include "engine/core/device.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "app/app_services.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/fakes/fake_cameras.h"
#include "engine/fakes/fake_device_info.h"
#include "engine/fakes/fake_permissions.h"
#include "engine/fakes/fake_review_client.h"
#include "engine/fakes/fake_services.h"
#include "engine/fakes/recording_analytics.h"
#include "engine/fakes/recording_gallery.h"
#include "engine/fakes/recording_url_opener.h"
#include "engine/sdl/desktop_services.h"
#include "engine/sdl/sdl_picture_decoder.h"
#include "support/scoped_env.h"

namespace bw {
namespace {

using testing::ScopedEnv;

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six trailing X characters in place, so it needs a writable
        // buffer, and afterwards pattern holds the real name. If it fails, the assertion leaves
        // SetUp with dir_ still empty.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bw-device-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // A stand-in for xdg-open: it writes each argument on a line of args.txt and exits so.
    std::string handler(const std::string& name, int exitCode) {
        std::filesystem::path script = dir_ / name;
        // The script appends, so all handlers of one test share args.txt and a later read sees the
        // earlier calls too. One line per argument makes a path that was split at its spaces
        // visible as extra lines. The stream is a temporary that closes at the end of the
        // statement, so the script is complete before it is made executable and run.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << (dir_ / "args.txt")
                              << "\nexit " << exitCode << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        return script.string();
    }

    // A file that does not exist reads as an empty string, so an expectation on its text fails
    // plainly instead of throwing.
    static std::string readText(const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Gives each channel its own pattern, so swapped channels, flipped rows or altered alpha show
    // up in a comparison. Pixel (4, 2) is 160, 120, 6, 251. The 5 by 3 picture used here stays
    // within a byte; from x = 7 the red value, 280, would wrap.
    static PixelBuffer gradient(int w, int h) {
        PixelBuffer px(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = px.at(x, y);
                p[0] = static_cast<std::uint8_t>(x * 40);
                p[1] = static_cast<std::uint8_t>(y * 60);
                p[2] = static_cast<std::uint8_t>(x + y);
                p[3] = static_cast<std::uint8_t>(255 - x);
            }
        }
        return px;
    }

    std::filesystem::path dir_;
};

TEST_F(DeviceTest, UrlOpenerRecordsAndAppendsToItsFile) {
    LogCapture capture(LogCapture::Echo::Quiet);
    RecordingUrlOpener opener(dir_ / "opened_urls.txt");
    EXPECT_TRUE(opener.openUrl("market://details?id=com.bindlewick.pretendphone"));
    // Only the answer changes: a refused address is still recorded, written to the file and
    // logged, as the checks on both addresses show.
    opener.setResult(false);
    EXPECT_FALSE(opener.openUrl("mailto:help@example.com?subject=Bindlewick%20Feedback"));
    EXPECT_EQ(opener.urls(),
              (std::vector<std::string>{"market://details?id=com.bindlewick.pretendphone",
                                        "mailto:help@example.com?subject=Bindlewick%20Feedback"}));
    EXPECT_EQ(readText(dir_ / "opened_urls.txt"),
              "market://details?id=com.bindlewick.pretendphone\n"
              "mailto:help@example.com?subject=Bindlewick%20Feedback\n");
    EXPECT_EQ(capture.count("Opened URL"), 2);
}

TEST(Links, StoreDeepLinksHaveAWebPageAndMailLinksAnAddress) {
    // Each row holds the link, the page a browser can open and the text a person could type. The
    // last two differ only for mail links, where typing needs the bare address without the scheme
    // and the query.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"market://details?id=com.bindlewick.app",
         "https://play.google.com/store/apps/details?id=com.bindlewick.app",
         "https://play.google.com/store/apps/details?id=com.bindlewick.app"},
        {"amzn://apps/android?p=com.bindlewick.app",
         "https://www.amazon.com/gp/mas/dl/android?p=com.bindlewick.app",
         "https://www.amazon.com/gp/mas/dl/android?p=com.bindlewick.app"},
        {"amzn://apps/android?asin=B0D7BWKDRW", "https://www.amazon.com/dp/B0D7BWKDRW",
         "https://www.amazon.com/dp/B0D7BWKDRW"},
        {"https://bindlewick.app/privacy", "https://bindlewick.app/privacy",
         "https://bindlewick.app/privacy"},
        {"mailto:help@example.com?subject=Hi&body=x", "mailto:help@example.com?subject=Hi&body=x",
         "help@example.com"},
        {"mailto:help@example.com", "mailto:help@example.com", "help@example.com"},
        // Not one plain value: left alone rather than guessed at.
        {"market://details?id=a&b=c", "market://details?id=a&b=c", "market://details?id=a&b=c"},
    };
    for (const auto& [url, web, typed] : cases) {
        EXPECT_EQ(webAddressOf(url), web) << url;
        EXPECT_EQ(typedAddressOf(url), typed) << url;
    }
}

// The album's folder goes to the handler as one argument, however odd its name: no shell
// ever reads it. A failing or missing handler says so, for the note to show the path.
TEST_F(DeviceTest, DesktopGalleryOpensItsAlbumFolderWithoutAShell) {
    LogCapture capture(LogCapture::Echo::Quiet);
    // If a shell read this path, the dollar expression would run and leave a file named pwned, and
    // the semicolon in the album name would start a second command. The spaces matter too:
    // args.txt must hold the whole path on a single line.
    const std::filesystem::path pictures = dir_ / "My $(touch pwned) Pictures";
    const std::string album = "Bindlewick; rm -rf ~";
    std::filesystem::create_directories(pictures / album);
    DesktopGallery works(pictures, handler("opens", 0));
    EXPECT_EQ(works.albumFolder(album), pictures / album);
    EXPECT_TRUE(works.openAlbumFolder(album));
    EXPECT_EQ(readText(dir_ / "args.txt"), (pictures / album).string() + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));

    EXPECT_FALSE(DesktopGallery(pictures, handler("fails", 2)).openAlbumFolder(album));
    EXPECT_EQ(capture.count("failed (exit code 2)"), 1);
    EXPECT_FALSE(DesktopGallery(pictures, (dir_ / "no-xdg-open").string()).openAlbumFolder(album));
    // This handler would exit with 0, so the false answer can only come from the check that the
    // folder exists, which logs its own message.
    EXPECT_FALSE(DesktopGallery(pictures, handler("never", 0)).openAlbumFolder("Missing"));
    EXPECT_EQ(capture.count("no such folder"), 1);
}

// The desktop hands addresses to a handler program and believes its exit code: a machine
// without a browser or mail program says so, and the app can show the address instead.
TEST_F(DeviceTest, DesktopUrlOpenerBelievesItsHandler) {
    LogCapture capture(LogCapture::Echo::Quiet);
    DesktopUrlOpener works(handler("opens", 0));
    EXPECT_TRUE(works.openUrl("market://details?id=com.bindlewick.app"));
    EXPECT_TRUE(works.openUrl("mailto:help@example.com?subject=Hi"));
    // The store link reached the handler as its web page, while the mail link went through
    // unchanged with its query.
    EXPECT_EQ(readText(dir_ / "args.txt"),
              "https://play.google.com/store/apps/details?id=com.bindlewick.app\n"
              "mailto:help@example.com?subject=Hi\n");
    EXPECT_EQ(capture.count("Opened https://play.google.com/store/apps/details"), 1);

    DesktopUrlOpener fails(handler("fails", 3));
    EXPECT_FALSE(fails.openUrl("https://bindlewick.app"));
    EXPECT_EQ(capture.count("Cannot open https://bindlewick.app:"), 1);
    DesktopUrlOpener missing((dir_ / "no-such-handler").string());
    EXPECT_FALSE(missing.openUrl("https://bindlewick.app"));
    EXPECT_EQ(capture.count("Cannot open https://bindlewick.app:"), 2);
    // A desktop form of an address is what is handed over, and what the log names.
    const DesktopUrlOpener::DesktopForms forms = {
        {"market://details?id=com.bindlewick.app", "appstream://com.bindlewick.app"}};
    DesktopUrlOpener centre(handler("centre", 0), forms);
    EXPECT_TRUE(centre.openUrl("market://details?id=com.bindlewick.app"));
    EXPECT_EQ(capture.count("Opened appstream://com.bindlewick.app"), 1);
    // The newlines on both sides match a whole argument, not a part of one. The leading one is
    // there because earlier calls in this test have already written lines to args.txt.
    EXPECT_NE(readText(dir_ / "args.txt").find("\nappstream://com.bindlewick.app\n"),
              std::string::npos);
    DesktopUrlOpener noCentre(handler("nocentre", 4), forms);
    EXPECT_FALSE(noCentre.openUrl("market://details?id=com.bindlewick.app"));
    EXPECT_EQ(capture.count("Cannot open appstream://com.bindlewick.app:"), 1);
    // Nothing that could pass for one of the handler's options.
    EXPECT_FALSE(works.openUrl("--help"));
    // The handler behind works exits with 0, so false means the address itself was turned down,
    // not that a program failed. The shared args.txt then shows that the option did not reach any
    // script.
    EXPECT_FALSE(works.openUrl("file:///etc/passwd"));
    EXPECT_EQ(readText(dir_ / "args.txt").find("--help"), std::string::npos);
}

TEST_F(DeviceTest, FakePermissionsAnswerAsSet) {
    using Answer = FakePermissions::Answer;
    struct Case {
        Answer answer;
        const char* expected;
        bool grantedAfter;
    };
    // Answer::None calls no handler, so got stays empty, and an empty expected string stands for
    // that case. The other answers must call exactly the matching handler with the permission's
    // name, and only Grant changes what hasPermission says afterwards.
    for (const Case& c :
         {Case{Answer::Grant, "granted", true}, Case{Answer::Deny, "denied", false},
          Case{Answer::DenyAndDontAskAgain, "dontAsk", false}, Case{Answer::None, "", false}}) {
        FakePermissions permissions;
        permissions.setAnswer(permission::kCamera, c.answer);
        std::string got;
        Permissions::Callbacks callbacks{[&](const std::string& n) { got = "granted:" + n; },
                                         [&](const std::string& n) { got = "denied:" + n; },
                                         [&](const std::string& n) { got = "dontAsk:" + n; }};
        EXPECT_FALSE(permissions.hasPermission(permission::kCamera));
        permissions.requestPermission(permission::kCamera, callbacks);
        EXPECT_EQ(got, *c.expected ? std::string(c.expected) + ":" + permission::kCamera : "");
        EXPECT_EQ(permissions.hasPermission(permission::kCamera), c.grantedAfter);
        // Only the granted handler set, as the storage request does.
        permissions.requestPermission(permission::kWriteExternalStorage,
                                      {callbacks.granted, {}, {}});
        // Requests are listed in the order they were made, whatever the answer was and even if
        // none came. The hasPermission calls in between add nothing to the list.
        EXPECT_EQ(
            permissions.requests(),
            (std::vector<std::string>{permission::kCamera, permission::kWriteExternalStorage}));
    }
    FakePermissions permissions;
    // Granting directly is not a request: the permission is held from the start and the request
    // count stays untouched.
    permissions.setGranted(permission::kWriteExternalStorage, true);
    EXPECT_TRUE(permissions.hasPermission(permission::kWriteExternalStorage));
    EXPECT_EQ(permissions.requestCount(permission::kCamera), 0);
}

TEST_F(DeviceTest, FakeCameraStreamsShowAMovingPatternAndRecordTheirLife) {
    FakeCameraService cameras;
    EXPECT_TRUE(cameras.devices().empty());
    cameras.setDevices({{"Back", false}, {"Front", true}});
    ASSERT_EQ(cameras.devices().size(), 2u);
    EXPECT_TRUE(cameras.devices()[1].frontFacing);
    {
        LogCapture capture(LogCapture::Echo::Quiet);
        EXPECT_EQ(cameras.openStream("Side"), nullptr);
        EXPECT_EQ(capture.count("Camera not found: Side"), 1);
    }
    // The zero width and height leave the size to whoever opens the stream, so the 320 by 240
    // asked for below is what it reports. Mirroring and rotation are taken from here.
    cameras.setStreamProperties(0, 0, true, 90);
    auto stream = cameras.openStream("Back", 320, 240);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->width(), 320);
    EXPECT_EQ(stream->height(), 240);
    EXPECT_TRUE(stream->isVerticallyMirrored());
    EXPECT_EQ(stream->rotationAngle(), 90);

    CameraFrame frame;
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_FALSE(stream->latestFrame(frame));  // nothing before play
    stream->play();
    ASSERT_TRUE(stream->latestFrame(frame));
    EXPECT_EQ(frame.counter, 1u);
    ASSERT_EQ(frame.rgba.size(), 320u * 240u * 4u);
    // A copy is needed because the next latestFrame call fills the same frame object. While
    // playing, each call here yields a new picture and raises the counter by one, so the second
    // must differ from the first.
    const auto first = frame.rgba;
    ASSERT_TRUE(stream->latestFrame(frame));
    EXPECT_EQ(frame.counter, 2u);
    EXPECT_EQ(stream->frameCounter(), 2u);
    EXPECT_NE(frame.rgba, first);
    EXPECT_EQ(cameras.playingStreams(), 1);

    stream->stop();
    // A stopped stream still hands out a frame and returns true, but the counter stays at 2.
    // Callers therefore have to compare counters to find out whether a picture is new.
    ASSERT_TRUE(stream->latestFrame(frame));
    EXPECT_EQ(frame.counter, 2u);  // frozen while stopped
    stream->play();
    // Destroying a stream that is playing counts as a stop. That is why stops reaches 2 although
    // stop() was called once. The service keeps its record of the stream, so it can be examined
    // after the stream itself is gone.
    stream.reset();
    ASSERT_EQ(cameras.streams().size(), 1u);
    const auto& state = *cameras.streams()[0];
    EXPECT_EQ(state.plays, 2);
    EXPECT_EQ(state.stops, 2);
    EXPECT_TRUE(state.destroyed);
    EXPECT_EQ(cameras.playingStreams(), 0);
    // The failed request for Side counts as well, so the one for Back is at index 1. The list of
    // streams, in contrast, holds only the one that was really opened.
    EXPECT_EQ(cameras.openRequests().size(), 2u);
    EXPECT_EQ(cameras.openRequests()[1].width, 320);
}

TEST_F(DeviceTest, FakeCamerasFailAsRealOnesDo) {
    LogCapture capture(LogCapture::Echo::Quiet);
    FakeCameraService cameras;
    cameras.setDevices({{"Back", false}});
    cameras.setOpenFails(true);
    EXPECT_EQ(cameras.openStream("Back"), nullptr);
    EXPECT_EQ(capture.count("busy"), 1);

    cameras.setOpenFails(false);
    // Failing to play differs from failing to open: the caller gets a stream, play() returns
    // normally, and only isPlaying() tells that nothing started.
    cameras.setPlayFails(true);
    auto mute = cameras.openStream("Back");
    ASSERT_NE(mute, nullptr);
    mute->play();
    EXPECT_FALSE(mute->isPlaying());

    cameras.setPlayFails(false);
    // The stream reports a width of 0 until two frames have been fetched, and only then 640 by
    // 480. Code that sizes its picture from the stream must therefore wait for a size other than
    // zero.
    cameras.setSizeAfterFrames(2);
    auto stream = cameras.openStream("Back");
    stream->play();
    CameraFrame frame;
    EXPECT_EQ(stream->width(), 0);
    ASSERT_TRUE(stream->latestFrame(frame));
    ASSERT_TRUE(stream->latestFrame(frame));
    EXPECT_EQ(stream->width(), 640);
    EXPECT_EQ(stream->height(), 480);

    // Unplugging empties the device list and stops the stream that was playing. A later play()
    // neither revives it nor logs the loss a second time, and its record is marked as failed.
    cameras.unplug();
    EXPECT_TRUE(cameras.devices().empty());
    EXPECT_FALSE(stream->isPlaying());
    stream->play();  // gone for good
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(capture.count("went away"), 1);
    EXPECT_TRUE(cameras.streams().back()->failed);
    EXPECT_EQ(cameras.playingStreams(), 0);
}

TEST_F(DeviceTest, GalleriesWritePngsWithFreeNamesAndRefuseBadInput) {
    LogCapture capture(LogCapture::Echo::Quiet);
    RecordingGallery gallery(dir_ / "Pictures");
    const auto pixels = gradient(5, 3);
    const auto first = gallery.savePng("Bindlewick", "Photo12-18-2025 08-57-03.png", pixels);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, dir_ / "Pictures/Bindlewick/Photo12-18-2025 08-57-03.png");
    std::string error;
    // Reading the file back and comparing all bytes proves that size, channel order and alpha
    // survive the trip through PNG, which is lossless.
    const auto image = SdlPictureDecoder().decode(*first, 0, 0, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->rgba, pixels.rgba);

    // A name already taken is not overwritten: the number goes before the extension. A name
    // without an extension gets .png added.
    EXPECT_EQ(gallery.savePng("Bindlewick", "Photo12-18-2025 08-57-03.png", pixels),
              dir_ / "Pictures/Bindlewick/Photo12-18-2025 08-57-03 (2).png");
    EXPECT_EQ(gallery.savePng("Bindlewick", "NoExtension", pixels),
              dir_ / "Pictures/Bindlewick/NoExtension.png");
    EXPECT_EQ(capture.count("Saved photo"), 3);

    struct Bad {
        const char* album;
        const char* file;
        int w;
        int h;
    };
    // The first four rows are names that would leave the album, add a folder level or be empty.
    // The last two leave the pixel data alone and change the size it claims: 4 by 3 needs 48
    // bytes, but the buffer holds 60. Each refusal must log exactly one line, hence the count of 6
    // below.
    for (const Bad& b : {Bad{"..", "x.png", 5, 3}, Bad{"Bindlewick", "../x.png", 5, 3},
                         Bad{"a/b", "x.png", 5, 3}, Bad{"Bindlewick", "", 5, 3},
                         Bad{"Bindlewick", "x.png", 4, 3}, Bad{"Bindlewick", "x.png", 0, 0}}) {
        PixelBuffer bad = pixels;
        bad.width = b.w;
        bad.height = b.h;
        EXPECT_FALSE(gallery.savePng(b.album, b.file, bad)) << b.album << "/" << b.file;
    }
    EXPECT_EQ(capture.count("Gallery:"), 6);
    gallery.setFailSaves(true);
    EXPECT_FALSE(gallery.savePng("Bindlewick", "y.png", pixels));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Pictures/Bindlewick/y.png"));
    // Every attempt is recorded: three that succeeded, six that were refused and the one made to
    // fail, 3 + 6 + 1 = 10. An attempt that wrote nothing has no path.
    EXPECT_EQ(gallery.saves().size(), 10u);
    EXPECT_FALSE(gallery.saves().back().path);

    EXPECT_TRUE(gallery.openAppSettings());
    EXPECT_EQ(gallery.appSettingsOpened(), 1);

    DesktopGallery desktop(dir_ / "Desktop Pictures");
    EXPECT_EQ(desktop.savePng("Bindlewick", "a.png", pixels),
              dir_ / "Desktop Pictures/Bindlewick/a.png");
    EXPECT_FALSE(desktop.openAppSettings());
    EXPECT_TRUE(capture.contains("not available"));
    // Only finished files in the album: no temporaries.
    int files = 0;
    for ([[maybe_unused]] const auto& e :
         std::filesystem::directory_iterator(dir_ / "Pictures/Bindlewick"))
        ++files;
    // These are the first photo, its numbered twin and NoExtension.png. The desktop gallery's
    // a.png went to another root.
    EXPECT_EQ(files, 3);
}

TEST_F(DeviceTest, ReviewClientsAnswerAsTheyShould) {
    LogCapture capture(LogCapture::Echo::Quiet);
    std::vector<std::string> steps;
    DesktopReviewClient desktop;
    // The desktop client answers inside the call itself, so steps can be checked on the very next
    // line.
    desktop.requestReviewFlow(
        [&](ReviewClient::Result r) { steps.push_back(r.ok ? "ok" : "error:" + r.error); });
    EXPECT_EQ(steps, std::vector<std::string>{"error:not available"});

    FakeReviewClient fake;
    fake.setDeferred(true);
    steps.clear();
    fake.requestReviewFlow([&](ReviewClient::Result r) {
        steps.push_back("ticket:" + r.ticket);
        fake.launchReviewFlow(r.ticket,
                              [&](bool done) { steps.push_back(done ? "done" : "failed"); });
    });
    EXPECT_TRUE(steps.empty());  // the store takes its time
    // Completing the request runs its callback, which launches the review and so queues a second
    // answer. That one is completed in the same call, which makes the count 2 and puts both steps
    // in the list.
    EXPECT_EQ(fake.completePending(), 2);
    EXPECT_EQ(steps, (std::vector<std::string>{"ticket:fake-review-ticket", "done"}));
    EXPECT_EQ(fake.requests(), 1);
    EXPECT_EQ(fake.launchedTickets(), std::vector<std::string>{"fake-review-ticket"});

    fake.setDeferred(false);
    fake.setRequestResult({false, {}, "quota"});
    fake.requestReviewFlow([&](ReviewClient::Result r) { steps.push_back(r.error); });
    EXPECT_EQ(steps.back(), "quota");
}

TEST_F(DeviceTest, DesktopCameraPermissionRefusesOnlyWhenEveryWebcamRefuses) {
    // Nodes that are no camera: a plain file (no capture ioctl) and a folder (does not open).
    std::ofstream(dir_ / "video0") << "not a device";
    std::filesystem::create_directory(dir_ / "video1");
    std::ofstream(dir_ / "videos") << "not a node name";
    LogCapture capture(LogCapture::Echo::Quiet);
    // Nodes are chosen by name alone, so video0 and video1 are listed although neither is a
    // camera, and videos is left out. What a node really is comes out only when it is probed.
    EXPECT_EQ(V4l2Nodes(dir_).paths(),
              (std::vector<std::filesystem::path>{dir_ / "video0", dir_ / "video1"}));
    EXPECT_EQ(probeVideoNode(dir_ / "video0"), VideoNodeAccess::Other);
    EXPECT_EQ(probeVideoNode(dir_ / "video1"), VideoNodeAccess::Other);
    V4l2CameraService cameras(dir_);
    EXPECT_TRUE(cameras.devices().empty());
    EXPECT_EQ(cameras.openStream("Integrated Camera"), nullptr);
    EXPECT_EQ(capture.count("Camera not found"), 1);

    // No camera at all refuses nothing: the screen shows its placeholder without dialogues.
    const auto album = dir_ / "Pictures" / "Bindlewick";
    // The first folder has nodes that are no cameras and the second does not exist. Neither
    // contains a device that refuses access, so the camera permission is held in both.
    for (const auto& folder : {dir_, dir_ / "empty"}) {
        DesktopPermissions permissions(V4l2Nodes(folder), album);
        EXPECT_TRUE(permissions.hasPermission(permission::kCamera)) << folder;
    }
    // Having no nodes to look at also grants the camera, but a permission this class does not
    // handle is refused.
    EXPECT_TRUE(DesktopPermissions(std::nullopt, album).hasPermission(permission::kCamera));
    EXPECT_FALSE(
        DesktopPermissions(std::nullopt, album).hasPermission("android.permission.RECORD_AUDIO"));

    using A = VideoNodeAccess;
    struct Case {
        std::vector<A> nodes;
        bool permitted;
    };
    // Permission is lost only if some node refuses and none can capture. With Other and Refused
    // the answer is no; with Refused and Capture it is yes, since one usable camera is enough.
    for (const Case& c : {Case{{}, true}, Case{{A::Other}, true}, Case{{A::Capture}, true},
                          Case{{A::Refused}, false}, Case{{A::Other, A::Refused}, false},
                          Case{{A::Refused, A::Capture}, true}})
        EXPECT_EQ(cameraPermitted(c.nodes), c.permitted) << c.nodes.size() << " nodes";

    // One chosen device: only it is looked at, and only while it exists.
    EXPECT_TRUE(V4l2Nodes::device(dir_ / "video7").paths().empty());
    EXPECT_EQ(V4l2Nodes::device(dir_ / "video1").paths(),
              std::vector<std::filesystem::path>{dir_ / "video1"});

    // The machine's own webcams: any listed one grants the camera.
    V4l2CameraService real;
    // Runs its check only on a machine that lists a webcam, so the result does not depend on the
    // hardware being there.
    if (!real.devices().empty()) {
        EXPECT_TRUE(DesktopPermissions(V4l2Nodes(), album).hasPermission(permission::kCamera));
    }
}

TEST_F(DeviceTest, DesktopStorageIsGrantedWhenTheAlbumCanBeWritten) {
    std::ofstream(dir_ / "file") << "a file where a folder should be";
    struct Case {
        std::filesystem::path album;
        bool writable;
    };
    // An album that does not exist yet counts as writable if it could be created, as under dir_. A
    // plain file can neither be the album nor have one below it.
    for (const Case& c : {Case{dir_ / "Pictures" / "Bindlewick", true}, Case{dir_, true},
                          Case{dir_ / "file" / "Bindlewick", false}, Case{dir_ / "file", false}}) {
        EXPECT_EQ(albumWritable(c.album), c.writable) << c.album;
        DesktopPermissions permissions(std::nullopt, c.album);
        std::vector<std::string> answers;
        permissions.requestPermission(
            permission::kWriteExternalStorage,
            {[&](const std::string& n) { answers.push_back("granted " + n); },
             [&](const std::string& n) { answers.push_back("denied " + n); },
             {}});
        // Comparing the whole list also shows that exactly one handler ran, and that it did so
        // before requestPermission returned.
        EXPECT_EQ(answers,
                  std::vector<std::string>{(c.writable ? "granted " : "denied ") +
                                           std::string(permission::kWriteExternalStorage)});
    }
    // Asking creates nothing.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "Pictures"));
}

TEST_F(DeviceTest, DesktopInfoAndLanguage) {
    DesktopDeviceInfo info;
    EXPECT_FALSE(info.installerPackageName());
    EXPECT_EQ(info.appIdentifier(), "com.bindlewick.pretendphone");
    EXPECT_EQ(info.appVersion(), BW_VERSION);
    EXPECT_FALSE(info.deviceModel().empty());
    EXPECT_FALSE(info.osText().empty());

    struct Case {
        const char* lang;
        const char* language;
        const char* expected;
    };
    // The language is the part before the underscore. C.UTF-8 still lets LANGUAGE decide, which
    // gives es, while plain C, POSIX or no locale at all give en.
    for (const Case& c : {Case{"de_DE.UTF-8", nullptr, "de"}, Case{"fr_CA", nullptr, "fr"},
                          Case{"C.UTF-8", "es_ES:en", "es"}, Case{"C", nullptr, "en"},
                          Case{"POSIX", nullptr, "en"}, Case{nullptr, nullptr, "en"}}) {
        // A null value unsets the variable. LC_ALL and LC_MESSAGES outrank LANG, so values from
        // the machine running the test would otherwise decide the result.
        ScopedEnv all("LC_ALL", nullptr);
        ScopedEnv messages("LC_MESSAGES", nullptr);
        ScopedEnv lang("LANG", c.lang);
        ScopedEnv language("LANGUAGE", c.language);
        EXPECT_EQ(info.systemLanguage(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST(DesktopLanguage, FollowsTheDesktopsOrderOfLocaleVariables) {
    struct Case {
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // LC_ALL comes before LC_MESSAGES, and that before LANG; LANGUAGE is a preference list that
    // counts only when the locale is not C or POSIX. Unsupported or empty entries are passed over:
    // it_IT gives way to LANG and yields fr, and ::sv: ends at es. If nothing supported remains,
    // as with ja_JP, the answer is en.
    const std::vector<Case> cases = {
        {{{"LANGUAGE", "de:fr"}, {"LANG", "en_US.UTF-8"}}, "de"},
        {{{"LANGUAGE", "pt_BR:pt:fr"}, {"LANG", "en_US"}}, "fr"},  // unsupported ones skipped
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, "en"},        // LC_ALL rules
        {{{"LC_ALL", "POSIX"}, {"LANGUAGE", "de"}, {"LANG", "fr_FR"}}, "en"},
        {{{"LANGUAGE", "de"}}, "en"},  // no locale at all is C: LANGUAGE does not count
        {{{"LC_MESSAGES", "es"}, {"LANG", "en_US"}}, "es"},
        {{{"LC_MESSAGES", "it_IT"}, {"LANG", "fr_FR"}}, "fr"},
        {{{"LC_ALL", "de_AT@euro"}, {"LC_MESSAGES", "es_ES"}}, "de"},
        {{{"LANGUAGE", "::sv:"}, {"LANG", "es_MX"}}, "es"},
        {{{"LANG", "ja_JP.UTF-8"}}, "en"},
        {{}, "en"},
    };
    for (const Case& c : cases) {
        // Stands in for getenv, with null for a variable that is not set, so these cases leave the
        // real environment alone. The returned pointer stays valid because the case outlives the
        // call.
        auto env = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (const auto& [k, v] : c.env)
            shown += k + "=" + v + " ";
        EXPECT_EQ(desktopLanguage(env, {"en", "fr", "de", "es"}), c.expected) << shown;
    }
}

TEST_F(DeviceTest, PicturesFolderFollowsTheUsersSetting) {
    ScopedEnv home("HOME", dir_.c_str());
    ScopedEnv config("XDG_CONFIG_HOME", (dir_ / "config").c_str());
    {
        // The environment variable wins over everything else. Without it the folder is Pictures
        // under HOME, until a user-dirs.dirs file names another one.
        ScopedEnv pictures("XDG_PICTURES_DIR", "/srv/photos");
        EXPECT_EQ(userPicturesFolder(), "/srv/photos");
    }
    ScopedEnv pictures("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(userPicturesFolder(), dir_ / "Pictures");
    std::filesystem::create_directories(dir_ / "config");
    std::ofstream(dir_ / "config/user-dirs.dirs")
        << "# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    // The parser has to skip the comment line, strip the quotes and expand $HOME, which here is
    // dir_.
    EXPECT_EQ(userPicturesFolder(), dir_ / "Bilder");
}

TEST_F(DeviceTest, HeadlessServicesKeepEverythingInTheDataFolder) {
    LogCapture capture(LogCapture::Echo::Quiet);
    {
        // The inner block destroys the services before their files are read below, so the checks
        // see what was left on disk and not what an open object still holds.
        Services services = makeHeadlessServices(dir_);
        EXPECT_EQ(services.settings->file(), dir_ / "settings.json");
        services.settings->setInt("Music", 0);
        services.analytics->logScreenView("setting_scene", "setting_scene");
        EXPECT_TRUE(services.urls->openUrl("https://example.com/other-app"));
        const auto saved = services.gallery->savePng("Bindlewick", "Photo.png", gradient(5, 3));
        EXPECT_EQ(saved, dir_ / "Pictures/Bindlewick/Photo.png");
        std::string reviewError;
        services.review->requestReviewFlow([&](ReviewClient::Result r) { reviewError = r.error; });
        EXPECT_FALSE(reviewError.empty());
        EXPECT_FALSE(services.device->appVersion().empty());
    }
    EXPECT_EQ(readText(dir_ / "opened_urls.txt"), "https://example.com/other-app\n");
    EXPECT_NE(readText(dir_ / "analytics.jsonl").find("setting_scene"), std::string::npos);
    EXPECT_TRUE(capture.contains("https://example.com/other-app"));
    EXPECT_TRUE(capture.contains("Photo.png"));
    EXPECT_TRUE(capture.contains("review"));

    struct Choice {
        const char* value;
        CameraChoice::Kind kind;
        const char* device;
    };
    // A bare node name is placed under /dev, while a full path is kept as given. The test and none
    // choices carry no device.
    for (const Choice& c :
         {Choice{"test", CameraChoice::Kind::Test, ""},
          Choice{"none", CameraChoice::Kind::None, ""},
          Choice{"video2", CameraChoice::Kind::Device, "/dev/video2"},
          Choice{"/dev/v4l/by-id/cam", CameraChoice::Kind::Device, "/dev/v4l/by-id/cam"}}) {
        auto choice = parseCameraChoice(c.value);
        ASSERT_TRUE(choice) << c.value;
        EXPECT_EQ(choice->kind, c.kind) << c.value;
        EXPECT_EQ(choice->device, std::filesystem::path(c.device)) << c.value;
    }
    EXPECT_FALSE(parseCameraChoice(""));
    const std::vector<CameraDevice> testCamera{{kTestCameraName, false}};
    EXPECT_EQ(makeHeadlessServices(dir_).cameras->devices(), testCamera);
    Services none = makeHeadlessServices(dir_, {CameraChoice::Kind::None, {}});
    EXPECT_TRUE(none.cameras->devices().empty());
    EXPECT_TRUE(none.permissions->hasPermission(permission::kCamera));
    // A named device that is missing still gets the real camera service, which lists nothing and
    // logs the path. It does not fall back to the test camera, and the permission holds because
    // nothing refuses it.
    Services missing = makeHeadlessServices(dir_, {CameraChoice::Kind::Device, dir_ / "video9"});
    EXPECT_NE(dynamic_cast<V4l2CameraService*>(missing.cameras.get()), nullptr);
    EXPECT_TRUE(missing.cameras->devices().empty());
    EXPECT_TRUE(missing.permissions->hasPermission(permission::kCamera));
    EXPECT_TRUE(missing.permissions->hasPermission(permission::kWriteExternalStorage));
    EXPECT_TRUE(capture.contains("video9: no such device"));

    Services fakes = makeFakeServices(dir_);
    // The default passed is 1, so reading 0 proves that the value saved by the first set of
    // services was loaded from the same folder.
    EXPECT_EQ(fakes.settings->getInt("Music", 1), 0);
    EXPECT_NE(dynamic_cast<RecordingAnalytics*>(fakes.analytics.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakePermissions*>(fakes.permissions.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeCameraService*>(fakes.cameras.get()), nullptr);
    EXPECT_NE(dynamic_cast<FakeDeviceInfo*>(fakes.device.get()), nullptr);
}

TEST(DeviceServicesTest, DataDirArgument) {
    using Args = std::vector<std::string>;
    LogCapture capture(LogCapture::Echo::Quiet);
    EXPECT_EQ(dataDirArgument(Args{"bindlewick", "--data-dir", "/tmp/run1"}), "/tmp/run1");
    EXPECT_EQ(dataDirArgument(Args{"bindlewick", "--headless", "--data-dir=/tmp/run 2"}),
              "/tmp/run 2");
    EXPECT_FALSE(dataDirArgument(Args{"bindlewick"}));
    EXPECT_FALSE(dataDirArgument(Args{"bindlewick", "--data-dir"}));
    EXPECT_FALSE(dataDirArgument(Args{"bindlewick", "--data-dir="}));
    // Two of the three refusals are logged: the option without a value and the one with an empty
    // value. Leaving the option out is normal and logs nothing.
    EXPECT_EQ(capture.count("--data-dir needs a folder"), 2);
}

TEST_F(DeviceTest, DefaultDataDirIsTheUsersDataFolder) {
    ScopedEnv data("XDG_DATA_HOME", dir_.c_str());
    EXPECT_EQ(defaultDataDir(), dir_ / "Bindlewick" / "Bindlewick");
    // Nothing in the test creates this folder, so asking for the default path must have made it.
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "Bindlewick" / "Bindlewick"));
}

}  // namespace
}  // namespace bw
