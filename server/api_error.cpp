/*
 * Turns an ErrorCode into its name, its HTTP status and a JSON body. The name and the status come
 * from the same switch in Info, so a new code is described in one place.
 */
#include "server/api_error.h"

#include <nlohmann/json.hpp>

namespace tabby::server {

namespace {

// The view refers to string literals, which live as long as the program, so returning it by value
// is fine.
struct ErrorInfo {
    std::string_view name;
    int status;
};

ErrorInfo Info(ErrorCode code) {
    switch (code) {
        case ErrorCode::kBadRequest: return {"bad_request", 400};
        case ErrorCode::kBadJson: return {"bad_json", 400};
        case ErrorCode::kMissingField: return {"missing_field", 400};
        case ErrorCode::kWrongType: return {"wrong_type", 400};
        case ErrorCode::kInvalidValue: return {"invalid_value", 400};
        case ErrorCode::kUnknownStatistic: return {"unknown_statistic", 404};
        case ErrorCode::kTooLarge: return {"too_large", 413};
        case ErrorCode::kUnauthorized: return {"unauthorized", 401};
        case ErrorCode::kForbidden: return {"forbidden", 403};
        case ErrorCode::kNotFound: return {"not_found", 404};
        case ErrorCode::kConflict: return {"conflict", 409};
        case ErrorCode::kRateLimited: return {"rate_limited", 429};
        case ErrorCode::kMethodNotAllowed: return {"method_not_allowed", 405};
        // Leaves the switch for the shared 500 at the end, which also catches a value outside the
        // enumerators.
        case ErrorCode::kInternal: break;
    }
    return {"internal", 500};
}

}  // namespace

std::string_view ErrorCodeName(ErrorCode code) { return Info(code).name; }
int ErrorStatus(ErrorCode code) { return Info(code).status; }

std::string ErrorBody(ErrorCode code, std::string_view message) {
    nlohmann::json body = {{"error", {{"code", ErrorCodeName(code)}, {"message", message}}}};
    // By default dump throws on invalid UTF-8; with `replace`, a message quoting malformed input
    // still yields a body.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tabby::server
