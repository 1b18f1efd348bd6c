#pragma once
// The client side of the operator API, used by `tabby-server admin ...`.

#include <string>

#include <nlohmann/json.hpp>

namespace tabby::server {

struct AdminTarget {
    std::string url = "http://127.0.0.1:8080";  // scheme, host and port
    std::string operator_key;
};

struct AdminReply {
    int status = 0;  // 0: no answer (connection failed)
    std::string body;
};

// POSTs `body` to `path` with the operator key.
AdminReply CallOperator(const AdminTarget& target, const std::string& path, const nlohmann::json& body);

}  // namespace tabby::server
