/*
 * Turns one Request into one Response. Handle finds the route, checks method and body size, has
 * Authorize settle who is calling, then parses the body and runs the handler. A refusal at any of
 * these steps is thrown as an ApiError, and Handle alone turns it into a status and an error body.
 * State owns the storage, the options, the context shared by the handlers and the routes, and its
 * constructor fills the router before a request can arrive.
 */
#include "server/service.h"

#include "server/api_error.h"
#include "server/context.h"
#include "server/json_fields.h"
#include "server/peer_updates.h"
#include "server/routes.h"
#include "server/tokens.h"

namespace tabby::server {

struct Service::State {
    State(std::unique_ptr<Storage> storage_in, ServiceOptions options_in)
        : storage(std::move(storage_in)), options(std::move(options_in)), context(*storage, options) {
        AddAccountRoutes(router, context);
        AddBackupAccountRoutes(router, context);
        AddDataRoutes(router, context);
        AddLeaderboardRoutes(router, context);
        AddSavedGameRoutes(router, context);
        AddTelemetryRoutes(router, context);
        AddOperatorRoutes(router, context);
        // Listening starts last, when the context, `peers` and the routes are all built, because
        // changes may be reported from the engine's own thread.
        storage->Listen(peers);
    }
    // The engine goes first: its thread may be telling `peers` about a change.
    ~State() { storage.reset(); }

    // The session of a player call; nothing for the other kinds of access.
    SessionInfo Authorize(const Route& route, const Request& request);

    // Declaration order matters: the context is built from *storage and options, and `peers` from
    // the context, so each must come after what it uses.
    std::unique_ptr<Storage> storage;
    ServiceOptions options;
    ServiceContext context;
    PeerUpdates peers{context};
    Router router;
};

SessionInfo Service::State::Authorize(const Route& route, const Request& request) {
    switch (route.access) {
        case Access::kPublic: return {};
        case Access::kLogin:
            // The limiter is asked before the handler runs, so a login counts against its address
            // whether or not it succeeds.
            if (!context.login_limiter.Allow(request.remote_address, context.Now())) {
                throw ApiError(ErrorCode::kRateLimited, "too many logins from this address; try again later",
                               context.login_limiter.SecondsToNextToken());
            }
            return {};
        case Access::kPlayer: {
            std::optional<SessionInfo> session = context.sessions.Find(BearerSecret(request.authorization), context.Now());
            if (!session) throw ApiError(ErrorCode::kUnauthorized, "the session token is missing, unknown or expired");
            return *session;
        }
        case Access::kOperator:
            // This comes before the comparison, so an unset key can never be matched by an empty
            // secret.
            if (options.operator_key.empty()) {
                throw ApiError(ErrorCode::kForbidden, "the operator API is off: no operator key is set");
            }
            // An address that keeps guessing is refused before its key is even compared.
            if (context.operator_failures.Exhausted(request.remote_address, context.Now())) {
                throw ApiError(ErrorCode::kRateLimited, "too many wrong operator keys from this address; try again later",
                               context.operator_failures.SecondsToNextToken());
            }
            if (!SameSecret(BearerSecret(request.authorization), options.operator_key)) {
                // Only a wrong key is counted, so an operator with the right key does not use up
                // the allowance. The result is ignored because this call is refused either way;
                // the Exhausted check above stops later ones.
                context.operator_failures.Allow(request.remote_address, context.Now());
                throw ApiError(ErrorCode::kUnauthorized, "the operator key is missing or wrong");
            }
            return {};
    }
    return {};
}

Service::Service(std::unique_ptr<Storage> storage, ServiceOptions options)
    : state_(std::make_unique<State>(std::move(storage), std::move(options))) {}

// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares that type.
Service::~Service() = default;

// An unknown path or a wrong method gives false, since Handle refuses both before it reaches
// authorization or storage.
bool Service::MayWait(const Request& request) const {
    const Route* route = state_->router.Find(request.path);
    return route && route->method == request.method && route->work == Work::kMayWait;
}

Response Service::Handle(const Request& request) {
    try {
        const Route* route = state_->router.Find(request.path);
        if (!route) throw ApiError(ErrorCode::kNotFound, "no such call: " + request.path);
        if (route->method != request.method) {
            throw ApiError(ErrorCode::kMethodNotAllowed, request.path + " takes " + route->method);
        }
        // A body of exactly max_body_bytes passes. Checking here keeps an oversized one from being
        // parsed.
        if (request.body.size() > state_->options.limits.max_body_bytes) {
            throw ApiError(ErrorCode::kTooLarge, "the body is larger than " +
                                                     std::to_string(state_->options.limits.max_body_bytes) + " bytes");
        }
        // Authorization comes before parsing, so a caller without a valid token gets that error
        // even when the body is malformed too.
        SessionInfo session = state_->Authorize(*route, request);
        nlohmann::json body = ParseBody(request.body);
        Fields fields(body, state_->options.limits);
        // The call only refers to the request and to `fields`, which end with this function, so a
        // handler must not keep it for later work.
        Call call{request, fields, session.player, session.player_id};
        return {200, route->handler(call)};
    } catch (const ApiError& error) {
        return {ErrorStatus(error.code()), ErrorBody(error.code(), error.what()), error.retry_after_s()};
    } catch (const std::exception& error) {
        // The details go only to the log, while the client gets a fixed text. The test is needed
        // because calling an empty std::function throws.
        if (state_->options.log_error) state_->options.log_error(std::string(request.path) + ": " + error.what());
        return {500, ErrorBody(ErrorCode::kInternal, "the server could not complete the request")};
    }
}

}  // namespace tabby::server
