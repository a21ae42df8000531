#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "app/app_setup.h"
#include "app/example_activity/activity.h"
#include "camera/camera_control.h"
#include "drawing/drawable.h"
#include "drawing/drawing_settings.h"
#include "engine/core/audio.h"
#include "engine/core/canvas.h"
#include "engine/core/guard.h"
#include "engine/core/physics.h"
#include "engine/core/sprite_renderer.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ratio_fitter.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "games/game_main_control.h"
#include "grownup/album_control.h"
#include "grownup/child_lock_control.h"
#include "grownup/link_note.h"
#include "grownup/parent_auth.h"
#include "grownup/play_time.h"
#include "grownup/rating_control.h"
#include "grownup/settings_control.h"
#include "music/movement_utils.h"
#include "music/music_collider.h"
#include "music/music_control.h"
#include "music/player_utils.h"
#include "pet/pet_control.h"
#include "phone/friends_contact_control.h"
#include "phone/incoming_call.h"
#include "phone/message_control.h"
#include "phone/phone_call_control.h"
#include "phone_chrome/button_utils.h"
#include "phone_chrome/clock_time.h"
#include "phone_chrome/page_swipe_control.h"
#include "phone_chrome/top_panel_control.h"
#include "shell/activity_control.h"
#include "shell/central_bgm_control.h"
#include "shell/central_control.h"
#include "shell/click_sound.h"
#include "shell/coming_soon.h"
#include "shell/main_control.h"
#include "shell/shell_fixture.h"
#include "shell/splash_screen_loading.h"
#include "shell/ui_builders.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

// Every component type of the app. A type that is not here fails
// EveryComponentTypeIsInTheList, so a new one cannot be left out.
template <class... T>
struct TypeList {};
using AllComponents = TypeList<
    // engine
    AudioSource, Canvas, BoxCollider2D, CircleCollider2D, SpriteRenderer, Animator, Button,
    Dropdown, Image, Text, InputField, StackLayout, AspectRatioFitter, RectMask, ScrollRect, Toggle,
    Slider, FocusTarget, ScanExempt,
    // phone chrome and shell
    ButtonUtils, PressPulseTrigger, Time, PageSwipeControl, PageDot, TopPanelControl,
    CentralBGMControl, CentralControl, GrownUpScreen, ClickSound, ComingSoonControl, MainControl,
    SplashScreenLoading, ui::AspectFit,
    // activities and the grown-up area
    CameraControl, Drawable, DrawingSettings, GameMainControl, ChildLockControl, ChildLockSwitch,
    LinkNote, ParentAuth, GateDimmerTaps, RatingControl, RatingHomeTrigger, SettingsControl,
    GrownUpHomeActions, PlayTimeControl, AlbumControl, MovementUtils, MusicCollider, MusicControl, PlayerUtils,
    PetControl, FriendsContactControl, IncomingCall, MessageControl, PhoneCallControl,
    // the tests' example activity
    example::ExampleControl>;

template <class... T>
std::vector<std::type_index> typesOf(TypeList<T...>) {
    return {std::type_index(typeid(T))...};
}
template <class... T>
std::map<std::type_index, std::size_t> sizesOf(TypeList<T...>) {
    return {{std::type_index(typeid(T)), sizeof(T)}...};
}

// Points a reference at a new object (or a new component on one) under holder; false for a
// type no stand-in can be made of.
template <class T>
bool pointAtNew(Ref<T>& ref, GameObject& holder) {
    GameObject& target = holder.addChild("Target" + std::to_string(holder.childCount()));
    if constexpr (std::is_same_v<T, GameObject>) {
        ref = &target;
    } else if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
        ref = &target.addComponent<T>();
    } else if constexpr (std::is_base_of_v<T, Image>) {
        ref = &target.addComponent<Image>();  // a graphic, or any component
    } else if constexpr (std::is_base_of_v<T, BoxCollider2D>) {
        ref = &target.addComponent<BoxCollider2D>();
    } else {
        return false;
    }
    return true;
}

template <class T>
const GameObject* objectOf(const Ref<T>& ref) {
    if constexpr (std::is_same_v<T, GameObject>)
        return ref.get();
    else
        return ref ? &ref->gameObject() : nullptr;
}

using CloneTest = testing::EngineTest;

// A copy made by GameObject::clone refers to the copies of what its original referred to
// inside the copied hierarchy, for every reference the type names, and loses none.
template <class T>
void checkClone(Scene& scene, const GameObject& outside) {
    SCOPED_TRACE(typeName(typeid(T)));
    GameObject& original = scene.createObject("Original");
    original.setActive(false);  // no lifecycle: only the copy is under test
    T& component = original.addComponent<T>();
    int references = 0;
    if constexpr (NamesReferences<T>) {
        component.forEachReference([&](auto& ref) {
            ASSERT_TRUE(pointAtNew(ref, original)) << "no stand-in for a reference";
            ++references;
        });
    }
    GameObject& copy = original.clone(const_cast<GameObject&>(outside));
    T* cloned = copy.getComponent<T>();
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, &component);
    int seen = 0;
    if constexpr (NamesReferences<T>) {
        cloned->forEachReference([&](auto& ref) {
            const GameObject* target = objectOf(ref);
            ++seen;
            ASSERT_NE(target, nullptr) << "reference " << seen << " was lost";
            EXPECT_TRUE(target == &copy || target->isChildOf(copy))
                << "reference " << seen << " still points at " << target->path();
        });
    }
    EXPECT_EQ(seen, references);
}

