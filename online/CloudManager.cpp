/*
 * Copies the progress counters between the settings store and one cloud save. Saving reads each
 * counter into a JSON document and uploads it; loading downloads the text, parses it into a list
 * of writes, applies them to the store and reloads the play scene. Both transfers finish in
 * callbacks that may outlive the panel, so each checks a reference to the panel's object first.
 */
#include "online/CloudManager.h"

#include <nlohmann/json.hpp>

#include "common/progress_keys.h"
#include "host/game_object.h"
#include "host/runtime.h"
#include "host/scene_manager.h"
#include "host/settings_store.h"
#include "online/PlayCloudDataManager.h"
#include "online/backup_document.h"
#include "services/API.h"

namespace tabby {

namespace {

constexpr const char* kSavedGame = "Data";
constexpr const char* kPlayScene = "GamePlay";

}  // namespace

void CloudManager::Show() { gameObject()->SetActive(true); }
void CloudManager::OnClose() { gameObject()->SetActive(false); }

void CloudManager::Toast(const char* text) {
    if (API::Ins != nullptr) API::Ins->ShowToast(text, false);
}

std::string CloudManager::BuildBackupDocument() {
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    listData.clear();
    // The ordered kind keeps members in insertion order, here that of kDefaults; plain
    // nlohmann::json would sort them by name.
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const ProgressKeys::KeyDefault& entry : ProgressKeys::kDefaults) {
        std::string key(entry.key);
        // A counter the store does not hold goes in with its default, so the document has a member
        // for every entry of kDefaults.
        int value = store.GetInt(key, entry.value);
        listData[key] = value;
        document["Int_" + key] = value;
    }
    return document.dump();
}

void CloudManager::OnClickSaveData() {
    ObjectRef self = gameObject()->Ref();
    PlayCloudDataManager::Instance->SaveToCloud(kSavedGame, BuildBackupDocument(), [this, self](bool success) {
        if (!self) return;  // the panel went with a scene reload
        Toast(success ? "Saved data success!" : "Saved data error!");
    });
}

void CloudManager::OnClickLoadData() {
    // The callback captures a raw `this`, which is usable only while this reference still finds
    // the object.
    ObjectRef self = gameObject()->Ref();
    PlayCloudDataManager::Instance->LoadFromCloud(kSavedGame, [this, self](bool success, const std::string& text) {
        if (self) ApplyBackup(success, text);
    });
}

void CloudManager::ApplyBackup(bool success, const std::string& text) {
    if (!success || text.empty()) {
        Toast("Not Have data!");
        return;
    }
    // Logged before parsing, so the text of a document that is then rejected can still be read in
    // the log.
    runtime().log().Log(text);
    Result<BackupContent> content = ReadBackupDocument(text);
    if (!content) {
        runtime().log().LogWarning("The backup was not restored: " + content.error());
        return;
    }
    if (content.value().isNull) {
        Toast("Not Have data!");
        return;
    }
    SettingsStore& store = runtime().services().Get<SettingsStore>();
    if (Result<void> applied = ApplyBackupWrites(store, content.value().writes); !applied.ok()) {
        runtime().log().LogWarning("Settings not saved: " + applied.error());
    }
    Toast("Loaded data success!");
    runtime().scenes().LoadSceneAsync(kPlayScene);
}

}  // namespace tabby
