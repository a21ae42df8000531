#pragma once

#include <string>

#include "engine/core/audio.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "shell/hooks.h"

namespace bw {

class SettingsStore;

namespace play_time_keys {
inline constexpr const char* kLimit = "PlayTimeLimit";  // minutes a day; 0 (the default) is off
inline constexpr const char* kDay = "PlayTimeDay";      // the local day counted, "2026-05-01"
inline constexpr const char* kUsed = "PlayTimeUsed";    // seconds played that day
inline constexpr const char* kExtra = "PlayTimeExtra";  // seconds a grown-up added; -1 all day
}  // namespace play_time_keys

// A day's play time against the grown-up's limit. Counts only what it is told; a new local day
// starts from nothing, extra time included.
class PlayTimeLedger {
  public:
    static constexpr int kRestOfDay = -1;
    static constexpr int kMoreSeconds = 10 * 60;
    // The limits the settings panel offers, in minutes; 0 is off.
    static constexpr int kChoices[] = {0, 10, 20, 30, 60};

    // Reads the day's count; what is stored for another day is dropped.
    void load(SettingsStore& store, const std::string& today);
    void save(SettingsStore& store) const;

    // Adds played seconds on that day (a new day resets first).
    void add(const std::string& today, double seconds);
    // Whether the day's play is over the limit (never with the limit off or all day granted).
    bool over(int limitMinutes) const;
    // A grown-up's answers: ten minutes more from now, or no limit until tomorrow.
    void grantMore(int limitMinutes);
    void grantRestOfDay() { extraSeconds_ = kRestOfDay; }

    const std::string& day() const { return day_; }
    double usedSeconds() const { return used_; }
    int extraSeconds() const { return extraSeconds_; }

  private:
    void startDay(const std::string& today);

    std::string day_;
    double used_ = 0.0;
    int extraSeconds_ = 0;
};

// The local day of the game clock's wall time, as "YYYY-MM-DD".
std::string localDayOf(const Engine& engine);

// Counts play while the app runs (the game clock stands still while it is in the background)
// and, once the day's limit is used up, covers everything with a calm "time for a break"
// screen. Under it the activity stays as it is. Only the parental gate lifts it: for ten more
// minutes or for the rest of the day. On the persistent central object, below the gate.
class PlayTimeControl : public ComponentOf<PlayTimeControl>, public IControlParent {
  public:
    // How often the count is written while playing, in seconds of play.
    static constexpr double kSaveEverySeconds = 5.0;

    Ref<GameObject> breakScreen;   // hidden until the limit runs out
    Ref<GameObject> grownUpTools;  // the two offers, shown after the gate
    Ref<AudioSource> chime;        // the gentle sound as the break begins

    static PlayTimeControl* find(Engine& engine);

    void start() override;
    void update() override;
    void onDestroy() override;
    template <class F>
    void forEachReference(F&& f) {
        f(breakScreen);
        f(grownUpTools);
        f(chime);
    }

    // The break screen's grown-up button: the gate, then the two offers.
    void askGrownUp();
    void updateActionParent() override;
    void moreTime();
    void restOfDay();

    bool onBreak() const;
    const PlayTimeLedger& ledger() const { return ledger_; }
    // The limit changed in the settings panel: takes effect at once.
    void limitChanged();
    // The break screen shown (once the limit is used up) and taken away again.
    void showBreak();
    void endBreak();

  private:
    int limitMinutes() const;

    PlayTimeLedger ledger_;
    double unsaved_ = 0.0;
};

}  // namespace bw
