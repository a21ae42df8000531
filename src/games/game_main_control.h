#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/activity_control.h"

namespace bw {

struct GameKind;

// One learning game's looks, made with the scene.
struct Game {
    int gameIndex = 0;  // the home icon that opens it
    std::string title;
    Sprite bgSprite;
    // The items' big pictures; each is named as the answer button that shows it.
    std::vector<Sprite> objectSprite;
    // [0] an answer button's normal face, [1] its tapped face.
    std::vector<Sprite> btnSprite;
};

// The four tap-and-hear boards of "GameMain". Every tap is right: the button speaks its item's
// name, and 0.2 s later the item's picture pops up with a celebration. The home screen's
// "FizzletSelectedGame" says which game runs.
class GameMainControl : public ActivityControlOf<GameMainControl> {
  public:
    static constexpr const char* kLevelName = "GameMain";
    static constexpr const char* kScreenName = "GameMainScreen";
    static constexpr const char* kSelectedGameKey = "FizzletSelectedGame";
    static constexpr float kCelebrationDelay = 0.2f;

    GameMainControl();
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(objectPanel);
        f(buttonPanel);
        f(colorFlagBg);
        f(backgroundImg);
    }

    // Shows the tapped item's picture; its animator follows "isIdle", "isCorrect" and
    // "isBalloon".
    Ref<Image> objectPanel;
    // Its children 0 to 3 are the boards, in game order.
    Ref<GameObject> buttonPanel;
    Ref<GameObject> colorFlagBg;
    Ref<Image> backgroundImg;
    // In game order: 0 numbers, 1 alphabet, 2 colours, 3 fruits and vegetables.
    std::vector<Game> games;
    // 0 numbers, 1 alphabet, 2 fruits and vegetables; the colours game has none.
    std::vector<std::shared_ptr<AudioClip>> bgmAudioClips;
    // Every voice clip of this visit, in delivery order.
    std::vector<std::shared_ptr<AudioClip>> audioStore;
    // Every voice load that completed, released on the way home.
    std::vector<AssetLoadHandle> audioClipObjList;
    int game_index = 0;
    int game_order = 0;

    void start() override;

    // Bound to every answer button.
    void CheckAnswer(Button& button);
    void LoadGame();
    void Game1Start();
    void Game2Start();
    void Game3Start();
    void Game5Start();
    void IdleAnimation();
    void CorrectAnimation();
    void clearCache() override;

    // The voice loaders: completion steps of the voice set's load.
    void OnLoadNumbersVoices(const AssetLoadHandle& load);
    void OnLoadAlphabetsVoices(const AssetLoadHandle& load);
    void OnLoadColorVoices(const AssetLoadHandle& load);
    void OnLoadFruitsVoices(const AssetLoadHandle& load);

    // The answer buttons of a board in order, row by row on the boards made of rows; none
    // for a board the scene lacks.
    std::vector<GameObject*> answerButtons(int board) const;
    Animator* panelAnimator() const;
    // The voice set's load of this visit while it is in flight; empty once it completed.
    const AssetLoadHandle& pendingVoiceLoad() const { return pendingVoices_; }

  private:
    using VoiceLoader = void (GameMainControl::*)(const AssetLoadHandle&);

    void startVoiceLoad(const GameKind& kind);
    static VoiceLoader loaderOf(int order);
    // Records a successful load; false when it brought nothing to hand out.
    bool recordLoad(const AssetLoadHandle& load);
    void handOutByName(const AssetLoadHandle& load, int board);
    void setFaces(int board, int face);
    void showBoard(int board);
    const Game* currentGame() const;
    const char* celebrationFlag() const;
    void showPicture(Sprite picture);

    AssetLoadHandle pendingVoices_;
    std::string voiceLabel_;
};

}  // namespace bw
