// Saved games: a sign-in identity, open (with conflict resolution), read and commit.
#include <limits>

#include "common/base64.h"
#include "server/api_error.h"
#include "server/replies.h"
#include "server/routes.h"
#include "server/tokens.h"

namespace tabby::server {

namespace {

constexpr int64_t kMaxInteger = std::numeric_limits<int64_t>::max();

std::vector<uint8_t> DecodeData(const Fields& fields) {
    size_t max_bytes = fields.limits().max_saved_game_bytes;
    // Padded Base64 takes four characters for each three bytes or part of them, so a limit of 10
    // bytes allows 12 / 3 * 4 = 16 characters.
    std::string text = fields.Text("data", (max_bytes + 2) / 3 * 4);
    Result<std::vector<uint8_t>> bytes = DecodeBase64(text);
    if (!bytes) throw ApiError(ErrorCode::kInvalidValue, "'data' is not standard Base64: " + bytes.error());
    // Sixteen characters without padding decode to 12 bytes, so text within the bound above can
    // still exceed a 10-byte limit.
    if (bytes.value().size() > max_bytes) {
        throw ApiError(ErrorCode::kTooLarge, "'data' is over " + std::to_string(max_bytes) + " bytes");
    }
    return std::move(bytes).value();
}

// What a commit carries, so a retry under the same idempotency key can be told from
// another commit. Absent optional fields hash as null, apart from any value given.
TokenHash CommitHash(const std::string& name, const SavedGameCommit& commit) {
    // The array's quoting and positions keep the parts distinct. The data goes in as Base64
    // because dump() throws on strings that are not UTF-8. max_versions stays out, so a retry
    // still matches after that option changes.
    nlohmann::json parts = {name, commit.base_revision, EncodeBase64(commit.data),
                            commit.played_time_ms ? nlohmann::json(*commit.played_time_ms) : nlohmann::json(),
                            commit.description ? nlohmann::json(*commit.description) : nlohmann::json()};
    return Sha256(parts.dump());
}

std::string Open(ServiceContext& context, const Call& call) {
    RequireSelf(call);
    std::string name = call.fields.Key("name");
    size_t max_games = context.options.limits.max_saved_games;
    // Only a new name can hit the limit; a game the player already has still opens. Opening also
    // settles a conflict, so the revision returned is the one to read and to commit from.
    std::optional<SavedGameHead> head = context.storage.OpenSavedGame(call.player, name, max_games, context.Now());
    if (!head) {
        throw ApiError(ErrorCode::kTooLarge, "a player keeps at most " + std::to_string(max_games) + " saved games");
    }
    return Reply({{"name", name},
                  {"revision", head->revision},
                  {"played_time_ms", head->played_time_ms},
                  {"description", head->description},
                  {"modified_at", head->modified_at},
                  {"created", head->created}});
}

std::string ReadGame(ServiceContext& context, const Call& call) {
    std::string name = call.fields.Key("name");
    int64_t revision = call.fields.Integer("revision", 1, kMaxInteger);
    // The revision must match exactly. A commit replaces its base and an open drops the losing
    // versions, so a number learned earlier may be gone.
    std::optional<std::vector<uint8_t>> data = context.storage.ReadSavedGame(call.player, name, revision);
    if (!data) throw ApiError(ErrorCode::kNotFound, "no such saved game revision; open the game again");
    return Reply({{"name", name}, {"revision", revision}, {"data", EncodeBase64(*data)}});
}

std::string Commit(ServiceContext& context, const Call& call) {
    std::string name = call.fields.Key("name");
    SavedGameCommit commit;
    commit.base_revision = call.fields.Integer("revision", 1, kMaxInteger);
    commit.data = DecodeData(call.fields);
    // Leaving this out differs from sending 0: storage then carries over the base version's play
    // time, or uses 0 if that base is gone. The description works the same way.
    commit.played_time_ms = call.fields.OptionalInteger("played_time_ms", 0, kMaxInteger);
    commit.description = call.fields.OptionalText("description", call.fields.limits().max_value_bytes);
    if (std::optional<std::string> key = call.fields.OptionalKey("idempotency_key")) {
        // The hash needs the data, play time and description already set; taken earlier, different
        // commits under one key would look alike.
        commit.idempotency = IdempotencyKey{*key, CommitHash(name, commit)};
    }
    commit.max_versions = context.options.limits.max_saved_game_versions;
    // If revision 3 stands alone, a commit from it stores 4 and drops 3. A second commit from 3
    // then stores 5 beside 4 and reports a conflict, which is still a successful reply.
    std::optional<CommitOutcome> outcome = context.storage.CommitSavedGame(call.player, name, commit, context.Now());
    if (!outcome) throw ApiError(ErrorCode::kNotFound, "no saved game has this name; open it first");
    // A replayed commit passes this check and gets the first commit's revision and conflict flag
    // again.
    if (outcome->status == CommitOutcome::Status::kKeyReused) {
        throw ApiError(ErrorCode::kConflict, "this idempotency key came with another commit; a new commit needs a new key");
    }
    return Reply({{"name", name}, {"revision", outcome->revision}, {"conflict", outcome->conflict}});
}

}  // namespace

void AddSavedGameRoutes(Router& router, ServiceContext& context) {
    // The handlers hold the context by reference, so it must outlive the router. None of these
    // routes names a Work, so they count as kMayWait.
    router.Add("POST", "/v1/saved-games/sign-in", Access::kPlayer, [&](Call& call) {
        // The identity is random rather than derived, so knowing a public player id
        // tells nothing about it.
        std::string candidate = NewPlayerId();
        candidate.append(NewPlayerId()).insert(0, 1, 'G');
        std::string id = context.storage.SavedGamesIdentity(call.player, candidate);
        return Reply({{"saved_games_player_id", id}});
    });
    router.Add("POST", "/v1/saved-games/open", Access::kPlayer, [&](Call& call) { return Open(context, call); });
    router.Add("POST", "/v1/saved-games/read", Access::kPlayer, [&](Call& call) { return ReadGame(context, call); });
    router.Add("POST", "/v1/saved-games/commit", Access::kPlayer, [&](Call& call) { return Commit(context, call); });
}

}  // namespace tabby::server
