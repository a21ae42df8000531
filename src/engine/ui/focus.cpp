/*
 * Lets keys and switches work a screen built for pointers: it gathers what can be tapped, keeps
 * one target focused and turns presses into reports of the keyboard pointer. Keys and picks are
 * only queued when they arrive; beginFrame works through them, then advances the scan or a gliding
 * pen, and afterUpdate draws the ring. The target list is never stored: find() builds it afresh
 * for each question, so stepping, pressing and drawing follow the layout of that moment.
 * carrying_, padDown_ and glideTurn_ stand for a keyboard pointer still held down, so they must
 * change together with the reports sent to EventSystem.
 */
#include "engine/ui/focus.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/canvas.h"
#include "engine/core/guard.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input.h"

namespace bw {

namespace {

// Above every overlay, the gate's included.
constexpr int kRingSortingOrder = 1'000'000;
const Color kRingOuter{1.0f, 0.84f, 0.0f, 1.0f};    // bright yellow
const Color kRingCarry{0.0f, 0.85f, 1.0f, 1.0f};    // cyan while something is carried
const Color kRingInner{0.08f, 0.08f, 0.12f, 1.0f};  // near black, for light backgrounds
constexpr float kPulseHz = 1.0f;
constexpr float kPadPenSize = 40.0f;

bool live(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().destroyPending();
}

// A PressLook that is not interactable rules out only itself: another live handler on the same
// object still makes the object a target.
bool tappable(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (auto* look = dynamic_cast<const PressLook*>(c.get()); look && !look->interactable)
            continue;
        const bool handler = dynamic_cast<PointerClickHandler*>(c.get()) ||
                             dynamic_cast<PointerDownHandler*>(c.get()) ||
                             dynamic_cast<FocusPressHandler*>(c.get());
        if (handler && live(*c)) return true;
    }
    return false;
}

FocusPressHandler* pressHandler(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* h = dynamic_cast<FocusPressHandler*>(c.get()); h && live(*c)) return h;
    return nullptr;
}

bool within(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

const GameObject* rootOf(const GameObject* o) {
    while (o && o->parent())
        o = o->parent();
    return o;
}

// A disabled ScanExempt, or one on an object about to be destroyed, does not count.
bool exemptShowing(const Engine& engine) {
    bool found = false;
    walkLayout(engine, [&](GameObject& o, const LayoutInfo&) {
        if (auto* e = o.getComponent<ScanExempt>(); e && live(*e)) found = true;
        return !found;
    });
    return found;
}

}  // namespace

