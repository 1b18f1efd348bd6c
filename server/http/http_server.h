#pragma once
// Serves a Service over HTTP/1.1. A few I/O threads run every connection's reads and
// writes as events; the service calls run on a separate pool, so a slow database call
// never holds up other connections. The transport adds nothing to a call but its wire
// form: every path, check and error comes from Service::Handle.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "server/http/access_log.h"
#include "server/service.h"

namespace tabby::server {

struct HttpOptions {
    std::string address = "127.0.0.1";
    int port = 8080;                // 0 picks a free port
    int io_threads = 0;             // 0: one per core
    int service_threads = 32;       // calls in progress at once; more wait their turn
    size_t max_body_bytes = 1024 * 1024;
    size_t max_head_bytes = 16 * 1024;  // request line and fields together
    int head_timeout_ms = 5000;         // from the first byte of a request to the end of its head
    int body_timeout_ms = 10000;        // to read a body, and to write an answer
    int keep_alive_timeout_ms = 30000;  // an idle connection between requests
    size_t max_connections = 20000;
    size_t max_connections_per_address = 1000;
    // Where the operator API (/v1/admin/...) listens; empty: beside the rest, as one server.
    // When set, the main address answers no operator calls and this one nothing else.
    std::string operator_address;
    int operator_port = 0;
    // Proxies whose X-Forwarded-For names the client (addresses or CIDR networks).
    std::vector<std::string> trusted_proxies;
    // A site served beside the API on the players' address (GET and HEAD of paths outside
    // /v1/); none when null. It must outlive the server.
    const class StaticFiles* web = nullptr;
};

// Which calls one listening address answers.
enum class ListenerCalls { kAll, kPlayers, kOperator };

class HttpServer {
public:
    HttpServer(Service& service, HttpOptions options, AccessLog& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address (and the operator address, if any); returns the main port, or
    // throws when it cannot.
    int Bind();
    // Serves until Stop, then returns once every request in flight has been answered.
    void Run();
    // Safe from any thread, including a signal-watching one, and before Run.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tabby::server