template <class... T>
void checkAll(Scene& scene, const GameObject& outside, TypeList<T...>) {
    (checkClone<T>(scene, outside), ...);
}

TEST_F(CloneTest, EveryComponentTypesCopyRefersIntoTheCopy) {
    Scene& scene = openScene("Clones", [](Scene&) {});
    GameObject& copies = scene.createObject("Copies");
    copies.setActive(false);
    checkAll(scene, copies, AllComponents{});
}

// Every scene of the app as its builder made it and its first frames left it, copied whole:
// no component of a copy may still point into the original, not even through a reference
// its type forgot to name. The copy's bytes are searched for the original's addresses.
class SceneCopiesTest : public testing::ShellTest {
  protected:
    SceneCopiesTest() {
        engine().addSubsystem(std::make_unique<Physics2D>(engine()));
        registerAllScenes(engine());
    }
};

struct Span {
    std::uintptr_t begin, end;
    std::string what;
};

void addSpans(const GameObject& object, const std::map<std::type_index, std::size_t>& sizes,
              std::vector<Span>& spans) {
    auto at = reinterpret_cast<std::uintptr_t>(&object);
    spans.push_back({at, at + sizeof(GameObject), object.path()});
    for (const auto& c : object.components()) {
        auto it = sizes.find(std::type_index(typeid(*c)));
        auto start = reinterpret_cast<std::uintptr_t>(c.get());
        spans.push_back({start, start + (it == sizes.end() ? sizeof(Component) : it->second),
                         typeName(typeid(*c)) + " on " + object.path()});
    }
    for (const auto& child : object.children())
        addSpans(*child, sizes, spans);
}

// Lines naming each component of the copy that holds, where its original holds the same, an
// address inside the original hierarchy: a pointer copied and never pointed at the copy.
// (Comparing with the original skips bytes that are no pointer: padding, unused buffers.)
void findPointersBack(const GameObject& original, const GameObject& copy,
                      const std::map<std::type_index, std::size_t>& sizes,
                      const std::vector<Span>& spans, std::vector<std::string>& found) {
    ASSERT_EQ(original.components().size(), copy.components().size());
    ASSERT_EQ(original.childCount(), copy.childCount());
    for (std::size_t i = 0; i < copy.components().size(); ++i) {
        const Component& c = *copy.components()[i];
        auto it = sizes.find(std::type_index(typeid(c)));
        if (it == sizes.end()) continue;  // a test's own type
        const auto* was = reinterpret_cast<const unsigned char*>(original.components()[i].get());
        const auto* is = reinterpret_cast<const unsigned char*>(&c);
        for (std::size_t at = 0; at + sizeof(std::uintptr_t) <= it->second;
             at += alignof(std::uintptr_t)) {
            std::uintptr_t word, before;
            std::memcpy(&word, is + at, sizeof word);
            std::memcpy(&before, was + at, sizeof before);
            if (word != before) continue;
            for (const Span& s : spans)
                if (word >= s.begin && word < s.end) {
                    found.push_back(typeName(typeid(c)) + " on " + copy.path() + ", byte " +
                                    std::to_string(at) + ", at " + s.what);
                    break;
                }
        }
    }
    for (int k = 0; k < copy.childCount(); ++k)
        findPointersBack(*original.child(k), *copy.child(k), sizes, spans, found);
}

TEST_F(SceneCopiesTest, NoCopyOfAnySceneStillPointsIntoItsOriginal) {
    const auto sizes = sizesOf(AllComponents{});
    bootToHome();
    std::vector<std::string> names;
    for (const auto& [name, entry] : engine().catalogue())
        names.push_back(name);
    int copied = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine().loadSceneNow(name);
        stepUntilLoaded([] { return false; }, 3);
        Scene& scene = *engine().activeScene();
        std::vector<GameObject*> roots;
        for (const auto& root : scene.roots())
            roots.push_back(root.get());
        GameObject& holder = scene.createObject("Copies");
        holder.setActive(false);  // the copies never wake
        for (GameObject* root : roots) {
            std::vector<Span> original;
            addSpans(*root, sizes, original);
            std::vector<std::string> found;
            findPointersBack(*root, root->clone(holder), sizes, original, found);
            for (const std::string& line : found)
                ADD_FAILURE() << line << " still points into the original";
            ++copied;
        }
    }
    EXPECT_GT(copied, static_cast<int>(names.size()));  // every scene has its roots
}

TEST_F(CloneTest, EveryComponentTypeIsInTheList) {
    const std::vector<std::type_index> listed = typesOf(AllComponents{});
    for (const std::type_info* type : componentTypes()) {
        // The tests' own types live in anonymous namespaces or in functions.
        const std::string mangled = type->name();
        if (mangled.find("_GLOBAL__N") != std::string::npos || mangled.starts_with('Z')) continue;
        const std::string name = typeName(*type);
        EXPECT_NE(std::find(listed.begin(), listed.end(), std::type_index(*type)), listed.end())
            << name << " is a component type the clone test does not know: add it to AllComponents";
    }
}

}  // namespace
}  // namespace bw
