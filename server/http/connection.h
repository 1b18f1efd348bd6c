#pragma once
// One client connection: reads a request, has the service answer it on the service pool,
// writes the answer, and repeats while the client keeps the connection alive. Requests
// on one connection are handled strictly one after another, so pipelined requests are
// answered in the order they came. Every step has a deadline; a framing error is
// answered once and the connection closed.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/api_error.h"
#include "server/http/access_log.h"
#include "server/http/connection_limits.h"
#include "server/http/http_server.h"
#include "server/http/trusted_proxies.h"
#include "server/service.h"

namespace tabby::server {

class Connection;

// What all connections of one server share.
struct ConnectionShared {
    ConnectionShared(Service& service_in, const HttpOptions& options_in, AccessLog& log_in,
                     boost::asio::thread_pool& service_pool_in)
        : service(service_in),
          options(options_in),
          log(log_in),
          service_pool(service_pool_in),
          limits(options_in.max_connections, options_in.max_connections_per_address),
          proxies(options_in.trusted_proxies) {}

    Service& service;
    const HttpOptions& options;
    AccessLog& log;
    boost::asio::thread_pool& service_pool;
    ConnectionLimits limits;
    TrustedProxies proxies;

    // Open connections, so a stop can close the idle ones.
    std::mutex mutex;
    std::unordered_map<Connection*, std::weak_ptr<Connection>> open;
    bool stopping = false;

    // Closes every open connection once its current request is answered; no new ones register.
    void CloseAll();
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // `address` has already taken its place in shared.limits; the connection gives it back.
    Connection(boost::asio::ip::tcp::socket socket, std::string address, ListenerCalls calls, ConnectionShared& shared);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    void Start();
    // Ends the connection after the request being answered, if any. Safe from any thread.
    void Close();

private:
    using Clock = std::chrono::steady_clock;

    void WaitForNextRequest();
    void ReadHead();
    void OnHead(size_t head_size);
    void ReadBody();
    void Dispatch();
    void Write(Response response);
    void WriteFile(const struct StaticAnswer& answer);
    void OnWritten(boost::beast::error_code error);
    // Answers with an error and closes: the rest of the bytes cannot be trusted.
    void Refuse(int status, ErrorCode code, std::string_view message);
    // Stops sending, reads and drops what still comes for a moment, then closes.
    void Linger();
    void Drain(size_t drained);
    void Shutdown();

    ConnectionShared& shared_;
    boost::beast::tcp_stream stream_;
    std::string address_;
    ListenerCalls calls_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    boost::beast::http::response<boost::beast::http::string_body> response_;

    // The request being answered.
    std::string method_ = "-";
    std::string path_ = "-";
    std::string client_;  // the client as proxies report it; empty until known
    Clock::time_point started_{};
    bool head_only_ = false;
    bool keep_alive_ = false;

    bool busy_ = false;     // between a complete request and its written answer
    bool closing_ = false;  // Close was called
    bool registered_ = false;
};

}  // namespace tabby::server
