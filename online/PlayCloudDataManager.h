#pragma once
// Everything that touches the saved-games service: signing in, opening the one saved game,
// compressing, and telling the caller when a save or a restore has finished. On the restore
// path it also logs the backend in with the saved-games identity. The first instance is kept
// for the whole run and survives scene reloads; a later one removes its own object.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/component.h"
#include "host/routine.h"
#include "host/single_instance.h"
#include "host/saved_games.h"

namespace tabby {

class PlayCloudDataManager : public Component {
public:
    inline static SingleInstance<PlayCloudDataManager> Instance;

    // True while a commit or a read started here has not completed.
    bool isProcessing() const { return isProcessing_; }
    // On a save, the compressed text waiting to be written; on a restore, the text just read.
    std::string loadedData;
    std::function<void(bool)> comnpleteSave;
    std::function<void(bool, const std::string&)> loadAction;

    // Stored as the integer "IsLoginService": a cloud action has needed a sign-in before.
    bool IsLoginService() const;
    void SetIsLoginService(bool value);

    void Login(std::function<void(bool)> complete);
    void SaveToCloud(std::string key, std::string dataToSave, std::function<void(bool)> comnplete);
    void LoadFromCloud(std::string key, std::function<void(bool, const std::string&)> afterLoadAction);

    static std::vector<std::uint8_t> StringToBytes(std::string_view text);
    static std::string BytesToString(const std::vector<std::uint8_t>& bytes);

protected:
    void OnCreate() override;
    void OnFirstActive() override;
    void OnDestroy() override;

private:
    SavedGamesService& service() const;
    void ShowLoginError();
    void OpenAndCommit(std::string key);
    Routine LoadRoutine(std::string key, std::function<void(bool, const std::string&)> afterLoadAction);

    bool isProcessing_ = false;
    bool readSucceeded_ = false;
};

}  // namespace tabby
