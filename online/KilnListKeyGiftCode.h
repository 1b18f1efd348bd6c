#pragma once
// The gift codes this player has redeemed, in redemption order, as kept in the player's
// backend data: the compact JSON {"keys":[...]}.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tabby {

struct KilnListKeyGiftCode {
    std::optional<std::vector<std::string>> keys;  // may be missing in a stored record

    std::string ToJson() const;
    // The JSON null is an empty record. Nothing for text that is not a JSON object or whose "keys" is not a list of strings.
    static std::optional<KilnListKeyGiftCode> FromJson(std::string_view text);
};

}  // namespace tabby
