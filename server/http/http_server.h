#pragma once
// Serves a Service over HTTP/1.1 with a fixed pool of threads. The transport adds nothing
// to a call but its wire form: every path, check and error comes from Service::Handle.

#include <memory>
#include <string>

#include "server/http/access_log.h"
#include "server/service.h"

namespace tabby::server {

struct HttpOptions {
    std::string address = "127.0.0.1";
    int port = 8080;  // 0 picks a free port
    int threads = 64;  // each open connection holds one while it is kept alive
    size_t max_body_bytes = 1024 * 1024;
    int keep_alive_seconds = 5;
    int keep_alive_requests = 10000;
};

class HttpServer {
public:
    HttpServer(Service& service, HttpOptions options, AccessLog& log);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds the address; returns the port, or throws when it cannot.
    int Bind();
    // Serves until Stop, then returns once every request in flight has been answered.
    void Run();
    // Safe from any thread, including a signal-watching one.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tabby::server
