/*
 * Lays out a local date and time in the order and with the separators of a language code, then
 * trims that text and turns it into a PNG file name.
 */
#include "camera/photo_name.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace bw {

namespace {

std::string twoDigits(int v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}

std::string trimmed(const std::string& s) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto first = std::find_if(s.begin(), s.end(), notSpace);
    // base() gives the position just past the last non-space character. On a blank string first
    // lands at the end and last at the beginning, so the comparison below yields an empty string.
    auto last = std::find_if(s.rbegin(), s.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::string generalDateTime(const LocalDateTime& m, const std::string& code) {
    const std::string year = std::to_string(m.year);
    if (code == "en") {
        // Hours 0 and 12 both leave remainder 0 and must read 12: 0 gives 12 AM, 12 gives 12 PM,
        // 15 gives 3 PM.
        const int hour12 = m.hour % 12 == 0 ? 12 : m.hour % 12;
        return std::to_string(m.month) + "/" + std::to_string(m.day) + "/" + year + " " +
               std::to_string(hour12) + ":" + twoDigits(m.minute) + ":" + twoDigits(m.second) +
               (m.hour < 12 ? " AM" : " PM");
    }
    const std::string longTime =
        twoDigits(m.hour) + ":" + twoDigits(m.minute) + ":" + twoDigits(m.second);
    if (code == "fr")
        return twoDigits(m.day) + "/" + twoDigits(m.month) + "/" + year + " " + longTime;
    if (code == "de")
        return twoDigits(m.day) + "." + twoDigits(m.month) + "." + year + " " + longTime;
    if (code == "es")
        return std::to_string(m.day) + "/" + std::to_string(m.month) + "/" + year + " " +
               std::to_string(m.hour) + ":" + twoDigits(m.minute) + ":" + twoDigits(m.second);
    return twoDigits(m.month) + "/" + twoDigits(m.day) + "/" + year + " " + longTime;
}

std::string photoFileName(const LocalDateTime& moment, const std::string& code) {
    std::string text = trimmed(generalDateTime(moment, code));
    // A slash would split the name into folders, and Windows does not allow a colon in one.
    std::replace(text.begin(), text.end(), '/', '-');
    std::replace(text.begin(), text.end(), ':', '-');
    return "Photo" + text + ".png";
}

}  // namespace bw
