/*
 * Builds the contacts book: a paged list of friends on the left, the panel where the chosen card
 * appears beside it, and the message and call buttons on the right. The control is created first,
 * because the listeners and templates made afterwards are tied to it. A row tap reaches
 * SelectFriends, which copies one of the hidden templates into the show panel, while the side
 * buttons call the control's two load methods.
 */
#include "phone/friends_contact_scene.h"

#include <algorithm>
#include <string>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/ui/animator.h"
#include "phone/friends.h"
#include "phone/friends_contact_control.h"
#include "phone_chrome/button_utils.h"
#include "phone_chrome/page_swipe_control.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/activity_control.h"
#include "shell/click_sound.h"
#include "shell/common_used.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Every asset the contacts book loads.
constexpr const char* kBackground = "pictures/phone/contacts_background.svg";
constexpr const char* kListPanel = "pictures/phone/contacts_list_panel.svg";
constexpr const char* kRow = "pictures/phone/contact_row.svg";
constexpr const char* kRowSelected = "pictures/phone/contact_row_selected.svg";
constexpr const char* kMessageButton = "pictures/phone/button_message.svg";
constexpr const char* kCallButton = "pictures/phone/button_call.svg";
constexpr const char* kMusic = "music/contacts.ogg";
constexpr const char* kRowClick = "sounds/ui/click_pop.ogg";

constexpr int kFriendCount = friends::kCount;
constexpr int kRowsPerPage = 4;

// Layout on the 1920 x 1080 design canvas, centre origin.
constexpr Vec2 kListPosition{-400.0f, -40.0f};
// Title and pages are children of the list panel, so their positions count from its centre: the
// title's y of 410 lands at 370 on the canvas, as the panel itself sits at -40.
constexpr Vec2 kTitlePosition{0.0f, 410.0f};
constexpr Vec2 kTitleSize{640.0f, 90.0f};
constexpr int kTitleFontSize = 64;
constexpr Vec2 kPagePosition{0.0f, -40.0f};
constexpr Vec2 kPageSize{640.0f, 660.0f};
// Four rows at this pitch fill the page height exactly, 4 x 165 = 660, so kRowsPerPage, kPageSize
// and this value have to change together.
constexpr float kRowPitch = 165.0f;
constexpr float kRowPortraitScale = 0.5f;
constexpr float kRowPortraitX = -220.0f;
constexpr Vec2 kRowNameSize{380.0f, 90.0f};
constexpr float kRowNameX = 60.0f;
constexpr int kRowNameFontSize = 56;
constexpr Vec2 kShowPanelPosition{290.0f, -30.0f};
constexpr Vec2 kShowPanelSize{600.0f, 800.0f};
constexpr Vec2 kMessagePosition{730.0f, 150.0f};
constexpr Vec2 kCallPosition{730.0f, -190.0f};

// The card's own gentle sway once it has arrived.
AnimClip swayClip() {
    AnimClip clip;
    clip.length = 3.2f;
    clip.loop = true;
    // The tilt starts and ends at zero, so the loop repeats without a jump. No track moves the
    // card's position, which stays with FriendsAnim.
    clip.tracks.push_back({"",
                           AnimProperty::Rotation,
                           {{0.0f, Vec3(0, 0, 0)},
                            {0.8f, Vec3(0, 0, 2.5f)},
                            {1.6f, Vec3(0, 0, 0)},
                            {2.4f, Vec3(0, 0, -2.5f)},
                            {3.2f, Vec3(0, 0, 0)}}});
    // The swell peaks at 0.8 and 2.4, where the tilt is greatest to either side, so the card grows
    // twice in each sway.
    clip.tracks.push_back({"",
                           AnimProperty::Scale,
                           {{0.0f, Vec3(1, 1, 1)},
                            {0.8f, Vec3(1.03f, 1.03f, 1)},
                            {1.6f, Vec3(1, 1, 1)},
                            {2.4f, Vec3(1.03f, 1.03f, 1)},
                            {3.2f, Vec3(1, 1, 1)}}});
    return clip;
}

// Friend i's card template, hidden; the control shows copies of it.
GameObject& buildCardTemplate(GameObject& templates, int i) {
    GameObject& card = ui::makeImage(templates, "FriendCard" + std::to_string(i), friends::card(i));
    card.getComponent<Image>()->raycastTarget = false;
    auto& animator = card.addComponent<Animator>();
    animator.addState("Sway", swayClip());
    // The control only switches the Animator on and off and never names a state, so the sway has
    // to be the default one.
    animator.setDefaultState("Sway");
    // Copies are made from a hidden card, so SelectFriends activates each one after placing it at
    // the start of its slide.
    card.setActive(false);
    return card;
}

// The looks every row shares.
struct RowLooks {
    Sprite normal;
    Sprite selected;
    std::shared_ptr<AudioClip> click;
};

