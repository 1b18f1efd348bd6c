/*
 * Opens a loopback TCP connection, sends bytes exactly as given and collects the answer until a
 * condition, a close or a deadline ends the wait. The public reading calls share one loop and
 * differ only in when they have enough. That loop records a close in a flag which stays set, so
 * later reads return at once with nothing. Splitting the bytes into responses is a separate
 * function that needs no socket.
 */
#include "tests/server/raw_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace tabby::server::testing {

RawSocket::RawSocket(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        // A destructor doesn't run for an object whose constructor throws, so the descriptor is
        // closed by hand.
        close(fd_);
        throw std::runtime_error("connect failed");
    }
}

RawSocket::~RawSocket() {
    if (fd_ >= 0) close(fd_);
}

// The source gives up its descriptor, otherwise both objects would close it.
RawSocket::RawSocket(RawSocket&& other) noexcept : fd_(other.fd_), closed_(other.closed_) { other.fd_ = -1; }

bool RawSocket::Send(std::string_view bytes) {
    while (!bytes.empty()) {
        // The flag turns a write to a closed connection into an error return instead of a signal
        // that would end the test process. One call may take only part of the bytes, hence the
        // loop.
        ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
}

template <class Enough>
std::string RawSocket::Read(std::chrono::milliseconds timeout, Enough enough) {
    std::string received;
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed_ && !enough(received)) {
        // Worked out again in each round, so the timeout covers the whole call and not each wait.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd wait{fd_, POLLIN, 0};
        // A timeout or a poll error returns what has come so far and doesn't mark the connection
        // closed.
        if (poll(&wait, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[4096];
        ssize_t size = recv(fd_, chunk, sizeof(chunk), 0);
        if (size <= 0) {
            closed_ = true;  // an orderly close or a reset
            break;
        }
        received.append(chunk, static_cast<size_t>(size));
    }
    return received;
}

std::string RawSocket::ReadUntilClosed(std::chrono::milliseconds timeout) {
    return Read(timeout, [](const std::string&) { return false; });
}

std::string RawSocket::ReadResponses(size_t count, std::chrono::milliseconds timeout) {
    return Read(timeout, [count](const std::string& received) { return ParseResponses(received).size() >= count; });
}

bool RawSocket::ClosedWithin(std::chrono::milliseconds timeout) {
    ReadUntilClosed(timeout);
    return closed_;
}

std::vector<RawResponse> ParseResponses(std::string_view bytes, const std::vector<bool>& head_only) {
    std::vector<RawResponse> responses;
    while (!bytes.empty()) {
        size_t head_end = bytes.find("\r\n\r\n");
        if (head_end == std::string_view::npos || bytes.substr(0, 9) != "HTTP/1.1 ") break;
        RawResponse response;
        // Keeps the line end of the last field, so a search for a field's closing line break works
        // for that one too.
        response.head = std::string(bytes.substr(0, head_end + 2));
        response.status = std::atoi(response.head.c_str() + 9);
        size_t length = 0;
        size_t field = response.head.find("\r\nContent-Length: ");
        // 18 is the length of the searched text, line break included. Without the field the length
        // stays 0.
        if (field != std::string::npos) length = std::strtoul(response.head.c_str() + field + 18, nullptr, 10);
        bytes.remove_prefix(head_end + 4);
        // The number of responses so far is the index of this one; past the end of the list a body
        // is expected.
        bool has_body = responses.size() >= head_only.size() || !head_only[responses.size()];
        if (has_body) {
            if (bytes.size() < length) break;
            response.body = std::string(bytes.substr(0, length));
            bytes.remove_prefix(length);
        }
        responses.push_back(std::move(response));
    }
    return responses;
}

}  // namespace tabby::server::testing
