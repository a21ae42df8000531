/*
 * Decides which language an engine speaks and turns that into label texts and a spoken clip, and
 * also packs dates into 64-bit values and forms store links. The language code selects a JSON
 * table, which is read through a per-engine cache, and labels are matched to its keys by object
 * name. The clip arrives later through a load callback and is kept per engine. Each lookup asks
 * for the language afresh, so a changed setting takes effect at the next call.
 */
#include "shell/common_used.h"

#include <map>

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/services.h"
#include "engine/core/text_resources.h"
#include "engine/ui/graphic.h"
#include "shell/central_control.h"
#include "shell/shell_assets.h"

namespace bw {

namespace {

constexpr const char* kLanguageKey = "Language";

// 100-nanosecond ticks from 0001-01-01 00:00 to 1970-01-01 00:00.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
// The mask covers the low 62 bits. What it leaves out is the two-bit kind, which kLocalKind sets
// to 1 then 0.
constexpr std::uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFULL;
constexpr std::uint64_t kLocalKind = 0x8000000000000000ULL;

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

// The moments a first-start date may hold: the clock counts nanoseconds in 64 bits, so
// dates far outside its years (1678 to 2262) would overflow every sum made with them.
constexpr std::int64_t ticksOf(std::chrono::year y) {
    // Years before 1970 give a negative count, which the offset lifts above zero. 1970 gives
    // kUnixEpochTicks itself, and 1971 gives 365 days more, 621671328000000000.
    return std::chrono::floor<Ticks>(std::chrono::sys_days{y / 1 / 1}.time_since_epoch()).count() +
           kUnixEpochTicks;
}
constexpr std::int64_t kFirstValidTicks = ticksOf(std::chrono::year{1900});
constexpr std::int64_t kEndValidTicks = ticksOf(std::chrono::year{2200});

}  // namespace

std::string storePageLink(MarketplaceEnum marketplace, const std::string& appIdentifier) {
    if (marketplace == MarketplaceEnum::AMAZON) return "amzn://apps/android?p=" + appIdentifier;
    return "market://details?id=" + appIdentifier;
}

std::string languageCodeOf(int languageIndex) {
    switch (languageIndex) {
        case 1:
            return "fr";
        case 2:
            return "de";
        case 3:
            return "es";
        default:
            return "en";
    }
}

// The match is exact, so "FR" or "fr-CA" gives 0. The numbers must stay in step with
// languageCodeOf, because getLanguage passes a device language through both.
int languageIndexOf(const std::string& systemLanguage) {
    if (systemLanguage == "fr") return 1;
    if (systemLanguage == "de") return 2;
    if (systemLanguage == "es") return 3;
    return 0;
}

// ---------------------------------------------------------------- CommonUsed

std::string CommonUsed::getLanguage(Engine& engine) {
    SettingsStore* store = engine.services().settings.get();
    const std::optional<std::string>& chosen = override_(engine);
    if (chosen) {
        if (!store || !store->hasKey(kLanguageKey)) return *chosen;
        int stored = store->getInt(kLanguageKey, 0);
        // The override holds while the stored index equals the one first seen beside it. With
        // override "de" and a stored 1, seen becomes 1 and "de" is returned; once 3 is stored, the
        // two differ and the code falls through to "es".
        std::optional<int>& seen = overrideSeenStored_(engine);
        if (!seen) seen = stored;
        if (*seen == stored) return *chosen;
    }
    if (store && store->hasKey(kLanguageKey)) return languageCodeOf(store->getInt(kLanguageKey, 0));
    // Nothing chosen in the settings panel: follow the device, which may change between runs.
    DeviceInfo* device = engine.services().device.get();
    return languageCodeOf(device ? languageIndexOf(device->systemLanguage()) : 0);
}

void CommonUsed::setLanguageOverride(Engine& engine, std::optional<std::string> code) {
    override_(engine) = std::move(code);
    // Forgets the index recorded for the previous override, so the new one is measured against
    // what is stored when it is next read.
    overrideSeenStored_(engine).reset();
}

void CommonUsed::LoadGrownUpClip(Engine& engine) {
    std::string key =
        shell_assets::languageAsset(getLanguage(engine), shell_assets::kGrownUpClipSuffix);
    // Owned by the central controller: a clip landing after it is gone would outlive the
    // audio device.
    engine.assets().loadClip(
        key, [&engine](const AssetLoadHandle& load) { OnInitializeComplete(engine, load); },
        CentralControl::Instance(engine).get());
}

// A missing, failed or empty load only logs, leaving audioClip as it was, so a clip loaded earlier
// stays in use.
void CommonUsed::OnInitializeComplete(Engine& engine, const AssetLoadHandle& load) {
    if (load && load->status() == LoadStatus::Succeeded && !load->clips().empty()) {
        audioClip(engine) = load->clips().front();
        return;
    }
    logError("Init Async Operation Failed: " + (load ? load->error() : std::string()));
}

// ---------------------------------------------------------------- translations

namespace {

struct TableRead {
    std::optional<TranslationTable> table;
    std::string error;
};

// The result holds either a table or an error text, never both, so a failure can be cached and
// reported again without another read.
TableRead readTranslationTable(const AssetCatalogue& catalogue, const std::string& code) {
    std::string path = code + shell_assets::kTranslationSuffix;
    std::string why;
    auto text = TextResources(catalogue).load(path, &why);
    if (!text) return {std::nullopt, "Translation table " + path + " cannot be read (" + why + ")"};
    StringMapResult parsed = parseStringMap(*text);
    if (!parsed.map) return {std::nullopt, "Translation table " + path + ": " + parsed.error};
    return {std::move(parsed.map), {}};
}

// The tables read since the language last changed, failures included: every label of every
// screen looks its text up, and a table is read once, not once a lookup.
struct TableCache {
    // Held weakly so that the cache does not keep a replaced catalogue alive. Once the catalogue
    // is gone, lock() gives null, which never equals the live one, and the tables are dropped.
    std::weak_ptr<const AssetCatalogue> catalogue;
    std::string language;
    std::map<std::string, TableRead> tables;
};

}  // namespace

std::optional<TranslationTable> loadTranslationTable(Engine& engine, const std::string& code,
                                                     std::string* error) {
    std::shared_ptr<const AssetCatalogue> catalogue = engine.assets().catalogue();
    if (!catalogue) {
        if (error) *error = "No asset catalogue to read " + code + " from";
        return std::nullopt;
    }
    TableCache& cache = engine.state<TableCache>();
    const std::string language = CommonUsed::getLanguage(engine);
    // Compares the current language, not the requested code. Under French, the "en" and "fr"
    // tables can therefore both stay cached, while a switch to German empties the cache.
    if (cache.catalogue.lock() != catalogue || cache.language != language) {
        cache.tables.clear();
        cache.catalogue = catalogue;
        cache.language = language;
    }
    auto it = cache.tables.find(code);
    if (it == cache.tables.end())
        it = cache.tables.emplace(code, readTranslationTable(*catalogue, code)).first;
    if (!it->second.table && error) *error = it->second.error;
    // Returns a copy, so the caller's table stays valid when a later call clears the cache.
    return it->second.table;
}

void translateLabels(Engine& engine, const std::vector<Ref<Text>>& labels) {
    std::string error;
    auto table = loadTranslationTable(engine, CommonUsed::getLanguage(engine), &error);
    if (!table) {
        logError(error + ": File not found");
        return;
    }
    for (std::size_t i = 0; i < labels.size(); ++i) {
        Text* label = labels[i].get();
        if (!label) {
            logError("Translated label " + std::to_string(i) + " is gone: File not found");
            return;
        }
        auto it = table->find(label->gameObject().name());
        if (it != table->end()) label->text = it->second;
    }
}

std::vector<Ref<Text>> collectLabels(const GameObject& root) {
    std::vector<Ref<Text>> labels;
    for (Text* t : root.getComponentsInChildren<Text>(true))
        labels.emplace_back(t);
    return labels;
}

// The English pass gives a fallback: a name missing from the French table keeps its English text
// instead of the one it was built with. It is skipped when English is current, since
// translateLabels then applies the same table. A failed English read is not logged here, and the
// second pass still runs.
void translateBuiltLabels(GameObject& root) {
    Engine* engine = root.engine();
    if (!engine) return;
    auto labels = collectLabels(root);
    if (labels.empty()) return;
    if (CommonUsed::getLanguage(*engine) != "en") {
        if (auto english = loadTranslationTable(*engine, "en", nullptr)) {
            for (auto& label : labels) {
                auto it = english->find(label->gameObject().name());
                if (it != english->end()) label->text = it->second;
            }
        }
    }
    translateLabels(*engine, labels);
}

// ---------------------------------------------------------------- dates

std::int64_t toLocalDateBinary(std::chrono::system_clock::time_point moment) {
    // floor rounds towards the earlier tick, before 1970 as well. A moment 1.5 seconds after the
    // epoch becomes 621355968015000000.
    auto ticks = std::chrono::floor<Ticks>(moment.time_since_epoch()).count() + kUnixEpochTicks;
    // The set top bit makes the returned signed value negative; the epoch itself becomes
    // -8602016068854775808.
    auto bits = (static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalKind;
    return static_cast<std::int64_t>(bits);
}

std::optional<std::chrono::system_clock::time_point> fromLocalDateBinary(std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    // Both top bits are tested, so 0 and every other non-negative value are refused, as are values
    // with both bits set.
    if ((bits & ~kTicksMask) != kLocalKind) return std::nullopt;
    auto ticks = static_cast<std::int64_t>(bits & kTicksMask);
    // The start is included and the end is not: 1900-01-01 00:00 passes and 2200-01-01 00:00 does
    // not. The check must precede the conversion below, where a distant date could overflow a
    // nanosecond clock.
    if (ticks < kFirstValidTicks || ticks >= kEndValidTicks) return std::nullopt;
    ticks -= kUnixEpochTicks;
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(Ticks(ticks)));
}

}  // namespace bw
