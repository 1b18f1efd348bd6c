/*
 * Accepts connections on one or two listening sockets, spreads them over per-thread event loops
 * and hands each socket within the caps to a Connection. The listeners, the log timer and the
 * shutdown work live on the first context, so their state needs no lock. Bind must come before
 * Run, which starts accepting and blocks; Stop posts the shutdown to the first context, and Run
 * returns when each context has run out of work.
 */
#include "server/http/http_server.h"

#include <sched.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/http/connection.h"

namespace tabby::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// The cores this process may run on (taskset and container limits included).
int IoThreads(const HttpOptions& options) {
    if (options.io_threads > 0) return options.io_threads;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    // A process pinned to 2 of 16 cores gets 2 threads here. The fallback below is for a failed
    // call, and max keeps the count at 1 or more, since contexts[0] must exist.
    if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0) return std::max(1, CPU_COUNT(&cpus));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The address a connection counts against: IPv4 clients of an IPv6 socket count as IPv4.
std::string ClientAddress(const tcp::endpoint& endpoint) {
    net::ip::address address = endpoint.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        // An IPv6 socket reports an IPv4 peer with the ::ffff: prefix; unmapped, one client could
        // hold two separate counts, one for each form.
        address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    }
    return address.to_string();
}

}  // namespace

namespace {

// One listening socket and the calls it takes.
struct Listener {
    Listener(net::io_context& context, ListenerCalls calls_in) : acceptor(context), retry_timer(context), calls(calls_in) {}
    tcp::acceptor acceptor;
    net::steady_timer retry_timer;
    ListenerCalls calls;
};

}  // namespace

struct HttpServer::Impl {
    Impl(Service& service, HttpOptions options_in, AccessLog& log)
        : options(std::move(options_in)),
          contexts(MakeContexts(IoThreads(options))),
          service_pool(static_cast<size_t>(std::max(1, options.service_threads))),
          shared(service, options, log, service_pool),
          log_timer(*contexts[0]) {
        // Without a guard, run() returns as soon as a context has nothing pending, which would end
        // an I/O thread before its first connection.
        for (auto& context : contexts) keep_running.push_back(net::make_work_guard(*context));
    }

    // One context per I/O thread, each run by its thread alone: a connection's handlers
    // never run at once and need no strand, and the threads share no queue.
    static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int count) {
        std::vector<std::unique_ptr<net::io_context>> made;
        for (int i = 0; i < count; ++i) made.push_back(std::make_unique<net::io_context>(1));
        return made;
    }

    // Returns the bound port.
    int Listen(const std::string& address_text, int port, ListenerCalls calls) {
        boost::system::error_code error;
        net::ip::address address = net::ip::make_address(address_text, error);
        if (error) throw std::runtime_error("not an IP address: " + address_text);
        tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
        // Held by pointer so the references kept by Accept's handlers stay valid when the vector
        // grows.
        auto& listener = *listeners.emplace_back(std::make_unique<Listener>(*contexts[0], calls));
        listener.acceptor.open(endpoint.protocol());
        listener.acceptor.set_option(net::socket_base::reuse_address(true));
        listener.acceptor.bind(endpoint, error);
        if (error) throw std::runtime_error("cannot bind " + address_text + ":" + std::to_string(port) + ": " + error.message());
        listener.acceptor.listen(net::socket_base::max_listen_connections);
        // With port 0 the system picks one, so the port is read back from the socket.
        return listener.acceptor.local_endpoint().port();
    }

    void Accept(Listener& listener) {
        // Contexts take turns: with 3 of them, successive accepts use 0, 1, 2, 0. The new socket
        // belongs to the chosen context, while the handler runs on the acceptor's own.
        net::io_context& next = *contexts[next_context++ % contexts.size()];
        listener.acceptor.async_accept(next, [this, &listener](boost::system::error_code error, tcp::socket socket) {
            // The is_open test catches an accept that had already succeeded when Stop closed the
            // acceptor; its socket is dropped.
            if (error == net::error::operation_aborted || !listener.acceptor.is_open()) return;
            if (error) {
                // Out of file descriptors or similar: wait a little rather than spin.
                listener.retry_timer.expires_after(std::chrono::milliseconds(50));
                listener.retry_timer.async_wait([this, &listener](boost::system::error_code wait_error) {
                    if (!wait_error) Accept(listener);
                });
                return;
            }
            boost::system::error_code peer_error;
            // Fails when the peer has already gone; the socket is then dropped and accepting goes
            // on.
            tcp::endpoint peer = socket.remote_endpoint(peer_error);
            if (!peer_error) {
                std::string address = ClientAddress(peer);
                // Over a cap the socket closes here, unanswered.
                if (shared.limits.Acquire(address)) {
                    std::make_shared<Connection>(std::move(socket), std::move(address), listener.calls, shared)->Start();
                }
            }
            // The next accept starts only here or after the retry wait, so each listener has one
            // pending at a time.
            Accept(listener);
        });
    }

    // Lines that waited for a batch are handed on while the server is quiet too.
    void FlushLogLater() {
        log_timer.expires_after(AccessLog::kFlushEvery);
        log_timer.async_wait([this](boost::system::error_code error) {
            if (error || stop_requested) return;
            shared.log.FlushIfDue();
            FlushLogLater();
        });
    }

    // Members are destroyed in reverse order: timers and acceptors go before the contexts they run
    // on, and `shared` before the options and pool it refers to.
    HttpOptions options;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keep_running;  // until Stop
    size_t next_context = 0;
    net::thread_pool service_pool;
    ConnectionShared shared;
    std::vector<std::unique_ptr<Listener>> listeners;
    std::atomic<bool> stop_requested{false};
    net::steady_timer log_timer;  // on the first context
};

HttpServer::HttpServer(Service& service, HttpOptions options, AccessLog& log)
    : impl_(std::make_unique<Impl>(service, std::move(options), log)) {}

HttpServer::~HttpServer() {
    // `shared` is destroyed before the pool, so calls still on the pool must finish first.
    impl_->service_pool.join();
}

int HttpServer::Bind() {
    const HttpOptions& options = impl_->options;
    if (options.operator_address.empty()) return impl_->Listen(options.address, options.port, ListenerCalls::kAll);
    int port = impl_->Listen(options.address, options.port, ListenerCalls::kPlayers);
    impl_->Listen(options.operator_address, options.operator_port, ListenerCalls::kOperator);
    return port;
}

void HttpServer::Run() {
    // A Stop that comes just after this check still works: its handler waits in the first context
    // until run() below.
    if (impl_->stop_requested) return;
    for (auto& listener : impl_->listeners) impl_->Accept(*listener);
    impl_->FlushLogLater();
    std::vector<std::thread> threads;
    for (size_t i = 1; i < impl_->contexts.size(); ++i) {
        threads.emplace_back([context = impl_->contexts[i].get()] { context->run(); });
    }
    // The calling thread runs the first context itself, so it counts as one of the I/O threads.
    impl_->contexts[0]->run();
    for (std::thread& thread : threads) thread.join();
}

void HttpServer::Stop() {
    impl_->stop_requested = true;
    // Posted because acceptors and timers must not be used from two threads at once. The handler
    // holds a plain pointer, so the server must outlive Run.
    net::post(*impl_->contexts[0], [impl = impl_.get()] {
        boost::system::error_code ignored;
        for (auto& listener : impl->listeners) {
            listener->acceptor.close(ignored);
            listener->retry_timer.cancel();
        }
        impl->log_timer.cancel();
        impl->shared.CloseAll();
        // Each context now runs until its last connection has closed.
        impl->keep_running.clear();
    });
}

}  // namespace tabby::server
