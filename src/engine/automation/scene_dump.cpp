/*
 * Turns the live object tree into JSON and reads values back out of it. dumpScene walks the roots,
 * dumpObject writes one entry per object, and findInDump with dumpField and dumpNumber work on
 * that JSON alone, without the engine. A dump is thus a snapshot: later changes in the scene don't
 * show until a new one is taken.
 */
#include "engine/automation/scene_dump.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/assets.h"
#include "engine/core/audio.h"
#include "engine/core/engine.h"
#include "engine/core/sprite_renderer.h"
#include "engine/ui/animator.h"
#include "engine/ui/focus.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"

namespace bw {

namespace {

using nlohmann::json;

// Two decimals keep the dump readable; scripts compare within 0.01 anyway.
double tidy(float v) {
    double r = std::round(static_cast<double>(v) * 100.0) / 100.0;
    // A value such as -0.003 rounds to negative zero, which equals 0.0 and is replaced by the
    // positive one.
    return r == 0.0 ? 0.0 : r;  // no "-0.0"
}

std::string typeName(const Component& component) {
    const char* mangled = typeid(component).name();
    int status = 0;
    // The demangler hands back a buffer from malloc, so it must be released with free rather than
    // delete.
    std::unique_ptr<char, decltype(&std::free)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    // If demangling fails, the mangled name is used, so the component still appears in the list.
    std::string name = status == 0 && plain ? plain.get() : mangled;
    // Strips the namespace wherever it occurs, inside template arguments too, until none is left.
    for (auto at = name.find("bw::"); at != std::string::npos; at = name.find("bw::"))
        name.erase(at, 4);
    return name;
}

// Null means the component has no picture set. One with its own pixels is marked by a prefix, and
// one without a file goes by its name alone.
json pictureName(const Sprite& sprite, const std::filesystem::path& assetsRoot) {
    if (!sprite) return nullptr;
    if (sprite->hasPixels()) return "pixels:" + sprite->name();
    if (sprite->file().empty()) return sprite->name();
    return assetPath(sprite->file(), assetsRoot);
}

json worldRect(const GameObject& object) {
    if (!object.hasRect()) {
        Vec3 p = object.position();
        return json::array({tidy(p.x), tidy(p.y), 0.0, 0.0});
    }
    auto corners = object.worldCorners();
    // Takes the smallest upright box around the four corners, so a rotated object reports more
    // than its own size: a 100 by 100 square turned by 45 degrees gives w and h of 141.42.
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return json::array({tidy(lo.x), tidy(lo.y), tidy(hi.x - lo.x), tidy(hi.y - lo.y)});
}

// The audio fields: playing when any of its sources plays; the clip of the one that plays, else
// of the first.
void addAudio(const GameObject& object, json& out, const std::filesystem::path& assetsRoot) {
    auto sources = object.getComponents<AudioSource>();
    // An object without a source gets no audio fields at all, whereas a source without a clip gets
    // a null clip.
    if (sources.empty()) return;
    const AudioSource* shown = sources.front();
    for (const AudioSource* s : sources)
        if (s->isPlaying()) {
            shown = s;
            break;
        }
    out["playing"] = shown->isPlaying();
    if (auto clip = shown->clip())
        out["clip"] = clip->file().empty() ? clip->name() : assetPath(clip->file(), assetsRoot);
    else
        out["clip"] = nullptr;
}

// Carries what stays the same through the recursion and collects the results. It holds references,
// so it must not outlive the locals of dumpScene that it points to.
struct Walk {
    const std::filesystem::path& assetsRoot;
    const GameObject* focused;
    json& objects;
    std::string focusedPath;
};

void walk(const GameObject& object, const std::string& parentPath, Walk& w) {
    // An object about to be destroyed is left out along with its children; inactive ones stay in
    // and are marked by their active field.
    if (object.destroyPending()) return;
    std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
    json entry = dumpObject(object, path, w.assetsRoot);
    entry["focused"] = &object == w.focused;
    if (&object == w.focused) w.focusedPath = path;
    // The entry goes in before the children are visited, which puts parents ahead of their
    // children in the dump.
    w.objects.push_back(std::move(entry));
    for (const auto& child : object.children())
        walk(*child, path, w);
}

}  // namespace

std::string numberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    std::string text = buffer;
    // The decimal point stops the stripping, so whole numbers keep their zeros: "200.00" becomes
    // "200." and then "200", while "1080.90" becomes "1080.9".
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
    // A small negative such as -0.001 prints as "-0.00" and would otherwise end up as "-0".
    return text == "-0" ? "0" : text;
}

