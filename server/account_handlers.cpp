// Logins, device links and the account's profile.
#include "server/api_error.h"
#include "server/login.h"
#include "server/profile_fields.h"
#include "server/replies.h"
#include "server/routes.h"
#include "server/tokens.h"

namespace tabby::server {

namespace {

constexpr size_t kMaxDisplayName = 64;
constexpr size_t kMaxUrl = 1024;
// Ten minutes, or 600,000 ms.
constexpr int64_t kSessionSweepEveryMs = 10 * 60 * 1000;

// Runs on the back of logins instead of a timer, and lets one caller through per interval. Say the
// sweep is due at 1,000,000 and two logins arrive at 1,000,500: both pass the time test, the first
// swaps in 1,600,500 and sweeps, and the second finds the value changed, fails its exchange and
// returns.
void SweepExpiredSessions(ServiceContext& context, int64_t now) {
    int64_t due = context.next_session_sweep.load();
    if (now < due || !context.next_session_sweep.compare_exchange_strong(due, now + kSessionSweepEveryMs)) return;
    context.storage.DeleteExpiredSessions(now);
}

// Shared by the device and custom logins, which differ only in the identity kind and the field it
// is read from. Accounts are created by default; a client that sends create_account as false gets
// a not-found error when the storage step yields no outcome.
std::string Login(ServiceContext& context, Call& call, Identity kind, const char* identity_field) {
    CheckTitle(context, call.fields);
    std::string identity = call.fields.Key(identity_field);
    bool create = call.fields.Bool("create_account", true);
    std::optional<std::string> reply =
        LoginReply(context, [&](const std::string& new_player_id, const NewSession& session, int64_t now) {
            return context.storage.Login(kind, identity, create, new_player_id, session, now);
        });
    if (!reply) throw ApiError(ErrorCode::kNotFound, "no account has this identity");
    return *reply;
}

// Ends the session the call came with.
std::string Logout(ServiceContext& context, const Call& call) {
    // The reply is the same whether or not a session was found, so repeating a logout is no error.
    std::optional<SessionKey> key = SessionKeyOf(BearerSecret(call.request.authorization));
    if (key && context.storage.DeleteSession(*key)) context.sessions.Forget(key->token_hash);
    return Reply({{"logged_out", true}});
}

std::string RevokeSessions(ServiceContext& context, const Call& call) {
    int64_t revoked = context.storage.DeleteSessions(call.player);
    // The stored sessions go first, so that once the cache is cleared there are no rows left to
    // fill it from again.
    context.sessions.ForgetPlayer(call.player);
    return Reply({{"revoked", revoked}});
}

// Linking a device already on this account succeeds and says so through already_linked, so a
// client can repeat the call. A device held by another account leaves the switch and ends in the
// conflict error.
std::string LinkDevice(ServiceContext& context, Call& call) {
    std::string device_id = call.fields.Key("device_id");
    switch (context.storage.LinkDevice(call.player, device_id, context.Now())) {
        case LinkOutcome::kLinked: return Reply({{"linked", true}, {"already_linked", false}});
        case LinkOutcome::kAlreadyLinkedHere: return Reply({{"linked", true}, {"already_linked", true}});
        case LinkOutcome::kLinkedElsewhere: break;
    }
    throw ApiError(ErrorCode::kConflict, "this device id is linked to another account");
}

// One row for each profile field a player can edit. The field name serves as both the request key
// and the reply key, and check returns nothing, so it can refuse a value only by throwing.
struct ProfileRoute {
    const char* path;
    const char* field;
    ProfileField column;
    size_t max_bytes;
    void (*check)(const std::string&);
};

}  // namespace

// Throws on a mismatch, so it belongs ahead of any work done for the request.
void CheckTitle(const ServiceContext& context, const Fields& fields) {
    if (fields.Key("title_id") != context.options.title_id) {
        throw ApiError(ErrorCode::kNotFound, "this server does not serve that title");
    }
}

// Holds the part common to logins: it makes the token and session, lets the given step find or
// create the account and store the session, then caches the session and builds the reply. An empty
// result means the step found no account, and the caller chooses the error.
std::optional<std::string> LoginReply(ServiceContext& context, const LoginStep& login) {
    int64_t now = context.Now();
    std::string token = NewSessionToken(now);
    // The step receives the key derived from the token, not the token, which goes out only in the
    // reply. The key is dereferenced unchecked because the token was made just above.
    NewSession session{*SessionKeyOf(token), now + context.options.token_lifetime_ms};
    // Read before the session exists: a disable or revoke that lands between storing it and
    // remembering it here (through this process or another) keeps it out of the cache.
    uint64_t epoch = context.sessions.Epoch(session.key.token_hash);
    // The new player id is only an offer in case an account is created; the cache and the reply
    // take the id from the outcome.
    std::optional<LoginOutcome> outcome = login(NewPlayerId(), session, now);
    if (!outcome) return std::nullopt;
    // Thrown before Remember, so a login to a disabled account puts nothing in the session cache.
    if (outcome->disabled) throw ApiError(ErrorCode::kForbidden, "this account is disabled");
    context.sessions.Remember(session.key.token_hash, {outcome->player.key, outcome->player.id, session.expires_at},
                              epoch);
    SweepExpiredSessions(context, now);
    return Reply({{"player_id", outcome->player.id},
                  {"created", outcome->created},
                  {"session_token", token},
                  {"expires_at", session.expires_at}});
}

// The handlers keep a reference to the context, so it must outlive the router.
void AddAccountRoutes(Router& router, ServiceContext& context) {
    router.Add("POST", "/v1/login/device", Access::kLogin,
               [&](Call& call) { return Login(context, call, Identity::kDevice, "device_id"); });
    router.Add("POST", "/v1/login/custom", Access::kLogin,
               [&](Call& call) { return Login(context, call, Identity::kCustom, "custom_id"); });
    router.Add("POST", "/v1/logout", Access::kPlayer, [&](Call& call) { return Logout(context, call); });
    router.Add("POST", "/v1/account/sessions/revoke", Access::kPlayer,
               [&](Call& call) { return RevokeSessions(context, call); });
    router.Add("POST", "/v1/account/delete", Access::kPlayer, [&](Call& call) {
        context.DeleteAccount(call.player);
        return Reply({{"deleted", true}});
    });
    router.Add("POST", "/v1/account/link-device", Access::kPlayer,
               [&](Call& call) { return LinkDevice(context, call); });
    router.Add("POST", "/v1/account/unlink-device", Access::kPlayer, [&](Call& call) {
        // Both refusals leave the link in place, but the last identity is a conflict the player
        // can solve by linking another, while a device not linked here falls out of the switch to
        // the not-found error.
        switch (context.storage.UnlinkDevice(call.player, call.fields.Key("device_id"))) {
            case UnlinkOutcome::kUnlinked: return Reply({{"unlinked", true}});
            case UnlinkOutcome::kNotLinkedHere: break;
            case UnlinkOutcome::kLastIdentity:
                throw ApiError(ErrorCode::kConflict, "this is the account's last way to log in; link another first");
        }
        throw ApiError(ErrorCode::kNotFound, "this device id is not linked to this account");
    });
    router.Add("POST", "/v1/account/get", Access::kPlayer, [&](Call& call) {
        RequireSelf(call);
        std::optional<PlayerRecord> player = context.storage.PlayerByKey(call.player);
        if (!player) throw ApiError(ErrorCode::kNotFound, "the account no longer exists");
        return Reply(AccountJson(*player));
    });

    // Static because the handlers below keep references to its rows long after this function has
    // returned.
    static constexpr ProfileRoute kProfileRoutes[] = {
        {"/v1/account/display-name", "display_name", ProfileField::kDisplayName, kMaxDisplayName, CheckDisplayName},
        {"/v1/account/avatar", "avatar_url", ProfileField::kAvatarUrl, kMaxUrl, CheckAvatarUrl},
        {"/v1/account/country", "country", ProfileField::kCountry, 2, CheckCountry},
    };
    for (const ProfileRoute& route : kProfileRoutes) {
        // The loop variable is itself a reference, so capturing it binds the handler to the table
        // row and not to something that ends with the iteration.
        router.Add("POST", route.path, Access::kPlayer, [&context, &route](Call& call) {
            RequireSelf(call);
            // The size limit and the field's own check both come before the write, so a refused
            // value changes nothing. ProfileChanged follows the write, so it is not called for a
            // refused value either.
            std::string value = call.fields.Text(route.field, route.max_bytes);
            route.check(value);
            context.storage.UpdateProfile(call.player, route.column, value);
            context.ProfileChanged();
            return Reply({{route.field, value}});
        });
    }
}

}  // namespace tabby::server
