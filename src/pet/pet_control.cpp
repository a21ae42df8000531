/*
 * Runs the dog's scene as a chain of timed steps. A tap on an item button goes through SelectItem,
 * which takes animationLock and starts dressing, fetching or feeding; invoke then calls the later
 * steps by name until IdleAnim opens the lock again. Taps that come while the lock is held are
 * ignored. Which item is chosen is not stored anywhere: it is read back from the button's own
 * picture.
 */
#include "pet/pet_control.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/tween.h"
#include "pet/dog_clips.h"

namespace bw {

namespace {

// The accessory groups: the buttons that share one worn object.
constexpr int kHatFirst = 0, kHatLast = 2;
// Both ends are inclusive. SelectItem tests just the upper ends, in rising order, so the groups
// must stay adjacent: item 4 fails <= 2, passes <= 4 and so is a ribbon.
constexpr int kRibbonFirst = 3, kRibbonLast = 4;
constexpr int kToyFirst = 5, kToyLast = 11;
constexpr int kGlassesFirst = 12, kGlassesLast = 13;

Image* imageOf(GameObject* object) {
    return object ? object->getComponent<Image>() : nullptr;
}

void hideChildren(GameObject* parent) {
    if (!parent) return;
    for (const auto& child : parent->children())
        child->setActive(false);
}

// Two missing sprites do not count as equal, so an empty picture never passes for a selected
// button or a matching toy.
bool sameName(const Sprite& a, const Sprite& b) {
    return a && b && a->name() == b->name();
}

}  // namespace

PetControl::PetControl() : ActivityControlOf(kLevelName, kScreenName) {
    registerOps();
}

// These strings are the ones passed to invoke and cancelInvoke below, so a step must be renamed in
// both places.
void PetControl::registerOps() {
    registerOp("IdleAnim", &PetControl::IdleAnim);
    registerOp("EatingAnim", &PetControl::EatingAnim);
    registerOp("RunAnim", &PetControl::RunAnim);
    registerOp("ResetFoodButton", &PetControl::ResetFoodButton);
    registerOp("TapDogEnd", &PetControl::TapDogEnd);
    registerOp("FarBark", &PetControl::FarBark);
}

void PetControl::start() {
    insertSceneClip(bgmAudioClips);  // without one the music stays as it is
    feedTime = 0;
    for (Image* worn : {hat.get(), ribbon.get(), sunglasses.get()})
        if (worn) worn->gameObject().setActive(false);
    if (!petDog || !buttonPanel || !items || !foodObject)
        logWarning("PetControl: the scene lacks the dog, the item buttons, the toys or the bowl");
    reportActivityStart();
    ResetItemGrab();
    // Comes last because it also hides the bowl and opens the lock, which leaves the scene ready
    // for the first tap.
    IdleAnim();
}

// The whole name must be a number: "7" gives 7, while "7a" stops before the end and gives -1, as
// do an empty name, a negative number and one too large for an int.
int PetControl::itemNumber(const GameObject& button) {
    const std::string& name = button.name();
    int n = -1;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, n);
    if (name.empty() || ec != std::errc() || ptr != end || n < 0 || n >= kItemCount) return -1;
    return n;
}

// Compares the button's picture with the selected face by name. ResetButton wipes this state, so
// callers must ask before they reset.
bool PetControl::isSelected(const GameObject& button) const {
    Image* face = button.getComponent<Image>();
    return face && sameName(face->sprite, btnSprite[1]);
}

void PetControl::SelectItem(Button& button) {
    GameObject& object = button.gameObject();
    const int n = itemNumber(object);
    // Checked before the lock is taken, so a stray button cannot leave the others dead.
    if (n < 0) {
        logWarning("PetControl: button \"" + object.name() +
                   "\" is not an item number from 0 to 14; tap ignored");
        return;
    }
    if (animationLock) return;
    Sprite look;
    // The food button is let through without an item picture, since serveFood uses its own.
    if (n != kFoodItem) {
        Image* shown = imageOf(object.child(0));
        look = shown ? shown->sprite : nullptr;
        if (!look) {
            logWarning("PetControl: item button " + object.name() +
                       " has no item picture; tap ignored");
            return;
        }
    }
    animationLock = true;
    cancelInvoke("TapDogEnd");  // the action's own pose takes over from the wiggle

    if (n <= kHatLast)
        wearAccessory(object, hat.get(), kHatFirst, kHatLast, look);
    else if (n <= kRibbonLast)
        wearAccessory(object, ribbon.get(), kRibbonFirst, kRibbonLast, look);
    else if (n <= kToyLast)
        fetchToy(object, look);
    else if (n <= kGlassesLast)
        wearAccessory(object, sunglasses.get(), kGlassesFirst, kGlassesLast, look);
    else
        serveFood(object);
}

