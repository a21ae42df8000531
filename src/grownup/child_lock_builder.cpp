/*
 * Builds the child lock's objects: the lock with its hidden panel of offers, the settings switch
 * and a separate quit button. buildChildLock passes the panel's label texts to the central
 * controller for translation, while buildQuitButton adds its own to the caller's list. Click
 * handlers hold a Ref and test it, so a click does nothing once its target is gone. The components
 * are wired here, before their awake relies on that wiring.
 */
#include "grownup/child_lock_builder.h"

#include <string>

#include "engine/core/engine.h"
#include "grownup/child_lock_control.h"
#include "grownup/grownup_assets.h"
#include "shell/central_control.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// The offers' board is 1000 x 600 with its title band at the top; positions from its centre.
constexpr Vec2 kBoardSize{1000.0f, 600.0f};
// Larger than the board, leaving 100 units free on its left and right and 80 above and below when
// the holder is fitted to the screen.
constexpr Vec2 kHolderSize{1200.0f, 760.0f};
constexpr Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
// The title reaches from x = -320 to 400 and the close button is centred at 430, so a wider title
// would run further under the button.
constexpr Vec2 kTitleAt{40.0f, 199.0f};
constexpr Vec2 kTitleSize{720.0f, 110.0f};
constexpr Vec2 kTextAt{0.0f, 50.0f};
constexpr Vec2 kTextSize{860.0f, 90.0f};
constexpr int kTextFontSize = 44;
constexpr Vec2 kCloseAt{430.0f, 250.0f};
constexpr float kButtonsY = -130.0f;
// The two buttons sit at -220 and 220. Their 400 wide labels end at -20 and 20, which leaves 40
// between them.
constexpr float kButtonsX = 220.0f;
constexpr Vec2 kButtonLabelSize{400.0f, 110.0f};
constexpr int kButtonFontSize = kTextFontSize;  // never under the question above
constexpr float kSwitchHandleOffX = -52.0f;     // the off place; on is its mirror

// A label over a wide button's face, white with an ink rim.
GameObject& faceLabel(GameObject& button, const char* key, std::vector<Ref<Text>>& labels) {
    // The caller's list receives the label's text, which is how it gets translated later.
    GameObject& label = ui::makeLabel(button, key, kButtonLabelSize, kButtonFontSize, kWhite);
    // The face sits above the button's lip.
    label.setAnchoredPosition({0.0f, 4.0f});
    auto* text = label.getComponent<Text>();
    text->outlineColor = ui::kInk;
    labels.emplace_back(text);
    return label;
}

// The click sound comes from the parent's engine, so parent must already belong to one. onClick
// may be null when the caller adds its listener afterwards.
GameObject& wideButton(GameObject& parent, const char* name, const char* picture, Vec2 at,
                       std::function<void()> onClick) {
    Engine& engine = parent.boundEngine();
    GameObject& button = ui::makeImageButton(parent, name, picture, std::move(onClick),
                                             ui::clickClip(engine, grownup_assets::kClick));
    button.setAnchoredPosition(at);
    return button;
}

// The offers: a dimmed screen with the board over it.
GameObject& buildExitPanel(GameObject& lockObject, ChildLockControl& lock,
                           std::vector<Ref<Text>>& labels) {
    // Copied into each handler below in place of the plain reference, which could outlive the
    // lock.
    Ref<ChildLockControl> self(&lock);
    GameObject& panel = lockObject.addChild(child_lock_names::kExitPanel);
    ui::fillParent(panel);
    // Keeps taps off the screen below.
    panel.addComponent<Image>().color = kBackdrop;

    // Shrinks on screens too short for it, never grows.
    GameObject& holder = ui::makePanel(panel, "ExitHolder", kHolderSize);
    // Scales the holder with all it contains, so the positions on the board can stay in design
    // units.
    auto& fit = holder.addComponent<ui::AspectFit>();
    fit.designSize = kHolderSize;
    fit.apply();
    GameObject& board = ui::makeImage(holder, "ExitBoard", grownup_assets::kExitPanel);
    board.setSizeDelta(kBoardSize);

    GameObject& title = ui::makeLabel(board, "ExitTitle", kTitleSize, 56);
    title.setAnchoredPosition(kTitleAt);
    labels.emplace_back(title.getComponent<Text>());
    GameObject& text = ui::makeLabel(board, "ExitText", kTextSize, kTextFontSize);
    text.setAnchoredPosition(kTextAt);
    labels.emplace_back(text.getComponent<Text>());

    GameObject& quit = wideButton(board, child_lock_names::kQuit, grownup_assets::kQuitButton,
                                  {-kButtonsX, kButtonsY}, [self] {
                                      if (self) self->quitApp();
                                  });
    faceLabel(quit, "QuitButton", labels);
    GameObject& window = wideButton(board, child_lock_names::kWindow, grownup_assets::kWindowButton,
                                    {kButtonsX, kButtonsY}, [self] {
                                        if (self) self->leaveFullScreen();
                                    });
    // Both labels lie on the same face. The lock shows one of them, by the window's state, each
    // time the panel opens.
    lock.leaveFullScreenLabel = &faceLabel(window, "LeaveFullScreenButton", labels);
    lock.fullScreenLabel = &faceLabel(window, "FullScreenButton", labels);

    wideButton(board, child_lock_names::kClose, grownup_assets::kCloseButton, kCloseAt, [self] {
        if (self) self->closeExitPanel();
    });
    return panel;
}

}  // namespace

