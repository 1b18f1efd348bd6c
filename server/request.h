#pragma once
// The transport-free shape of one call. The HTTP layer fills a Request from the wire;
// an in-process client builds one directly and calls Service::Handle.

#include <string>

namespace tabby::server {

struct Request {
    std::string method;          // "GET" or "POST"
    std::string path;            // e.g. "/v1/user-data/get", no query string
    std::string authorization;   // the Authorization header value, "Bearer <secret>", or empty
    std::string body;            // JSON text; empty reads as {}
    std::string remote_address;  // used for login rate limiting; empty for in-process calls
};

struct Response {
    int status = 200;
    std::string body;       // always a JSON object
    int retry_after_s = 0;  // above 0: a refused caller may try again after this many seconds
};

}  // namespace tabby::server