// A group shares one worn object, so the whole group is reset before one button is lit. With hat 0
// on, tapping 1 clears buttons 0 to 2, swaps the picture and lights 1; tapping 1 again takes the
// hat off.
void PetControl::wearAccessory(GameObject& button, Image* worn, int first, int last,
                               const Sprite& look) {
    const bool wasSelected = isSelected(button);
    ResetButton(first, last);
    if (wasSelected) {
        // Taken off at once, without a fuss from the dog.
        if (worn) worn->gameObject().setActive(false);
        animationLock = false;
        return;
    }
    if (worn) {
        worn->sprite = look;
        worn->gameObject().setActive(true);
    } else {
        logWarning("PetControl: the dog has nowhere to wear item " + button.name());
    }
    setFace(button, 1);
    playDog(dog::kHappy);
    sayOnce(dogAnimClips[0]);
    invoke("IdleAnim", kHappyTime);
}

// Sends the dog off and leaves the lock held through RunAnim until IdleAnim. Tapping the toy
// already fetched just puts it away.
void PetControl::fetchToy(GameObject& button, const Sprite& look) {
    const bool wasSelected = isSelected(button);
    ResetButton(kToyFirst, kToyLast);
    if (wasSelected) {
        hideChildren(items.get());
        animationLock = false;
        return;
    }
    // Without a matching toy the one fetched last comes back again.
    if (GameObject* toys = items.get()) {
        for (int i = 0; i < toys->childCount(); ++i) {
            GameObject* toy = toys->child(i);
            Image* image = imageOf(toy);
            // The loop runs on after a match because every toy has to be hidden; if two share the
            // name, the later one is taken.
            if (image && sameName(image->sprite, look)) itemGrabIndex = i;
            toy->setActive(false);
        }
    }
    throwToy(button, look);
    playDog(dog::kRun);
    setFace(button, 1);
    invoke("FarBark", kFarBarkTime);
    invoke("RunAnim", kRunTime);
}

void PetControl::throwToy(const GameObject& button, const Sprite& look) {
    Animator* toss = thrownToy.get();
    if (!toss) return;
    GameObject& flying = toss->gameObject();
    // A tween left from an earlier throw would go on pulling the object away from its new start.
    engine().tweens().killAll(flying);
    flying.setPosition(button.position());
    if (Image* shown = imageOf(flying.child(0))) shown->sprite = look;
    // The tween moves the parent while the clip moves the child below it, and the two add up. Both
    // last kThrowFlight, so at 0.5 of 1 second the toy is halfway across and at the top of its 260
    // point arc.
    engine().tweens().moveAnchoredTo(flying, throwTo, dog::kThrowFlight, nullptr, Ease::Linear);
    toss->play(dog::kThrow);
}

// feedTime counts meals since the last refusal. With a limit of 3, three meals are served, the
// fourth tap is refused and clears the count, and the fifth is served again.
void PetControl::serveFood(GameObject& button) {
    if (feedTime >= feedLimit) {
        playDog(dog::kNo);
        sayOnce(refuseClip);
        feedTime = 0;
        invoke("IdleAnim", kRefuseTime);
        invoke("ResetFoodButton", kRefuseTime);
        return;
    }
    ResetItemGrab();
    GameObject* food = foodPicture();
    if (Image* image = imageOf(food)) {
        // The eating animation leaves the empty bowl showing, so each meal puts the full picture
        // back. The sprite is set before setNativeSize, which takes the size from it.
        image->sprite = foodFull;
        image->setNativeSize();
        image->setEnabled(true);
    } else {
        logWarning("PetControl: the bowl has no food picture; serving an empty bowl");
    }
    if (foodObject) foodObject->setActive(true);
    if (food) food->setActive(true);
    setFace(button, 1);
    playDog(dog::kEat);
    ++feedTime;
    invoke("EatingAnim", kEatTime);
}

// Does not take the lock, so an item tap can cut the wiggle short.
void PetControl::TapDog() {
    if (animationLock) return;
    playDog(dog::kHappy);
    sayOnce(dogAnimClips[0]);
    invoke("TapDogEnd", kTapWiggleTime);
}

