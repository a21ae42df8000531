/*
 * Shows the local time as four digit pictures and builds the row of images that holds them.
 * DisplayTime draws the current minute and then sets a timer for the next one, so the first call
 * from start keeps the clock going by itself. A return to the foreground enters the same method,
 * which replaces the waiting timer. buildClock supplies the digit places and pictures that it
 * works on.
 */
#include "phone_chrome/clock_time.h"

#include <array>
#include <cstdio>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace bw {

namespace {

// Pictures of the clock, relative to the assets folder; entry d shows the digit d.
constexpr std::array kDigitPictures = {
    "pictures/widgets/clock_digit_0.svg", "pictures/widgets/clock_digit_1.svg",
    "pictures/widgets/clock_digit_2.svg", "pictures/widgets/clock_digit_3.svg",
    "pictures/widgets/clock_digit_4.svg", "pictures/widgets/clock_digit_5.svg",
    "pictures/widgets/clock_digit_6.svg", "pictures/widgets/clock_digit_7.svg",
    "pictures/widgets/clock_digit_8.svg", "pictures/widgets/clock_digit_9.svg",
};
constexpr const char* kColonPicture = "pictures/widgets/clock_colon.svg";

constexpr Vec2 kDigitSize{40.0f, 56.0f};
constexpr Vec2 kColonSize{20.0f, 56.0f};
constexpr float kGap = 4.0f;
constexpr float kPastTheMinute = 0.02f;

Image& addPlace(GameObject& clock, const char* name, Sprite look, Vec2 size, float left) {
    GameObject& place = clock.addChild(name);
    place.makeRect();
    // Anchor and pivot are both at the middle of the left edge, so left is the distance from the
    // clock's left side to the place's own left side.
    place.setAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    place.setPivot({0.0f, 0.5f});
    place.setSizeDelta(size);
    place.setAnchoredPosition({left, 0.0f});
    auto& image = place.addComponent<Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    image.sprite = std::move(look);
    return image;
}

}  // namespace

Time::Time() {
    registerOps();
}

void Time::registerOps() {
    registerOp("DisplayTime", &Time::DisplayTime);
}

void Time::start() {
    DisplayTime();
}

void Time::DisplayTime() {
    // Keeps one timer alive when the call comes from onForeground and not from the timer itself.
    cancelInvoke("DisplayTime");
    LocalDateTime now = engine().clock().localNow();
    char text[8];
    // Always two digits each, so text[i] belongs to place i: 9:05 becomes 0905.
    std::snprintf(text, sizeof text, "%02d%02d", now.hour % 24, now.minute % 60);

    // More than four places counts as a faulty setup, though the first four are still drawn; fewer
    // than four is accepted.
    bool complete = timeImage.size() <= kDigitPlaces && sprites.size() >= kDigitCount;
    std::size_t places = std::min<std::size_t>(timeImage.size(), kDigitPlaces);
    for (std::size_t i = 0; i < places; ++i) {
        auto digit = static_cast<std::size_t>(text[i] - '0');
        Image* image = timeImage[i].get();
        if (!image || digit >= sprites.size() || !sprites[digit]) {
            complete = false;
            continue;
        }
        image->sprite = sprites[digit];
    }
    // This runs every minute, so the flag limits the warning to one for each clock.
    if (!complete && !warned_) {
        warned_ = true;
        logWarning("Time on " + gameObject().name() +
                   ": needs at most four digit places and all ten digit pictures; "
                   "the places it cannot fill keep their picture");
    }
    // Just past the turn of the minute; a call that comes early finds the old minute and
    // looks again at once.
    const float toNextMinute =
        static_cast<float>(60 - now.second % 60) - static_cast<float>(now.millisecond) / 1000.0f;
    // At 12:34:45.250 the wait is 60 - 45 - 0.25 = 14.75 s, plus the 0.02 s margin.
    invoke("DisplayTime", toNextMinute + kPastTheMinute);
}

GameObject& buildClock(GameObject& parent, Engine& engine) {
    GameObject& clock = parent.addChild("Time");
    clock.makeRect();
    // Five pieces have four gaps between them: 4 * 40 + 20 + 4 * 4 = 196 wide.
    clock.setSizeDelta({4 * kDigitSize.x + kColonSize.x + 4 * kGap, kDigitSize.y});

    std::vector<Sprite> digits;
    for (const char* path : kDigitPictures)
        digits.push_back(engine.assets().picture(path));

    std::vector<Ref<Image>> places;
    float left = 0.0f;
    // Returns the current left edge and moves on by one piece and a gap, giving 0, 44, 88, 112 and
    // 156. The calls must therefore follow the order on screen.
    auto next = [&](float width) {
        float at = left;
        left += width + kGap;
        return at;
    };
    places.emplace_back(&addPlace(clock, "HourTens", digits[0], kDigitSize, next(kDigitSize.x)));
    places.emplace_back(&addPlace(clock, "HourUnits", digits[0], kDigitSize, next(kDigitSize.x)));
    // The colon is not stored in places, because DisplayTime would take it for a digit.
    addPlace(clock, "Colon", engine.assets().picture(kColonPicture), kColonSize,
             next(kColonSize.x));
    places.emplace_back(&addPlace(clock, "MinuteTens", digits[0], kDigitSize, next(kDigitSize.x)));
    places.emplace_back(&addPlace(clock, "MinuteUnits", digits[0], kDigitSize, next(kDigitSize.x)));

    auto& time = clock.addComponent<Time>();
    // The zeros set above stand only until DisplayTime first runs. The lists are moved last, since
    // digits[0] is needed for each place.
    time.timeImage = std::move(places);
    time.sprites = std::move(digits);
    return clock;
}

}  // namespace bw
