#pragma once

#include <string>

#include "engine/core/time.h"

namespace bw {

// The general date-and-time text (short date, then long time) of a language's usual culture:
// "en" 12/18/2025 8:57:03 AM, "fr" 18/12/2025 08:57:03, "de" 18.12.2025 08:57:03, "es"
// 18/12/2025 8:57:03. Any other code gives the invariant form, 12/18/2025 08:57:03.
std::string generalDateTime(const LocalDateTime& moment, const std::string& languageCode);

// The gallery name of a photo taken at that moment: "Photo" + the trimmed date-and-time text,
// every "/" and ":" made "-", + ".png".
std::string photoFileName(const LocalDateTime& moment, const std::string& languageCode);

}  // namespace bw
