/*
 * Runs the tap-and-hear games: start() reads the chosen icon, begins its music and voice load and
 * shows its board, and each tap then goes through CheckAnswer(). A tap first resets the board
 * through LoadGame(), then dresses the tapped button, plays its voice and prepares the picture,
 * and leaves the celebration to a delayed call. Two numbers are in play: game_index is the home
 * icon, game_order the index of the board and of its record in games. They differ for fruits,
 * which are icon 5 but board 3.
 */
#include "games/game_main_control.h"

#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "games/game_kinds.h"
#include "games/object_panel.h"

namespace bw {

GameMainControl::GameMainControl() : ActivityControlOf(kLevelName, kScreenName) {
    // invoke() in CheckAnswer() uses this same name, so the two strings must stay alike.
    registerOp("CorrectAnimation", &GameMainControl::CorrectAnimation);
}

void GameMainControl::start() {
    audioClipObjList.clear();
    // With no stored choice the numbers game, icon 0, runs.
    game_index = engine().services().settings->getInt(kSelectedGameKey, 0);
    const GameKind* kind = gameKindForIcon(game_index);
    if (!kind)
        logWarning("GameMain: icon " + std::to_string(game_index) +
                   " opens no game; no board is shown");

    // The colours game has entry -1, which must be ruled out before the cast to an unsigned index.
    // An empty music list is passed over without a warning.
    if (kind && kind->musicEntry >= 0 && !bgmAudioClips.empty()) {
        auto entry = static_cast<std::size_t>(kind->musicEntry);
        if (entry < bgmAudioClips.size())
            insertSceneClip(bgmAudioClips[entry]);
        else
            logWarning("GameMain: the music list has no entry " + std::to_string(entry) +
                       "; the music stays as it is");
    }
    if (kind) startVoiceLoad(*kind);
    reportActivityStart();
    LoadGame();
}

void GameMainControl::LoadGame() {
    IdleAnimation();
    switch (game_index) {
        case 0:
            // Set before the board's start method, because setFaces() finds the faces through
            // currentGame(), which reads game_order.
            game_order = 0;
            Game1Start();
            break;
        case 1:
            game_order = 1;
            Game2Start();
            break;
        case 2:
            game_order = 2;
            Game3Start();
            break;
        case 5:
            game_order = 3;
            Game5Start();
            break;
        default:
            break;
    }
    // A record without a background leaves the one shown, rather than a blank screen.
    const Game* game = currentGame();
    if (game && game->bgSprite && backgroundImg) backgroundImg->sprite = game->bgSprite;
}

void GameMainControl::Game1Start() {
    setFaces(0, 0);
    showBoard(0);
}

void GameMainControl::Game2Start() {
    setFaces(1, 0);
    showBoard(1);
}

void GameMainControl::Game3Start() {
    // No setFaces() here: each colour button's face is its own picture, and a shared face would
    // wipe it out.
    if (colorFlagBg) colorFlagBg->setActive(true);
    showBoard(2);
}

void GameMainControl::Game5Start() {
    setFaces(3, 0);
    showBoard(3);
}

void GameMainControl::CheckAnswer(Button& button) {
    // Must come first: it gives every button its normal face again and sets the panel's animator
    // idle. Run after the tapped face is set, it would undo it.
    LoadGame();
    if (objectPanel) {
        // Hidden until CorrectAnimation() turns it on again, so the new picture is not seen before
        // the delay is over.
        objectPanel->gameObject().setActive(false);
        showPicture(nullptr);
        // Start the panel's animation over, so the next celebration plays from its beginning.
        if (Animator* animator = panelAnimator()) animator->play(object_panel::kIdleState);
    }

    GameObject& tapped = button.gameObject();
    const Game* game = currentGame();
    // Index 1 is the tapped face, so a record with fewer than two faces leaves the button as it
    // is.
    if (game_order != kColorsOrder && game && game->btnSprite.size() > 1)
        if (auto* face = tapped.getComponent<Image>()) face->sprite = game->btnSprite[1];
    // The child hears the last thing tapped, not a pile of voices.
    for (GameObject* other : answerButtons(game_order))
        if (auto* voice = other->getComponent<AudioSource>(); voice && other != &tapped)
            voice->stop();
    if (auto* voice = tapped.getComponent<AudioSource>()) voice->play();

    Sprite picture;
    // The sprite is matched by the button's object name, which is the item's id. If two share a
    // name the later one wins; if none matches, picture stays empty and the panel turns clear.
    if (game)
        for (const auto& sprite : game->objectSprite)
            if (sprite && sprite->name() == tapped.name()) picture = sprite;
    showPicture(picture);

    if (Animator* animator = panelAnimator()) animator->setEnabled(true);
    // The voice starts at once and the panel follows 0.2 s later.
    invoke("CorrectAnimation", kCelebrationDelay);
}

void GameMainControl::CorrectAnimation() {
    if (objectPanel) objectPanel->gameObject().setActive(true);
    if (Animator* animator = panelAnimator()) {
        // The idle flag and the celebration flag are switched as a pair, the reverse of
        // IdleAnimation().
        animator->setBool(object_panel::kIdleFlag, false);
        animator->setBool(celebrationFlag(), true);
    }
}

void GameMainControl::IdleAnimation() {
    if (Animator* animator = panelAnimator()) {
        animator->setBool(object_panel::kIdleFlag, true);
        animator->setBool(celebrationFlag(), false);
    }
}

void GameMainControl::clearCache() {
    audioStore.clear();
    for (const auto& load : audioClipObjList)
        if (load && load->isValid()) engine().assets().release(load);
    // A set still on its way is cancelled: it never reaches the buttons.
    if (pendingVoices_) engine().assets().release(pendingVoices_);
    pendingVoices_.reset();
}

std::vector<GameObject*> GameMainControl::answerButtons(int board) const {
    std::vector<GameObject*> out;
    GameObject* panel = buttonPanel.get();
    // The upper bound also guards the kGameKinds lookup below, which is indexed by board number.
    if (!panel || board < 0 || board >= kBoardCount) return out;
    GameObject* b = panel->child(board);
    if (!b) return out;
    if (!kGameKinds[static_cast<std::size_t>(board)].nestedRows) {
        for (const auto& button : b->children())
            out.push_back(button.get());
        return out;
    }
    // Follows the Frame, Grid and Rows that game_boards::build() nests, each the first child of
    // the one above. Any level missing gives an empty list.
    GameObject* frame = b->child(0);
    GameObject* grid = frame ? frame->child(0) : nullptr;
    GameObject* rows = grid ? grid->child(0) : nullptr;
    if (!rows) return out;
    for (const auto& row : rows->children())
        for (const auto& button : row->children())
            out.push_back(button.get());
    return out;
}

Animator* GameMainControl::panelAnimator() const {
    Image* panel = objectPanel.get();
    return panel ? panel->gameObject().getComponent<Animator>() : nullptr;
}

void GameMainControl::setFaces(int board, int face) {
    const Game* game = currentGame();
    // Does nothing when the record or the wanted face is missing, so the buttons keep the look
    // they have.
    if (!game || static_cast<int>(game->btnSprite.size()) <= face) return;
    const Sprite& look = game->btnSprite[static_cast<std::size_t>(face)];
    for (GameObject* button : answerButtons(board))
        if (auto* image = button->getComponent<Image>()) image->sprite = look;
}

void GameMainControl::showBoard(int board) {
    GameObject* panel = buttonPanel.get();
    // Only turns a board on and hides no other; it relies on the boards being built hidden.
    if (GameObject* b = panel ? panel->child(board) : nullptr) b->setActive(true);
}

const Game* GameMainControl::currentGame() const {
    // Null when games has no record for this board, which callers must test for.
    if (game_order < 0 || game_order >= static_cast<int>(games.size())) return nullptr;
    return &games[static_cast<std::size_t>(game_order)];
}

const char* GameMainControl::celebrationFlag() const {
    return game_order == kColorsOrder ? object_panel::kBalloonFlag : object_panel::kCorrectFlag;
}

void GameMainControl::showPicture(Sprite picture) {
    Image* panel = objectPanel.get();
    if (!panel) return;
    // Without a picture the panel stays see-through; its celebration still plays.
    panel->color = picture ? kWhite : kClear;
    panel->sprite = std::move(picture);
    // Follows the sprite change, since each picture brings its own size.
    panel->setNativeSize();
}

}  // namespace bw
