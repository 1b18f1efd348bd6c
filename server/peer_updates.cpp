#include "server/peer_updates.h"

#include <mutex>

namespace tabby::server {

void PeerUpdates::Changed(const PeerChange& change) {
    switch (change.kind) {
        case PeerChange::Kind::kStatistic:
            // A statistic this process was not started with has no board here.
            if (context_.ranking.Has(change.statistic.statistic)) context_.ranking.Set(change.statistic);
            break;
        case PeerChange::Kind::kUserData: {
            // Under the player's lock: a read that began before the change cannot store
            // its reply after this.
            std::lock_guard lock(context_.PlayerLock(change.player));
            context_.user_data.Forget(change.player);
            break;
        }
        case PeerChange::Kind::kProfile: context_.ProfileChanged(); break;
        case PeerChange::Kind::kSessionEnded: context_.sessions.Forget(change.token_hash); break;
        case PeerChange::Kind::kSessionsRevoked: context_.sessions.ForgetPlayer(change.player); break;
        case PeerChange::Kind::kPlayerDeleted: {
            std::lock_guard lock(context_.PlayerLock(change.player));
            context_.ForgetAccount(change.player);
            break;
        }
    }
}

void PeerUpdates::Lost() {
    context_.sessions.Suspend();
    context_.user_data.Suspend();
}

void PeerUpdates::Resumed() {
    context_.ranking.Reload(context_.storage.AllStatisticValues());
    context_.ProfileChanged();
    context_.sessions.Resume();
    // Every player's lock, in order (requests only ever hold one): a read begun while the
    // channel was down cannot store its possibly stale reply after the cache is back.
    for (std::mutex& lock : context_.player_locks) lock.lock();
    context_.user_data.Resume();
    for (std::mutex& lock : context_.player_locks) lock.unlock();
}

}  // namespace tabby::server
