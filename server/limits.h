#pragma once
// Size limits on every request. Anything over a limit is refused whole with "too_large".

#include <cstddef>

namespace tabby::server {

struct Limits {
    size_t max_body_bytes = 1024 * 1024;
    size_t max_key_length = 128;          // data keys, statistic and event names, ids
    size_t max_value_bytes = 16 * 1024;   // one data value or text field
    size_t max_keys_per_request = 64;     // entries in one set, remove or event batch
    int max_page_size = 100;              // rows in one leaderboard page
    size_t max_saved_game_bytes = 512 * 1024;
    size_t max_friends = 200;
    // Per player, so one account cannot fill the database.
    size_t max_saved_games = 16;          // saved-game names
    size_t max_saved_game_versions = 8;   // versions of one game kept side by side by stale commits
    size_t max_user_data_keys = 256;
    size_t max_user_data_bytes = 1024 * 1024;  // keys and values together
    size_t max_event_names_per_day = 1000;     // distinct analytics event names in one UTC day
};

}  // namespace tabby::server
