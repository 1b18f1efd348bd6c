#pragma once
// The client side of the operator API, used by `tabby-server admin ...`.

#include <string>

#include <nlohmann/json.hpp>

#include "server/http/http_client.h"

namespace tabby::server {

struct AdminTarget {
    std::string url = "http://127.0.0.1:8080";  // scheme, host and port
    std::string operator_key;
};

using AdminReply = HttpReply;

// POSTs `body` to `path` with the operator key.
AdminReply CallOperator(const AdminTarget& target, const std::string& path, const nlohmann::json& body);

}  // namespace tabby::server