ChildLockControl& buildChildLock(GameObject& centralRoot, bool kiosk) {
    GameObject& object = centralRoot.addChild(child_lock_names::kObject);
    ui::fillParent(object);
    auto& lock = object.addComponent<ChildLockControl>();
    // The lock's awake reads kiosk once to decide whether it starts locked, so it must be set
    // before that runs.
    lock.kiosk = kiosk;
    std::vector<Ref<Text>> labels;
    GameObject& panel = buildExitPanel(object, lock, labels);
    lock.exitPanel = &panel;
    panel.addComponent<GrownUpScreen>();
    // Only the panel is hidden. The lock's own object stays active and brings the panel up after
    // the gate.
    panel.setActive(false);
    // Without a central controller the lock is still built, but its labels are not registered for
    // translation.
    if (auto* central = centralRoot.getComponent<CentralControl>())
        for (auto& label : labels)
            central->translation.push_back(label);
    return lock;
}

GameObject& buildChildLockSwitch(GameObject& board, Vec2 at) {
    Engine& engine = board.boundEngine();
    AssetLoader& assets = engine.assets();
    GameObject& widget =
        ui::makeImage(board, child_lock_names::kSwitch, grownup_assets::kSwitchOff);
    widget.setAnchoredPosition(at);
    auto& toggle = widget.addComponent<Toggle>();
    GameObject& handle =
        ui::makeImage(widget, child_lock_names::kSwitchHandle, grownup_assets::kSwitchHandle);
    // Lets a tap on the handle fall through to the toggle under it.
    handle.getComponent<Image>()->raycastTarget = false;
    auto& control = widget.addComponent<ChildLockSwitch>();
    // The switch's awake adds its listener through this reference, so it has to be set by then.
    control.toggle = &toggle;
    // The order matters: showState takes the first picture for on and the second for off.
    control.backgroundColor = {assets.picture(grownup_assets::kSwitchOn),
                               assets.picture(grownup_assets::kSwitchOff)};
    control.background = widget.getComponent<Image>();
    control.handle = handle.getComponent<Image>();
    // Off is at x = -52, and showState negates it to get 52 for on.
    control.handleOffPosition = {kSwitchHandleOffX, 0.0f};
    // Draws the off state until awake asks the lock for the real one. It uses the pictures, images
    // and position, so it comes after them.
    control.showState(false);
    return widget;
}

GameObject& buildQuitButton(GameObject& board, Vec2 at, std::vector<Ref<Text>>& labels) {
    GameObject& quit =
        wideButton(board, child_lock_names::kQuit, grownup_assets::kQuitButton, at, nullptr);
    // Added after the button is made, because the handler needs a Ref to that button to reach the
    // engine.
    quit.getComponent<Button>()->addListener([button = Ref<GameObject>(&quit)] {
        if (!button) return;
        Engine& engine = button->boundEngine();
        // Looked up at the click, so the lock may be built after this button. In an app without a
        // lock the button still quits.
        if (ChildLockControl* lock = ChildLockControl::find(engine))
            lock->quitApp();
        else
            engine.requestQuit();
    });
    faceLabel(quit, "QuitButton", labels);
    return quit;
}

}  // namespace bw
