/*
 * Gives the grown-up an address to type by hand when the device cannot open it. openGrownUpLink
 * tries the URL service first and falls back to the LinkNote found under the central object;
 * showFolderNote goes straight to the note. buildLinkNote makes one hidden panel that show and
 * showFolder reuse, so each of them sets the text and both line objects anew.
 */
#include "grownup/link_note.h"

#include "engine/core/engine.h"
#include "engine/core/links.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "shell/central_control.h"
#include "shell/ui_builders.h"

namespace bw {

namespace {

constexpr const char* kDim = "pictures/common/dim_overlay.svg";
constexpr const char* kCard = "pictures/grownup/link_note.svg";
constexpr const char* kCloseButton = "pictures/common/button_close.svg";
constexpr Color kDimColor{0.0f, 0.0f, 0.0f, 0.6f};
// On the 1200 x 480 card, centre origin: the globe on the top band, the line, the address.
constexpr Vec2 kLineAt{0.0f, 30.0f};
constexpr Vec2 kLineSize{1040.0f, 110.0f};
constexpr int kLineFontSize = 40;
constexpr Vec2 kAddressAt{0.0f, -120.0f};
// The line, 110 high around 30, reaches down to -25, and the address, 130 high around -120, starts
// at -55, so 30 units stay between them.
constexpr Vec2 kAddressSize{1080.0f, 130.0f};
constexpr int kAddressFontSize = 36;
constexpr Color kAddressColor{0.09f, 0.45f, 0.42f, 1.0f};
// 45 units in from the card's right and top edges: 600 - 555 and 240 - 195.
constexpr Vec2 kCloseAt{555.0f, 195.0f};

// Null when there is no central controller, or no panel of that name with a LinkNote on it; both
// callers check.
LinkNote* findNote(Engine& engine) {
    CentralControl* central = CentralControl::Instance(engine).get();
    GameObject* panel = central ? central->gameObject().find(link_note_names::kPanel) : nullptr;
    return panel ? panel->getComponent<LinkNote>() : nullptr;
}

}  // namespace

void LinkNote::show(const std::string& url) {
    if (Text* text = address.get()) text->text = typedAddressOf(url);
    if (GameObject* line = linkLine.get()) line->setActive(true);
    if (GameObject* line = folderLine.get()) line->setActive(false);
    gameObject().setActive(true);
    gameObject().setAsLastSibling();  // above whatever overlay asked
}

void LinkNote::showFolder(const std::string& path) {
    if (Text* text = address.get()) text->text = path;
    if (GameObject* line = linkLine.get()) line->setActive(false);
    if (GameObject* line = folderLine.get()) line->setActive(true);
    gameObject().setActive(true);
    gameObject().setAsLastSibling();
}

void LinkNote::close() {
    gameObject().setActive(false);
}

bool openGrownUpLink(Engine& engine, const std::string& url) {
    if (engine.services().urls->openUrl(url)) return true;
    LinkNote* note = findNote(engine);
    logWarning("Could not open " + url +
               (note ? "; its address is shown on the screen" : "; nowhere to show it"));
    if (note) note->show(url);
    // False even when the note is shown: the result tells only whether the device opened the
    // address.
    return false;
}

bool showFolderNote(Engine& engine, const std::filesystem::path& folder) {
    LinkNote* note = findNote(engine);
    if (note) note->showFolder(folder.string());
    return note != nullptr;
}

LinkNote& buildLinkNote(GameObject& centralRoot) {
    GameObject& panel = centralRoot.addChild(link_note_names::kPanel);
    ui::fillParent(panel);
    auto& note = panel.addComponent<LinkNote>();
    Engine& engine = centralRoot.boundEngine();
    auto& dim = panel.addComponent<Image>();  // keeps taps off what lies under it
    dim.sprite = engine.assets().picture(kDim);
    dim.color = kDimColor;

    GameObject& card = ui::makeImage(panel, "LinkNoteCard", kCard);
    // The card's picture takes no taps itself; the dimming image behind it covers the whole panel
    // and catches them.
    card.getComponent<Image>()->raycastTarget = false;
    GameObject& line = ui::makeLabel(card, link_note_names::kLine, kLineSize, kLineFontSize);
    line.setAnchoredPosition(kLineAt);
    note.linkLine = &line;
    GameObject& folderLine =
        ui::makeLabel(card, link_note_names::kFolderLine, kLineSize, kLineFontSize);
    folderLine.setAnchoredPosition(kLineAt);
    folderLine.setActive(false);
    note.folderLine = &folderLine;
    GameObject& shown =
        ui::makeLabel(card, link_note_names::kAddress, kAddressSize, kAddressFontSize);
    shown.setAnchoredPosition(kAddressAt);
    note.address = shown.getComponent<Text>();
    note.address->text.clear();
    note.address->color = kAddressColor;
    // Holds a Ref rather than a plain reference, and tests it, so a click after the note is gone
    // does nothing.
    ui::makeImageButton(card, link_note_names::kClose, kCloseButton, [self = Ref<LinkNote>(&note)] {
        if (self) self->close();
    }).setAnchoredPosition(kCloseAt);

    // Only the two sentences are handed over for translation; the address must stay as show or
    // showFolder wrote it.
    if (auto* central = centralRoot.getComponent<CentralControl>()) {
        central->translation.push_back(line.getComponent<Text>());
        central->translation.push_back(folderLine.getComponent<Text>());
    }
    panel.setActive(false);
    return note;
}

}  // namespace bw
