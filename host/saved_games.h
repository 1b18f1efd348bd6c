#pragma once
// The saved-games service: a signed-in player's named games, opened with automatic conflict
// resolution (the version with the longest play time survives), read and committed as bytes.
// Completions run on the main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tabby {

enum class SavedGameStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };

const char* SavedGameStatusName(SavedGameStatus status);

// An opened game: its name and the version the commit replaces.
struct SavedGameHandle {
    std::string name;
    std::int64_t revision = 0;
};

class SavedGamesService {
public:
    virtual ~SavedGamesService() = default;

    virtual void SignIn(std::function<void(bool)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's id for this service; empty while signed out.
    virtual std::string PlayerId() const = 0;

    virtual void OpenWithAutomaticConflictResolution(std::string name,
                                                     std::function<void(SavedGameStatus, SavedGameHandle)> done) = 0;
    virtual void ReadBinaryData(const SavedGameHandle& game,
                                std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) = 0;
    // Replaces the content and changes no metadata (description, cover, played time).
    virtual void CommitUpdate(const SavedGameHandle& game, std::vector<std::uint8_t> data,
                              std::function<void(SavedGameStatus)> done) = 0;
};

}  // namespace tabby
