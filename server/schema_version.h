#pragma once
// The schema version check both engines make before migrating.

#include <string>

#include "server/storage.h"

namespace tabby::server {

// A database written by a newer build is refused rather than guessed at.
inline void RefuseNewerSchema(int stored, int current) {
    if (stored > current) {
        throw StorageError("the database has schema version " + std::to_string(stored) + ", newer than this build's " +
                           std::to_string(current));
    }
}

}  // namespace tabby::server
