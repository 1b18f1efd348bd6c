// Statistics, leaderboard pages and the friend lists that friends pages are made of.
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "server/api_error.h"
#include "server/replies.h"
#include "server/routes.h"

namespace tabby::server {

namespace {

// Keeps start and max_count within 32 bits, so adding the two cannot overflow an int64_t.
constexpr int64_t kMaxStart = std::numeric_limits<int32_t>::max();

// Flags combined in PageRequest::profile. display_name has no bit because PageReply always sends
// it.
enum ProfileBits : unsigned { kAvatar = 1, kCountry = 2 };

// A page request after its checks. The name is kept beside the id because the reply repeats the
// name while the ranking calls take the id.
struct PageRequest {
    std::string statistic_name;
    StatisticId statistic = 0;
    int64_t start = 0;
    int64_t count = 0;
    unsigned profile = 0;
};

// An absent list gives 0. avatar_url and country give 1 | 2 = 3 in either order, so requests that
// differ only in order share one cached page.
unsigned ProfileMask(const Fields& fields) {
    unsigned mask = 0;
    for (const std::string& name : fields.OptionalKeyList("profile").value_or(std::vector<std::string>{})) {
        if (name == "avatar_url") {
            mask |= kAvatar;
        } else if (name == "country") {
            mask |= kCountry;
        } else if (name != "display_name") {
            throw ApiError(ErrorCode::kInvalidValue, "'profile' may hold display_name, avatar_url and country");
        }
    }
    return mask;
}

// Without with_start, as for a page centred on a player, any "start" in the body is ignored and
// stays 0.
PageRequest ReadPageRequest(const ServiceContext& context, const Fields& fields, bool with_start) {
    PageRequest page;
    page.statistic_name = fields.Key("statistic");
    page.statistic = context.StatisticByName(page.statistic_name);
    if (with_start) page.start = fields.OptionalInteger("start", 0, kMaxStart).value_or(0);
    page.count = fields.Integer("max_count", 1, kMaxStart);
    // Kept apart from the range check so that too large a page is reported as kTooLarge, while 0
    // or a negative count is kInvalidValue. With the default limit 100 passes and 101 is refused.
    if (page.count > fields.limits().max_page_size) {
        throw ApiError(ErrorCode::kTooLarge,
                       "'max_count' is over " + std::to_string(fields.limits().max_page_size));
    }
    page.profile = ProfileMask(fields);
    return page;
}

// Builds the reply shared by all three page kinds. Players are fetched in one storage call and
// joined by key, so the rows follow the order of `entries` whatever order storage returns. `total`
// is the size of the whole board or friend group, not the number of rows.
std::string PageReply(ServiceContext& context, const PageRequest& page, const std::vector<RankedEntry>& entries,
                      int64_t total) {
    std::vector<PlayerKey> keys;
    for (const RankedEntry& entry : entries) keys.push_back(entry.player);
    std::unordered_map<PlayerKey, PlayerRecord> players;
    for (PlayerRecord& player : context.storage.PlayersByKeys(keys)) players.emplace(player.key, std::move(player));

    nlohmann::json rows = nlohmann::json::array();
    for (const RankedEntry& entry : entries) {
        // operator[] creates a default record when storage returned none for this key, so the
        // entry still keeps its row and position.
        const PlayerRecord& player = players[entry.player];
        nlohmann::json row = {{"position", entry.position},
                              {"player_id", player.id},
                              {"display_name", player.display_name},
                              {"value", entry.value}};
        if (page.profile & kAvatar) row["avatar_url"] = player.avatar_url;
        if (page.profile & kCountry) row["country"] = player.country;
        rows.push_back(std::move(row));
    }
    return Reply({{"statistic", page.statistic_name}, {"total", total}, {"rows", std::move(rows)}});
}

// The reply does not depend on who asks, so one cached page serves every caller.
std::string GlobalPage(ServiceContext& context, const Call& call) {
    PageRequest page = ReadPageRequest(context, call.fields, true);
    // Stamp before reading, so a change made while the page is built makes it stale.
    PageStamp stamp{context.ranking.Version(page.statistic), context.profile_version.load()};
    // Holds every input that shapes the reply: statistic 7, start 0, count 10 and both profile
    // bits give "7:0:10:3". The versions go in the stamp instead, so a rebuilt page replaces the
    // outdated one under the same key.
    std::string key = std::to_string(page.statistic) + ":" + std::to_string(page.start) + ":" +
                      std::to_string(page.count) + ":" + std::to_string(page.profile);
    if (std::shared_ptr<const std::string> cached = context.pages.Find(key, stamp)) return *cached;
    std::string body = PageReply(context, page, context.ranking.Page(page.statistic, page.start, page.count),
                                 context.ranking.Size(page.statistic));
    context.pages.Store(key, stamp, body);
    return body;
}

// Ranks the caller together with their friends. The result differs from caller to caller and is
// built anew each time, without the page cache.
std::string FriendsPage(ServiceContext& context, const Call& call) {
    PageRequest page = ReadPageRequest(context, call.fields, true);
    std::vector<PlayerKey> members = context.storage.Friends(call.player);
    members.push_back(call.player);
    std::vector<RankedEntry> all = context.ranking.Among(page.statistic, members);
    auto size = static_cast<int64_t>(all.size());
    // Clamping start keeps the iterator inside the list. With 5 entries, start 3 and max_count 10
    // give the last two; start 9 gives no rows but still a total of 5.
    auto first = all.begin() + std::min(page.start, size);
    std::vector<RankedEntry> rows(first, first + std::min(page.count, all.end() - first));
    return PageReply(context, page, rows, size);
}

std::string AroundPage(ServiceContext& context, const Call& call) {
    PageRequest page = ReadPageRequest(context, call.fields, false);
    PlayerKey around = call.player;
    // OptionalKey only tests for presence here; RequirePlayer reads the field again and supplies
    // the key. Without it the page centres on the caller.
    if (call.fields.OptionalKey("player_id")) around = RequirePlayer(context.storage, call, "player_id").key;
    return PageReply(context, page, context.ranking.Around(page.statistic, around, page.count),
                     context.ranking.Size(page.statistic));
}

std::string ReadStatistics(ServiceContext& context, const Call& call) {
    std::vector<std::string> names;
    if (auto asked = call.fields.OptionalKeyList("names")) {
        names = *asked;
    } else {
        // With no "names", every statistic in the context is considered. An empty list is not the
        // same: KeyList refuses it.
        for (const auto& [name, id] : context.statistics) names.push_back(name);
    }
    nlohmann::json out = nlohmann::json::array();
    for (const std::string& name : names) {
        std::optional<StatisticValue> value = context.ranking.Find(context.StatisticByName(name), call.player);
        // A statistic the caller has no value for is left out, so a client can tell "never set"
        // from a stored 0.
        if (value) out.push_back({{"name", name}, {"value", value->value}});
    }
    return Reply({{"statistics", out}});
}

std::string UpdateStatistic(ServiceContext& context, const Call& call) {
    RequireSelf(call);
    std::string name = call.fields.Key("name");
    StatisticId statistic = context.StatisticByName(name);
    auto bounds = context.options.statistic_bounds.find(name);
    // A statistic without configured bounds uses the defaults of StatisticBounds. A value outside
    // the range is refused, not clamped.
    StatisticBounds range = bounds == context.options.statistic_bounds.end() ? StatisticBounds{} : bounds->second;
    int64_t value = call.fields.Integer("value", range.min, range.max);
    {
        // Storage and ranking change together for this player, so they never disagree.
        std::lock_guard lock(context.PlayerLock(call.player));
        // Read under the lock, so two updates for the same player cannot both decide from the same
        // old value.
        std::optional<StatisticValue> current = context.ranking.Find(statistic, call.player);
        // Keeping the same value keeps the moment it was first reached.
        if (!current || current->value != value) {
            StatisticValue next{statistic, call.player, value, context.ranking.NextSeq()};
            // Storage is written first and the ranking takes what it returns. If the write throws,
            // the ranking still holds the old value.
            context.ranking.Set(context.storage.SetStatistic(next, context.Now()));
        }
    }
    // Looked up after the lock is released, so the position may already reflect later changes. 0
    // in the reply means no position was found.
    std::optional<RankedEntry> position = context.ranking.Position(statistic, call.player);
    return Reply({{"name", name}, {"value", value}, {"position", position ? position->position : 0}});
}

// Resolves the body's "player_id" to a storage key for both adding and removing, and refuses the
// caller's own.
PlayerKey OtherPlayer(ServiceContext& context, const Call& call) {
    PlayerRecord other = RequirePlayer(context.storage, call, "player_id");
    if (other.key == call.player) throw ApiError(ErrorCode::kInvalidValue, "a player cannot befriend themself");
    return other.key;
}

void AddFriendRoutes(Router& router, ServiceContext& context) {
    router.Add("POST", "/v1/friends/add", Access::kPlayer, [&](Call& call) {
        // The friend is resolved before AddFriend runs, so a bad id changes nothing. The limit is
        // passed into the storage call, and a false result is reported as a full list.
        if (!context.storage.AddFriend(call.player, OtherPlayer(context, call), context.options.limits.max_friends,
                                       context.Now())) {
            throw ApiError(ErrorCode::kTooLarge, "the friend list is full");
        }
        return Reply({{"added", true}});
    });
    router.Add("POST", "/v1/friends/remove", Access::kPlayer, [&](Call& call) {
        context.storage.RemoveFriend(call.player, OtherPlayer(context, call));
        return Reply({{"removed", true}});
    });
    router.Add("POST", "/v1/friends/get", Access::kPlayer, [&](Call& call) {
        nlohmann::json friends = nlohmann::json::array();
        for (const PlayerRecord& player : context.storage.PlayersByKeys(context.storage.Friends(call.player))) {
            friends.push_back({{"player_id", player.id}, {"display_name", player.display_name}});
        }
        return Reply({{"friends", friends}});
    });
}

}  // namespace

// The handlers capture `context` by reference and run long after this returns, so it must outlive
// the router.
void AddLeaderboardRoutes(Router& router, ServiceContext& context) {
    router.Add("POST", "/v1/statistics/get", Access::kPlayer, [&](Call& call) { return ReadStatistics(context, call); },
               Work::kInMemory);
    router.Add("POST", "/v1/statistics/update", Access::kPlayer,
               [&](Call& call) { return UpdateStatistic(context, call); });
    router.Add("POST", "/v1/leaderboard/page", Access::kPlayer, [&](Call& call) { return GlobalPage(context, call); },
               Work::kInMemory);
    router.Add("POST", "/v1/leaderboard/friends", Access::kPlayer,
               [&](Call& call) { return FriendsPage(context, call); });
    router.Add("POST", "/v1/leaderboard/around", Access::kPlayer, [&](Call& call) { return AroundPage(context, call); });
    AddFriendRoutes(router, context);
}

}  // namespace tabby::server
