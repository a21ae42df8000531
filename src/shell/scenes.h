#pragma once

#include <array>
#include <string>

// The scene catalogue's names and what each activity reports.
namespace bw::scenes {

inline constexpr const char* kSplash = "SplashScene";
inline constexpr const char* kMain = "MainScene";
inline constexpr const char* kGameMain = "GameMain";
inline constexpr const char* kDrawing = "ExampleDrawingScene";
inline constexpr const char* kMusic = "MusicScene";
inline constexpr const char* kPet = "PetScene";
inline constexpr const char* kFriendsContact = "FriendsContactScene";
inline constexpr const char* kCamera = "CameraScene";
inline constexpr const char* kPhoneCall = "PhoneCallScene";
inline constexpr const char* kMessage = "MessageScene";

// The scene a home icon opens; any index without a scene of its own opens the learning games.
inline std::string sceneForIcon(int iconIndex) {
    switch (iconIndex) {
        case 3:
            return kDrawing;
        case 4:
            return kMusic;
        case 6:
            return kPet;
        case 7:
            return kFriendsContact;
        case 8:
            return kCamera;
        case 9:
            return kPhoneCall;
        case 10:
            return kMessage;
        default:
            return kGameMain;
    }
}

// One activity scene: its analytics names and the home icon that shows it.
struct ActivityInfo {
    const char* scene;
    const char* levelName;
    const char* screenName;  // empty: the scene sends no activity-start report
    int iconIndex;
};

inline constexpr std::array<ActivityInfo, 8> kActivities = {{
    {kGameMain, "GameMain", "GameMainScreen", 0},
    {kDrawing, "Drawing", "", 3},
    {kMusic, "Music", "MusicScreen", 4},
    {kPet, "Pet", "PetScreen", 6},
    {kFriendsContact, "FriendsContactBook", "FriendsContactBookScreen", 7},
    {kCamera, "Camera", "CameraScreen", 8},
    {kPhoneCall, "PhoneCall", "PhoneCallScreen", 9},
    {kMessage, "Message", "MessageScreen", 10},
}};

}  // namespace bw::scenes
