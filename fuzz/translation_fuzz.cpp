// A translation table as the app reads it: a text resource through the catalogue, checked for
// UTF-8, then parsed as an object of strings.
#include "engine/core/asset_catalogue.h"
#include "engine/core/json.h"
#include "engine/core/text_resources.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::fuzz::checkJsonLimits(bw::fuzz::bytes(data, size));
    const bw::fuzz::LogLinesChecked logLines;
    static bw::fuzz::Scratch scratch;
    static const bw::AssetCatalogue catalogue = [] {
        scratch.write("catalogue.json",
                      R"({"texts": {"en/Translations/Translation": "Translation.json"}})");
        return bw::AssetCatalogue::load(scratch.dir());
    }();
    bw::fuzz::quietLog().clear();
    scratch.write("Translation.json", bw::fuzz::bytes(data, size));
    auto text = bw::TextResources(catalogue).load("en/Translations/Translation");
    if (!text) return 0;
    bw::StringMapResult parsed = bw::parseStringMap(*text);
    if (!parsed.map && parsed.error.empty()) bw::fuzz::fail("refused without a reason");
    return 0;
}
