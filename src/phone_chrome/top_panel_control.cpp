/*
 * Builds a phone-style status bar and keeps its Wi-Fi and battery icons changing at random.
 * buildStatusBar adds the clock, the Wi-Fi icon and the battery icon in that order, then hands the
 * loaded pictures to a TopPanelControl on the bar. Its start() finds the two images by child
 * index, so the order of adding must stay as it is. From then on ChangeStatus picks the looks and
 * schedules its own next call.
 */
#include "phone_chrome/top_panel_control.h"

#include <array>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "phone_chrome/clock_time.h"

namespace bw {

namespace {

// Pictures of the status bar, relative to the assets folder.
constexpr const char* kStripPicture = "pictures/widgets/status_bar.svg";
// The last entry is the look buildStatusBar shows first, and loadLooks keeps this order.
constexpr std::array kWifiPictures = {
    "pictures/widgets/wifi_0.svg",
    "pictures/widgets/wifi_1.svg",
    "pictures/widgets/wifi_2.svg",
    "pictures/widgets/wifi_3.svg",
};
constexpr std::array kBatteryPictures = {
    "pictures/widgets/battery_2.svg",
    "pictures/widgets/battery_3.svg",
};

constexpr float kBarHeight = 64.0f;
constexpr float kEdgeMargin = 48.0f;
constexpr float kIconGap = 24.0f;
constexpr float kMinDelay = 3.0f;
constexpr float kMaxDelay = 5.0f;

Image* imageOnChild(GameObject& bar, int index) {
    GameObject* child = bar.child(index);
    return child ? child->getComponent<Image>() : nullptr;
}

// Pictures that fail to load are left out, so the result can be shorter than paths, or empty, and
// its indices need not match the array's.
template <std::size_t N>
std::vector<Sprite> loadLooks(Engine& engine, const std::array<const char*, N>& paths) {
    std::vector<Sprite> looks;
    for (const char* path : paths)
        if (auto p = engine.assets().picture(path)) looks.push_back(std::move(p));
    return looks;
}

// Right-aligned icon of the bar with its picture's own size.
void addIcon(GameObject& bar, const char* name, Sprite look, float rightInset) {
    GameObject& icon = bar.addChild(name);
    icon.makeRect();
    icon.setAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    icon.setPivot({1.0f, 0.5f});
    // Anchor and pivot both sit on the right edge, so rightInset is the gap between the bar's
    // right edge and the icon's.
    icon.setAnchoredPosition({-rightInset, 0.0f});
    auto& image = icon.addComponent<Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    image.sprite = std::move(look);
    // Without a picture there is no native size, so the icon becomes a square of the bar's height,
    // the same width buildStatusBar assumes for a missing battery.
    if (image.sprite)
        image.setNativeSize();
    else
        icon.setSizeDelta({kBarHeight, kBarHeight});
}

}  // namespace

TopPanelControl::TopPanelControl() {
    registerOps();
}

void TopPanelControl::registerOps() {
    registerOp("ChangeStatus", &TopPanelControl::ChangeStatus);
}

void TopPanelControl::start() {
    cancelInvoke("ChangeStatus");
    wifi = imageOnChild(gameObject(), 1);
    battery = imageOnChild(gameObject(), 2);
    if (!wifi || !battery || wifiSprite.empty() || batterySprite.empty())
        logWarning("TopPanelControl on " + gameObject().name() +
                   ": needs images on children 1 and 2 and at least one Wi-Fi and one battery "
                   "look; the missing part stays as it is");
    ChangeStatus();
}

void TopPanelControl::ChangeStatus() {
    // A direct call may come while a change is still scheduled; cancelling that one keeps a single
    // timer running.
    cancelInvoke("ChangeStatus");
    Random& random = engine().random();
    // The result is used directly as an index, so this relies on the range leaving out its upper
    // end. For an empty list the number is drawn but never used as an index.
    randomSpriteWifi = random.range(0, static_cast<int>(wifiSprite.size()));
    randomSpriteBattery = random.range(0, static_cast<int>(batterySprite.size()));
    if (wifi && !wifiSprite.empty())
        wifi->sprite = wifiSprite[static_cast<std::size_t>(randomSpriteWifi)];
    if (battery && !batterySprite.empty())
        battery->sprite = batterySprite[static_cast<std::size_t>(randomSpriteBattery)];
    invoke("ChangeStatus", random.range(kMinDelay, kMaxDelay));
}

GameObject& buildStatusBar(GameObject& parent, Engine& engine) {
    GameObject& bar = parent.addChild("StatusBar");
    bar.makeRect();
    bar.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    bar.setPivot({0.5f, 1.0f});
    bar.setSizeDelta({0.0f, kBarHeight});
    bar.setAnchoredPosition({0.0f, 0.0f});
    auto& strip = bar.addComponent<Image>();
    strip.raycastTarget = false;
    strip.sprite = engine.assets().picture(kStripPicture);

    // Child 0: the clock, at the left like a phone's.
    GameObject& clock = buildClock(bar, engine);
    clock.setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    clock.setPivot({0.0f, 0.5f});
    clock.setAnchoredPosition({kEdgeMargin, 0.0f});

    std::vector<Sprite> wifiLooks = loadLooks(engine, kWifiPictures);
    std::vector<Sprite> batteryLooks = loadLooks(engine, kBatteryPictures);

    // Children 1 and 2: Wi-Fi left of the battery, both at the right edge, first shown full.
    Sprite battery = batteryLooks.empty() ? nullptr : batteryLooks.back();
    Sprite wifi = wifiLooks.empty() ? nullptr : wifiLooks.back();
    // Keeps Wi-Fi clear of the battery's actual width: a battery 40 wide gives an inset of 48 + 40
    // + 24 = 112, a missing one 48 + 64 + 24 = 136.
    float batteryWidth = battery ? battery->size().x : kBarHeight;
    addIcon(bar, "Wifi", wifi, kEdgeMargin + batteryWidth + kIconGap);
    addIcon(bar, "Battery", battery, kEdgeMargin);

    auto& control = bar.addComponent<TopPanelControl>();
    // Moved only now, because the icons above took their first looks from these lists.
    control.wifiSprite = std::move(wifiLooks);
    control.batterySprite = std::move(batteryLooks);
    return bar;
}

}  // namespace bw
