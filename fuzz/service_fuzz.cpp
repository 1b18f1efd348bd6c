// Request bodies come from anyone who can reach the server: whatever the JSON, the service
// answers with a JSON object and a client error, never an internal failure or a crash.
// An input is one byte choosing the credentials (none, a player's token, the operator key),
// then "METHOD PATH", a newline and the body.
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"

namespace {

using tabby::server::Request;
using tabby::server::Response;
using tabby::server::Service;

constexpr const char* kOperatorKey = "fuzz-operator-key";

// One service over a new database file, with a player already logged in. It lives for the whole
// process, so what one input stores is still there for the next.
struct Server {
    Server() {
        // The process id keeps fuzzers running side by side out of each other's database.
        path = (std::filesystem::temp_directory_path() / ("tabby-service-fuzz-" + std::to_string(getpid()) + ".db"))
                   .string();
        // An ended process may have left a file under the same id, and its data would carry over.
        RemoveDatabase();
        tabby::server::sqlite::SqliteOptions storage;
        storage.path = path;
        storage.durability = tabby::server::sqlite::Durability::kNormal;
        tabby::server::ServiceOptions options;
        options.operator_key = kOperatorKey;
        options.login_rate.per_minute = 0;
        options.log_error = [](std::string_view what) { std::fprintf(stderr, "internal failure: %.*s\n",
                                                                     static_cast<int>(what.size()), what.data()); };
        service = std::make_unique<Service>(std::make_unique<tabby::server::sqlite::SqliteStorage>(storage), options);
        // The login must succeed: a reply without a session_token string throws here, before any
        // input is tried.
        Response login = service->Handle({"POST", "/v1/login/device", "", R"({"title_id":"tabby","device_id":"fuzz"})", ""});
        player = "Bearer " + nlohmann::json::parse(login.body)["session_token"].get<std::string>();
    }
    ~Server() {
        // The service owns the storage, so it is destroyed before the database files are deleted.
        service.reset();
        RemoveDatabase();
    }
    void RemoveDatabase() const {
        // SQLite can keep -wal and -shm files beside the database. Removing a file that does not
        // exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    }
    static Server& Shared() {
        static Server server;
        return server;
    }

    std::string path;
    std::unique_ptr<Service> service;
    std::string player;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The credentials byte must exist; with size 0, size - 1 would also wrap around.
    if (size < 1) return 0;
    Server& server = Server::Shared();
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t newline = input.find('\n');
    // Without a newline this takes the whole input, which the test below then refuses. The space
    // is looked for in the head only, so one in the body does not count.
    const std::string_view head = input.substr(0, newline);
    const std::size_t space = head.find(' ');
    if (newline == std::string_view::npos || space == std::string_view::npos) return 0;

    Request request;
    request.method = std::string(head.substr(0, space));
    request.path = std::string(head.substr(space + 1));
    request.body = std::string(input.substr(newline + 1));
    const int credentials = data[0] % 3;
    if (credentials == 1) request.authorization = server.player;
    if (credentials == 2) request.authorization = std::string("Bearer ") + kOperatorKey;

    const Response response = server.service->Handle(request);
    const nlohmann::json body = nlohmann::json::parse(response.body, nullptr, false);
    // Parsing with exceptions off gives a discarded value for bad JSON, which is no object and so
    // aborts as well.
    if (!body.is_object() || response.status >= 500 || response.status < 200) std::abort();
    return 0;
}
