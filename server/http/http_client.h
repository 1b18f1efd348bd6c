#pragma once
// A small blocking HTTP client for tabby-server's JSON calls (libcurl underneath). One
// client keeps its connection alive between calls; use one per thread.

#include <memory>
#include <string>

namespace tabby::server {

struct HttpReply {
    int status = 0;     // 0: no answer; `body` then says why
    std::string body;
};

class HttpClient {
public:
    // `base_url` is scheme, host and port, e.g. "http://127.0.0.1:8080".
    explicit HttpClient(std::string base_url, long timeout_seconds = 30);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // `bearer` is sent as "Authorization: Bearer <bearer>" when not empty.
    HttpReply Post(const std::string& path, const std::string& body, const std::string& bearer = "");
    HttpReply Get(const std::string& path);

private:
    HttpReply Perform(const std::string& path, const std::string* body, const std::string& bearer);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tabby::server
