/*
 * Logs the player in on the backend, records who they are, and turns backend errors into log lines
 * and KilnError calls. The kept instance hands over the title id when it first becomes active and
 * then starts the device login. A successful reply passes through KilnLoginSuccessCallback, which
 * marks the session as logged on and starts the gift code and mailbox loads. The session itself,
 * isLoggedOnKiln_ and kilnUserId_, lives only in memory, while the social ids, names and flags go
 * through the settings store.
 */
#include "online/MyKilnManager.h"

#include <utility>

#include "host/game_object.h"
#include "host/runtime.h"
#include "host/settings_store.h"

namespace tabby {

namespace {

constexpr std::string_view kNotLoggedOnDisplayName = "TallyBoard.UpdateKilnDisplayUserName => Not logged on Kiln!";

}  // namespace

void MyKilnManager::OnCreate() {
    Instance.KeepFirst(this);
}

void MyKilnManager::OnFirstActive() {
    // A later instance stops here, so it neither changes the title id nor starts a second login.
    if (Instance != this) return;
    if (auto* client = runtime().services().Find<BackendClient>()) client->SetTitleId(_kilnTitleId);
    if (isAutoLoginDevice) LogOnKilnDevice(nullptr, nullptr, false);
}

void MyKilnManager::OnDestroy() {
    Instance.Release(this);
}

BackendClient& MyKilnManager::backend() const { return runtime().services().Get<BackendClient>(); }
SettingsStore& MyKilnManager::store() const { return runtime().services().Get<SettingsStore>(); }

// Flags are stored as integers. Only 1 reads as true, and a key that was never written falls back
// to 0, which is false.
bool MyKilnManager::Flag(std::string_view key) const { return store().GetInt(key, 0) == 1; }

// With flush false the value is only handed to the store, and saving waits for a later flush. A
// failed flush is logged as a warning and not reported to the caller.
void MyKilnManager::SetFlag(std::string_view key, bool value, bool flush) {
    store().SetInt(key, value ? 1 : 0);
    if (!flush) return;
    if (Result<void> saved = store().Flush(); !saved.ok()) {
        runtime().log().LogWarning("Settings not saved: " + saved.error());
    }
}

bool MyKilnManager::IsLoggedOnFacebook() const { return Flag("IsLoggedOnFacebook"); }
void MyKilnManager::SetIsLoggedOnFacebook(bool value) { SetFlag("IsLoggedOnFacebook", value, false); }
bool MyKilnManager::IsLoggedOnKilnFacebook() const { return Flag("IsLoggedOnKilnFacebook"); }
void MyKilnManager::SetIsLoggedOnKilnFacebook(bool value) { SetFlag("IsLoggedOnKilnFacebook", value, false); }
bool MyKilnManager::IsLoggedOnKilnDevice() const { return Flag("IsLoggedOnKilnDevice"); }
void MyKilnManager::SetIsLoggedOnKilnDevice(bool value) { SetFlag("IsLoggedOnKilnDevice", value, false); }
std::string MyKilnManager::FacebookUserId() const { return store().GetString("FacebookUserId"); }
void MyKilnManager::SetFacebookUserId(std::string_view value) { store().SetString("FacebookUserId", value); }
std::string MyKilnManager::FacebookUserName() const { return store().GetString("FacebookUserName"); }
void MyKilnManager::SetFacebookUserName(std::string_view value) { store().SetString("FacebookUserName", value); }
bool MyKilnManager::IsSyncCloudFirstTime() const { return Flag("IS_SYNC_CLOUD_FIRST_TIME"); }
void MyKilnManager::SetIsSyncCloudFirstTime(bool value) { SetFlag("IS_SYNC_CLOUD_FIRST_TIME", value, true); }
std::string MyKilnManager::GameCenterPlayerId() const { return store().GetString("GameCenterPlayerId"); }

// With pictureEndpoint "E" and user id "42" this gives
// "E/42/picture?type=square&height=100&width=100". The slash is added here, so the endpoint must
// not end in one.
std::string MyKilnManager::AvatarURL() const {
    return pictureEndpoint + "/" + FacebookUserId() + "/picture?type=square&height=100&width=100";
}

// When already logged on, no request is sent and callback runs only if forceCallback is true, so a
// caller that needs an answer in that case must pass true. Both callbacks may be null.
void MyKilnManager::LogOnKilnDevice(std::function<void()> callback, std::function<void()> fail, bool forceCallback) {
    if (isLoggedOnKiln_) {
        if (forceCallback && callback) callback();
        return;
    }
    std::string deviceId = runtime().services().Get<DeviceIdentity>().deviceUniqueIdentifier();
    backend().LoginWithDeviceId(std::move(deviceId), true,
                                [this, callback = std::move(callback), fail = std::move(fail)](BackendReply<LoginResult> reply) {
                                    if (reply.ok()) {
                                        // The identity is recorded before callback runs, because
                                        // the steps that WithLogin passes in as callback read
                                        // kilnUserId_ to build their requests.
                                        KilnLoginSuccessCallback(reply.value);
                                        if (callback) callback();
                                    } else {
                                        KilnErrorCallback(&*reply.error);
                                        if (fail) fail();
                                    }
                                });
}

// The two fields must be set before the loads at the end. GetGiftCode reads the used codes with
// forceLogin false, which does nothing while isLoggedOnKiln_ is false, and GetMail sends
// kilnUserId_ with its request.
void MyKilnManager::KilnLoginSuccessCallback(const LoginResult& result) {
    isLoggedOnKiln_ = true;
    kilnUserId_ = result.playerId;
    // The flag is raised for a new account but not cleared for an existing one, so the log line
    // below shows the stored value rather than this reply's newlyCreated.
    if (result.newlyCreated) SetIsSyncCloudFirstTime(true);
    runtime().log().Log("Id=" + result.playerId + "/ NewUser=" + (IsSyncCloudFirstTime() ? "True" : "False"));
    if (IsLoggedOnFacebook()) UpdateKilnDisplayUserName();
    GetGiftCode();
    GetMail(nullptr);
}

// Sends the stored social name and picture address as two separate requests. They share one reply
// handler, so each failure is reported on its own and a success stays silent.
void MyKilnManager::UpdateKilnDisplayUserName() {
    if (!isLoggedOnKiln_) {
        runtime().log().LogError(std::string(kNotLoggedOnDisplayName));
        return;
    }
    auto report = [this](BackendReply<Nothing> reply) {
        if (!reply.ok()) KilnErrorCallback(&*reply.error);
    };
    backend().UpdateDisplayName(FacebookUserName(), report);
    backend().UpdateAvatarUrl(pictureEndpoint + "/" + FacebookUserId() + "/picture?type=large", report);
}

// Asks the backend for the linked social account only while no social user id is stored. If one is
// stored, the method returns without a request and without running callback. The callback is also
// left out on an error and for an account without social data.
void MyKilnManager::GetKilnDisplayUserName(std::function<void(const AccountInfo&)> callback) {
    if (!isLoggedOnKiln_) {
        runtime().log().LogError(std::string(kNotLoggedOnDisplayName));
        return;
    }
    if (!FacebookUserId().empty()) return;
    backend().GetAccountInfo(kilnUserId_, [this, callback = std::move(callback)](BackendReply<AccountInfo> reply) {
        if (!reply.ok()) {
            KilnErrorCallback(&*reply.error);
            return;
        }
        if (!reply.value.social) return;
        // Tested again because the id or name may have been stored while the request was under
        // way; a value already in the store wins over the reply.
        if (FacebookUserId().empty()) SetFacebookUserId(reply.value.social->id);
        if (FacebookUserName().empty()) SetFacebookUserName(reply.value.social->fullName);
        if (callback) callback(reply.value);
    });
}

void MyKilnManager::LogOnKilnGameCenter(std::string playerId, std::function<void(bool)> complete) {
    // This has to be a copy taken now, since playerId is moved into the reply handler below.
    std::string sent = Flag("IsLogOnGameCenter") ? GameCenterPlayerId() : playerId;
    backend().LoginWithServiceId(std::move(sent), true,
                                 [this, playerId = std::move(playerId), complete = std::move(complete)](BackendReply<LoginResult> reply) {
                                     if (!reply.ok()) {
                                         if (complete) complete(false);
                                         return;
                                     }
                                     store().SetString("GameCenterPlayerId", playerId);
                                     if (complete) complete(true);
                                     // Written after the player id, so that the flush requested
                                     // here comes after both values are in the store.
                                     SetFlag("IsLogOnGameCenter", true, true);
                                     // The caller has already been told about the login, so the
                                     // outcome of linking the device does not change that answer
                                     // and is dropped.
                                     LinkToDevice(nullptr);
                                 });
}

void MyKilnManager::LinkToDevice(std::function<void(bool)> complete) {
    std::string deviceId = runtime().services().Get<DeviceIdentity>().deviceUniqueIdentifier();
    backend().LinkDeviceId(std::move(deviceId), false, [complete = std::move(complete)](BackendReply<Nothing> reply) {
        if (complete) complete(reply.ok());
    });
}

// Message "Bad" with the detail "Name" holding "short" and "taken" gives
// "TallyBoard.KilnErrorCallback => Bad", then "Name => short | taken" on its own line. Details are
// left out when the message is empty, as the fixed text is returned first.
std::string MyKilnManager::KilnErrorText(const BackendError* error) {
    if (error == nullptr || error->message.empty()) return "TallyBoard.KilnErrorCallback => [No error message from Kiln]";
    std::string text = "TallyBoard.KilnErrorCallback => " + error->message + "\r\n";
    for (const auto& [name, messages] : error->details) {
        text += name + " => ";
        for (size_t i = 0; i < messages.size(); ++i) {
            if (i > 0) text += " | ";
            text += messages[i];
        }
        text += "\r\n";
    }
    return text;
}

// Listeners hear only of errors that carry a message, and they run before the log line is written.
// The log line is written for a null or empty error too.
void MyKilnManager::KilnErrorCallback(const BackendError* error) {
    if (error != nullptr && !error->message.empty() && KilnError) KilnError(*error);
    runtime().log().LogError(KilnErrorText(error));
}

}  // namespace tabby
