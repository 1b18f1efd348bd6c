#include "server/http/admin_client.h"

#include <httplib.h>

namespace tabby::server {

AdminReply CallOperator(const AdminTarget& target, const std::string& path, const nlohmann::json& body) {
    httplib::Client client(target.url);
    client.set_connection_timeout(5);
    client.set_read_timeout(30);
    httplib::Headers headers = {{"Authorization", "Bearer " + target.operator_key}};
    httplib::Result result = client.Post(path.c_str(), headers, body.dump(), "application/json");
    if (!result) return {0, "cannot reach " + target.url + ": " + httplib::to_string(result.error())};
    return {result->status, result->body};
}

}  // namespace tabby::server
