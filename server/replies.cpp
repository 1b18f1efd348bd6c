/*
 * Builds the JSON of replies from stored records and checks which player a call is about, throwing
 * ApiError when that check fails; it keeps no state of its own.
 */
#include "server/replies.h"

#include "server/api_error.h"

namespace tabby::server {

std::string Reply(const nlohmann::json& body) {
    // The replace handler puts U+FFFD in place of invalid UTF-8, where the default one would throw
    // and lose the whole reply.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json DataJson(const DataMap& data) {
    // Made an object explicitly, so that an empty map gives {} and not null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, entry] : data) {
        nlohmann::json item = {{"value", entry.value}, {"updated_at", entry.updated_at}};
        if (!entry.permission.empty()) item["permission"] = entry.permission;
        out[key] = std::move(item);
    }
    return out;
}

nlohmann::json AccountJson(const PlayerRecord& player) {
    nlohmann::json out = {{"player_id", player.id},
                          {"display_name", player.display_name},
                          {"avatar_url", player.avatar_url},
                          {"country", player.country},
                          {"created_at", player.created_at},
                          {"social", nullptr}};
    // Without a social id the field stays null; an id without a name gets an empty name.
    if (player.social_id) out["social"] = {{"id", *player.social_id}, {"name", player.social_name.value_or("")}};
    return out;
}

void RequireSelf(const Call& call) {
    // A call that names nobody passes.
    std::optional<std::string> named = call.fields.OptionalKey("player_id");
    if (named && *named != call.player_id) {
        throw ApiError(ErrorCode::kForbidden, "a player can only read or change their own data");
    }
}

PlayerRecord RequirePlayer(Storage& storage, const Call& call, const char* field) {
    std::optional<PlayerRecord> player = storage.PlayerById(call.fields.Key(field));
    if (!player) throw ApiError(ErrorCode::kNotFound, "no player has this id");
    return *player;
}

}  // namespace tabby::server
