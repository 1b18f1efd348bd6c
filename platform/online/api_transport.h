#pragma once
// One backend call on its way: a path of the JSON API with its body and credentials, sent off
// the main thread. The answer comes back on the main thread.

#include <functional>
#include <string>

namespace tabby {

struct ApiCall {
    std::string path;           // "/v1/login/device"
    std::string authorization;  // "Bearer <token>" or empty
    std::string body;           // a JSON object
};

struct ApiAnswer {
    int status = 0;  // the HTTP status; 0 when no answer arrived
    std::string body;
    bool timedOut = false;
    std::string failure;  // what went wrong when no answer arrived
};

class ApiTransport {
public:
    virtual ~ApiTransport() = default;
    virtual void Send(ApiCall call, std::function<void(ApiAnswer)> done) = 0;
};

}  // namespace tabby
