#pragma once
// Applies what other server processes on the same database changed to this process's
// memory: their score changes to the ranking, their user-data writes to the reply cache,
// their profile changes to the cached pages, their logouts and revokes to the session
// cache. When the engine loses its channel for these changes, the session and reply caches
// stop being used; when it is back, the ranking is read again from storage and the caches
// start over empty.

#include "server/context.h"
#include "server/storage.h"

namespace tabby::server {

class PeerUpdates final : public PeerListener {
public:
    explicit PeerUpdates(ServiceContext& context) : context_(context) {}

    void Changed(const PeerChange& change) override;
    void Lost() override;
    void Resumed() override;

private:
    ServiceContext& context_;
};

}  // namespace tabby::server
