/*
 * Turns changes into short text announcements and back, and runs the thread that listens for them.
 * The constructor connects, subscribes and only then starts Loop(), which from then on is the one
 * user of the connection. A turn of Loop() reopens a lost connection if needed, hands queued
 * announcements to the listener, then sleeps in Wait() until the socket or the eventfd has
 * something. The destructor sets stopping_, writes to the eventfd and joins the thread, so the
 * listener must outlive the feed.
 */
#include "server/postgres/change_feed.h"

#include <libpq-fe.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <charconv>
#include <iomanip>
#include <sstream>

namespace tabby::server::postgres {

namespace {

constexpr int kRetryMs = 200;

}  // namespace

std::string ChannelOf(Connection& connection) {
    Query query = connection.Prepare(
        "SELECT 'tabby_changes_' || oid::text FROM pg_namespace WHERE nspname = current_schema()");
    if (!query.Next()) throw StorageError("no current schema to announce changes in");
    return query.Text(0);
}

std::string Payload(const PeerChange& change) {
    std::ostringstream out;
    switch (change.kind) {
        case PeerChange::Kind::kStatistic: {
            const StatisticValue& v = change.statistic;
            out << "s " << v.statistic << ' ' << v.player << ' ' << v.value << ' ' << v.reached_seq;
            break;
        }
        case PeerChange::Kind::kUserData: out << "u " << change.player; break;
        case PeerChange::Kind::kProfile: out << 'p'; break;
        case PeerChange::Kind::kSessionEnded:
            out << "e " << std::hex << std::setfill('0');
            // The width applies to one output only and is set again for each byte, while hex and
            // the zero fill stay; the cast keeps a byte from printing as a character. Bytes 10 and
            // 255 give 0aff.
            for (uint8_t byte : change.token_hash) out << std::setw(2) << static_cast<int>(byte);
            break;
        case PeerChange::Kind::kSessionsRevoked: out << "r " << change.player; break;
        case PeerChange::Kind::kPlayerDeleted: out << "d " << change.player; break;
    }
    return out.str();
}

namespace {

bool ParseHash(const std::string& hex, TokenHash& hash) {
    if (hex.size() != hash.size() * 2) return false;
    for (size_t i = 0; i < hash.size(); ++i) {
        unsigned byte = 0;
        auto [end, error] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, byte, 16);
        // from_chars stops quietly at the first bad character, so 4g would pass as 4 without the
        // check on end.
        if (error != std::errc() || end != hex.data() + 2 * i + 2) return false;
        hash[i] = static_cast<uint8_t>(byte);
    }
    return true;
}

}  // namespace

std::optional<PeerChange> ParsePayload(const std::string& payload) {
    std::istringstream in(payload);
    std::string kind;
    in >> kind;
    PeerChange change;
    if (kind == "s") {
        change.kind = PeerChange::Kind::kStatistic;
        StatisticValue& v = change.statistic;
        if (!(in >> v.statistic >> v.player >> v.value >> v.reached_seq)) return std::nullopt;
    } else if (kind == "u") {
        change.kind = PeerChange::Kind::kUserData;
        if (!(in >> change.player)) return std::nullopt;
    } else if (kind == "p") {
        change.kind = PeerChange::Kind::kProfile;
    } else if (kind == "e") {
        change.kind = PeerChange::Kind::kSessionEnded;
        std::string hex;
        if (!(in >> hex) || !ParseHash(hex, change.token_hash)) return std::nullopt;
    } else if (kind == "r" || kind == "d") {
        change.kind = kind == "r" ? PeerChange::Kind::kSessionsRevoked : PeerChange::Kind::kPlayerDeleted;
        if (!(in >> change.player)) return std::nullopt;
    } else {
        return std::nullopt;
    }
    std::string rest;
    // Trailing text makes the whole payload invalid: "u 12" is accepted, "u 12 x" is not.
    if (in >> rest) return std::nullopt;
    return change;
}

ChangeFeed::ChangeFeed(const std::string& url, const std::string& channel, PeerListener& listener)
    : listener_(listener), connection_(url), wake_fd_(eventfd(0, EFD_CLOEXEC)) {
    listen_ = "LISTEN " + connection_.QuoteIdentifier(channel);
    if (wake_fd_ < 0) throw StorageError("eventfd failed");
    // A constructor that throws gets no destructor call, so the descriptor has to be closed here
    // by hand.
    try {
        Subscribe();
    } catch (...) {
        close(wake_fd_);
        throw;
    }
    thread_ = std::thread([this] { Loop(); });
}

ChangeFeed::~ChangeFeed() {
    // Set before the write, so the thread that wakes finds the flag already true.
    stopping_ = true;
    uint64_t one = 1;
    [[maybe_unused]] ssize_t written = write(wake_fd_, &one, sizeof(one));
    thread_.join();
    close(wake_fd_);
}

void ChangeFeed::Subscribe() {
    connection_.Execute(listen_.c_str());
    // Only now is nothing missed any more; what changed before is read again.
    listener_.Resumed();
}

bool ChangeFeed::Wait(int timeout_ms) {
    // poll skips a negative descriptor, so without a connection only the eventfd or the timeout
    // ends the wait. Nothing reads the eventfd, so once written it stays readable and no later
    // wait can block.
    pollfd fds[2] = {{wake_fd_, POLLIN, 0}, {connection_.Healthy() ? PQsocket(connection_.raw()) : -1, POLLIN, 0}};
    poll(fds, 2, timeout_ms);
    return !stopping_;
}

void ChangeFeed::Loop() {
    while (!stopping_) {
        if (!connection_.Healthy()) {
            if (!Wait(kRetryMs)) return;
            try {
                connection_.Reopen();
                Subscribe();
            } catch (const StorageError&) {
                // The database is still away, or came back for LISTEN but not yet for the
                // reading again (a database restart ends the pool's connections too): until
                // both worked the listener still misses changes, so all of it is tried again.
                connection_.Close();
                continue;
            }
        }
        // Announcements may have come in with any reply, so they are taken before waiting.
        while (PGnotify* notify = PQnotifies(connection_.raw())) {
            if (std::optional<PeerChange> change = ParsePayload(notify->extra)) listener_.Changed(*change);
            PQfreemem(notify);
        }
        if (!Wait(-1)) return;
        if (!PQconsumeInput(connection_.raw()) || !connection_.Healthy()) {
            // Reported once per loss: failed attempts to reopen go through the catch above and do
            // not come here. Closing makes Healthy() false, which sends the next turn into the
            // retry branch.
            listener_.Lost();
            connection_.Close();
        }
    }
}

}  // namespace tabby::server::postgres
