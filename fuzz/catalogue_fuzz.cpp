// The asset catalogue against any catalogue.json: it loads, and nothing it resolves lies
// outside the assets folder.
#include <nlohmann/json.hpp>

#include "engine/core/asset_catalogue.h"
#include "fuzz_support.h"

namespace {

// Compares the paths as text after folding "..", without asking the disk, so links are not
// followed. The added slash keeps a sibling such as assets2 from passing as assets, and the root
// itself does not count as inside.
bool inside(const std::filesystem::path& root, const std::filesystem::path& p) {
    const std::string r = root.lexically_normal().string() + "/";
    return p.lexically_normal().string().rfind(r, 0) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::fuzz::checkJsonLimits(bw::fuzz::bytes(data, size));
    const bw::fuzz::LogLinesChecked logLines;
    // Both statics last for the whole run, so the folder and its two pictures are made once and
    // only catalogue.json is rewritten for each input. The root's initialiser uses scratch, which
    // must come first.
    static bw::fuzz::Scratch scratch;
    static const std::filesystem::path root = [] {
        // A file inside the assets folder and one beside it that no entry may reach.
        std::filesystem::create_directories(scratch.dir() / "assets" / "pictures");
        scratch.write("assets/pictures/a.png", "png");
        scratch.write("outside.png", "png");
        return scratch.dir() / "assets";
    }();
    bw::fuzz::quietLog().clear();
    const std::string_view text = bw::fuzz::bytes(data, size);
    scratch.write("assets/catalogue.json", text);
    bw::AssetCatalogue catalogue = bw::AssetCatalogue::load(root);

    // The false turns exceptions off: broken text gives a discarded value, which is no object, and
    // the run ends having tested only the load.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) return 0;
    // A key that resolves to nothing passes; only a path that was given can fail.
    auto check = [&](const std::string& key, const std::optional<std::filesystem::path>& p) {
        if (p && !inside(root, *p))
            bw::fuzz::fail("\"" + key + "\" resolves outside: " + p->string());
    };
    // Keys of either section are put to both lookups, so an entry is also tried as the wrong sort.
    for (const char* section : {"assets", "texts"}) {
        auto it = doc.find(section);
        if (it == doc.end() || !it->is_object()) continue;
        for (const auto& [key, value] : it->items()) {
            check(key, catalogue.resolve(key));
            check(key, catalogue.text(key));
            catalogue.name(key);
        }
    }
    if (auto it = doc.find("labels"); it != doc.end() && it->is_object()) {
        for (const auto& [label, members] : it->items())
            if (auto keys = catalogue.label(label))
                for (const std::string& key : *keys)
                    check(key, catalogue.resolve(key));
    }
    return 0;
}
