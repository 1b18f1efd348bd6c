// Backup accounts: a name and a password that reach the same account from any device, so a
// saved game can be restored after a reinstall or on a second phone.
#include <string_view>

#include "server/api_error.h"
#include "server/login.h"
#include "server/passwords.h"
#include "server/routes.h"

namespace tabby::server {

namespace {

constexpr size_t kMinPasswordCharacters = 8;
constexpr size_t kMaxPasswordBytes = 256;

size_t Characters(std::string_view text) {
    size_t count = 0;
    for (unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

struct Credentials {
    std::string name;
    std::string password;
};

Credentials ReadCredentials(ServiceContext& context, const Call& call) {
    CheckTitle(context, call.fields);
    Credentials credentials{call.fields.Key("name"), call.fields.Text("password", kMaxPasswordBytes)};
    // Guessing is limited per account as well as per address, so many addresses guessing
    // one name get no further than one.
    if (!context.backup_name_limiter.Allow(credentials.name, context.Now())) {
        throw ApiError(ErrorCode::kRateLimited, "too many attempts for this name; try again later");
    }
    return credentials;
}

std::string Create(ServiceContext& context, const Call& call) {
    Credentials credentials = ReadCredentials(context, call);
    if (Characters(credentials.password) < kMinPasswordCharacters) {
        throw ApiError(ErrorCode::kInvalidValue, "'password' must be at least 8 characters");
    }
    std::string hash = HashPassword(credentials.password);
    std::optional<std::string> reply =
        LoginReply(context, [&](const std::string& new_player_id, const NewSession& session, int64_t now) {
            return context.storage.CreateBackupAccount(credentials.name, hash, new_player_id, session, now);
        });
    if (!reply) throw ApiError(ErrorCode::kConflict, "this name is taken");
    return *reply;
}

std::string SignIn(ServiceContext& context, const Call& call) {
    Credentials credentials = ReadCredentials(context, call);
    std::optional<std::string> hash = context.storage.BackupPasswordHash(credentials.name);
    std::optional<std::string> reply;
    if (hash && PasswordMatches(*hash, credentials.password)) {
        reply = LoginReply(context, [&](const std::string& new_player_id, const NewSession& session, int64_t now) {
            return context.storage.Login(Identity::kBackupName, credentials.name, false, new_player_id, session, now);
        });
    }
    // An unknown name and a wrong password are refused alike.
    if (!reply) throw ApiError(ErrorCode::kUnauthorized, "wrong name or password");
    return *reply;
}

}  // namespace

void AddBackupAccountRoutes(Router& router, ServiceContext& context) {
    router.Add("POST", "/v1/backup-account/create", Access::kLogin, [&](Call& call) { return Create(context, call); });
    router.Add("POST", "/v1/backup-account/sign-in", Access::kLogin, [&](Call& call) { return SignIn(context, call); });
}

}  // namespace tabby::server
