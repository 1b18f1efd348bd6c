#pragma once
// Reading a restored backup document: every member is checked and converted before anything
// is written, so a bad member refuses the whole document.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.h"

namespace tabby {

class SettingsStore;

struct BackupWrite {
    std::string key;
    std::variant<int, float, std::string> value;
    friend bool operator==(const BackupWrite&, const BackupWrite&) = default;
};

struct BackupContent {
    bool isNull = false;  // the document is the JSON null: there is nothing to restore
    std::vector<BackupWrite> writes;
};

// Members are matched by the "Int_", "Str_" and "Flo_" prefixes anywhere in their names
// (every occurrence is removed to form the key); others are ignored. The progress keys take
// integers only; solved counts are clamped to 0..60 and coins to 0 and up.
Result<BackupContent> ReadBackupDocument(std::string_view text);

// Writes every entry, then flushes, so a restore survives a kill right after it.
Result<void> ApplyBackupWrites(SettingsStore& store, const std::vector<BackupWrite>& writes);

}  // namespace tabby
