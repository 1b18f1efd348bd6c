/*
 * Maps each path to a single route whatever its method: Add throws on a repeated path and keeps
 * the first, and Find gives null for an unknown one.
 */
#include "server/router.h"

#include <stdexcept>

namespace tabby::server {

void Router::Add(const std::string& method, const std::string& path, Access access, Handler handler, Work work) {
    if (!routes_.emplace(path, Route{method, access, std::move(handler), work}).second) {
        throw std::logic_error("two routes for " + path);
    }
}

const Route* Router::Find(const std::string& path) const {
    auto it = routes_.find(path);
    return it == routes_.end() ? nullptr : &it->second;
}

}  // namespace tabby::server
