/*
 * Builds the chat screen and connects it to its MessageControl. Pictures and sounds are loaded
 * onto the control first, because the keyboard makes one key for each loaded emoji. The
 * conversation, the bubble templates and the audio sources are then handed to the control, which
 * finds parts inside them by child position. A tap on a key reaches the control through the key's
 * listener, and the key's object name tells it which emoji was meant.
 */
#include "phone/message_scene.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "phone/message_control.h"
#include "phone_chrome/page_swipe_control.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/activity_control.h"
#include "shell/common_used.h"
#include "shell/sound_levels.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

// Everything this scene loads, relative to the assets folder (labels are catalogue labels).
constexpr const char* kBackground = "pictures/phone/messages_background.svg";
constexpr const char* kConversationPanel = "pictures/phone/conversation_panel.svg";
constexpr const char* kBubbleA = "pictures/phone/bubble_a.svg";
constexpr const char* kBubbleB = "pictures/phone/bubble_b.svg";
constexpr const char* kEmojiTray = "pictures/phone/emoji_tray.svg";
constexpr const char* kEmojiKey = "pictures/phone/emoji_key.svg";
constexpr const char* kEmojiLabel = "MessageEmoji";        // emoji number n = entry n
constexpr const char* kPortraitLabel = "FriendPortraits";  // profile i = friend i
constexpr const char* kMusic = "music/messages.ogg";
constexpr const char* kSentSounds[] = {"sounds/messages/sent_0.ogg", "sounds/messages/sent_1.ogg"};
constexpr const char* kReceivedSounds[] = {"sounds/messages/received_0.ogg",
                                           "sounds/messages/received_1.ogg"};
constexpr const char* kTitleKey = "MessagesTitle";

// Layout on the 1920 x 1080 design.
constexpr Vec2 kDesign{1920.0f, 1080.0f};
constexpr Vec2 kHomeButtonAt{36.0f, -88.0f};  // below the status bar
constexpr Vec2 kTitleSize{800.0f, 80.0f};
constexpr float kTitleTop = -80.0f;
constexpr int kTitleFontSize = 64;
constexpr Vec2 kConversationSize{1400.0f, 630.0f};
// The tray reaches up to 24 + 240 = 264, which leaves a gap of 20. The panel's top at 284 + 630 =
// 914 stays just under the title, whose lower edge is at 1080 - 80 - 80 = 920.
constexpr float kConversationBottom = 284.0f;
constexpr float kConversationInset = 24.0f;
constexpr float kBubbleSpacing = 12.0f;
constexpr float kListPadding = 16.0f;
constexpr float kRowHeight = 190.0f;
constexpr Vec2 kBubbleSize{340.0f, 178.0f};
constexpr float kBubbleEmojiSize = 124.0f;
constexpr float kBubbleTailShift = 10.0f;  // the bubble's body sits beside its tail
constexpr float kProfileSize = 160.0f;
constexpr float kRowEdge = 16.0f;
constexpr float kProfileGap = 14.0f;
constexpr Vec2 kTraySize{1800.0f, 240.0f};
constexpr float kTrayBottom = 24.0f;
// Ten keys at a pitch of 160 span 9 * 160 = 1440 between the outer centres, leaving 100 on either
// side.
constexpr Vec2 kPageSize{1640.0f, 150.0f};
constexpr float kKeyboardBottom = 20.0f;
constexpr int kKeysPerPage = 10;
constexpr float kKeyPitch = 160.0f;
constexpr float kKeyEmojiSize = 104.0f;

// Keeps the catalogue's order. A picture that fails to load is left out, so entry numbers follow
// the label's own only while all of them load. A missing catalogue or label gives an empty list.
std::vector<Sprite> labelPictures(Engine& engine, const char* label) {
    std::vector<Sprite> pictures;
    auto catalogue = engine.assets().catalogue();
    auto keys = catalogue ? catalogue->label(label) : std::nullopt;
    if (!keys) {
        logWarning(std::string("MessageScene: the catalogue has no label ") + label);
        return pictures;
    }
    for (const auto& key : *keys)
        if (auto picture = engine.assets().picture(key)) pictures.push_back(std::move(picture));
    return pictures;
}

// The array's length N is deduced from the argument. Clips that fail to load are left out, so the
// random pick among them does not land on a null one.
template <std::size_t N>
std::vector<std::shared_ptr<AudioClip>> loadClips(Engine& engine, const char* const (&paths)[N]) {
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (const char* path : paths)
        if (auto clip = engine.assets().clip(path)) clips.push_back(std::move(clip));
    return clips;
}

