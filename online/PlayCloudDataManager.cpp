/*
 * Moves one text at a time between the game and the saved-games service. SaveToCloud compresses
 * the text, signs in if needed and lets OpenAndCommit open the saved game and write it.
 * LoadFromCloud signs in and links the backend if needed, then LoadRoutine opens, reads and
 * decompresses. Both directions share loadedData and isProcessing_, and each has a single callback
 * slot, so the service's answers depend on what these members hold when they arrive.
 */
#include "online/PlayCloudDataManager.h"

#include <utility>

#include "common/string_compressor.h"
#include "host/game_object.h"
#include "host/runtime.h"
#include "host/settings_store.h"
#include "online/MyKilnManager.h"
#include "services/API.h"

namespace tabby {

void PlayCloudDataManager::OnCreate() {
    Instance.KeepFirst(this);
}

void PlayCloudDataManager::OnFirstActive() {
    // Only the kept instance signs in at start-up, and only when the stored setting says that an
    // earlier cloud action went through a sign-in.
    if (Instance != this) return;
    if (IsLoginService()) Login(nullptr);
}

void PlayCloudDataManager::OnDestroy() {
    Instance.Release(this);
}

SavedGamesService& PlayCloudDataManager::service() const { return runtime().services().Get<SavedGamesService>(); }

bool PlayCloudDataManager::IsLoginService() const {
    return runtime().services().Get<SettingsStore>().GetInt("IsLoginService", 0) == 1;
}

void PlayCloudDataManager::SetIsLoginService(bool value) {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    store.SetInt("IsLoginService", value ? 1 : 0);
    // A failed flush is only logged, so the sign-in that led here carries on.
    if (Result<void> saved = store.Flush(); !saved.ok()) {
        runtime().log().LogWarning("Settings not saved: " + saved.error());
    }
}

void PlayCloudDataManager::ShowLoginError() {
    if (API::Ins != nullptr) API::Ins->ShowToast("Login Error!", false);
}

void PlayCloudDataManager::Login(std::function<void(bool)> complete) {
    service().SignIn([complete = std::move(complete)](bool success) {
        // The callback may be empty, as in OnFirstActive, and calling an empty std::function
        // throws.
        if (complete) complete(success);
    });
}

// Copies byte for byte, zero bytes included and with no terminator added, so BytesToString gives
// back the same compressed text.
std::vector<std::uint8_t> PlayCloudDataManager::StringToBytes(std::string_view text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

std::string PlayCloudDataManager::BytesToString(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

void PlayCloudDataManager::SaveToCloud(std::string key, std::string dataToSave, std::function<void(bool)> comnplete) {
    runtime().log().Log("dataToSave" + dataToSave);
    std::string compressed = StringCompressor::CompressString(dataToSave);
    comnpleteSave = std::move(comnplete);
    // Moves its captures out, so it may run only once; either the signed-in branch or the sign-in
    // answer runs it. loadedData is filled here and not earlier, so it keeps its old content while
    // the sign-in is still open.
    auto start = [this, key = std::move(key), compressed = std::move(compressed)]() mutable {
        loadedData = std::move(compressed);
        OpenAndCommit(std::move(key));
    };
    if (service().IsAuthenticated()) {
        start();
        return;
    }
    Login([this, start = std::move(start)](bool success) mutable {
        // Recorded whatever the outcome of the sign-in, so the next start signs in by itself
        // through OnFirstActive.
        SetIsLoginService(true);
        if (!success) {
            ShowLoginError();
            return;
        }
        start();
    });
}

void PlayCloudDataManager::OpenAndCommit(std::string key) {
    isProcessing_ = true;
    // Shared by each way the save can end once the open has been requested. The flag is cleared
    // first, so the callback already sees isProcessing() as false.
    auto finish = [this](bool success) {
        isProcessing_ = false;
        if (comnpleteSave) comnpleteSave(success);
    };
    service().OpenWithAutomaticConflictResolution(std::move(key), [this, finish](SavedGameStatus status, SavedGameHandle game) {
        if (status != SavedGameStatus::Success) {
            runtime().log().LogWarning(std::string("Error opening Saved Game") + SavedGameStatusName(status));
            finish(false);
            return;
        }
        // The bytes are taken from loadedData when the open answers, not when the save was asked
        // for, so loadedData must stay unchanged in between.
        service().CommitUpdate(game, StringToBytes(loadedData), [this, finish](SavedGameStatus committed) {
            if (committed != SavedGameStatus::Success) {
                runtime().log().LogWarning(std::string("Error Saving") + SavedGameStatusName(committed));
            }
            finish(committed == SavedGameStatus::Success);
        });
    });
}

void PlayCloudDataManager::LoadFromCloud(std::string key, std::function<void(bool, const std::string&)> afterLoadAction) {
    // The direct path needs both a signed-in player and no operation in progress. Otherwise the
    // restore goes through Login and the backend link first.
    if (service().IsAuthenticated() && !isProcessing_) {
        StartCoroutine(LoadRoutine(std::move(key), std::move(afterLoadAction)));
        return;
    }
    Login([this, key = std::move(key), afterLoadAction = std::move(afterLoadAction)](bool success) mutable {
        SetIsLoginService(true);
        if (!success || MyKilnManager::Instance == nullptr) {
            ShowLoginError();
            return;
        }
        // The player id is asked for only after a successful sign-in, and the restore waits until
        // the backend has accepted it.
        MyKilnManager::Instance->LogOnKilnGameCenter(
            service().PlayerId(), [this, key = std::move(key), afterLoadAction = std::move(afterLoadAction)](bool linked) mutable {
                if (!linked) {
                    ShowLoginError();
                    return;
                }
                StartCoroutine(LoadRoutine(std::move(key), std::move(afterLoadAction)));
            });
    });
}

// The parameters are taken by value because the coroutine goes on after the caller has returned,
// when references to its arguments could dangle.
Routine PlayCloudDataManager::LoadRoutine(std::string key, std::function<void(bool, const std::string&)> afterLoadAction) {
    loadAction = std::move(afterLoadAction);
    // Both flags are set before the open call. If the service answered before that call returned,
    // setting isProcessing_ afterwards would leave the wait below without an end.
    isProcessing_ = true;
    readSucceeded_ = false;
    runtime().log().Log("Loading game progress from the cloud.");
    service().OpenWithAutomaticConflictResolution(std::move(key), [this](SavedGameStatus status, SavedGameHandle game) {
        if (status != SavedGameStatus::Success) {
            runtime().log().Log(std::string("Error opening Saved Game") + SavedGameStatusName(status));
            // No read follows a failed open, so the flag is cleared here to release the wait;
            // readSucceeded_ stays false and the caller is told so.
            isProcessing_ = false;
            return;
        }
        service().ReadBinaryData(game, [this](SavedGameStatus read, std::vector<std::uint8_t> bytes) {
            if (read != SavedGameStatus::Success) {
                runtime().log().LogWarning(std::string("Error reading Saved Game: ") + SavedGameStatusName(read));
            } else if (bytes.empty()) {
                // An empty saved game leaves readSucceeded_ false, so the caller gets the same
                // answer as for a failed read.
                runtime().log().Log("No Data saved to the cloud");
            } else {
                loadedData = BytesToString(bytes);
                readSucceeded_ = true;
            }
            isProcessing_ = false;
        });
    });
    co_await WaitUntil{[this] { return !isProcessing_; }};
    // Moved to a local before it runs, so a callback that starts another restore can fill
    // loadAction without replacing the function being executed.
    std::function<void(bool, const std::string&)> done = std::move(loadAction);
    if (!readSucceeded_) {
        if (done) done(false, std::string());
        co_return;
    }
    Result<std::string> text = StringCompressor::DecompressString(loadedData);
    if (!text) {
        runtime().log().LogWarning("The cloud backup is damaged: " + text.error());
        co_return;
    }
    // From here loadedData holds plain text instead of compressed text. The callback gets a
    // reference to this member, so it must copy the text if it needs it beyond the next save or
    // restore.
    loadedData = text.value();
    if (done) done(true, loadedData);
}

}  // namespace tabby
