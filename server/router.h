#pragma once
// Maps a method and path to a handler and the credentials it needs.

#include <functional>
#include <string>
#include <unordered_map>

#include "server/json_fields.h"
#include "server/request.h"
#include "server/storage.h"

namespace tabby::server {

enum class Access {
    kPublic,    // anyone
    kLogin,     // anyone, rate-limited per address
    kPlayer,    // a valid session token
    kOperator,  // the operator key
};

// Whether a call may wait: for a commit, a lock or a database round trip. A transport
// runs calls that may wait away from its connection threads and answers the others
// in place, which saves two thread hand-offs on the most frequent reads.
enum class Work {
    kMayWait,
    kInMemory,  // answered from memory in the steady state; a miss is one short read
};

// One call as a handler sees it: the parsed body and, for player calls, who is calling.
struct Call {
    const Request& request;
    const Fields& fields;
    PlayerKey player = 0;
    std::string player_id;
};

// Returns the JSON text of a successful reply; throws ApiError otherwise.
using Handler = std::function<std::string(Call&)>;

struct Route {
    std::string method;
    Access access;
    Handler handler;
    Work work = Work::kMayWait;
};

class Router {
public:
    void Add(const std::string& method, const std::string& path, Access access, Handler handler,
             Work work = Work::kMayWait);
    // Null when no route has this path.
    const Route* Find(const std::string& path) const;

private:
    std::unordered_map<std::string, Route> routes_;
};

}  // namespace tabby::server
