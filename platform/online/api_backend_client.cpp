/*
 * Turns each backend operation into one JSON request over the transport and gives the caller a
 * reply that holds either a value or an error. The operations all go through Call, which
 * serializes the body, checks and parses the answer, and lets a small reader function pick out the
 * value. A login stores the session from its answer, and later operations send it: LinkDeviceId
 * uses the session of the latest login of either kind, the others that of the latest device login.
 * A login must therefore be answered before the operations that depend on its session are called.
 */
#include "platform/online/api_backend_client.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace tabby {

namespace {

using nlohmann::json;

// The answer's JSON object, or an error for an answer that is not one.
std::optional<BackendError> Parse(const ApiAnswer& answer, json& body) {
    // The status is settled first, so a failed request keeps its own error even when its body is
    // not JSON.
    if (std::optional<BackendError> error = AnswerError(answer)) return error;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends in the error below.
    body = json::parse(answer.body, nullptr, false);
    if (!body.is_object()) return BackendError{"internal", "the backend's answer is not a JSON object", {}};
    return std::nullopt;
}

// Sends `body` to `path` and hands the parsed answer to `read`, which may throw on an answer
// of the wrong shape; that, too, becomes an error.
template <class T, class Read>
void Call(ApiTransport& transport, const char* path, std::string session, const json& body, BackendDone<T> done,
          Read read) {
    // The session and body are fixed at the time of the call; a login answered later does not
    // change a request already sent.
    transport.Send({path, std::move(session), body.dump()},
                   [done = std::move(done), read = std::move(read)](ApiAnswer answer) {
                       BackendReply<T> reply;
                       json parsed;
                       reply.error = Parse(answer, parsed);
                       if (!reply.error) {
                           // Covers a missing key from at() and a wrong type from get(). Other
                           // exceptions are not caught here.
                           try {
                               reply.value = read(parsed);
                           } catch (const json::exception& e) {
                               reply.error = BackendError{"internal", std::string("unexpected answer: ") + e.what(), {}};
                           }
                       }
                       // Runs for success and failure alike, and outside the try block, so a JSON
                       // exception thrown by the callback is not reported as a bad answer. An
                       // empty callback is allowed.
                       if (done) done(std::move(reply));
                   });
}

// For operations whose answer carries no value. The answer must still be a JSON object, because
// Parse has checked it before this runs.
Nothing Ignore(const json&) { return {}; }

TextMap Values(const json& body) {
    TextMap values;
    // Each entry wraps its text in an object: {"data": {"coins": {"value": "5"}}} gives coins
    // mapped to "5". A value that is not a string throws, and Call turns that into an error.
    for (const auto& [key, entry] : body.at("data").items()) values[key] = entry.at("value").get<std::string>();
    return values;
}

std::vector<LeaderboardRow> Rows(const json& body) {
    std::vector<LeaderboardRow> rows;
    for (const json& row : body.at("rows")) {
        // Position, player id and value are required, and a row without one fails the whole
        // answer. The display name, avatar and country become empty text when their key is absent.
        rows.push_back({row.at("position").get<int>(), row.at("player_id").get<std::string>(),
                        row.value("display_name", ""), row.at("value").get<int>(), row.value("avatar_url", ""),
                        row.value("country", "")});
    }
    return rows;
}

json Profile(const ProfileConstraints& profile) {
    // Starting from an array rather than a null value sends [] when no flag is set. With the name
    // and location flags set, the list is ["display_name", "country"].
    json fields = json::array();
    if (profile.showDisplayName) fields.push_back("display_name");
    if (profile.showAvatarUrl) fields.push_back("avatar_url");
    if (profile.showLocations) fields.push_back("country");
    return fields;
}

json OwnPlayer(const std::string& playerId) {
    // An explicit object makes an empty id serialize as {} instead of null, with player_id left
    // out altogether.
    json body = json::object();
    if (!playerId.empty()) body["player_id"] = playerId;
    return body;
}

}  // namespace