void PetControl::TapDogEnd() {
    if (animationLock) return;
    stopDogSound();
    playDog(dog::kIdle);
}

void PetControl::FarBark() {
    sayOnce(farClip);
}

// Second step of a meal: the sound and the dog's pose both loop here, and it is IdleAnim that ends
// them.
void PetControl::EatingAnim() {
    if (AudioSource* source = dogAudioSource.get()) {
        source->pause();
        source->loop = true;
        source->setClip(dogAnimClips[1]);
        source->play();
    }
    playDog(dog::kEating);
    if (GameObject* food = foodPicture()) {
        if (auto* animator = food->getComponent<Animator>()) {
            animator->setEnabled(true);
            // Switched off after the last meal, it would hold that meal's empty bowl.
            animator->play(dog::kFoodEating);
        }
    }
    invoke("IdleAnim", kEatingTime);
    invoke("ResetFoodButton", kEatingTime);
}

// Second step of a fetch: shows the toy picked in fetchToy, hidden since then, just as the dog
// starts its way back.
void PetControl::RunAnim() {
    if (GameObject* toys = items.get()) {
        if (GameObject* toy = toys->child(itemGrabIndex))
            toy->setActive(true);
        else
            logWarning("PetControl: there is no toy " + std::to_string(itemGrabIndex) +
                       " to bring back");
    }
    stopDogSound();
    if (AudioSource* source = dogAudioSource.get()) {
        source->loop = false;  // a bark, once, even if the eating sound was never loaded
        source->setClip(dogAnimClips[0]);
        source->play();
    }
    playDog(dog::kBack);
    invoke("IdleAnim", kBackTime);
}

// The common end of every action. Worn items and the fetched toy are left alone, so they stay on
// the dog until tapped again or, for the toy, until a meal.
void PetControl::IdleAnim() {
    stopDogSound();
    playDog(dog::kIdle);
    if (foodObject) foodObject->setActive(false);
    if (GameObject* food = foodPicture()) {
        food->setActive(false);
        if (auto* animator = food->getComponent<Animator>()) animator->setEnabled(false);
    }
    animationLock = false;
}

// Worn items stay lit until tapped again, but the food button is lit just for the length of a
// meal, so a timer clears it.
void PetControl::ResetFoodButton() {
    if (GameObject* button = foodButton())
        setFace(*button, 0);
    else
        logWarning("PetControl: there is no food button (group 2, button 7) to reset");
}

void PetControl::ResetItemGrab() {
    ResetButton(kToyFirst, kToyLast);
    hideChildren(items.get());
}

// Finds buttons by the number in their name across all groups, so their place in the panel does
// not matter here. Names that are not item numbers are passed over.
void PetControl::ResetButton(int start, int end) {
    btnIndex.clear();
    for (int n = start; n <= end; ++n)
        btnIndex.push_back(n);
    if (!buttonPanel) return;
    for (const auto& group : buttonPanel->children()) {
        for (const auto& button : group->children()) {
            int n = itemNumber(*button);
            if (n >= 0 && std::find(btnIndex.begin(), btnIndex.end(), n) != btnIndex.end())
                setFace(*button, 0);
        }
    }
}

void PetControl::playDog(const char* state) {
    if (petDog) petDog->play(state);
}

// Face 0 is the plain look and 1 the selected one that isSelected looks for. The index is not
// checked, so pass nothing else.
void PetControl::setFace(GameObject& button, int face) {
    if (Image* image = button.getComponent<Image>())
        image->sprite = btnSprite[static_cast<std::size_t>(face)];
}

void PetControl::stopDogSound() {
    AudioSource* source = dogAudioSource.get();
    if (!source || !source->clip()) return;
    source->pause();
    source->loop = false;
    source->setClip(nullptr);
}

// Replaces whatever is playing and clears the loop flag that EatingAnim sets. A null clip leaves
// the current sound running.
void PetControl::sayOnce(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* source = dogAudioSource.get();
    if (!source || !clip) return;
    source->pause();
    source->loop = false;
    source->setClip(clip);
    source->play();
}

GameObject* PetControl::foodPicture() const {
    return foodObject ? foodObject->child(0) : nullptr;
}

// Goes by position, unlike ResetButton, so moving the food button within the panel means changing
// kFoodGroup or kFoodSlot too.
GameObject* PetControl::foodButton() const {
    GameObject* group = buttonPanel ? buttonPanel->child(kFoodGroup) : nullptr;
    return group ? group->child(kFoodSlot) : nullptr;
}

}  // namespace bw