// The object's pivot at a point of its parent, offset by position.
void pin(GameObject& object, Vec2 anchor, Vec2 position) {
    ui::placeAt(object, anchor, anchor, position);
}

// Taken out of tap handling, so a tap on a key's emoji goes to the key beneath it. Callers may
// pass a null sprite and set the picture later.
Image& imageOn(GameObject& object, Sprite sprite) {
    auto& image = object.addComponent<Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    image.preserveAspect = true;
    return image;
}

// One bubble row: child 0 the bubble with the emoji in it, child 1 the profile picture's
// holder. Profile A sits at the left, B at the right, each with its bubble's tail towards it.
GameObject& buildBubbleTemplate(GameObject& parent, Engine& engine, int side) {
    const bool left = side == 0;
    const Vec2 edge = left ? ui::kLeft : ui::kRight;
    // Mirrors the offsets: the same distances count rightwards from the left edge for A and
    // leftwards from the right edge for B.
    const float outward = left ? 1.0f : -1.0f;

    // The width here is provisional. The control's start sets it to that of the content, 1400 - 2
    // * 24 = 1352.
    GameObject& row =
        ui::makePanel(parent, left ? "BubbleA" : "BubbleB", {kConversationSize.x, kRowHeight});

    GameObject& bubble = ui::makePanel(row, "Bubble", kBubbleSize);
    // The bubble begins 16 + 160 + 14 = 190 from the row's edge, just past the profile picture. It
    // must be added before the profile holder, as the control reads the two by position.
    pin(bubble, edge, {outward * (kRowEdge + kProfileSize + kProfileGap), 0.0f});
    // The bubble's shape should fill its whole box, so the aspect lock set by imageOn is lifted
    // again.
    imageOn(bubble, engine.assets().picture(left ? kBubbleA : kBubbleB)).preserveAspect = false;
    GameObject& face = ui::makePanel(bubble, "Emoji", {kBubbleEmojiSize, kBubbleEmojiSize});
    face.setAnchoredPosition({outward * kBubbleTailShift, 0.0f});
    // Left empty in the template; each clone gets its emoji when the message is added.
    imageOn(face, nullptr);

    GameObject& holder = ui::makePanel(row, "Profile", {kProfileSize, kProfileSize});
    pin(holder, edge, {outward * kRowEdge, 0.0f});
    GameObject& picture = holder.addChild("Picture");
    ui::fillParent(picture);
    // Filled by the control's start, and from there copied with every bubble.
    imageOn(picture, nullptr);
    return row;
}

GameObject& buildConversation(GameObject& screen, Engine& engine, MessageControl& control) {
    GameObject& panel = ui::makePanel(screen, "Conversation", kConversationSize);
    pin(panel, ui::kBottom, {0.0f, kConversationBottom});
    auto& back = panel.addComponent<Image>();  // also catches the drags that scroll
    back.sprite = engine.assets().picture(kConversationPanel);
    auto& scroll = panel.addComponent<ScrollRect>();

    // The viewport must stay the panel's first child and the content the viewport's first child,
    // because MessageControl::content finds the list that way.
    GameObject& viewport = panel.addChild("Viewport");
    ui::fillParent(viewport, kConversationInset);
    viewport.addComponent<RectMask>();

    GameObject& content = viewport.addChild("Content");
    content.makeRect();
    // Stretched across the viewport and hung from its top edge. With the pivot on that edge too,
    // the list grows downwards as fitContent extends it.
    content.setAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content.setPivot({0.5f, 1.0f});
    content.setSizeDelta({0.0f, 0.0f});
    auto& stack = content.addComponent<StackLayout>();
    stack.spacing = kBubbleSpacing;
    stack.paddingStart = kListPadding;
    stack.paddingEnd = kListPadding;
    stack.fitContent = true;

    scroll.content = &content;
    scroll.viewport = &viewport;
    scroll.horizontal = false;
    scroll.vertical = true;
    control.scrollRect = &scroll;
    return panel;
}