std::optional<BackendError> AnswerError(const ApiAnswer& answer) {
    // Status 0 means that no HTTP answer arrived, so the text comes from the transport and the
    // code tells a timeout from other failures.
    if (answer.status == 0) return BackendError{answer.timedOut ? "timeout" : "network", answer.failure, {}};
    if (answer.status >= 200 && answer.status < 300) return std::nullopt;
    // These defaults stand unless the body supplies better ones. Code and message are replaced
    // separately: a 502 with an HTML body keeps "the backend answered 502", while a body with only
    // a code keeps that message under the new code.
    BackendError error{"internal", "the backend answered " + std::to_string(answer.status), {}};
    json body = json::parse(answer.body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        const json& detail = body["error"];
        if (detail.contains("code") && detail["code"].is_string()) error.code = detail["code"];
        if (detail.contains("message") && detail["message"].is_string()) error.message = detail["message"];
    }
    return error;
}

// Shared by both kinds of login, which differ in the path, in the JSON key that carries the id,
// and in whether the session also becomes the device session.
void ApiBackendClient::Login(const char* path, const char* idField, std::string id, bool createAccount,
                             bool deviceLogin, BackendDone<LoginResult> done) {
    json body = {{"title_id", titleId_}, {idField, std::move(id)}, {"create_account", createAccount}};
    // This reader captures the client itself to store the session, so the client must outlive a
    // pending login. The readers of the other operations do not refer to it.
    Call<LoginResult>(transport_, path, "", body, std::move(done), [this, deviceLogin](const json& answer) {
        std::string session = "Bearer " + answer.at("session_token").get<std::string>();
        // A service login leaves deviceSession_ alone, so the operations that use it go on acting
        // for the account of the device login.
        if (deviceLogin) deviceSession_ = session;
        lastSession_ = session;
        return LoginResult{answer.at("player_id").get<std::string>(), answer.at("created").get<bool>()};
    });
}

void ApiBackendClient::LoginWithDeviceId(std::string deviceId, bool createAccount, BackendDone<LoginResult> done) {
    Login("/v1/login/device", "device_id", std::move(deviceId), createAccount, true, std::move(done));
}

void ApiBackendClient::LoginWithServiceId(std::string playerId, bool createAccount, BackendDone<LoginResult> done) {
    Login("/v1/login/custom", "custom_id", std::move(playerId), createAccount, false, std::move(done));
}

void ApiBackendClient::LinkDeviceId(std::string deviceId, bool forceLink, BackendDone<Nothing> done) {
    // The backend never moves a device linked elsewhere, so a forced link is an ordinary one.
    (void)forceLink;
    // Sends lastSession_, so after a service login the device is linked to that account and not to
    // the one the device logged in to.
    Call<Nothing>(transport_, "/v1/account/link-device", lastSession_, {{"device_id", std::move(deviceId)}},
                  std::move(done), Ignore);
}

void ApiBackendClient::UpdateDisplayName(std::string displayName, BackendDone<Nothing> done) {
    Call<Nothing>(transport_, "/v1/account/display-name", deviceSession_, {{"display_name", std::move(displayName)}},
                  std::move(done), Ignore);
}

void ApiBackendClient::UpdateAvatarUrl(std::string imageUrl, BackendDone<Nothing> done) {
    Call<Nothing>(transport_, "/v1/account/avatar", deviceSession_, {{"avatar_url", std::move(imageUrl)}},
                  std::move(done), Ignore);
}

void ApiBackendClient::GetAccountInfo(std::string playerId, BackendDone<AccountInfo> done) {
    Call<AccountInfo>(transport_, "/v1/account/get", deviceSession_, OwnPlayer(playerId), std::move(done),
                      [](const json& answer) {
                          AccountInfo info{answer.at("player_id").get<std::string>(), answer.value("display_name", ""), {}};
                          // The key must be present, but a value that is not an object, such as
                          // null, is accepted and leaves info.social empty.
                          const json& social = answer.at("social");
                          if (social.is_object()) {
                              info.social = SocialInfo{social.at("id").get<std::string>(), social.at("name").get<std::string>()};
                          }
                          return info;
                      });
}

