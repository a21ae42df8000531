/*
 * Reads the pen's colours and speed from a JSON file and gives the caller at least two colours
 * whatever the file holds. parse keeps the usable entries and collects problems; readPenColours
 * swaps in the built-in list when too few colours are left and logs the problems together.
 */
#include "drawing/pen_colours.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/json.h"
#include "engine/core/log.h"

namespace bw {

namespace {

// A number that stays one as a float: 1e300 would become infinity and blend into no colour.
bool isNumber(const nlohmann::json& v) {
    // The range is tested on the double, before narrowing. is_number comes first because
    // get<double> throws on a string.
    return v.is_number() && std::isfinite(v.get<double>()) &&
           std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// Parses what it can; problems says what it could not.
PenColours parse(const nlohmann::json& doc, std::vector<std::string>& problems) {
    PenColours out;
    if (!doc.is_object()) {
        problems.push_back("not a JSON object");
        return out;
    }
    // Read ahead of the list, so a file without colours can still set the speed at which the
    // built-in ones cycle. A missing speed keeps the default and is no problem.
    if (auto speed = doc.find("speed"); speed != doc.end()) {
        if (isNumber(*speed))
            out.speed = speed->get<float>();
        else
            problems.push_back("\"speed\" is not a number");
    }
    const auto list = doc.find("colours");
    if (list == doc.end() || !list->is_array()) {
        problems.push_back("no \"colours\" list");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const auto rgba = entry.is_object() ? entry.find("rgba") : entry.end();
        // The order matters: the four indexes are read only once the size is known to be 4.
        const bool ok = entry.is_object() && rgba != entry.end() && rgba->is_array() &&
                        rgba->size() == 4 && isNumber((*rgba)[0]) && isNumber((*rgba)[1]) &&
                        isNumber((*rgba)[2]) && isNumber((*rgba)[3]);
        if (!ok) {
            // Counted from 0: a bad second entry is reported as colour 1.
            problems.push_back("colour " + std::to_string(i) + " is not four numbers");
            continue;
        }
        out.colours.push_back({(*rgba)[0].get<float>(), (*rgba)[1].get<float>(),
                               (*rgba)[2].get<float>(), (*rgba)[3].get<float>()});
    }
    return out;
}

}  // namespace

const std::vector<Color>& builtInPenColours() {
    // Built at the first call and kept until the program ends, so the reference stays valid.
    static const std::vector<Color> colours = {
        {0.94f, 0.20f, 0.22f, 1.0f}, {1.00f, 0.58f, 0.10f, 1.0f}, {1.00f, 0.84f, 0.10f, 1.0f},
        {0.25f, 0.75f, 0.30f, 1.0f}, {0.20f, 0.50f, 1.00f, 1.0f}, {0.58f, 0.34f, 0.90f, 1.0f},
        {0.95f, 0.36f, 0.71f, 1.0f},
    };
    return colours;
}

PenColours readPenColours(const std::filesystem::path& file) {
    std::vector<std::string> problems;
    PenColours out;
    JsonRead read = readJsonFile(file);
    if (read.ok())
        out = parse(read.doc, problems);
    else if (read.status == JsonRead::Status::Missing)
        problems.push_back("cannot be read");
    else
        problems.push_back("not a JSON object (" + read.error + ")");
    // One colour gives nothing to cycle through. A well-formed file with a single colour has no
    // problem noted yet, so its count is given as the reason. The speed read from the file is
    // kept.
    if (out.colours.size() < 2) {
        if (problems.empty())
            problems.push_back("has " + std::to_string(out.colours.size()) + " colour(s)");
        out.colours = builtInPenColours();
        problems.push_back("the pen uses its built-in colours");
    }
    // The scene reads the file at every visit; the same problems are news only once.
    logProblemsOnce(LogLevel::Warning, "Pen colours " + file.string(), problems);
    return out;
}

}  // namespace bw
