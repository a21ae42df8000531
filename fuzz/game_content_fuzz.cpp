// The learning boards' content table (games.json) against any text: it gives boards the
// screens can lay out, or nothing with a reason.
#include "fuzz_support.h"
#include "games/game_content.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    bw::fuzz::checkJsonLimits(bw::fuzz::bytes(data, size));
    const bw::fuzz::LogLinesChecked logLines;
    bw::fuzz::quietLog().clear();
    std::string error;
    auto games = bw::parseGameContent(bw::fuzz::bytes(data, size), &error);
    if (!games) {
        if (error.empty()) bw::fuzz::fail("refused without a reason");
        return 0;
    }
    for (const bw::GameContent& g : *games) {
        if (g.columns < 1) bw::fuzz::fail("game " + g.id + " has no columns");
        for (const bw::GameItem& item : g.items)
            if (item.id.empty()) bw::fuzz::fail("game " + g.id + " has an item without an id");
    }
    return 0;
}
