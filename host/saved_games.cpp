/*
 * Turns a saved-game status into constant text that the caller must not free; a value outside the
 * enum reads as "InternalError".
 */
#include "host/saved_games.h"

namespace tabby {

const char* SavedGameStatusName(SavedGameStatus status) {
    switch (status) {
        case SavedGameStatus::Success: return "Success";
        case SavedGameStatus::TimeoutError: return "TimeoutError";
        case SavedGameStatus::InternalError: return "InternalError";
        case SavedGameStatus::AuthenticationError: return "AuthenticationError";
        case SavedGameStatus::BadInputError: return "BadInputError";
    }
    return "InternalError";
}

}  // namespace tabby