// Each candidate that passes the cheap tests costs a raycast, which walks the layout again, so
// those tests come first. The result holds raw object pointers and is meant for use at once; what
// must last is kept in a Ref, as focused_ is.
std::vector<FocusSystem::Found> FocusSystem::find() const {
    std::vector<Found> found;
    auto* events = engine_->subsystem<EventSystem>();
    const Vec2 canvas = engine_->canvasSize();
    const bool scan = scanning();
    walkLayout(*engine_, [&](GameObject& o, const LayoutInfo& info) {
        if (o.destroyPending()) return false;
        if (scan && o.getComponent<ScanExempt>()) return false;
        auto* marker = o.getComponent<FocusTarget>();
        // A marker that is not live counts as no marker at all, so the object falls back to the
        // tappable() test.
        if (marker && !live(*marker)) marker = nullptr;
        // Any role but Skip makes the object a target even where tappable() would refuse it. Skip
        // passes over this object alone: the walk goes on, and its children can still be targets.
        if (marker ? marker->role == FocusRole::Skip : !tappable(o)) return true;
        if (marker && marker->dropOnly && !carrying_) return true;
        const Rect box = worldBounds(info.world, info.rect);
        const Vec2 centre = box.center();
        if (box.width <= 0.0f || box.height <= 0.0f) return true;
        // The centre decides, not the whole box: a target half off the canvas stays as long as its
        // centre lies on it, the edge included.
        if (centre.x < 0.0f || centre.y < 0.0f || centre.x > canvas.x || centre.y > canvas.y)
            return true;
        // Only what a finger at its centre would reach: nothing covers it.
        if (events) {
            // A plain tap target must itself be hit, or a descendant such as its label, because
            // the press will be a real tap at this point. A marked object or one with a press
            // handler may have no raycast graphic of its own, so no hit, or a hit anywhere under
            // the same root, is enough; only something from another root, such as an overlay,
            // covers it.
            const GameObject* hit = events->raycast(engine_->worldToScreen(centre));
            const bool reached = marker || pressHandler(o) ? !hit || rootOf(hit) == rootOf(&o)
                                                           : hit && within(hit, &o);
            if (!reached) return true;
        }
        found.push_back(
            {&o, box, marker ? marker->role : FocusRole::Tap, marker && marker->dropOnly});
        return true;
    });
    // Reading order: rows from the top, a new row once a centre lies clearly below the row's
    // first; left to right in each row.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        // y grows upwards, so the larger centre comes first.
        return a.world.center().y > b.world.center().y;
    });
    std::vector<Found> ordered;
    for (std::size_t i = 0; i < found.size();) {
        const float top = found[i].world.center().y;
        // Half the height of the row's first target is the tolerance. With a first centre at y
        // 1000 and a height of 100 the band is 50: a centre at 960 joins the row, one at 950
        // starts the next. The first target is 0 below itself, so j always passes i and the outer
        // loop ends.
        const float band = std::max(found[i].world.height * 0.5f, 1.0f);
        std::size_t j = i;
        while (j < found.size() && top - found[j].world.center().y < band)
            ++j;
        std::stable_sort(
            found.begin() + static_cast<long>(i), found.begin() + static_cast<long>(j),
            [](const Found& a, const Found& b) { return a.world.center().x < b.world.center().x; });
        ordered.insert(ordered.end(), found.begin() + static_cast<long>(i),
                       found.begin() + static_cast<long>(j));
        i = j;
    }
    return ordered;
}

std::vector<GameObject*> FocusSystem::targets() const {
    std::vector<GameObject*> out;
    for (const Found& f : find())
        out.push_back(f.object);
    return out;
}

// Empty when the focused object is gone, hidden or covered right now. focused_ is left as it is,
// so a target covered for a while has its focus back once it is reachable again, unless move() has
// chosen another meanwhile.
std::optional<FocusSystem::Found> FocusSystem::current() const {
    if (!focused_) return std::nullopt;
    for (const Found& f : find())
        if (f.object == focused_.get()) return f;
    return std::nullopt;
}

bool FocusSystem::scanning() const {
    return mode_ != SwitchMode::Off && !exemptShowing(*engine_);
}

double FocusSystem::dueTime() const {
    // A gliding pen is due at the present time, so it moves on every frame.
    if (glideTurn_ >= 0) return engine_->clock().time();
    if (mode_ == SwitchMode::OneSwitch && nextScan_ >= 0.0) return nextScan_;
    return Subsystem::dueTime();
}

void FocusSystem::setSwitchMode(SwitchMode mode, float scanSeconds) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // Only the speed is refused: the new mode still takes effect.
    if (!(scanSeconds >= kMinScanSeconds && scanSeconds <= kMaxScanSeconds)) {
        logWarning("Scan speed " + std::to_string(scanSeconds) + " s is outside 1 to 5 s; " +
                   std::to_string(scanSeconds_) + " s kept");
        scanSeconds = scanSeconds_;
    }
    mode_ = mode;
    scanSeconds_ = scanSeconds;
    // A negative time means no step is planned; beginFrame starts a full interval from it, so a
    // change of mode never inherits an old due time.
    nextScan_ = -1.0;
    if (mode_ != SwitchMode::Off) showRing();
}

// Only queued here, so that focus changes and the reports they cause happen in beginFrame, in the
// order the keys came.
void FocusSystem::keyDown(Key key) {
    keys_.push_back({key, true});
}
void FocusSystem::keyUp(Key key) {
    keys_.push_back({key, false});
}