void buildEmojiKeyboard(GameObject& screen, Engine& engine, MessageControl& control) {
    GameObject& tray = ui::makePanel(screen, "EmojiTray", kTraySize);
    pin(tray, ui::kBottom, {0.0f, kTrayBottom});
    auto& trayImage = tray.addComponent<Image>();
    trayImage.sprite = engine.assets().picture(kEmojiTray);
    trayImage.raycastTarget = false;

    const int count = static_cast<int>(control.emoji.size());
    // Rounds up: 20 emoji give 2 pages and 23 give (23 + 9) / 10 = 3. With none there is still one
    // empty page.
    const int pageCount = std::max(1, (count + kKeysPerPage - 1) / kKeysPerPage);
    PagedPanel keyboard = buildPagedPanel(tray, engine, pageCount, kPageSize, "EmojiKeyboard");
    pin(keyboard.root, ui::kBottom, {0.0f, kKeyboardBottom});

    // The first key is made with its face, click and pulse; the others are copies of it, so
    // the faces are read once.
    Ref<MessageControl> owner(&control);
    GameObject* first = nullptr;
    for (int n = 0; n < count; ++n) {
        // Integer division picks the page and the remainder the place on it: key 23 goes to page
        // 2, slot 3.
        GameObject& page = *keyboard.pages[static_cast<std::size_t>(n / kKeysPerPage)];
        GameObject& key = first ? first->clone(page)
                                : ui::makeImageButton(page, std::to_string(n), kEmojiKey, nullptr);
        if (!first) {
            first = &key;
            GameObject& face = ui::makePanel(key, "Emoji", {kKeyEmojiSize, kKeyEmojiSize});
            imageOn(face, nullptr);
        }
        // The name is data, not decoration: ButtonClick parses it back into the emoji number, so
        // it must remain a plain number.
        key.setName(std::to_string(n));
        // Centres the ten slots on the page: slot 0 lands at -4.5 * 160 = -720 and slot 9 at 720.
        float slot = static_cast<float>(n % kKeysPerPage) - (kKeysPerPage - 1) * 0.5f;
        key.setAnchoredPosition({slot * kKeyPitch, 0.0f});
        auto* button = key.getComponent<Button>();
        // Cleared first, so that a cloned key can't keep a listener bound to the first key's
        // button.
        button->removeAllListeners();
        // Each key passes its own button. Both Refs are tested, so a tap after either object is
        // gone does nothing.
        button->addListener([owner, tapped = Ref<Button>(button)] {
            if (owner && tapped) owner->ButtonClick(*tapped);
        });
        // The name has to match the face panel made for the first key, as the result of find is
        // used untested.
        key.find("Emoji")->getComponent<Image>()->sprite =
            control.emoji[static_cast<std::size_t>(n)];
    }
}

}  // namespace

// The background and the status bar hang on the canvas itself, outside the fitted 1920 x 1080
// layer that holds the chat.
void buildMessageScene(Scene& scene) {
    Engine& engine = scene.engine();
    GameObject& canvas = ui::makeCanvas(scene, "MessageCanvas");
    ui::makeFullScreenImage(canvas, "Background", kBackground);

    GameObject& screen = ui::makeFittedLayer(canvas, "MessageScreen", kDesign);

    auto& control = screen.addComponent<MessageControl>();
    // Must be filled before buildEmojiKeyboard, which takes the number of keys and pages from it.
    control.emoji = labelPictures(engine, kEmojiLabel);
    control.profileIcon = labelPictures(engine, kPortraitLabel);
    control.bgmAudioClips = engine.assets().clip(kMusic);
    control.messageInClips = loadClips(engine, kSentSounds);
    control.messageOutClips = loadClips(engine, kReceivedSounds);

    GameObject& title = ui::makeLabel(screen, kTitleKey, kTitleSize, kTitleFontSize);
    pin(title, ui::kTop, {0.0f, kTitleTop});

    buildConversation(screen, engine, control);
    // Kept apart from the conversation's content, so clearing the chat leaves the templates alone.
    // They are still active here; the control's start hides them.
    GameObject& templates = ui::makePanel(screen, "BubbleTemplates", kConversationSize);
    for (int side = 0; side < 2; ++side)
        control.players[static_cast<std::size_t>(side)] =
            &buildBubbleTemplate(templates, engine, side);

    buildEmojiKeyboard(screen, engine, control);

    GameObject& audio = screen.addChild("MessageAudio");
    // Entry 0 plays the sounds for tapped messages and entry 1 those for replies, the same side
    // numbers as the templates.
    control.messageAudioSource[0] = &audio.addChild("MessageInAudio").addComponent<AudioSource>();
    control.messageAudioSource[1] = &audio.addChild("MessageOutAudio").addComponent<AudioSource>();
    for (const Ref<AudioSource>& source : control.messageAudioSource)
        source->outputGroup = sound_levels::kEffectsGroup;

    GameObject& home = buildHomeButton(screen, control);
    pin(home, ui::kTopLeft, kHomeButtonAt);

    buildStatusBar(canvas, engine);
    // Comes last so that the labels of everything built above, the status bar included, are
    // already on the canvas.
    translateBuiltLabels(canvas);
}

}  // namespace bw
