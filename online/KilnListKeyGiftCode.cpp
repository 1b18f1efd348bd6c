/*
 * Converts the list of redeemed gift codes to and from JSON text; reading is strict, so a single
 * entry that is not a string rejects the whole record.
 */
#include "online/KilnListKeyGiftCode.h"

#include <nlohmann/json.hpp>

namespace tabby {

std::string KilnListKeyGiftCode::ToJson() const {
    nlohmann::json record = nlohmann::json::object();
    // A missing list is written as an empty one, so it reads back as present but empty.
    record["keys"] = keys.value_or(std::vector<std::string>{});
    return record.dump();
}

std::optional<KilnListKeyGiftCode> KilnListKeyGiftCode::FromJson(std::string_view text) {
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    KilnListKeyGiftCode list;
    if (record.is_null()) return list;  // "null": a record that was never filled in
    // Text that failed to parse ends here too: its discarded value is neither null nor an object.
    if (!record.is_object()) return std::nullopt;
    auto found = record.find("keys");
    if (found == record.end() || found->is_null()) return list;
    if (!found->is_array()) return std::nullopt;
    std::vector<std::string> keys;
    for (const nlohmann::json& key : *found) {
        if (!key.is_string()) return std::nullopt;
        keys.push_back(key.get<std::string>());
    }
    list.keys = std::move(keys);
    return list;
}

}  // namespace tabby