bool FocusSystem::pointerPressed() {
    if (!scanning()) return false;
    // A flag, not a count: several presses before the next frame make one pick.
    pickQueued_ = true;
    return true;
}

void FocusSystem::showRing() {
    ringShown_ = true;
}

// Sets the next step a whole interval from now. A gliding pen takes its turns from the same time,
// with two switches as well.
void FocusSystem::restartScan() {
    nextScan_ = engine_->clock().time() + scanSeconds_;
}

void FocusSystem::beginFrame(Engine& engine) {
    engine_ = &engine;
    if (auto* events = engine.subsystem<EventSystem>()) {
        const long reports = events->realPointerReports();
        // Any change in the count of real reports hides the ring, but only with switch access off:
        // a switch user's taps are picks and must not hide the ring that guides them.
        if (reports != pointerReports_ && mode_ == SwitchMode::Off) ringShown_ = false;
        pointerReports_ = reports;
    }
    // The queue is emptied before the keys are handled, so a key added during handling waits for
    // the next frame.
    auto keys = std::move(keys_);
    keys_.clear();
    for (const Pending& k : keys)
        handleKey(k.key, k.down);
    if (!scanning()) {
        // Scanning can stop in mid-glide, by a change of mode or because something exempt
        // appeared. The pen's press is then cancelled, not released, so it ends without a click.
        if (glideTurn_ >= 0) {
            glideTurn_ = -1;
            padDown_ = false;
            if (auto* events = engine.subsystem<EventSystem>()) events->cancelPointers();
        }
        pickQueued_ = false;
        nextScan_ = -1.0;
        return;
    }
    const double now = engine.clock().time();
    if (pickQueued_) {
        pickQueued_ = false;
        auto here = current();
        // While a pen glides, a pick means lifting it, whatever is focused by now; this has to be
        // asked before the pad case, or the same pick would put the pen down again.
        if (glideTurn_ >= 0) {
            glideTurn_ = -1;
            padDown_ = false;
            if (auto* events = engine.subsystem<EventSystem>())
                events->pointerUp(kKeyboardPointer, engine.worldToScreen(pen_.value_or(Vec2{})));
        } else if (here && here->role == FocusRole::Pad && !carrying_) {
            // The pen goes down where it was last lifted, or at the pad's centre if the focus has
            // moved since, because move() forgets the position.
            pen_ = pen_.value_or(here->world.center());
            padDown_ = true;
            glideTurn_ = 0;
            lastGlide_ = now;
            if (auto* events = engine.subsystem<EventSystem>())
                events->pointerDown(kKeyboardPointer, engine.worldToScreen(*pen_));
        } else {
            press();
        }
        // After each pick the user gets a full interval before the next step or turn, however
        // close the old one was.
        restartScan();
    }
    // The focus must not step while a pen glides: move() would lift the pen and leave the pad.
    if (glideTurn_ >= 0) {
        glidePen(now);
        return;
    }
    if (mode_ == SwitchMode::OneSwitch) {
        // The first frame of a scan keeps a focus that is still reachable and otherwise takes the
        // first target, then waits a whole interval.
        if (nextScan_ < 0.0) {
            if (!current()) move(+1);
            // The small tolerance lets a frame woken for exactly this time count even if rounding
            // puts the clock a hair before it.
            restartScan();
        } else if (now + 1e-9 >= nextScan_) {
            move(+1);
            // Due times stay on the grid: a late frame does not push every later step back.
            nextScan_ += scanSeconds_;
            // After a long pause the missed steps are dropped, not made up in a burst. With 2 s
            // steps and a step due at 10, a frame at 10.1 plans 12, while a frame at 13 finds 12
            // already past and plans 15.
            if (nextScan_ <= now) nextScan_ = now + scanSeconds_;
        }
    }
}

