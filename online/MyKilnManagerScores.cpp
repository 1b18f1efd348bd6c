// Scores and leaderboards on the backend's player statistics, and the country flags of rows.
#include <utility>

#include "host/runtime.h"
#include "online/MyKilnManager.h"

namespace tabby {

namespace {

// Prefix "GetLeaderboard", name "Default", scope "Global" and 10 rows give "GetLeaderboard =>
// Success! (Statistic 'Default', Global, 10 items found)".
std::string LeaderboardLine(const char* prefix, const std::string& name, const char* scope, size_t rows) {
    return std::string(prefix) + " => Success! (Statistic '" + name + "', " + scope + ", " + std::to_string(rows) +
           " items found)";
}

}  // namespace

// Sends the value without comparing it; PostScore makes that decision. Errors go through
// KilnErrorCallback, and success does not run for them.
void MyKilnManager::SendStatistic(const std::string& name, int value, std::function<void(const StatisticAck&)> success) {
    // name is a reference to the caller's string, which may be gone when the reply arrives, so the
    // handler captures a copy.
    backend().UpdateStatistic(name, value, [this, name, value, success = std::move(success)](BackendReply<StatisticAck> reply) {
        if (!reply.ok()) {
            KilnErrorCallback(&*reply.error);
            return;
        }
        if (success) success(reply.value);
        runtime().log().Log("TallyBoard.UpdateStat => Success! (Statistic '" + name + "', value " + std::to_string(value) + ")");
    });
}

// With onlyMax the stored value is read first and a score is sent only if it is higher. Against a
// stored 50, a score of 70 is sent, while 50 or 40 sends nothing and successPostScore does not
// run. Without onlyMax the score is sent directly, even if it is lower.
void MyKilnManager::PostScore(std::string statisticName, int value, bool onlyMax,
                              std::function<void(const StatisticAck&)> successPostScore) {
    if (!isLoggedOnKiln_) {
        runtime().log().LogError("TallyBoard.UpdateStat => Not logged on Kiln!");
        return;
    }
    if (!onlyMax) {
        SendStatistic(statisticName, value, std::move(successPostScore));
        return;
    }
    backend().GetStatistics({statisticName}, [this, statisticName, value, successPostScore = std::move(successPostScore)](
                                                 BackendReply<std::vector<StatisticValue>> reply) {
        // The stored value is unknown after a failed read, so nothing is sent; sending could
        // replace a higher score.
        if (!reply.ok()) return;
        for (const StatisticValue& current : reply.value) {
            if (current.name != statisticName) continue;
            runtime().log().Log("Score=" + std::to_string(current.value));
            if (current.value < value) SendStatistic(statisticName, value, successPostScore);
            // Leaves after the matching entry whether or not the score was sent, so the send after
            // the loop is reached only when the statistic is absent.
            return;
        }
        // No value yet: this is the player's first score, and it is what the board needs most.
        SendStatistic(statisticName, value, successPostScore);
    });
}

// Without a login neither callback runs and only the log shows it. A backend error goes to the
// error argument alone: KilnError is not raised and no log line is written.
void MyKilnManager::GetLeaderboard(std::string statisticName, bool friendsOnly, int maxResultsCount,
                                   std::function<void(const std::vector<LeaderboardRow>&)> successCallback,
                                   std::function<void(const BackendError&)> error, int startPosition) {
    if (!isLoggedOnKiln_) {
        runtime().log().LogError("GetLeaderboard => Not logged on Kiln!");
        return;
    }
    backend().GetLeaderboard(statisticName, startPosition, maxResultsCount, _profileConstraints, friendsOnly,
                             [this, statisticName, friendsOnly, successCallback = std::move(successCallback),
                              error = std::move(error)](BackendReply<std::vector<LeaderboardRow>> reply) {
                                 if (!reply.ok()) {
                                     if (error) error(*reply.error);
                                     return;
                                 }
                                 // The rows belong to the reply and end with this handler, so a
                                 // receiver that wants to keep them must copy them.
                                 if (successCallback) successCallback(reply.value);
                                 runtime().log().Log(LeaderboardLine("GetLeaderboard", statisticName,
                                                                     friendsOnly ? "Friends" : "Global", reply.value.size()));
                             });
}

// Follows the same rules as GetLeaderboard for login, errors and the lifetime of the rows, but
// asks for the part of the board around a player and has no friends filter. Its log line therefore
// says "Global" each time.
void MyKilnManager::GetLeaderboardAroundMe(std::string statisticName, int maxResultsCount,
                                           std::function<void(const std::vector<LeaderboardRow>&)> successCallback,
                                           std::function<void(const BackendError&)> error) {
    if (!isLoggedOnKiln_) {
        runtime().log().LogError("GetLeaderboard => Not logged on Kiln!");
        return;
    }
    backend().GetLeaderboardAroundPlayer(
        statisticName, maxResultsCount, "", _profileConstraints,
        [this, statisticName, successCallback = std::move(successCallback),
         error = std::move(error)](BackendReply<std::vector<LeaderboardRow>> reply) {
            if (!reply.ok()) {
                if (error) error(*reply.error);
                return;
            }
            if (successCallback) successCallback(reply.value);
            runtime().log().Log(LeaderboardLine("Around Me GetLeaderboard", statisticName, "Global", reply.value.size()));
        });
}

// May be called before login, unlike the two methods above, since the coroutine waits for it.
void MyKilnManager::GetPositionLB(std::string statisticName, std::function<void(const std::string&, int, int)> complete) {
    StartCoroutine(WaitForPosition(std::move(statisticName), std::move(complete)));
}

Routine MyKilnManager::WaitForPosition(std::string statisticName, std::function<void(const std::string&, int, int)> complete) {
    // There is no time limit, so without a successful device login the coroutine keeps waiting and
    // complete does not run.
    co_await WaitUntil{[this] { return isLoggedOnKiln_; }};
    // kilnUserId_ is read only after the wait, as it is empty until the login reply fills it. One
    // row is asked for, which is why the handler looks at the first row alone.
    backend().GetLeaderboardAroundPlayer(statisticName, 1, kilnUserId_, _profileConstraints,
                                         [complete = std::move(complete)](BackendReply<std::vector<LeaderboardRow>> reply) {
                                             // An error or an empty answer ends silently, so a
                                             // caller should show something sensible until
                                             // complete runs.
                                             if (!reply.ok() || reply.value.empty()) return;
                                             const LeaderboardRow& row = reply.value.front();
                                             complete(row.displayName, row.position, row.statValue);
                                         });
}

// With flagEndpoint "F/" and country "us" this gives "F/us/flat/64.png". No slash is added after
// the endpoint, so it must already end in one.
std::string MyKilnManager::GetLinkFlat(std::string_view country) const {
    return flagEndpoint + std::string(country) + "/flat/64.png";
}

// fileID names the file the picture is kept in, so it should differ for each country; an empty one
// shares the "temp" file.
void MyKilnManager::LoadFlat(std::string_view country, std::string fileID, std::function<void(const WebRequest&)> www) {
    DownloadOrCache(GetLinkFlat(country), std::move(fileID), std::move(www));
}

}  // namespace tabby
