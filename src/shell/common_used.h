#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/audio_clip.h"
#include "engine/core/engine.h"
#include "engine/core/ref.h"

namespace bw {

class GameObject;
class Text;

// The store the app was installed from.
enum class MarketplaceEnum : int { GOOGLE = 0, AMAZON = 1, UNSUPPORTED = 2 };

// The app's own store page in the form the store takes: the Amazon deep link for AMAZON, the
// Google Play one otherwise.
std::string storePageLink(MarketplaceEnum marketplace, const std::string& appIdentifier);

// Language index of the language setting and its code: 0 "en", 1 "fr", 2 "de", 3 "es";
// anything else is "en".
std::string languageCodeOf(int languageIndex);
// The index for a system language code: French 1, German 2, Spanish 3, anything else 0.
int languageIndexOf(const std::string& systemLanguage);

// Shared language services. Static only; each engine has its own values.
class CommonUsed {
  public:
    CommonUsed() = delete;

    // The current language's spoken request to fetch a grown-up; empty until loaded.
    static inline PerEngine<std::shared_ptr<AudioClip>> audioClip;

    // The current language code: the engine's LanguageService.
    static std::string getLanguage(Engine& engine);
    static void LoadGrownUpClip(Engine& engine);
    static void OnInitializeComplete(Engine& engine, const AssetLoadHandle& load);
    static std::shared_ptr<AudioClip> askAdultHelps(Engine& engine) { return audioClip(engine); }

    // A language for this run only ("--lang"), held by the engine's LanguageService.
    static void setLanguageOverride(Engine& engine, std::optional<std::string> code);
};

using TranslationTable = std::map<std::string, std::string>;

// The table of a language. Nothing, with a description of the failure in error, when it is
// missing, over 1 MiB, not text or not a JSON object of strings. Each table is read once, and
// again only after the language has changed (or the catalogue was replaced).
std::optional<TranslationTable> loadTranslationTable(Engine& engine, const std::string& code,
                                                     std::string* error);

// Fills translated labels from the current language's table, in order: a label whose object
// name is a key gets the text, others keep theirs. On failure (no table, bad table, a label
// that is gone) it stops there and logs one line ending in ": File not found".
void translateLabels(Engine& engine, const std::vector<Ref<Text>>& labels);

// Every text label under root, for translateLabels.
std::vector<Ref<Text>> collectLabels(const GameObject& root);

// Gives the labels under a freshly built root their texts: English first, as the texts the
// scene was made with, then the current language.
void translateBuiltLabels(GameObject& root);

// "DateInitialized": a 64-bit date value of a local moment. The top two bits are 1 then 0,
// the low 62 bits the moment in UTC as 100-nanosecond ticks since 0001-01-01 00:00.
std::int64_t toLocalDateBinary(std::chrono::system_clock::time_point moment);
// The moment back; nothing for a value that is not a local date value or lies outside the
// years 1900 to 2199, which no first start can have.
std::optional<std::chrono::system_clock::time_point> fromLocalDateBinary(std::int64_t value);

}  // namespace bw