void FocusSystem::glidePen(double now) {
    auto here = current();
    if (!here || !pen_) {
        glideTurn_ = -1;
        padDown_ = false;
        return;
    }
    if (now + 1e-9 >= nextScan_) {
        // The turn comes before the movement, so this frame's whole distance already goes the new
        // way.
        glideTurn_ = (glideTurn_ + 1) % 4;
        nextScan_ += scanSeconds_;
        if (nextScan_ <= now) nextScan_ = now + scanSeconds_;
    }
    // Distance follows elapsed time, not the number of frames: 240 units a second over 0.05 s
    // gives 12 units.
    const float d = kPadGlide * static_cast<float>(now - lastGlide_);
    lastGlide_ = now;
    Vec2 at = *pen_;
    if (glideTurn_ == 0) at.x += d;
    if (glideTurn_ == 1) at.y -= d;
    if (glideTurn_ == 2) at.x -= d;
    if (glideTurn_ == 3) at.y += d;
    // At the pad's edge the pen stands still, pressed, until a later turn leads it away.
    at.x = std::clamp(at.x, here->world.x, here->world.x + here->world.width);
    at.y = std::clamp(at.y, here->world.y, here->world.y + here->world.height);
    pen_ = at;
    pointerTo(at);
}

void FocusSystem::handleKey(Key key, bool down) {
    // While scanning, releases mean nothing and every key is either a step or a pick, Key::Other
    // included. With a mode on but something exempt showing, the keys fall through to the ordinary
    // keyboard handling below.
    if (mode_ != SwitchMode::Off && scanning()) {
        if (!down) return;
        const bool step =
            mode_ == SwitchMode::TwoSwitches && (key == Key::Space || key == Key::Tab);
        if (step) {
            move(+1);
        } else {
            pickQueued_ = true;
        }
        return;
    }
    if (key == Key::Other) return;
    auto here = current();
    const bool pad = here && here->role == FocusRole::Pad;
    // On a pad the arrows belong to the pen, so only Tab and BackTab leave it. With the pen up an
    // arrow just shifts pen_ and the ring; with it down the pointer is dragged along.
    if (pad && (key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right)) {
        if (!down) return;
        showRing();
        Vec2 at = pen_.value_or(here->world.center());
        if (key == Key::Up) at.y += kPadStep;
        if (key == Key::Down) at.y -= kPadStep;
        if (key == Key::Left) at.x -= kPadStep;
        if (key == Key::Right) at.x += kPadStep;
        at.x = std::clamp(at.x, here->world.x, here->world.x + here->world.width);
        at.y = std::clamp(at.y, here->world.y, here->world.y + here->world.height);
        pen_ = at;
        if (padDown_) pointerTo(at);
        return;
    }
    if (pad && key == Key::Space) {
        showRing();
        Vec2 at = pen_.value_or(here->world.center());
        pen_ = at;
        auto* events = engine_->subsystem<EventSystem>();
        if (!events) return;
        // padDown_ filters a held key's repeated downs, and a release whose press was not made on
        // this pad.
        if (down && !padDown_) {
            padDown_ = true;
            events->pointerDown(kKeyboardPointer, engine_->worldToScreen(at));
        } else if (!down && padDown_) {
            padDown_ = false;
            events->pointerUp(kKeyboardPointer, engine_->worldToScreen(at));
        }
        return;
    }
    if (!down) return;
    switch (key) {
        case Key::Tab:
        case Key::Right:
        case Key::Down:
            showRing();
            move(+1);
            return;
        case Key::BackTab:
        case Key::Left:
        case Key::Up:
            showRing();
            move(-1);
            return;
        case Key::Return:
        case Key::Space:
            showRing();
            press();
            return;
        default:
            offerKey(key);
            return;
    }
}

// Handlers are gathered first and called afterwards, because onKey may add or destroy objects,
// which must not happen during the walk. Each Ref is checked again before its call.
void FocusSystem::offerKey(Key key) {
    std::vector<Ref<Component>> handlers;
    walkLayout(*engine_, [&](GameObject& o, const LayoutInfo&) {
        for (const auto& c : o.components())
            if (dynamic_cast<KeyHandler*>(c.get()) && live(*c)) handlers.emplace_back(c.get());
        return true;
    });
    for (auto& ref : handlers) {
        Component* c = ref.get();
        if (!c || !live(*c)) continue;
        // Stays false if the handler throws, so the next one is still asked.
        bool used = false;
        guarded(*c, "onKey", [&] { used = dynamic_cast<KeyHandler*>(c)->onKey(key); });
        if (used) return;
    }
}

