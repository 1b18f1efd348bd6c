#pragma once
// The backend service without a transport. Service::Handle takes one Request and returns
// its Response; the HTTP layer and the game's in-process client both call it. Safe to
// call from many threads at once.

#include <memory>

#include "server/request.h"
#include "server/service_options.h"
#include "server/storage.h"

namespace tabby::server {

class Service {
public:
    // Reads the whole ranking from storage before it returns.
    Service(std::unique_ptr<Storage> storage, ServiceOptions options);
    ~Service();
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    Response Handle(const Request& request);
    // False when Handle may wait (for a commit, a lock, a database round trip), so a
    // transport should call it off its connection threads. Unknown paths are answered at once.
    bool MayWait(const Request& request) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tabby::server
