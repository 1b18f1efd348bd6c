#include "server/http/http_server.h"

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <stdexcept>

#include "server/api_error.h"
#include "server/clock.h"

namespace tabby::server {

namespace {

constexpr const char* kJson = "application/json";

thread_local std::chrono::steady_clock::time_point request_started{};

// Errors raised by the HTTP library itself, before a request reaches the service.
ErrorCode CodeForStatus(int status) {
    switch (status) {
        case 404: return ErrorCode::kNotFound;
        case 405: return ErrorCode::kMethodNotAllowed;
        case 413: return ErrorCode::kTooLarge;
        default: return status >= 500 ? ErrorCode::kInternal : ErrorCode::kBadRequest;
    }
}

// Calls `act` with every socket of this process whose local port is `port`. The library
// keeps its sockets to itself, so they are found among the process's open files.
template <class Act>
void ForEachSocketOnPort(int port, Act act) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{};
        socklen_t size = sizeof(local);
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &size) != 0) continue;
        int local_port = local.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&local)->sin_port)
                         : local.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&local)->sin6_port)
                                                       : -1;
        if (local_port == port) act(fd);
    }
}

bool IsListening(int fd) {
    int listening = 0;
    socklen_t size = sizeof(listening);
    return getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &size) == 0 && listening;
}

}  // namespace

struct HttpServer::Impl {
    Impl(Service& service_in, HttpOptions options_in, AccessLog& log_in)
        : service(service_in), options(std::move(options_in)), log(log_in) {}

    void Handle(const httplib::Request& http_request, httplib::Response& http_response) {
        Request request{http_request.method, http_request.path, http_request.get_header_value("Authorization"),
                        http_request.body, http_request.remote_addr};
        Response response = service.Handle(request);
        http_response.status = response.status;
        http_response.set_content(std::move(response.body), kJson);
    }

    void Log(const httplib::Request& request, const httplib::Response& response) {
        double duration_ms = -1;
        if (request_started != std::chrono::steady_clock::time_point{}) {
            duration_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - request_started)
                              .count();
            request_started = {};
        }
        log.Write({NowMillis(), request.remote_addr, request.method, request.path, response.status,
                   response.body.size(), duration_ms});
    }

    Service& service;
    HttpOptions options;
    AccessLog& log;
    httplib::Server server;
    int port = 0;
    // Stop may come before Run has started listening; these close that gap.
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> run_started{false};
    std::atomic<bool> run_done{false};
};

HttpServer::HttpServer(Service& service, HttpOptions options, AccessLog& log)
    : impl_(std::make_unique<Impl>(service, std::move(options), log)) {
    httplib::Server& server = impl_->server;
    auto threads = static_cast<size_t>(std::max(1, impl_->options.threads));
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_timeout(impl_->options.keep_alive_seconds);
    server.set_keep_alive_max_count(static_cast<size_t>(impl_->options.keep_alive_requests));
    server.set_payload_max_length(impl_->options.max_body_bytes);
    server.set_read_timeout(5);
    server.set_write_timeout(5);

    auto handle = [impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Handle(request, response);
    };
    // Every path goes to the service, which knows the routes and answers unknown ones.
    server.Get(".*", handle);
    server.Post(".*", handle);
    server.Put(".*", handle);
    server.Patch(".*", handle);
    server.Delete(".*", handle);
    server.set_pre_routing_handler([impl = impl_.get()](const httplib::Request& request, httplib::Response& response) {
        request_started = std::chrono::steady_clock::now();
        // A request without a length has no body; answer it now rather than let the library
        // wait for one until its read timeout.
        if (!request.has_header("Content-Length") && !request.has_header("Transfer-Encoding")) {
            impl->Handle(request, response);
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        ErrorCode code = CodeForStatus(response.status);
        response.set_content(ErrorBody(code, "the request was refused before it reached the service"), kJson);
        return httplib::Server::HandlerResponse::Handled;
    }));
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        response.status = 500;
        response.set_content(ErrorBody(ErrorCode::kInternal, "the server could not complete the request"), kJson);
    });
    server.set_logger([impl = impl_.get()](const httplib::Request& request, const httplib::Response& response) {
        impl->Log(request, response);
    });
}

HttpServer::~HttpServer() = default;

int HttpServer::Bind() {
    httplib::Server& server = impl_->server;
    int port = impl_->options.port;
    if (port == 0) {
        port = server.bind_to_any_port(impl_->options.address);
        if (port < 0) throw std::runtime_error("cannot bind " + impl_->options.address);
    } else if (!server.bind_to_port(impl_->options.address, port)) {
        throw std::runtime_error("cannot bind " + impl_->options.address + ":" + std::to_string(port));
    }
    impl_->port = port;
    // The library listens with a backlog of 5, which drops connections when many clients
    // arrive at once; listening again on the same socket only raises the backlog.
    ForEachSocketOnPort(port, [](int fd) {
        if (IsListening(fd)) ::listen(fd, SOMAXCONN);
    });
    return port;
}

void HttpServer::Run() {
    impl_->run_started = true;
    if (!impl_->stop_requested) impl_->server.listen_after_bind();
    impl_->run_done = true;
}

void HttpServer::Stop() {
    impl_->stop_requested = true;
    if (!impl_->run_started) return;  // Run will see the request and not start
    while (!impl_->server.is_running() && !impl_->run_done) std::this_thread::yield();
    impl_->server.stop();
    // Ends reading on every open connection. A handler already running still writes its
    // answer; a connection idling between requests sees the end and closes, so a stop
    // does not wait out every keep-alive.
    ForEachSocketOnPort(impl_->port, [](int fd) { ::shutdown(fd, SHUT_RD); });
}

}  // namespace tabby::server