// Steps through the reading order and wraps at both ends. A held pen is released first, while pen_
// still tells where it is; after that the position is forgotten.
void FocusSystem::move(int direction) {
    auto list = find();
    if (padDown_) {
        // A pen lifted by leaving its surface never sees its release otherwise.
        padDown_ = false;
        if (auto* events = engine_->subsystem<EventSystem>())
            events->pointerUp(kKeyboardPointer, engine_->worldToScreen(pen_.value_or(Vec2{})));
    }
    pen_.reset();
    if (list.empty()) {
        focused_ = Ref<GameObject>();
        return;
    }
    auto it = std::find_if(list.begin(), list.end(),
                           [&](const Found& f) { return f.object == focused_.get(); });
    long index;
    const long n = static_cast<long>(list.size());
    // With no valid focus, a step forward starts at the first target and a step back at the last.
    // Otherwise n is added before the remainder so that it cannot be negative: of 5 targets, index
    // 0 stepping back gives (0 - 1 + 5) % 5 = 4, and index 4 stepping on gives 0.
    if (it == list.end())
        index = direction > 0 ? 0 : n - 1;
    else
        index = ((it - list.begin()) + direction + n) % n;
    focused_ = Ref<GameObject>(list[static_cast<std::size_t>(index)].object);
    // What is carried travels with the focus: the keyboard pointer is still down, so EventSystem
    // sees this as a drag.
    if (carrying_) pointerTo(list[static_cast<std::size_t>(index)].world.center());
}

void FocusSystem::pointerTo(Vec2 world) {
    if (auto* events = engine_->subsystem<EventSystem>())
        events->pointerMove(kKeyboardPointer, engine_->worldToScreen(world));
}

// Both reports are queued together and handled in order, so the target gets its down, up and click
// without the pointer moving between them.
void FocusSystem::tapAt(Vec2 world) {
    auto* events = engine_->subsystem<EventSystem>();
    if (!events) return;
    const Vec2 at = engine_->worldToScreen(world);
    events->pointerDown(kKeyboardPointer, at);
    events->pointerUp(kKeyboardPointer, at);
}

void FocusSystem::press() {
    auto here = current();
    // With nothing focused, the first press only finds a target; it takes a second one to act on
    // it.
    if (!here) {
        move(+1);
        return;
    }
    auto* events = engine_->subsystem<EventSystem>();
    // Putting down comes before all else, so the target under a carried object receives a drop and
    // is not itself pressed.
    if (carrying_) {
        carrying_ = false;
        if (events)
            events->pointerUp(kKeyboardPointer, engine_->worldToScreen(here->world.center()));
        return;
    }
    // A press handler outranks the role, and then no pointer report is made at all.
    if (auto* handler = pressHandler(*here->object)) {
        auto& component = dynamic_cast<Component&>(*handler);
        guarded(component, "onFocusPress", [&] { handler->onFocusPress(); });
        return;
    }
    switch (here->role) {
        case FocusRole::Drag:
            carrying_ = true;
            if (events)
                events->pointerDown(kKeyboardPointer, engine_->worldToScreen(here->world.center()));
            return;
        case FocusRole::Pad:
            tapAt(pen_.value_or(here->world.center()));
            return;
        default:
            tapAt(here->world.center());
            return;
    }
}

// Lets go of whatever the keyboard pointer holds and forgets the focus, since the targets belong
// to the scene that is going. ring_ is kept: its object lives in the persistent scene.
void FocusSystem::sceneUnloading(Engine& engine) {
    engine_ = &engine;
    if ((carrying_ || padDown_))
        if (auto* events = engine.subsystem<EventSystem>()) events->cancelPointers();
    carrying_ = false;
    padDown_ = false;
    glideTurn_ = -1;
    pen_.reset();
    focused_ = Ref<GameObject>();
    nextScan_ = -1.0;
}

