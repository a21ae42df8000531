#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/audio.h"
#include "engine/core/audio_clip.h"
#include "engine/core/object.h"
#include "engine/core/picture.h"
#include "engine/core/ref.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "shell/activity_control.h"

namespace bw {

// The pet dog: fifteen item buttons dress it (hats, ribbons, sunglasses), send it to fetch a toy
// or serve it food. While the dog acts the buttons are locked.
class PetControl : public ActivityControlOf<PetControl> {
  public:
    static constexpr const char* kLevelName = "Pet";
    static constexpr const char* kScreenName = "PetScreen";
    // How long each action keeps the buttons locked, in its steps.
    static constexpr float kHappyTime = 1.2f;
    static constexpr float kRunTime = 5.0f;
    static constexpr float kBackTime = 3.0f;
    static constexpr float kEatTime = 3.0f;
    static constexpr float kEatingTime = 7.0f;
    static constexpr float kRefuseTime = 2.0f;
    // A tap on the dog: a bark and a wiggle this long, without locking the buttons.
    static constexpr float kTapWiggleTime = 0.8f;
    // Into the run, when the dog is out of sight, it barks from far off.
    static constexpr float kFarBarkTime = 2.5f;
    static constexpr int kItemCount = 15;
    static constexpr int kFoodItem = 14;
    // The food button's place under buttonPanel: group, then button.
    static constexpr int kFoodGroup = 1;
    static constexpr int kFoodSlot = 6;

    PetControl();

    // Set with the scene.
    Ref<Animator> petDog;
    // The bowl; its first child is the food picture, with an Image and an Animator.
    Ref<GameObject> foodObject;
    Sprite foodFull;
    std::array<Sprite, 2> btnSprite;  // [0] normal face, [1] selected face
    // Each child a group, each group's children item buttons named "0" to "14".
    Ref<GameObject> buttonPanel;
    Ref<Image> hat;
    Ref<Image> sunglasses;
    Ref<Image> ribbon;
    // The toys the dog brings back, one image child each.
    Ref<GameObject> items;
    std::shared_ptr<AudioClip> bgmAudioClips;
    Ref<AudioSource> dogAudioSource;
    std::array<std::shared_ptr<AudioClip>, 2> dogAnimClips;  // [0] back with a toy, [1] eating
    std::shared_ptr<AudioClip> refuseClip;                   // a full dog turns the food down
    std::shared_ptr<AudioClip> farClip;                      // out of sight, after the toy
    // Optional: flies the chosen toy off before the dog runs after it, to throwTo (an anchored
    // position in its parent); its first child shows the toy.
    Ref<Animator> thrownToy;
    Vec2 throwTo;

    int itemGrabIndex = 0;
    bool animationLock = false;
    std::vector<int> btnIndex;
    int feedTime = 0;
    int feedLimit = 2;

    void start() override;

    // Bound to every item button.
    void SelectItem(Button& button);
    // Bound to the dog itself: it answers a tap unless it is busy.
    void TapDog();
    void TapDogEnd();
    void FarBark();

    void IdleAnim();
    void EatingAnim();
    void RunAnim();
    void ResetFoodButton();
    void ResetItemGrab();
    void ResetButton(int start, int end);

    // The item number written as a button's name, or -1 when it is not one from 0 to 14.
    static int itemNumber(const GameObject& button);
    bool isSelected(const GameObject& button) const;

  public:
    // The objects and components this one refers to, for its copies.
    template <class F>
    void forEachReference(F&& f) {
        f(petDog);
        f(foodObject);
        f(buttonPanel);
        f(hat);
        f(sunglasses);
        f(ribbon);
        f(items);
        f(dogAudioSource);
        f(thrownToy);
    }

  private:
    void registerOps();

    void wearAccessory(GameObject& button, Image* worn, int first, int last, const Sprite& look);
    void fetchToy(GameObject& button, const Sprite& look);
    void throwToy(const GameObject& button, const Sprite& look);
    void serveFood(GameObject& button);
    void playDog(const char* state);
    void setFace(GameObject& button, int face);
    void stopDogSound();
    void sayOnce(const std::shared_ptr<AudioClip>& clip);
    GameObject* foodPicture() const;
    GameObject* foodButton() const;
};

}  // namespace bw
