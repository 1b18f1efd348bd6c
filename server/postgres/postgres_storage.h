#pragma once
// The PostgreSQL engine: a pool of connections, one transaction per call. The database
// itself decides between servers racing on the same rows (a saved game committed twice,
// a device linked twice): the loser is run again from the start and sees the winner's
// rows. A lost connection fails its call and is opened again for the next one.

#include <memory>
#include <string>
#include <type_traits>

#include "server/postgres/change_feed.h"
#include "server/postgres/pool.h"
#include "server/engine_storage.h"

namespace tabby::server::postgres {

struct PostgresOptions {
    std::string url;  // postgresql://user@host:port/database (libpq's own form)
    size_t pool_size = 16;
};

class PostgresStorage final : public EngineStorage<PostgresStorage, Connection> {
public:
    explicit PostgresStorage(const PostgresOptions& options);

    std::vector<PlayerRecord> PlayersByKeys(const std::vector<PlayerKey>& players) override;
    StatisticValue SetStatistic(const StatisticValue& value, int64_t now) override;
    void Listen(PeerListener& listener) override;

private:
    friend class EngineStorage<PostgresStorage, Connection>;

    template <class Work>
    auto Read(Work&& work) {
        Pool::Lease c = pool_.Borrow();
        return work(*c);
    }
    // Runs `work` in one serializable transaction, again while a concurrent one wins.
    template <class Work>
    auto Write(Work&& work) -> std::invoke_result_t<Work&, Connection&> {
        return Attempt(work, "BEGIN ISOLATION LEVEL SERIALIZABLE", false);
    }
    // For calls that read a key and then claim it (first logins, device links): read
    // committed, and run again when another transaction took the key first, after which the
    // key is seen taken. Serializable would do the same but, with many logins at once,
    // often fails them for merely sharing index pages.
    template <class Work>
    auto Claim(Work&& work) -> std::invoke_result_t<Work&, Connection&> {
        return Attempt(work, "BEGIN ISOLATION LEVEL READ COMMITTED", true);
    }

    template <class Work>
    auto Attempt(Work& work, const char* begin, bool claims) -> std::invoke_result_t<Work&, Connection&> {
        for (int attempt = 1;; ++attempt) {
            try {
                Pool::Lease c = pool_.Borrow();
                Transaction transaction(*c, begin);
                if constexpr (std::is_void_v<std::invoke_result_t<Work&, Connection&>>) {
                    work(*c);
                    transaction.Commit();
                    return;
                } else {
                    auto result = work(*c);
                    transaction.Commit();
                    return result;
                }
            } catch (const StatementError& error) {
                if (!(error.LostARace() || (claims && error.KeyTaken())) || attempt == kMaxAttempts) throw;
            }
            BackOff(attempt);
        }
    }
    // A short random pause, growing with the attempts, so racing calls stop meeting.
    static void BackOff(int attempt);

    // Announces a change to every process's ChangeFeed when the transaction commits.
    void Announce(Connection& c, const PeerChange& change);

    static constexpr int kMaxAttempts = 20;
    std::string url_;
    Pool pool_;
    std::string channel_;
    std::unique_ptr<ChangeFeed> feed_;  // stops before the pool closes
};

}  // namespace tabby::server::postgres