void buildFriendRow(GameObject& page, FriendsContactControl& control, int i, int slot,
                    const RowLooks& looks) {
    // The row's name is the friend's number, which SelectFriends parses back from the tapped
    // button. Any other text here would make the tap find no card.
    GameObject& row = page.addChild(std::to_string(i));
    row.makeRect();
    auto& face = row.addComponent<Image>();
    face.sprite = looks.normal;
    if (looks.normal) face.setNativeSize();
    // Centres a full page of rows around zero: slots 0 to 3 land at y 247.5, 82.5, -82.5 and
    // -247.5. The formula uses kRowsPerPage and not the rows present, so a shorter last page fills
    // from the top.
    row.setAnchoredPosition(
        {0.0f,
         (static_cast<float>(kRowsPerPage - 1) * 0.5f - static_cast<float>(slot)) * kRowPitch});
    auto* button = &row.addComponent<Button>();
    button->pressedSprite = looks.selected;
    addClickSound(row, looks.click);
    addPressPulse(row);
    // The listener holds Refs and checks both, since the control lives on a different object from
    // the row.
    button->addListener([ctl = Ref<FriendsContactControl>(&control), btn = Ref<Button>(button)] {
        if (ctl && btn) ctl->SelectFriends(*btn);
    });

    GameObject& portrait = ui::makeImage(row, "Portrait", friends::portrait(i));
    // The portrait lies over the row's face, so it must not catch the tap meant for the row's
    // Button.
    portrait.getComponent<Image>()->raycastTarget = false;
    portrait.setLocalScale({kRowPortraitScale, kRowPortraitScale, 1.0f});
    portrait.setAnchoredPosition({kRowPortraitX, 0.0f});

    GameObject& name =
        ui::makeLabel(row, "Friend" + std::to_string(i), kRowNameSize, kRowNameFontSize, ui::kInk);
    name.getComponent<Text>()->alignment = TextAlign::Left;
    name.setAnchoredPosition({kRowNameX, 0.0f});
}

void buildFriendList(GameObject& layout, FriendsContactControl& control, Engine& engine) {
    GameObject& panel = ui::makeImage(layout, "ContactsList", kListPanel);
    panel.getComponent<Image>()->raycastTarget = false;
    panel.setAnchoredPosition(kListPosition);
    ui::makeLabel(panel, "ContactsTitle", kTitleSize, kTitleFontSize, ui::kInk)
        .setAnchoredPosition(kTitlePosition);

    // Rounds up so that a part-filled page still counts: 6 friends give (6 + 3) / 4 = 2 pages, and
    // 8 would also give 2. Friend 5 then goes to page 1, slot 1.
    int pages = (kFriendCount + kRowsPerPage - 1) / kRowsPerPage;
    PagedPanel paged = buildPagedPanel(panel, engine, pages, kPageSize, "FriendPages");
    paged.root.setAnchoredPosition(kPagePosition);
    // Loaded once and shared, so the rows don't each ask for the same pictures and click sound.
    RowLooks looks{engine.assets().picture(kRow), engine.assets().picture(kRowSelected),
                   ui::clickClip(engine, kRowClick)};
    for (int i = 0; i < kFriendCount; ++i)
        buildFriendRow(*paged.pages[static_cast<std::size_t>(i / kRowsPerPage)], control, i,
                       i % kRowsPerPage, looks);
    // A single page needs no dots.
    paged.dots.setActive(pages > 1);
}

GameObject& sideButton(GameObject& layout, const char* name, const char* picture,
                       const char* labelKey, Vec2 position, FriendsContactControl& control,
                       void (FriendsContactControl::*op)()) {
    // The method to call comes in as op, so one listener body serves both side buttons.
    GameObject& button = ui::makeImageButton(
        layout, name, picture,
        [ctl = Ref<FriendsContactControl>(&control), op] {
            if (ctl) (ctl.get()->*op)();
        },
        nullptr, labelKey);
    button.setAnchoredPosition(position);
    return button;
}

}  // namespace

void buildFriendsContactScene(Scene& scene) {
    Engine& engine = scene.engine();

    GameObject& root = scene.createObject("FriendsContactControl");
    auto& control = root.addComponent<FriendsContactControl>();
    control.bgmAudioClips = engine.assets().clip(kMusic);

    // The templates hang under the control's own object and not under showPanel, because
    // clearCache destroys every child of that panel.
    GameObject& templates = root.addChild("FriendTemplates");
    templates.makeRect();
    // The cards go in by friend number, as SelectFriends uses the row's number as the index into
    // friendsPrefs.
    for (int i = 0; i < kFriendCount; ++i)
        control.friendsPrefs.emplace_back(&buildCardTemplate(templates, i));

    GameObject& canvas = ui::makeCanvas(scene);
    ui::makeFullScreenImage(canvas, "Background", kBackground);

    // Only the layout is fitted to the design's proportions. The background, home button and
    // status bar stay directly on the canvas, outside that fitting.
    GameObject& layout = ui::makePanel(canvas, "Layout", Engine::kReferenceResolution);
    layout.addComponent<ui::AspectFit>();
    buildFriendList(layout, control, engine);

    GameObject& show = ui::makePanel(layout, "showPanel", kShowPanelSize);
    // A card comes to rest at this panel's origin, so moving the panel moves the place where every
    // card ends up.
    show.setAnchoredPosition(kShowPanelPosition);
    control.showPanel = &show;

    sideButton(layout, "LoadMessageScene", kMessageButton, "MessageButton", kMessagePosition,
               control, &FriendsContactControl::LoadMessageScene);
    sideButton(layout, "LoadPhoneCallScene", kCallButton, "CallButton", kCallPosition, control,
               &FriendsContactControl::LoadPhoneCallScene);

    GameObject& home = buildHomeButton(canvas, control);
    // The bar has to exist before the home button is shifted, because the shift is taken from the
    // bar's height.
    GameObject& bar = buildStatusBar(canvas, engine);
    // Below the status bar, not on it.
    home.setAnchoredPosition(home.anchoredPosition() - Vec2{0.0f, bar.sizeDelta().y});
    // Comes last, when the title, the row names and the side buttons' labels are all in place
    // under the canvas.
    translateBuiltLabels(canvas);
}

}  // namespace bw
