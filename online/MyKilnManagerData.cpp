// The player's data on the backend (four operations) and the gift codes built on them.
#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/string_compressor.h"
#include "host/runtime.h"
#include "online/MyKilnManager.h"

namespace tabby {

namespace {

// The whole list of used codes is one value under this key. Under another key the earlier list
// would read as missing, and codes already redeemed would be accepted again.
constexpr const char* kGiftCodeKey = "KilnDataGiftCode";

// The client's own full text of an error: code and message, then one line per detail.
std::string ErrorReport(const BackendError& error) {
    // Code "E1", message "Bad" and a detail "Name" with "short" and "taken" give "E1: Bad"
    // followed by the line "Name: short taken".
    std::string text = error.code + ": " + error.message;
    for (const auto& [name, messages] : error.details) {
        text += "\n" + name + ":";
        for (const std::string& message : messages) text += " " + message;
    }
    return text;
}

std::string MapText(const TextMap& map) { return nlohmann::json(map).dump(); }

}  // namespace

// Gate for the four data operations. When it returns without running step, the operation's
// complete callback does not run either, so a caller that passes forceLogin false must not wait
// for an answer before login.
void MyKilnManager::WithLogin(bool forceLogin, bool logSteps, std::function<void()> step) {
    if (!isLoggedOnKiln_) {
        if (!forceLogin) return;
        if (logSteps) runtime().log().Log("login and save data");
        // No fail action is passed, so after a failed login the step is dropped and the error
        // shows up only through KilnErrorCallback. Passing false for forceCallback loses nothing,
        // as the logged-on case was ruled out above.
        LogOnKilnDevice(std::move(step), nullptr, false);
        return;
    }
    if (logSteps) runtime().log().Log("start save data");
    step();
}

// Stores one value in compressed form; GetUserData is its counterpart and decompresses it.
// UpdateUserListData writes plain text, so a key should stay with one pair of methods.
void MyKilnManager::UpdateUserData(bool forceLogin, std::string key, std::string data, std::function<void(bool)> complete) {
    WithLogin(forceLogin, false, [this, key = std::move(key), data = std::move(data), complete = std::move(complete)] {
        backend().UpdateUserData({{key, StringCompressor::CompressString(data)}},
                                 [this, data, complete](BackendReply<Nothing> reply) {
                                     if (reply.ok()) {
                                         runtime().log().Log("Successfully updated user data=" + data);
                                         if (complete) complete(true);
                                         return;
                                     }
                                     runtime().log().Log("Got error setting user data Ancestor to Arthur");
                                     runtime().log().Log(ErrorReport(*reply.error));
                                     if (complete) complete(false);
                                 });
    });
}

// The backend returns a map of the player's data and the key is looked up here. Unlike in the
// update methods, complete is called without a null test, so it must be set.
void MyKilnManager::GetUserData(bool forceLogin, std::string key,
                                std::function<void(bool, const std::optional<std::string>&)> complete) {
    runtime().log().Log("Get data user");
    WithLogin(forceLogin, true, [this, key = std::move(key), complete = std::move(complete)] {
        backend().GetUserData(kilnUserId_, [this, key, complete](BackendReply<TextMap> reply) {
            if (!reply.ok()) {
                // The text "Error" tells a failed request from a missing key, which gives no text.
                // GetGiftCode depends on this: it starts an empty list for a missing key but not
                // after an error.
                complete(false, std::string("Error"));
                runtime().log().Log("Got error retrieving user data:");
                runtime().log().Log(ErrorReport(*reply.error));
                return;
            }
            runtime().log().Log("Got user data:");
            auto found = reply.value.find(key);
            if (found == reply.value.end()) {
                complete(false, std::nullopt);
                runtime().log().Log("No " + key);
                return;
            }
            // Checked before decompression, so an empty value is reported as such and not as
            // damaged data.
            if (found->second.empty()) {
                runtime().log().Log("Data empty");
                complete(false, std::string());
                return;
            }
            Result<std::string> text = StringCompressor::DecompressString(found->second);
            if (!text) {
                // complete does not run on this path. For the gift codes this means the list stays
                // unset and redemptions stay closed, instead of a new list replacing a stored one
                // that could not be read.
                runtime().log().LogWarning("User data '" + key + "' is not in the compressed form: " + text.error());
                return;
            }
            runtime().log().Log("Data: " + text.value());
            complete(true, text.value());
        });
    });
}

// Sends all entries in one request, so they share a single result. Nothing is compressed here, and
// GetUserListData returns the texts as they are stored.
void MyKilnManager::UpdateUserListData(bool forceLogin, std::map<std::string, UserValue> data,
                                       std::function<void(bool)> complete) {
    WithLogin(forceLogin, false, [this, data = std::move(data), complete = std::move(complete)] {
        TextMap texts;
        for (const auto& [key, value] : data) {
            // The variant holds either an int or a string, so the second get cannot fail. The int
            // 7 is sent as "7", and its type is not kept.
            texts[key] = std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value)) : std::get<std::string>(value);
        }
        backend().UpdateUserData(std::move(texts), [this, complete](BackendReply<Nothing> reply) {
            if (!reply.ok()) {
                runtime().log().Log("Got error setting user data Ancestor to Arthur");
                runtime().log().Log(ErrorReport(*reply.error));
            }
            if (complete) complete(reply.ok());
        });
    });
}

