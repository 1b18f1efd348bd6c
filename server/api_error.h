#pragma once
// The errors a request can end in. Each has a stable code that clients switch on and
// an HTTP status; the message is for people and may change.

#include <stdexcept>
#include <string>
#include <string_view>

namespace tabby::server {

enum class ErrorCode {
    kBadRequest,
    kBadJson,
    kMissingField,
    kWrongType,
    kInvalidValue,
    kUnknownStatistic,
    kTooLarge,
    kUnauthorized,
    kForbidden,
    kNotFound,
    kConflict,
    kRateLimited,
    kMethodNotAllowed,
    kInternal,
};

std::string_view ErrorCodeName(ErrorCode code);
int ErrorStatus(ErrorCode code);

// Thrown by handlers before anything is written; the service turns it into a response.
class ApiError : public std::runtime_error {
public:
    // `retry_after_s`: when a refused caller may try again (sent as Retry-After); 0 for never said.
    ApiError(ErrorCode code, const std::string& message, int retry_after_s = 0)
        : std::runtime_error(message), code_(code), retry_after_s_(retry_after_s) {}
    ErrorCode code() const { return code_; }
    int retry_after_s() const { return retry_after_s_; }

private:
    ErrorCode code_;
    int retry_after_s_;
};

// {"error":{"code":"...","message":"..."}}
std::string ErrorBody(ErrorCode code, std::string_view message);

}  // namespace tabby::server
