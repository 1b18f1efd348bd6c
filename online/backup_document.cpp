/*
 * Turns the text of a backup into typed settings and stores them, in two stages.
 * ReadBackupDocument parses the JSON, picks a member's type from the prefix in its name and has
 * Convert check the value; the first bad member ends the reading with an error. ApplyBackupWrites
 * then puts the collected entries into the store in the same order, so a later entry for a key
 * replaces an earlier one.
 */
#include "online/backup_document.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "common/progress_keys.h"
#include "host/settings_store.h"

namespace tabby {

namespace {

constexpr int kPackSize = 60;

enum class Kind { Integer, Text, Decimal };

struct Prefix {
    std::string_view text;
    Kind kind;
};

constexpr Prefix kPrefixes[] = {{"Int_", Kind::Integer}, {"Str_", Kind::Text}, {"Flo_", Kind::Decimal}};

// The search goes on from the place of the last cut, so a match that starts before the cut is not
// found: removing "Int_" from "InInt_t_a" leaves "Int_a".
std::string RemoveAll(std::string name, std::string_view part) {
    for (size_t at = name.find(part); at != std::string::npos; at = name.find(part, at)) name.erase(at, part.size());
    return name;
}

bool IsProgressKey(std::string_view key) {
    return std::any_of(ProgressKeys::kDefaults.begin(), ProgressKeys::kDefaults.end(),
                       [key](const ProgressKeys::KeyDefault& entry) { return entry.key == key; });
}

// Solved counts and coins the game could never reach are brought back into range.
int Clamped(std::string_view key, int value) {
    // For a solved count, 75 becomes 60 and -3 becomes 0.
    if (std::find(ProgressKeys::kLevelN.begin(), ProgressKeys::kLevelN.end(), key) != ProgressKeys::kLevelN.end()) {
        return std::clamp(value, 0, kPackSize);
    }
    if (key == ProgressKeys::kHint) return std::max(value, 0);
    return value;
}

std::optional<int> AsInteger(const nlohmann::ordered_json& value) {
    if (!value.is_number()) return std::nullopt;
    // Halves go to the even neighbour (the default rounding mode).
    double rounded = std::nearbyint(value.get<double>());
    // The range is tested on the double because casting a value that int cannot hold is undefined;
    // the negated test also refuses NaN. So 2.5 gives 2, 3.5 gives 4 and 3000000000 is refused.
    if (!(rounded >= std::numeric_limits<int>::min() && rounded <= std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(rounded);
}

Result<BackupWrite> Convert(Kind kind, std::string key, const nlohmann::ordered_json& value) {
    // Stops a text or decimal prefix from storing another type under a key that the progress table
    // lists.
    if (kind != Kind::Integer && IsProgressKey(key)) return Error{"'" + key + "' holds an integer"};
    switch (kind) {
        case Kind::Integer:
            if (std::optional<int> number = AsInteger(value)) return BackupWrite{key, Clamped(key, *number)};
            return Error{"'" + key + "' is not an integer"};
        case Kind::Text:
            if (value.is_string()) return BackupWrite{key, value.get<std::string>()};
            // A number under the text prefix is accepted and kept as JSON writes it: 12 becomes
            // "12".
            if (value.is_number()) return BackupWrite{key, value.dump()};
            return Error{"'" + key + "' is not a text"};
        case Kind::Decimal:
            if (value.is_number()) return BackupWrite{key, value.get<float>()};
            return Error{"'" + key + "' is not a number"};
    }
    return Error{"'" + key + "' has no known type"};
}

}  // namespace

Result<BackupContent> ReadBackupDocument(std::string_view text) {
    // The false turns exceptions off, so malformed text comes back as a discarded value, which the
    // next line tests.
    nlohmann::ordered_json document = nlohmann::ordered_json::parse(text, nullptr, false);
    if (document.is_discarded()) return Error{"the backup is not JSON"};
    BackupContent content;
    if (document.is_null()) {
        content.isNull = true;
        return content;
    }
    if (!document.is_object()) return Error{"the backup is not a JSON object"};
    // In document order: of two members that name the same key, the later one wins.
    for (const auto& [name, value] : document.items()) {
        for (const Prefix& prefix : kPrefixes) {
            // The order of kPrefixes decides, not the order in the name: "Str_Int_a" is an integer
            // with the key "Str_a".
            if (name.find(prefix.text) == std::string::npos) continue;
            Result<BackupWrite> write = Convert(prefix.kind, RemoveAll(name, prefix.text), value);
            if (!write) return Error{write.error()};
            content.writes.push_back(std::move(write).value());
            break;
        }
    }
    return content;
}

Result<void> ApplyBackupWrites(SettingsStore& store, const std::vector<BackupWrite>& writes) {
    for (const BackupWrite& write : writes) {
        if (const int* number = std::get_if<int>(&write.value)) {
            store.SetInt(write.key, *number);
        } else if (const float* decimal = std::get_if<float>(&write.value)) {
            store.SetFloat(write.key, *decimal);
        } else {
            store.SetString(write.key, std::get<std::string>(write.value));
        }
    }
    return store.Flush();
}

}  // namespace tabby