void MyKilnManager::GetUserListData(bool forceLogin, std::function<void(bool, const std::optional<TextMap>&)> complete) {
    runtime().log().Log("Get data user");
    WithLogin(forceLogin, true, [this, complete = std::move(complete)] {
        backend().GetUserData(kilnUserId_, [this, complete](BackendReply<TextMap> reply) {
            if (!reply.ok()) {
                complete(false, std::nullopt);
                runtime().log().Log("Got error retrieving user data:");
                runtime().log().Log(ErrorReport(*reply.error));
                return;
            }
            runtime().log().Log("Got user data:");
            // An empty map is reported exactly like a backend error, false with no data; only the
            // log tells them apart.
            if (reply.value.empty()) {
                complete(false, std::nullopt);
                runtime().log().Log("No Data");
                return;
            }
            complete(true, reply.value);
        });
    });
}

// Starts two independent reads, the title's code table and the player's used codes, which may
// answer in either order. RedeemGiftCode therefore checks that both have arrived.
void MyKilnManager::GetGiftCode() {
    backend().GetTitleData([this](BackendReply<TextMap> reply) {
        if (!reply.ok()) {
            // An error here goes straight to KilnError without a log line, and a table loaded
            // earlier stays in place.
            if (KilnError) KilnError(*reply.error);
            return;
        }
        giftCodeData = std::move(reply.value);
        runtime().log().Log("giftCodeData=" + MapText(*giftCodeData));
    });
    // Until this read answers the list is unknown, so redemptions wait for it; a read that
    // fails keeps them closed rather than letting a new list replace the stored one.
    kilnListKeyGiftCode.reset();
    GetUserData(false, kGiftCodeKey, [this](bool ok, const std::optional<std::string>& text) {
        if (ok) {
            std::optional<KilnListKeyGiftCode> list = KilnListKeyGiftCode::FromJson(*text);
            if (!list) {
                runtime().log().LogWarning("The used gift codes could not be read; redemptions stay closed");
                return;
            }
            kilnListKeyGiftCode = std::move(list);
            runtime().log().Log("KilnListKeyGiftCode=" + kilnListKeyGiftCode->ToJson());
        } else if (!text || text->empty()) {
            // A missing key or an empty value means that no code has been used yet, so an empty
            // list opens redemptions. The "Error" text matches neither branch and leaves the list
            // unset.
            kilnListKeyGiftCode = KilnListKeyGiftCode{};
        }
    });
}

void MyKilnManager::CheckGiftCode(std::string text, std::function<void(const std::string&)> success,
                                  std::function<void()> error) {
    StartCoroutine(RedeemGiftCode(std::move(text), std::move(success), std::move(error)));
}

// The parameters are taken by value so that they live in the coroutine and are still valid after
// it resumes. Both actions are called without a null test.
Routine MyKilnManager::RedeemGiftCode(std::string text, std::function<void(const std::string&)> success,
                                      std::function<void()> error) {
    // Waiting first keeps an early refusal from calling error while the caller is still inside
    // CheckGiftCode.
    co_await NextFrame{};
    if (!giftCodeData || giftCodeData->empty() || !kilnListKeyGiftCode) {
        error();
        co_return;
    }
    // The list may exist without a keys array, so one is created before the reference below is
    // taken.
    if (!kilnListKeyGiftCode->keys) kilnListKeyGiftCode->keys.emplace();
    std::vector<std::string>& keys = *kilnListKeyGiftCode->keys;
    auto value = giftCodeData->find(text);
    // The code must be in the table and not yet used. With the table holding "A" and the used list
    // also holding "A", both "A" and "B" are refused.
    if (value == giftCodeData->end() || std::find(keys.begin(), keys.end(), text) != keys.end()) {
        error();
        co_return;
    }
    // Added before the list is turned into JSON, so the stored text includes this code and a
    // repeat made before the reply is refused.
    keys.push_back(text);
    UpdateUserData(false, kGiftCodeKey, kilnListKeyGiftCode->ToJson(),
                   [value = value->second, success = std::move(success), error = std::move(error)](bool stored) {
                       if (stored) {
                           success(value);
                       } else {
                           error();
                       }
                   });
}

}  // namespace tabby
