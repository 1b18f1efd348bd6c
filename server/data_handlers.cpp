// Title data (read by players, written by operators), user data and publisher data.
#include <mutex>
#include <optional>

#include "server/api_error.h"
#include "server/replies.h"
#include "server/routes.h"

namespace tabby::server {

namespace {

// A missing permission means private; any other word than the two is refused, not replaced by the
// default.
std::string Permission(const Call& call) {
    std::string permission = call.fields.OptionalKey("permission").value_or("private");
    if (permission != "private" && permission != "public") {
        throw ApiError(ErrorCode::kInvalidValue, "'permission' must be \"private\" or \"public\"");
    }
    return permission;
}

}  // namespace

void AddDataRoutes(Router& router, ServiceContext& context) {
    router.Add("POST", "/v1/title-data/get", Access::kPlayer, [&](Call&) {
        // Starts as an explicit object so that having no title data gives {} and not null.
        nlohmann::json data = nlohmann::json::object();
        for (const auto& [key, entry] : context.storage.TitleData()) data[key] = entry.value;
        return Reply({{"data", data}});
    });
    router.Add("POST", "/v1/user-data/get", Access::kPlayer, [&](Call& call) {
        RequireSelf(call);
        // The cache holds the finished reply, so a hit needs neither the lock nor storage nor any
        // JSON work.
        if (std::optional<std::string> body = context.user_data.Find(call.player)) return std::move(*body);
        // Under the player's lock, a write cannot commit between this read and the store.
        std::lock_guard lock(context.PlayerLock(call.player));
        std::string body = Reply({{"data", DataJson(context.storage.UserData(call.player))}});
        // Requests that miss together take turns on the lock, and each stores what it has read
        // itself.
        context.user_data.Store(call.player, body);
        return body;
    }, Work::kInMemory);
    router.Add("POST", "/v1/user-data/set", Access::kPlayer, [&](Call& call) {
        RequireSelf(call);
        // Fields are read and checked before the lock is taken, so a malformed request throws
        // without dropping the cached reply.
        std::map<std::string, std::string> entries = call.fields.TextMap("data");
        std::string permission = Permission(call);
        // Forgotten before the write, so even a failed commit leaves nothing stale behind.
        std::lock_guard lock(context.PlayerLock(call.player));
        // From here until the write is done, a get misses the cache and waits for the lock, so it
        // cannot put the old data back.
        context.user_data.Forget(call.player);
        const Limits& limits = context.options.limits;
        // One permission goes with the whole call and is applied to all its entries.
        if (!context.storage.SetUserData(call.player, entries, permission,
                                         {limits.max_user_data_keys, limits.max_user_data_bytes}, context.Now())) {
            throw ApiError(ErrorCode::kTooLarge, "a player keeps at most " + std::to_string(limits.max_user_data_keys) +
                                                     " user-data keys and " +
                                                     std::to_string(limits.max_user_data_bytes) +
                                                     " bytes of keys and values; remove some first");
        }
        // Counts the entries sent, including those whose value was already the same.
        return Reply({{"updated", entries.size()}});
    });
    // Read from storage on every call. With no cached reply to keep in step, neither
    // publisher-data route takes the player's lock.
    router.Add("POST", "/v1/publisher-data/get", Access::kPlayer, [&](Call& call) {
        RequireSelf(call);
        return Reply({{"data", DataJson(context.storage.PublisherData(call.player))}});
    });
    router.Add("POST", "/v1/publisher-data/remove", Access::kPlayer, [&](Call& call) {
        RequireSelf(call);
        std::vector<std::string> keys = call.fields.KeyList("keys");
        return Reply({{"removed", context.storage.RemovePublisherData(call.player, keys)}});
    });
}

}  // namespace tabby::server
