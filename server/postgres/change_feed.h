#pragma once
// Hears, on a connection and a thread of its own, the changes every server process on the
// database announces (NOTIFY on one channel, sent inside the writing transaction, so an
// announcement exists exactly when its change was committed) and hands them to a
// PeerListener. A lost connection is reported, opened again (every 200 ms until it works),
// and reported back, so the listener can read again what it missed.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/postgres/connection.h"
#include "server/storage.h"

namespace tabby::server::postgres {

// The channel of the schema `connection` works in: processes on other schemas of the same
// database (other deployments) are not heard.
std::string ChannelOf(Connection& connection);

// The text that announces a change: "s statistic player value reached_seq", "u player",
// "p" (a profile), "e token-hash-in-hex" (a session ended), "r player" (all of a
// player's sessions ended), "d player" (an account deleted).
std::string Payload(const PeerChange& change);
// Absent for a text that is none of those.
std::optional<PeerChange> ParsePayload(const std::string& payload);

class ChangeFeed {
public:
    // Listening has begun (and Resumed() was called) when this returns; throws when the
    // database cannot be reached.
    ChangeFeed(const std::string& url, const std::string& channel, PeerListener& listener);
    ChangeFeed(const ChangeFeed&) = delete;
    ChangeFeed& operator=(const ChangeFeed&) = delete;
    ~ChangeFeed();

private:
    void Subscribe();
    void Loop();
    // Waits for the connection's socket (or, without one, for `timeout_ms`); false once stopping.
    bool Wait(int timeout_ms);

    std::string listen_;  // the LISTEN statement for the channel
    PeerListener& listener_;
    Connection connection_;
    int wake_fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace tabby::server::postgres
