/*
 * Counts the seconds played on the current local day and puts the break screen up once the limit
 * plus any extra time is used. The control feeds each update's frame time to the ledger, which
 * holds the day, the seconds and the extra, and it saves the ledger to the settings store as it
 * goes. While the break shows, counting stops; the gate's callback reveals the two offers, and
 * either one changes the ledger, saves it and ends the break. start() must load the ledger before
 * update() runs, or its empty day would look like a new one and a zero count would be saved over
 * the stored one.
 */
#include "grownup/play_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/settings_store.h"
#include "engine/ui/input.h"
#include "shell/central_control.h"

namespace bw {

// ---------------------------------------------------------------- the day's count

void PlayTimeLedger::startDay(const std::string& today) {
    day_ = today;
    used_ = 0.0;
    extraSeconds_ = 0;
}

// Starts from a zeroed day, so the early return for a missing or different stored day already
// leaves a valid empty count for today.
void PlayTimeLedger::load(SettingsStore& store, const std::string& today) {
    startDay(today);
    if (store.getString(play_time_keys::kDay, "") != today) return;
    used_ = std::max(0, store.getInt(play_time_keys::kUsed, 0));
    const int extra = store.getInt(play_time_keys::kExtra, 0);
    // The -1 mark is picked out before the clamp, which would otherwise turn "rest of the day"
    // into no extra time at all.
    extraSeconds_ = extra == kRestOfDay ? kRestOfDay : std::max(0, extra);
}

void PlayTimeLedger::save(SettingsStore& store) const {
    store.setString(play_time_keys::kDay, day_);
    // Stored as whole seconds, rounded down: 59.9 is written as 59, while the running count keeps
    // its fraction.
    store.setInt(play_time_keys::kUsed, static_cast<int>(std::floor(used_)));
    store.setInt(play_time_keys::kExtra, extraSeconds_);
}

void PlayTimeLedger::add(const std::string& today, double seconds) {
    if (today != day_) startDay(today);
    if (seconds > 0.0) used_ += seconds;
}

bool PlayTimeLedger::over(int limitMinutes) const {
    if (limitMinutes <= 0 || extraSeconds_ == kRestOfDay) return false;
    // Reaching the allowance already counts as over: a limit of 20 with 600 extra seconds ends at
    // 20 * 60 + 600 = 1800 seconds.
    return used_ >= limitMinutes * 60.0 + extraSeconds_;
}

void PlayTimeLedger::grantMore(int limitMinutes) {
    // The whole day is already granted; writing a number over the mark would cut it short.
    if (extraSeconds_ == kRestOfDay) return;
    // Ten minutes from now, however far over the limit the day already is.
    const double allowed = std::max(used_, limitMinutes * 60.0) + kMoreSeconds;
    // The extra is kept relative to the limit and replaces the old value. With a limit of 20 and
    // 1500.5 seconds used, allowed is 2100.5, so the extra becomes ceil(900.5) = 901 and play runs
    // on to 2101.
    extraSeconds_ = static_cast<int>(std::ceil(allowed - limitMinutes * 60.0));
}

std::string localDayOf(const Engine& engine) {
    const LocalDateTime now = engine.clock().localNow();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", now.year, now.month, now.day);
    return text;
}

// ---------------------------------------------------------------- the break

PlayTimeControl* PlayTimeControl::find(Engine& engine) {
    CentralControl* central = CentralControl::Instance(engine).get();
    return central ? central->gameObject().getComponentInChildren<PlayTimeControl>() : nullptr;
}

int PlayTimeControl::limitMinutes() const {
    const int stored = engine().services().settings->getInt(play_time_keys::kLimit, 0);
    for (int choice : PlayTimeLedger::kChoices)
        if (choice == stored) return stored;
    return 0;  // anything else stored reads as off
}

bool PlayTimeControl::onBreak() const {
    const GameObject* screen = breakScreen.get();
    return screen && screen->activeSelf();
}

void PlayTimeControl::start() {
    ledger_.load(*engine().services().settings, localDayOf(engine()));
    if (ledger_.over(limitMinutes())) showBreak();  // a restart does not lift it
}

void PlayTimeControl::update() {
    const int limit = limitMinutes();
    // With the limit off, a break that is still up is followed on, so that a new day can lift it.
    if (limit <= 0 && !onBreak()) return;  // nothing to count or lift
    const std::string today = localDayOf(engine());
    if (today != ledger_.day()) {
        ledger_.add(today, 0.0);  // a new day: everything starts again
        ledger_.save(*engine().services().settings);
        if (onBreak() && !ledger_.over(limit)) endBreak();
    }
    if (limit <= 0 || onBreak()) return;
    const double played = engine().clock().deltaTime();
    ledger_.add(today, played);
    unsaved_ += played;
    const bool over = ledger_.over(limit);
    // Going over is saved at once, not at the next five-second mark, so that a restart during the
    // break finds the day used up.
    if (unsaved_ >= kSaveEverySeconds || over) {
        ledger_.save(*engine().services().settings);
        unsaved_ = 0.0;
    }
    if (over) showBreak();
}

void PlayTimeControl::onDestroy() {
    if (engine().services().settings) ledger_.save(*engine().services().settings);
}

void PlayTimeControl::limitChanged() {
    // A higher limit, or none, can lift the break here; a limit lowered below the time used brings
    // the break up from the next update().
    ledger_.save(*engine().services().settings);
    if (onBreak() && !ledger_.over(limitMinutes())) endBreak();
}

void PlayTimeControl::showBreak() {
    GameObject* screen = breakScreen.get();
    // Already showing means nothing to do, so the pointers are cancelled and the chime played once
    // per break.
    if (!screen || screen->activeSelf()) return;
    logInfo("Play time: the day's " + std::to_string(limitMinutes()) +
            " minutes are used up; time for a break");
    // A finger on the painting or a dragged note lets go; nothing it made is touched.
    if (auto* events = engine().subsystem<EventSystem>()) events->cancelPointers();
    // The pretend call keeps away by the screen's grown-up mark.
    if (GameObject* tools = grownUpTools.get()) tools->setActive(false);
    screen->setActive(true);
    if (AudioSource* sound = chime.get()) sound->play();
}

void PlayTimeControl::endBreak() {
    if (GameObject* screen = breakScreen.get()) screen->setActive(false);
    if (CentralControl* central = CentralControl::Instance(engine()).get())
        central->OpenDialPanel();
}

void PlayTimeControl::askGrownUp() {
    CentralControl* central = CentralControl::Instance(engine()).get();
    if (ParentGate* gate = central ? central->ParentAuth() : nullptr) gate->readyAuth(*this, true);
}

void PlayTimeControl::updateActionParent() {
    // A new day may have ended the break while the gate was open; the offers then stay hidden.
    if (!onBreak()) return;
    if (GameObject* tools = grownUpTools.get()) tools->setActive(true);
}

void PlayTimeControl::moreTime() {
    if (!onBreak()) return;
    // The grant is made and saved before the break ends, so the next update() finds time left and
    // a restart keeps it.
    ledger_.grantMore(limitMinutes());
    ledger_.save(*engine().services().settings);
    logInfo("Play time: ten more minutes today");
    endBreak();
}

void PlayTimeControl::restOfDay() {
    if (!onBreak()) return;
    ledger_.grantRestOfDay();
    ledger_.save(*engine().services().settings);
    logInfo("Play time: no limit for the rest of the day");
    endBreak();
}

}  // namespace bw
