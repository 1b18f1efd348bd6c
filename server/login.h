#pragma once
// What every kind of login shares: the title check and the session it answers with.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/context.h"
#include "server/json_fields.h"

namespace tabby::server {

// Throws "not_found" unless the body's "title_id" is this server's title.
void CheckTitle(const ServiceContext& context, const Fields& fields);

// Finds (or creates) the account and records `session` for it; nothing when there is none.
using LoginStep = std::function<std::optional<LoginOutcome>(const std::string& new_player_id,
                                                            const NewSession& session, int64_t now)>;

// Makes a session token, runs `login` and answers with the player id, whether the account
// was just created, the token and its expiry. Nothing when `login` found no account.
std::optional<std::string> LoginReply(ServiceContext& context, const LoginStep& login);

}  // namespace tabby::server