std::string assetPath(const std::filesystem::path& file, const std::filesystem::path& assetsRoot) {
    // The work is purely on the text of the paths, so the file need not exist and links are not
    // followed.
    const std::filesystem::path plain = file.lexically_normal();
    if (!assetsRoot.empty()) {
        auto relative = plain.lexically_relative(assetsRoot.lexically_normal());
        // A relative path that starts with ".." lies outside the assets folder, and an empty one
        // means no relation could be found; both fall through to the path as given. With root
        // "assets", "assets/ui/../a.png" becomes "a.png".
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return plain.generic_string();
}

json dumpObject(const GameObject& object, const std::string& path,
                const std::filesystem::path& assetsRoot) {
    json out;
    out["name"] = object.name();
    out["path"] = path;
    out["tag"] = object.tag();
    out["active"] = object.activeInHierarchy();
    out["rect"] = worldRect(object);
    // From here on a field is written only when the object has the component, so a missing field
    // and a null one differ in the JSON, though dumpField reads both as "none".
    if (auto* image = object.getComponent<Image>())
        out["picture"] = pictureName(image->sprite, assetsRoot);
    if (auto* sprite = object.getComponent<SpriteRenderer>())
        out["sprite"] = pictureName(sprite->sprite, assetsRoot);
    if (auto* text = object.getComponent<Text>()) out["text"] = text->text;
    if (auto* toggle = object.getComponent<Toggle>()) out["on"] = toggle->isOn();
    addAudio(object, out, assetsRoot);
    if (auto* animator = object.getComponent<Animator>()) out["state"] = animator->currentState();
    json components = json::array();
    for (const auto& c : object.components())
        components.push_back(typeName(*c));
    out["components"] = std::move(components);
    return out;
}

json dumpScene(Engine& engine) {
    auto catalogue = engine.assets().catalogue();
    std::filesystem::path root = catalogue ? catalogue->root() : std::filesystem::path();
    json objects = json::array();
    const FocusSystem* focus = engine.subsystem<FocusSystem>();
    Walk w{root, focus ? focus->focused() : nullptr, objects, {}};
    if (const Scene* scene = engine.activeScene())
        for (const auto& r : scene->roots())
            walk(*r, "", w);
    for (const auto& r : engine.persistentScene().roots())
        walk(*r, "", w);
    // The path stays empty, and the field null, when nothing has the focus or the focused object
    // was not met in the walk.
    json focused = w.focusedPath.empty() ? json(nullptr) : json(w.focusedPath);
    return {{"scene", engine.activeSceneName()},
            {"focused", std::move(focused)},
            {"objects", std::move(objects)}};
}

const json* findInDump(const json& dump, const std::string& nameOrPath) {
    auto it = dump.find("objects");
    if (it == dump.end() || !it->is_array()) return nullptr;
    // A root object's path has no slash, so a root is always looked up by name.
    const bool byPath = nameOrPath.find('/') != std::string::npos;
    const json* inactive = nullptr;
    for (const json& entry : *it) {
        if (byPath) {
            if (entry.value("path", "") == nameOrPath) return &entry;
            continue;
        }
        if (entry.value("name", "") != nameOrPath) continue;
        if (entry.value("active", false)) return &entry;
        // Remembers only the first inactive match and keeps looking, since an active one further
        // down takes precedence.
        if (!inactive) inactive = &entry;
    }
    return inactive;
}

std::optional<double> dumpNumber(const json& entry, const std::string& field) {
    auto rect = entry.find("rect");
    // An entry without a proper four-number rectangle has no numbers to give, which dumpCentre
    // turns into zero.
    if (rect == entry.end() || !rect->is_array() || rect->size() != 4) return std::nullopt;
    double x = (*rect)[0], y = (*rect)[1], w = (*rect)[2], h = (*rect)[3];
    if (field == "x") return x;
    if (field == "y") return y;
    if (field == "w") return w;
    if (field == "h") return h;
    // The centre is derived, not stored: x 100 with w 50 gives 125.
    if (field == "cx") return x + w / 2.0;
    if (field == "cy") return y + h / 2.0;
    return std::nullopt;
}

Vec2 dumpCentre(const json& entry) {
    return {static_cast<float>(dumpNumber(entry, "cx").value_or(0.0)),
            static_cast<float>(dumpNumber(entry, "cy").value_or(0.0))};
}

std::string dumpField(const json& entry, const std::string& field) {
    // Rectangle fields are tried first because x, cx and the like are not keys of the entry and
    // would otherwise read as "none".
    if (auto n = dumpNumber(entry, field)) return numberText(*n);
    auto it = entry.find(field);
    if (it == entry.end() || it->is_null()) return "none";
    if (it->is_string()) return it->get<std::string>();
    return it->dump();  // booleans as true/false, lists as JSON
}

}  // namespace bw
