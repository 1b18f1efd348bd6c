#pragma once
// Reading and writing the progress keys of the settings store.

#include <string_view>

#include "flow/level_rules.h"

namespace tabby {

class SettingsStore;

namespace Progress {

// Writes one key and saves at once, so no progress is lost if the program ends next.
void WriteAndSave(SettingsStore& store, std::string_view key, int value);

// The start-up step: optional wipe of the whole store, the default of every missing
// progress key, and optionally every level of every pack marked solved.
void RunStartup(SettingsStore& store, bool wipeAll, bool unlockAll);

// Every level of every pack solved.
void UnlockAll(SettingsStore& store);

// The solved count of pack 1..4, read into 0..60: a restored backup can bring anything, and
// the level lists index their 60 buttons by it.
int SolvedCount(const SettingsStore& store, int pack);
SolvedCounts AllSolvedCounts(const SettingsStore& store);
int StarTotal(const SettingsStore& store);

}  // namespace Progress
}  // namespace tabby
