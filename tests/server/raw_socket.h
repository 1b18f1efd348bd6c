#pragma once
// Test support: a plain TCP connection to the test server for sending exact bytes (the
// malformed, slow and pipelined requests no HTTP client library would send), and a small
// reader for the answers.

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tabby::server::testing {

class RawSocket {
public:
    explicit RawSocket(int port);
    ~RawSocket();
    RawSocket(RawSocket&& other) noexcept;
    RawSocket(const RawSocket&) = delete;
    RawSocket& operator=(const RawSocket&) = delete;

    // False once the server has closed its side.
    bool Send(std::string_view bytes);
    // Reads until the server closes the connection or `timeout` passes.
    std::string ReadUntilClosed(std::chrono::milliseconds timeout);
    // Reads until `count` whole responses have come, the server closes, or `timeout` passes.
    std::string ReadResponses(size_t count, std::chrono::milliseconds timeout);
    // True when the server closed the connection within `timeout` (any bytes it sent first are dropped).
    bool ClosedWithin(std::chrono::milliseconds timeout);
    bool closed() const { return closed_; }

private:
    // Reads until `enough` says so, the server closes, or `timeout` passes.
    template <class Enough>
    std::string Read(std::chrono::milliseconds timeout, Enough enough);

    int fd_ = -1;
    bool closed_ = false;
};

struct RawResponse {
    int status = 0;
    std::string head;  // status line and fields
    std::string body;
};

// Splits what a server sent into responses; `head_only[i]` marks answers to HEAD, which
// have a length but no body. Stops at the first incomplete response.
std::vector<RawResponse> ParseResponses(std::string_view bytes, const std::vector<bool>& head_only = {});

}  // namespace tabby::server::testing
