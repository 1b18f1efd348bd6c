/*
 * Signs a player in to a backup account, then opens, reads and commits saved games as JSON calls
 * over the transport. Sign-in takes two calls, one for the account and one for its saved-games
 * identity, and session_ and playerId_ are set only when both succeed. The later calls send
 * session_ as their authorization, and an open yields the revision that a read or a commit sends
 * back through its handle. Each answer passes through StatusOf, so a 401 at any step clears the
 * session and the player id.
 */
#include "platform/online/backup_saved_games.h"

#include <nlohmann/json.hpp>

#include <utility>

#include "common/base64.h"
#include "host/runtime.h"
#include "host/sign_in_prompt.h"
#include "platform/online/api_backend_client.h"

namespace tabby {

namespace {

using nlohmann::json;

// Parsing is told not to throw, so a malformed body comes out as a discarded value, which is not
// an object and becomes {}. A valid array or string ends up the same way. Callers can therefore
// index the result by key: on an object a missing key gives null and fails their type check, while
// on an array it would throw.
json Object(const ApiAnswer& answer) {
    json body = json::parse(answer.body, nullptr, false);
    return body.is_object() ? body : json::object();
}

}  // namespace

BackupSavedGames::BackupSavedGames(ApiTransport& transport, Runtime& runtime, std::string titleId)
    : transport_(transport), runtime_(runtime), titleId_(std::move(titleId)) {}

// AnswerError gives nothing for a 2xx answer, so "unexpected answer" is logged when the status was
// fine but the reply lacked its token or player id.
void BackupSavedGames::Refuse(const std::string& what, const ApiAnswer& answer) {
    std::optional<BackendError> error = AnswerError(answer);
    runtime_.log().LogWarning(what + ": " + (error ? error->code + " " + error->message : "unexpected answer"));
}

SavedGameStatus BackupSavedGames::StatusOf(const ApiAnswer& answer) {
    if (answer.status >= 200 && answer.status < 300) return SavedGameStatus::Success;
    if (answer.status == 0) return answer.timedOut ? SavedGameStatus::TimeoutError : SavedGameStatus::InternalError;
    // Both fields go together, so IsAuthenticated turns false and PlayerId turns empty at once.
    // Later calls carry an empty authorization until a sign-in succeeds.
    if (answer.status == 401) {
        session_.clear();
        playerId_.clear();
        return SavedGameStatus::AuthenticationError;
    }
    if (answer.status == 400 || answer.status == 404 || answer.status == 413) return SavedGameStatus::BadInputError;
    return SavedGameStatus::InternalError;
}

void BackupSavedGames::SignIn(std::function<void(bool)> done) {
    SignInPrompt* prompt = runtime_.services().Find<SignInPrompt>();
    if (prompt == nullptr) {
        runtime_.log().LogWarning("No sign-in prompt: the saved games stay signed out");
        // The refusal goes through the main-thread queue instead of being called from inside
        // SignIn.
        runtime_.mainThread().Post([done = std::move(done)] { done(false); });
        return;
    }
    prompt->AskForAccount([this, done = std::move(done)](SignInAnswer answer) mutable {
        if (answer.choice == SignInAnswer::Choice::Cancel) {
            done(false);
            return;
        }
        SignInWith(answer, std::move(done));
    });
}

void BackupSavedGames::SignInWith(const SignInAnswer& answer, std::function<void(bool)> done) {
    bool create = answer.choice == SignInAnswer::Choice::Create;
    json body = {{"title_id", titleId_}, {"name", answer.name}, {"password", answer.password}};
    transport_.Send({create ? "/v1/backup-account/create" : "/v1/backup-account/sign-in", "", body.dump()},
                    [this, done = std::move(done)](ApiAnswer account) mutable {
                        json reply = Object(account);
                        // StatusOf runs first, so a 401 for this account also clears a session
                        // held from an earlier sign-in. Other refusals leave that session as it
                        // was.
                        if (StatusOf(account) != SavedGameStatus::Success || !reply["session_token"].is_string()) {
                            Refuse("Backup account refused", account);
                            done(false);
                            return;
                        }
                        std::string session = "Bearer " + reply["session_token"].get<std::string>();
                        // The new session travels in the capture and is not stored yet, so a
                        // failure of this second call does not leave a session without its player
                        // id.
                        transport_.Send({"/v1/saved-games/sign-in", session, "{}"},
                                        [this, session, done = std::move(done)](ApiAnswer identity) {
                                            json id = Object(identity);
                                            if (StatusOf(identity) != SavedGameStatus::Success ||
                                                !id["saved_games_player_id"].is_string()) {
                                                Refuse("Saved games sign-in refused", identity);
                                                done(false);
                                                return;
                                            }
                                            session_ = session;
                                            playerId_ = id["saved_games_player_id"].get<std::string>();
                                            done(true);
                                        });
                    });
}

void BackupSavedGames::OpenWithAutomaticConflictResolution(std::string name,
                                                           std::function<void(SavedGameStatus, SavedGameHandle)> done) {
    json body = {{"name", name}};
    transport_.Send({"/v1/saved-games/open", session_, body.dump()},
                    [this, name, done = std::move(done)](ApiAnswer answer) {
                        SavedGameStatus status = StatusOf(answer);
                        json reply = Object(answer);
                        // A failed open still hands back a handle, with the name and revision 0,
                        // so callers must check the status first. A 200 without an integer
                        // revision is turned into InternalError, because a read or a commit has to
                        // send that number.
                        SavedGameHandle game{name, 0};
                        if (status == SavedGameStatus::Success) {
                            if (!reply["revision"].is_number_integer()) {
                                status = SavedGameStatus::InternalError;
                            } else {
                                game.revision = reply["revision"].get<std::int64_t>();
                            }
                        }
                        done(status, game);
                    });
}

void BackupSavedGames::ReadBinaryData(const SavedGameHandle& game,
                                      std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) {
    // The handle is copied into the body before Send, so game need not outlive this call.
    json body = {{"name", game.name}, {"revision", game.revision}};
    transport_.Send({"/v1/saved-games/read", session_, body.dump()}, [this, done = std::move(done)](ApiAnswer answer) {
        SavedGameStatus status = StatusOf(answer);
        if (status != SavedGameStatus::Success) {
            done(status, {});
            return;
        }
        json reply = Object(answer);
        // A 2xx answer can still fail here: missing or non-string data and text that does not
        // decode both become an Error, reported as InternalError with no bytes.
        Result<std::vector<std::uint8_t>> bytes =
            reply["data"].is_string() ? DecodeBase64(reply["data"].get<std::string>()) : Error{"no data"};
        if (!bytes) {
            done(SavedGameStatus::InternalError, {});
            return;
        }
        done(SavedGameStatus::Success, std::move(bytes).value());
    });
}

// Success rests on the status alone. The reply's body is not read, and the caller's handle keeps
// the revision it had.
void BackupSavedGames::CommitUpdate(const SavedGameHandle& game, std::vector<std::uint8_t> data,
                                    std::function<void(SavedGameStatus)> done) {
    json body = {{"name", game.name}, {"revision", game.revision}, {"data", EncodeBase64(data)}};
    transport_.Send({"/v1/saved-games/commit", session_, body.dump()},
                    [this, done = std::move(done)](ApiAnswer answer) { done(StatusOf(answer)); });
}

}  // namespace tabby
