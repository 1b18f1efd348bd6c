#pragma once
// Shared pieces of replies and of the checks handlers make on who is asking.

#include <string>

#include <nlohmann/json.hpp>

#include "server/router.h"
#include "server/storage.h"

namespace tabby::server {

std::string Reply(const nlohmann::json& body);
// {"key": {"value": ..., "updated_at": ..., ["permission": ...]}, ...}
nlohmann::json DataJson(const DataMap& data);
nlohmann::json AccountJson(const PlayerRecord& player);
// A request may name the player it is about; a player may only name themself.
void RequireSelf(const Call& call);
// The public player id in `field`, resolved; "not_found" when no such player.
PlayerRecord RequirePlayer(Storage& storage, const Call& call, const char* field);

}  // namespace tabby::server