void ApiBackendClient::GetTitleData(BackendDone<TextMap> done) {
    // Title data maps keys straight to strings, so it is converted in one step instead of going
    // through Values, which expects an object around each text.
    Call<TextMap>(transport_, "/v1/title-data/get", deviceSession_, json::object(), std::move(done),
                  [](const json& answer) { return answer.at("data").get<TextMap>(); });
}

void ApiBackendClient::GetUserData(std::string playerId, BackendDone<TextMap> done) {
    Call<TextMap>(transport_, "/v1/user-data/get", deviceSession_, OwnPlayer(playerId), std::move(done), Values);
}

void ApiBackendClient::UpdateUserData(TextMap data, BackendDone<Nothing> done) {
    Call<Nothing>(transport_, "/v1/user-data/set", deviceSession_, {{"data", std::move(data)}}, std::move(done), Ignore);
}

void ApiBackendClient::GetPublisherData(std::string playerId, BackendDone<TextMap> done) {
    Call<TextMap>(transport_, "/v1/publisher-data/get", deviceSession_, OwnPlayer(playerId), std::move(done), Values);
}

void ApiBackendClient::RemovePublisherData(std::vector<std::string> keys, BackendDone<Nothing> done) {
    Call<Nothing>(transport_, "/v1/publisher-data/remove", deviceSession_, {{"keys", std::move(keys)}}, std::move(done),
                  Ignore);
}

void ApiBackendClient::GetStatistics(std::vector<std::string> names, BackendDone<std::vector<StatisticValue>> done) {
    Call<std::vector<StatisticValue>>(transport_, "/v1/statistics/get", deviceSession_, {{"names", std::move(names)}},
                                      std::move(done), [](const json& answer) {
                                          std::vector<StatisticValue> values;
                                          // The list follows the order of the answer, not that of
                                          // the requested names, so match entries by name.
                                          for (const json& value : answer.at("statistics")) {
                                              values.push_back({value.at("name").get<std::string>(), value.at("value").get<int>()});
                                          }
                                          return values;
                                      });
}

void ApiBackendClient::UpdateStatistic(std::string name, int value, BackendDone<StatisticAck> done) {
    Call<StatisticAck>(transport_, "/v1/statistics/update", deviceSession_, {{"name", std::move(name)}, {"value", value}},
                       std::move(done), [](const json& answer) {
                           // The value comes from the answer, not from the argument, so the caller
                           // sees what the backend reports.
                           return StatisticAck{answer.at("name").get<std::string>(), answer.at("value").get<int>(),
                                               answer.at("position").get<int>()};
                       });
}

void ApiBackendClient::GetLeaderboard(std::string statistic, int startPosition, int maxResultsCount,
                                      ProfileConstraints profile, bool friendsOnly,
                                      BackendDone<std::vector<LeaderboardRow>> done) {
    json body = {{"statistic", std::move(statistic)},
                 {"start", startPosition},
                 {"max_count", maxResultsCount},
                 {"profile", Profile(profile)}};
    // Both paths take the same body and give the same rows; friendsOnly changes nothing but the
    // path.
    Call<std::vector<LeaderboardRow>>(transport_, friendsOnly ? "/v1/leaderboard/friends" : "/v1/leaderboard/page",
                                      deviceSession_, body, std::move(done), Rows);
}

void ApiBackendClient::GetLeaderboardAroundPlayer(std::string statistic, int maxResultsCount, std::string playerId,
                                                  ProfileConstraints profile,
                                                  BackendDone<std::vector<LeaderboardRow>> done) {
    // Starts from an object that may already hold player_id; the fields below are added to it.
    json body = OwnPlayer(playerId);
    body["statistic"] = std::move(statistic);
    body["max_count"] = maxResultsCount;
    body["profile"] = Profile(profile);
    Call<std::vector<LeaderboardRow>>(transport_, "/v1/leaderboard/around", deviceSession_, body, std::move(done), Rows);
}

}  // namespace tabby
