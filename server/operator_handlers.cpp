// The operator API: publishing title data (gift codes), mail, remote settings, reading
// analytics counts and looking players up.
#include "server/api_error.h"
#include "server/replies.h"
#include "server/routes.h"

namespace tabby::server {

namespace {

// Finds one player by any of three ids. An id that is present but empty is refused by OptionalKey,
// not treated as absent.
std::string LookUp(ServiceContext& context, const Call& call) {
    std::optional<std::string> player_id = call.fields.OptionalKey("player_id");
    std::optional<std::string> device_id = call.fields.OptionalKey("device_id");
    std::optional<std::string> custom_id = call.fields.OptionalKey("custom_id");
    // Absent and null ids count as 0, so the sum must be 1. player_id together with device_id
    // gives 2 and is refused; otherwise the chain below would silently ignore one of them.
    if (int(bool(player_id)) + int(bool(device_id)) + int(bool(custom_id)) != 1) {
        throw ApiError(ErrorCode::kInvalidValue, "give exactly one of player_id, device_id and custom_id");
    }
    // Exactly one id is set by now, so the last branch can dereference custom_id without testing
    // it.
    std::optional<PlayerRecord> player = player_id ? context.storage.PlayerById(*player_id)
                                         : device_id
                                             ? context.storage.PlayerByIdentity(Identity::kDevice, *device_id)
                                             : context.storage.PlayerByIdentity(Identity::kCustom, *custom_id);
    if (!player) throw ApiError(ErrorCode::kNotFound, "no such player");
    nlohmann::json out = AccountJson(*player);
    out["device_ids"] = context.storage.DeviceIds(player->key);
    return Reply({{"player", out}});
}

}  // namespace

// Registers the admin routes, each with Access::kOperator. The handlers read and check their
// fields before the first write, so a bad field leaves storage unchanged. They hold references to
// the context and its storage, which must both outlive the router.
void AddOperatorRoutes(Router& router, ServiceContext& context) {
    Storage& storage = context.storage;
    router.Add("POST", "/v1/admin/title-data/set", Access::kOperator, [&storage, &context](Call& call) {
        std::map<std::string, std::string> entries = call.fields.TextMap("data");
        storage.SetTitleData(entries, context.Now());
        // Counts the entries sent, whether or not their values differ from what was stored.
        return Reply({{"updated", entries.size()}});
    });
    router.Add("POST", "/v1/admin/title-data/remove", Access::kOperator, [&storage](Call& call) {
        // Reports what storage returns, not the number of keys sent. Repeated keys are folded by
        // KeyList before they get there.
        return Reply({{"removed", storage.RemoveTitleData(call.fields.KeyList("keys"))}});
    });
    router.Add("POST", "/v1/admin/mail/put", Access::kOperator, [&storage, &context](Call& call) {
        PlayerRecord player = RequirePlayer(storage, call, "player_id");
        std::map<std::string, std::string> entries = call.fields.TextMap("data");
        // The write uses the key of the resolved record, not the id text from the body.
        storage.SetPublisherData(player.key, entries, context.Now());
        return Reply({{"updated", entries.size()}});
    });
    router.Add("POST", "/v1/admin/remote-settings/set", Access::kOperator, [&storage, &context](Call& call) {
        std::map<std::string, double> settings = call.fields.NumberMap("settings");
        storage.SetRemoteSettings(settings, context.Now());
        return Reply({{"updated", settings.size()}});
    });
    router.Add("POST", "/v1/admin/remote-settings/remove", Access::kOperator, [&storage](Call& call) {
        return Reply({{"removed", storage.RemoveRemoteSettings(call.fields.KeyList("keys"))}});
    });
    router.Add("POST", "/v1/admin/analytics/counts", Access::kOperator,
               [&storage](Call&) { return Reply({{"counts", storage.EventCounts()}}); });
    router.Add("POST", "/v1/admin/players/lookup", Access::kOperator,
               [&context](Call& call) { return LookUp(context, call); });
    router.Add("POST", "/v1/admin/players/delete", Access::kOperator, [&context](Call& call) {
        context.DeleteAccount(RequirePlayer(context.storage, call, "player_id").key);
        return Reply({{"deleted", true}});
    });
    router.Add("POST", "/v1/admin/players/disable", Access::kOperator, [&context](Call& call) {
        PlayerKey player = RequirePlayer(context.storage, call, "player_id").key;
        // A body with only "player_id" disables the account; enabling it again takes an explicit
        // false.
        bool disabled = call.fields.Bool("disabled", true);
        context.storage.SetDisabled(player, disabled, context.Now());
        // Done after the storage write: in the other order, a request arriving in between could
        // put a session back in the cache while the account still counted as enabled. Enabling
        // leaves the cache alone.
        if (disabled) context.sessions.ForgetPlayer(player);
        return Reply({{"disabled", disabled}});
    });
    router.Add("POST", "/v1/admin/players/social", Access::kOperator, [&context](Call& call) {
        PlayerRecord player = RequirePlayer(context.storage, call, "player_id");
        std::string social_id = call.fields.Key("social_id");
        // Read as Text, so the name may be empty, while social_id is read as a Key and may not.
        std::string social_name = call.fields.Text("social_name", context.options.limits.max_value_bytes);
        context.storage.SetSocial(player.key, social_id, social_name);
        return Reply({{"updated", true}});
    });
}

}  // namespace tabby::server
