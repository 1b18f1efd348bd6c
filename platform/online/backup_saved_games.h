#pragma once
// The saved-games service on the backend: signing in is a backup account (a name and a
// password asked for through the sign-in prompt), so a saved game made on one device can be
// restored on another. The player id is the account's saved-games identity.

#include <string>

#include "host/saved_games.h"
#include "platform/online/api_transport.h"

namespace tabby {

class MainThreadQueue;
class Runtime;
struct SignInAnswer;

class BackupSavedGames : public SavedGamesService {
public:
    BackupSavedGames(ApiTransport& transport, Runtime& runtime, std::string titleId);

    void SignIn(std::function<void(bool)> done) override;
    bool IsAuthenticated() const override { return !session_.empty(); }
    std::string PlayerId() const override { return playerId_; }
    void OpenWithAutomaticConflictResolution(std::string name,
                                             std::function<void(SavedGameStatus, SavedGameHandle)> done) override;
    void ReadBinaryData(const SavedGameHandle& game,
                        std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) override;
    void CommitUpdate(const SavedGameHandle& game, std::vector<std::uint8_t> data,
                      std::function<void(SavedGameStatus)> done) override;

private:
    void SignInWith(const SignInAnswer& answer, std::function<void(bool)> done);
    // The status of an answer; an expired session signs the player out.
    SavedGameStatus StatusOf(const ApiAnswer& answer);
    void Refuse(const std::string& what, const ApiAnswer& answer);

    ApiTransport& transport_;
    Runtime& runtime_;
    std::string titleId_;
    std::string session_;  // "Bearer <token>" of the backup account
    std::string playerId_;
};

}  // namespace tabby
