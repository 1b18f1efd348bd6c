/*
 * Moves the packs' solved counts between the settings store and the game: every write here is
 * flushed at once, and every count read is clamped.
 */
#include "flow/progress.h"

#include <algorithm>

#include "common/progress_keys.h"
#include "host/settings_store.h"

namespace tabby::Progress {

void WriteAndSave(SettingsStore& store, std::string_view key, int value) {
    store.SetInt(key, value);
    store.Flush();
}

void RunStartup(SettingsStore& store, bool wipeAll, bool unlockAll) {
    // The order matters: wiping first lets the loop restore the defaults, and unlocking last
    // overwrites the default solved counts. Keys already present keep their values, so a normal
    // start loses no progress.
    if (wipeAll) store.DeleteAll();
    for (const auto& entry : ProgressKeys::kDefaults) {
        if (!store.HasKey(entry.key)) WriteAndSave(store, entry.key, entry.value);
    }
    if (unlockAll) UnlockAll(store);
}

void UnlockAll(SettingsStore& store) {
    for (int pack = 1; pack <= kPackCount; ++pack) WriteAndSave(store, ProgressKeys::SolvedCountKey(pack), kLevelsPerPack);
}

int SolvedCount(const SettingsStore& store, int pack) {
    // A stored 75 reads as 60 and -3 as 0; the store itself is not corrected.
    return std::clamp(store.GetInt(ProgressKeys::SolvedCountKey(pack)), 0, kLevelsPerPack);
}

SolvedCounts AllSolvedCounts(const SettingsStore& store) {
    SolvedCounts counts{};
    for (int pack = 1; pack <= kPackCount; ++pack) counts[static_cast<std::size_t>(pack - 1)] = SolvedCount(store, pack);
    return counts;
}

int StarTotal(const SettingsStore& store) {
    int total = 0;
    for (int count : AllSolvedCounts(store)) total += count;
    return total;
}

}  // namespace tabby::Progress
