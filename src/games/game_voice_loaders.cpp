// The voice sets: one labelled set per game and language, handed to the answer buttons once
// it has loaded.
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "games/game_kinds.h"
#include "games/game_main_control.h"
#include "shell/common_used.h"
#include "shell/language.h"

namespace bw {

// The loader is picked now and carried in the callback, so a set goes to the board it was asked
// for, whichever board is showing when it lands. The label is the kind's prefix joined to the
// language code, and the warnings below quote it.
void GameMainControl::startVoiceLoad(const GameKind& kind) {
    voiceLabel_ = kind.voicePrefix + LanguageService::of(engine()).code();
    // Owned by this controller: a set that lands after the games have gone reads as released
    // and its loader never runs.
    pendingVoices_ = engine().assets().loadClips(
        voiceLabel_,
        [self = Ref<GameMainControl>(this),
         loader = loaderOf(kind.order)](const AssetLoadHandle& load) {
            if (GameMainControl* control = self.get()) {
                // Cleared before the loader runs, so that the finished load no longer counts as
                // pending.
                control->pendingVoices_.reset();
                (control->*loader)(load);
            }
        },
        this);
}

// Maps a board's order to its loader, and each loader hands out to that same board number.
// Anything other than 0, 1 or 2 goes to the fruits.
GameMainControl::VoiceLoader GameMainControl::loaderOf(int order) {
    switch (order) {
        case 0:
            return &GameMainControl::OnLoadNumbersVoices;
        case 1:
            return &GameMainControl::OnLoadAlphabetsVoices;
        case 2:
            return &GameMainControl::OnLoadColorVoices;
        default:
            return &GameMainControl::OnLoadFruitsVoices;
    }
}

void GameMainControl::OnLoadNumbersVoices(const AssetLoadHandle& load) {
    handOutByName(load, 0);
}

void GameMainControl::OnLoadColorVoices(const AssetLoadHandle& load) {
    handOutByName(load, 2);
}

void GameMainControl::OnLoadFruitsVoices(const AssetLoadHandle& load) {
    handOutByName(load, 3);
}

// The letters' clips are named alike in every language's set, so they go by position: the
// k-th button, row by row, gets the k-th clip.
void GameMainControl::OnLoadAlphabetsVoices(const AssetLoadHandle& load) {
    if (!recordLoad(load)) return;
    for (const auto& clip : load->clips())
        audioStore.push_back(clip);
    std::size_t p = 0;
    const auto buttons = answerButtons(1);
    for (GameObject* button : buttons) {
        if (p >= audioStore.size()) {
            logWarning("GameMain: " + voiceLabel_ + " has " + std::to_string(audioStore.size()) +
                       " clips for " + std::to_string(buttons.size()) +
                       " letters; the rest stay silent");
            break;
        }
        // p moves on even when a button has no AudioSource, so the letters after it keep their own
        // clips. With 26 buttons and 24 clips, the last two get none. Positions count from the
        // start of audioStore, so it must be empty on entry.
        if (auto* source = button->getComponent<AudioSource>()) source->setClip(audioStore[p]);
        ++p;
    }
}

// Returns true only for a set with clips to hand out; callers stop on false. A missing handle is
// reported like a failed load.
bool GameMainControl::recordLoad(const AssetLoadHandle& load) {
    if (!load || load->status() != LoadStatus::Succeeded) {
        logWarning("GameMain: the voice set " + voiceLabel_ + " did not load (" +
                   (load ? load->error() : std::string("no load")) + "); the buttons stay silent");
        return false;
    }
    // The handle is kept even when the set turns out to be empty.
    audioClipObjList.push_back(load);
    if (load->clips().empty()) {
        logWarning("GameMain: the voice set " + voiceLabel_ + " is empty");
        return false;
    }
    return true;
}

// Matches each clip to buttons by exact name, so the order of the set does not matter. Buttons
// sharing a name all get the clip, and if two clips share a name the later one stays.
void GameMainControl::handOutByName(const AssetLoadHandle& load, int board) {
    if (!recordLoad(load)) return;
    const auto buttons = answerButtons(board);
    for (const auto& clip : load->clips()) {
        audioStore.push_back(clip);
        for (GameObject* button : buttons)
            if (clip && button->name() == clip->name())
                if (auto* source = button->getComponent<AudioSource>()) source->setClip(clip);
    }
    std::string silent;
    for (GameObject* button : buttons) {
        auto* source = button->getComponent<AudioSource>();
        // Only a button with an AudioSource and no clip is listed; one that still holds an earlier
        // clip is not. Each name brings its own leading space, which joins it to the message.
        if (source && !source->clip()) silent += " " + button->name();
    }
    if (!silent.empty()) logWarning("GameMain: " + voiceLabel_ + " has no voice for" + silent);
}

}  // namespace bw
