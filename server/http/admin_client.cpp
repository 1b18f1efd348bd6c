/*
 * Sends one operator call as a JSON POST, on a client made for it.
 */
#include "server/http/admin_client.h"

namespace tabby::server {

AdminReply CallOperator(const AdminTarget& target, const std::string& path, const nlohmann::json& body) {
    return HttpClient(target.url).Post(path, body.dump(), target.operator_key);
}

}  // namespace tabby::server