// Builds eight bars, the four outer ones first and then the four inner ones, each four in the
// order bottom, top, left, right. placeRing tells them apart by this order alone.
void FocusSystem::makeRing() {
    GameObject& root = engine_->persistentScene().createObject("FocusRing");
    engine_->dontDestroyOnLoad(root);
    root.makeRect();
    root.setAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    root.setSizeDelta({0.0f, 0.0f});
    root.addComponent<Canvas>().sortingOrder = kRingSortingOrder;
    for (const char* band : {"RingOuter", "RingInner"})
        for (int side = 0; side < 4; ++side) {
            GameObject& bar = root.addChild(std::string(band) + std::to_string(side));
            bar.makeRect();
            bar.setAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
            // With anchor and pivot both at the lower left, a bar's anchored position is simply
            // its lower left corner in canvas units.
            bar.setPivot({0.0f, 0.0f});
            auto& image = bar.addComponent<Image>();
            // The ring lies above everything, so as a raycast target it would cover the very
            // targets that find() tests and swallow their taps.
            image.raycastTarget = false;
            image.color = band[4] == 'O' ? kRingOuter : kRingInner;
        }
    ring_ = Ref<GameObject>(&root);
}

void FocusSystem::placeRing(const Rect& box, float time) {
    GameObject& root = *ring_;
    // A slow breath: the outer band swells by a third and back once a second.
    const float pulse = 0.5f + 0.5f * std::sin(time * 2.0f * 3.14159265f * kPulseHz);
    // Between 12 units at the lowest point of the pulse and about 16 at the highest.
    const float outer = kRingThickness * (1.0f + 0.33f * pulse);
    const float inner = kRingThickness * 0.5f;
    int i = 0;
    for (auto& child : root.children()) {
        const bool isOuter = i < 4;
        const float t = isOuter ? outer : inner;
        // The outer band lies just outside the target, the dark band inside it.
        const Rect r = isOuter ? Rect{box.x - t, box.y - t, box.width + 2 * t, box.height + 2 * t}
                               : Rect{box.x, box.y, box.width, box.height};
        // For a box at (100, 100) of 200 by 80 and t = 12, the outer rectangle is at (88, 88) and
        // 224 by 104. Its top bar then starts at y 88 + 104 - 12 = 180, exactly the upper edge of
        // the box.
        const int side = i % 4;
        Rect bar;
        if (side == 0) bar = {r.x, r.y, r.width, t};                 // bottom
        if (side == 1) bar = {r.x, r.y + r.height - t, r.width, t};  // top
        if (side == 2) bar = {r.x, r.y, t, r.height};                // left
        if (side == 3) bar = {r.x + r.width - t, r.y, t, r.height};  // right
        child->setAnchoredPosition(bar.min());
        child->setSizeDelta({bar.width, bar.height});
        if (isOuter)
            if (auto* image = child->getComponent<Image>())
                image->color = carrying_ ? kRingCarry : kRingOuter;
        ++i;
    }
}

void FocusSystem::afterUpdate(Engine& engine) {
    engine_ = &engine;
    // Looked up anew each time, so the ring follows a target that moves and disappears with one
    // that is covered or destroyed.
    auto here = ringShown_ ? current() : std::nullopt;
    if (!here) {
        if (ring_) ring_->setActive(false);
        return;
    }
    if (!ring_) makeRing();
    ring_->setActive(true);
    Rect box = here->world;
    // Once the pen has a position, the ring marks a small square around it in place of the whole
    // pad.
    if (here->role == FocusRole::Pad && pen_)
        box = {pen_->x - kPadPenSize / 2, pen_->y - kPadPenSize / 2, kPadPenSize, kPadPenSize};
    placeRing(box, static_cast<float>(engine.clock().time()));
}

}  // namespace bw
