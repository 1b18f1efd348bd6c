// tabby-server: the backend over HTTP, and `admin` commands that call its operator API.
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "server/http/access_log.h"
#include "server/http/admin_client.h"
#include "server/http/http_server.h"
#include "server/postgres/postgres_storage.h"
#include "server/http/static_files.h"
#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"
#include "server/tokens.h"

namespace {

using tabby::server::AdminTarget;

// Flags as the user typed them. `service` and `http` are handed on to the server, while the other
// fields are checked, converted or opened by Serve first.
struct ServeFlags {
    tabby::server::ServiceOptions service;
    tabby::server::HttpOptions http;
    std::string database = "tabby-server.db";
    size_t database_pool = 16;
    std::string durability = "full";
    std::string access_log = "-";
    std::string port_file;
    std::string operator_listen;
    std::string web;
    int64_t token_lifetime_s = 24 * 3600;
};

// Writes one JSON object per line to standard error, apart from the access log, which goes to
// standard output by default. std::endl flushes, so a line is out before the process goes on or
// ends.
void Event(const nlohmann::json& line) { std::cerr << line.dump() << std::endl; }

// The options write straight into `f`, so it must outlive the parse. A value on the command line
// wins over its environment variable, which wins over the default in the struct.
// capture_default_str copies the current field value into the help text, so the defaults have to
// be set before this runs.
void AddServeFlags(CLI::App& app, ServeFlags& f) {
    tabby::server::Limits& limits = f.service.limits;
    app.add_option("--address", f.http.address, "address to listen on")->envname("TABBY_ADDRESS")->capture_default_str();
    app.add_option("--port", f.http.port, "port to listen on (0 picks a free one)")->envname("TABBY_PORT")->capture_default_str();
    app.add_option("--port-file", f.port_file, "write the bound port to this file once listening");
    app.add_option("--database", f.database,
                   "a SQLite file (PATH or sqlite:PATH) or postgresql://user@host:port/name; keep a password "
                   "out of the command line (the environment variable, PGPASSWORD or ~/.pgpass)")
        ->envname("TABBY_DATABASE")->capture_default_str();
    app.add_option("--database-pool", f.database_pool, "PostgreSQL connections per server process")
        ->check(CLI::PositiveNumber)->envname("TABBY_DATABASE_POOL")->capture_default_str();
    app.add_option("--durability", f.durability, "full: every acknowledged write is on disk; normal: faster, "
                                                 "safe against crashes of the server but not of the machine")
        ->check(CLI::IsMember({"full", "normal"}))->envname("TABBY_DURABILITY")->capture_default_str();
    // No default is captured for this option, so the help shows none.
    app.add_option("--operator-key", f.service.operator_key,
                   "secret for the operator API (prefer the environment variable); without one the operator API is off")
        ->envname("TABBY_OPERATOR_KEY");
    app.add_option("--title-id", f.service.title_id, "the title this server serves")->envname("TABBY_TITLE_ID")->capture_default_str();
    app.add_option("--token-lifetime", f.token_lifetime_s, "session lifetime in seconds")
        ->check(CLI::PositiveNumber)->envname("TABBY_TOKEN_LIFETIME")->capture_default_str();
    // Entries are stored here as raw text; ReadStatisticBounds splits off the bounds before the
    // service is built.
    app.add_option("--statistic", f.service.statistics,
                   "a statistic players may post, NAME or NAME:MIN:MAX to bound its values (repeat for more)")
        ->envname("TABBY_STATISTICS")->capture_default_str();
    tabby::server::HttpOptions& http = f.http;
    app.add_option("--threads", http.service_threads, "service calls running at once (a slow call holds one)")
        ->check(CLI::PositiveNumber)->envname("TABBY_THREADS")->capture_default_str();
    app.add_option("--io-threads", http.io_threads, "threads reading and writing connections (0: one per core)")
        ->check(CLI::NonNegativeNumber)->envname("TABBY_IO_THREADS")->capture_default_str();
    app.add_option("--head-timeout-ms", http.head_timeout_ms, "time to send a request head, from its first byte")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--body-timeout-ms", http.body_timeout_ms, "time to send a request body, or to read an answer")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--keep-alive-timeout-ms", http.keep_alive_timeout_ms, "an idle connection is closed after this")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--max-connections", http.max_connections, "open connections at most; more are closed at once")
        ->check(CLI::PositiveNumber)->envname("TABBY_MAX_CONNECTIONS")->capture_default_str();
    app.add_option("--max-connections-per-address", http.max_connections_per_address,
                   "open connections from one client address at most")
        ->check(CLI::PositiveNumber)->envname("TABBY_MAX_CONNECTIONS_PER_ADDRESS")->capture_default_str();
    app.add_option("--max-head-bytes", http.max_head_bytes, "largest request line and header fields together")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--web", f.web, "serve the web build from this folder beside the API (scripts/build-web.sh)")
        ->envname("TABBY_WEB");
    app.add_option("--access-log", f.access_log, "JSON-lines access log: a file, - for standard output, or off")
        ->envname("TABBY_ACCESS_LOG")->capture_default_str();
    app.add_option("--login-rate", f.service.login_rate.per_minute, "logins per minute per address (0: no limit)")
        ->envname("TABBY_LOGIN_RATE")->capture_default_str();
    app.add_option("--operator-listen", f.operator_listen,
                   "ADDRESS:PORT for the operator API alone (then --address serves no operator calls); "
                   "default: beside the rest")
        ->envname("TABBY_OPERATOR_LISTEN");
    app.add_option("--trusted-proxy", f.http.trusted_proxies,
                   "a proxy (address or CIDR network) whose X-Forwarded-For names the client, for the login limit "
                   "and the access log (repeat for more)")
        ->envname("TABBY_TRUSTED_PROXIES");
    app.add_option("--login-burst", f.service.login_rate.burst, "logins an address may make at once")
        ->envname("TABBY_LOGIN_BURST")->capture_default_str();
    app.add_option("--max-body-bytes", limits.max_body_bytes, "largest request body")->capture_default_str();
    app.add_option("--max-key-length", limits.max_key_length, "longest key, name or id")->capture_default_str();
    app.add_option("--max-value-bytes", limits.max_value_bytes, "largest data value")->capture_default_str();
    app.add_option("--max-keys-per-request", limits.max_keys_per_request, "most entries in one request")->capture_default_str();
    app.add_option("--max-page-size", limits.max_page_size, "most rows in one leaderboard page")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--max-saved-game-bytes", limits.max_saved_game_bytes, "largest saved game")->capture_default_str();
    app.add_option("--max-friends", limits.max_friends, "longest friend list")->capture_default_str();
    app.add_option("--max-saved-games", limits.max_saved_games, "saved games one player may keep")
        ->check(CLI::PositiveNumber)->capture_default_str();
    // The lower bound of 2 leaves room for at least one version beside the first. The braces give
    // both bounds the type size_t.
    app.add_option("--max-saved-game-versions", limits.max_saved_game_versions,
                   "versions of one saved game kept side by side by commits from stale revisions; past it, the "
                   "version the next open would rank last is dropped")
        ->check(CLI::Range(size_t{2}, size_t{1000}))->capture_default_str();
    app.add_option("--max-user-data-keys", limits.max_user_data_keys, "user-data keys one player may keep")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--max-user-data-bytes", limits.max_user_data_bytes,
                   "bytes of user-data keys and values one player may keep")
        ->check(CLI::PositiveNumber)->capture_default_str();
    app.add_option("--max-event-names-per-day", limits.max_event_names_per_day,
                   "distinct analytics event names one player may send in a UTC day")
        ->check(CLI::PositiveNumber)->capture_default_str();
}

// Each connection is a file descriptor; the usual soft limit of 1024 would cap a server
// meant to hold thousands of idle keep-alive connections well below --max-connections.
void RaiseOpenFileLimit() {
    rlimit limit{};
    // A process may raise its soft limit as far as the hard one without special rights. If either
    // call fails, the server carries on with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Splits "NAME:MIN:MAX" flags into names and bounds; false (with a message) when one is malformed.
bool ReadStatisticBounds(tabby::server::ServiceOptions& service) {
    // Taken by reference because a bounded entry is cut down to its bare name in place.
    for (std::string& statistic : service.statistics) {
        size_t first = statistic.find(':');
        // A plain name has no bounds and stays as it is.
        if (first == std::string::npos) continue;
        size_t second = statistic.find(':', first + 1);
        std::string name = statistic.substr(0, first);
        tabby::server::StatisticBounds bounds;
        // The whole text has to be a number, so an empty part or "12x" is refused. Parsing into 64
        // bits lets a value such as 3000000000 be read and then turned down by the 32-bit range
        // test.
        auto number = [](std::string_view text, int64_t& out) {
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
            return error == std::errc() && end == text.data() + text.size() && out >= INT32_MIN && out <= INT32_MAX;
        };
        std::string_view rest(statistic);
        // For "score:0:100" the colons are at 5 and 7, so the name is "score", the minimum "0" and
        // the maximum "100". The missing-colon test must come before the substr calls that use
        // `second`. A third colon ends up in the maximum, which then fails to parse.
        if (name.empty() || second == std::string::npos ||
            !number(rest.substr(first + 1, second - first - 1), bounds.min) || !number(rest.substr(second + 1), bounds.max) ||
            bounds.min > bounds.max) {
            Event({{"event", "error"},
                   {"message", "--statistic " + statistic + ": expected NAME or NAME:MIN:MAX with MIN <= MAX (32-bit)"}});
            return false;
        }
        // If a name is given twice with bounds, the later bounds replace the earlier ones.
        service.statistic_bounds[name] = bounds;
        // Done last, because `rest` is a view into this string and the error message quotes it in
        // full.
        statistic = name;
    }
    return true;
}

// SIGINT and SIGTERM are taken by one thread that stops the server; requests in flight finish.
class SignalWatch {
public:
    explicit SignalWatch(tabby::server::HttpServer& server) {
        // The thread inherits the signal mask that Serve has set, and sigwait needs these signals
        // to be blocked. It takes one signal and ends; further ones stay blocked while the server
        // finishes its requests.
        thread_ = std::thread([this, &server] {
            int signal = 0;
            sigwait(&Signals(), &signal);
            // Tells a real signal from the wake-up sent by the destructor, which must neither log
            // a stop nor call Stop again.
            if (!done_) {
                Event({{"event", "stopping"}, {"signal", signal}});
                server.Stop();
            }
        });
    }
    ~SignalWatch() {
        // Set before the signal is sent, so the woken thread sees it.
        done_ = true;
        // Wakes a thread still waiting in sigwait, as when the server ended without a signal;
        // otherwise the join would wait forever. If the thread has already ended, its handle stays
        // valid until it is joined.
        pthread_kill(thread_.native_handle(), SIGTERM);
        thread_.join();
    }
    // Blocked in every thread, so only sigwait sees them.
    static sigset_t& Signals() {
        // Built once, on the first call, and shared by the mask in Serve and by sigwait, so the
        // blocked and awaited signals cannot differ.
        static sigset_t set = [] {
            sigset_t s;
            sigemptyset(&s);
            sigaddset(&s, SIGINT);
            sigaddset(&s, SIGTERM);
            return s;
        }();
        return set;
    }

private:
    // Atomic because the destructor writes it while the watching thread may read it.
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// compare stops at the end of `text`, so a text shorter than the prefix gives false.
bool StartsWith(const std::string& text, std::string_view prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// The start of the database string picks the backend; anything that is not a PostgreSQL URL is
// taken as a SQLite path.
std::unique_ptr<tabby::server::Storage> OpenStorage(const ServeFlags& f) {
    if (StartsWith(f.database, "postgresql://") || StartsWith(f.database, "postgres://")) {
        // The URL is passed on whole, with its scheme. The durability flag is not part of these
        // options and acts on SQLite alone.
        return std::make_unique<tabby::server::postgres::PostgresStorage>(
            tabby::server::postgres::PostgresOptions{f.database, f.database_pool});
    }
    tabby::server::sqlite::SqliteOptions options;
    // "sqlite:" is 7 characters long, so "sqlite:game.db" becomes "game.db".
    options.path = StartsWith(f.database, "sqlite:") ? f.database.substr(7) : f.database;
    // The parser accepts only "full" and "normal", so the second case is always "normal".
    options.durability =
        f.durability == "full" ? tabby::server::sqlite::Durability::kFull : tabby::server::sqlite::Durability::kNormal;
    return std::make_unique<tabby::server::sqlite::SqliteStorage>(options);
}

// Returns 2 when a setting is refused before the start, 1 when an exception ends the setup or the
// run, and 0 after a normal stop.
int Serve(ServeFlags& f) {
    // Must come before any thread is started, because new threads copy the mask of their creator.
    // A thread with these signals unblocked could receive one and end the process at once, without
    // finishing its requests.
    pthread_sigmask(SIG_BLOCK, &SignalWatch::Signals(), nullptr);
    // An empty key skips the test, since the operator API is then off.
    if (!f.service.operator_key.empty() && tabby::server::EstimatedEntropyBits(f.service.operator_key) < 128) {
        Event({{"event", "error"},
               {"message", "the operator key is too easy to guess (under 128 bits by a simple estimate); "
                           "make one with `openssl rand -hex 32`"}});
        return 2;
    }
    // Rewrites the statistics list in place, so it has to run before the service takes its
    // options.
    if (!ReadStatisticBounds(f.service)) return 2;
    if (!f.operator_listen.empty()) {
        // "127.0.0.1:9090" or "[::1]:9090".
        size_t colon = f.operator_listen.rfind(':');
        // Splitting at the last colon keeps IPv6 addresses whole: "[::1]:9090" gives "[::1]" here
        // and "9090" below. With no colon the address stays empty and is refused further down.
        std::string address = colon == std::string::npos ? "" : f.operator_listen.substr(0, colon);
        // The brackets go only as a pair with something between them, so "[::1]" becomes "::1".
        if (address.size() > 2 && address.front() == '[' && address.back() == ']') address = address.substr(1, address.size() - 2);
        // -1 marks a port that is missing or malformed; 0 passes the checks as a valid number.
        int port = -1;
        if (colon != std::string::npos) {
            std::string_view digits = std::string_view(f.operator_listen).substr(colon + 1);
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            // Trailing characters, as in "9090x", leave `end` short of the end of the text, and a
            // number too large for int sets `error`.
            if (error != std::errc() || end != digits.data() + digits.size() || port < 0 || port > 65535) port = -1;
        }
        if (address.empty() || port < 0) {
            Event({{"event", "error"}, {"message", "--operator-listen " + f.operator_listen + ": expected ADDRESS:PORT"}});
            return 2;
        }
        f.http.operator_address = address;
        f.http.operator_port = port;
    }
    // The flag is in seconds and the service counts in milliseconds: the default 86400 becomes
    // 86400000.
    f.service.token_lifetime_ms = f.token_lifetime_s * 1000;
    f.service.log_error = [](std::string_view message) { Event({{"event", "internal_error"}, {"message", message}}); };
    // One flag sets the body limit for both layers, so they cannot disagree.
    f.http.max_body_bytes = f.service.limits.max_body_bytes;
    RaiseOpenFileLimit();

    // Stays null when the access log is "off", and is passed on like that.
    std::FILE* log_file = nullptr;
    if (f.access_log == "-") {
        log_file = stdout;
    } else if (f.access_log != "off") {
        // Append mode keeps the entries of earlier runs.
        log_file = std::fopen(f.access_log.c_str(), "a");
        if (!log_file) {
            Event({{"event", "error"}, {"message", "cannot open the access log " + f.access_log}});
            return 2;
        }
    }
    // Declared outside the try block so that it outlives the server, which reaches it through the
    // pointer in `f.http.web`.
    std::optional<tabby::server::StaticFiles> web;
    if (!f.web.empty()) {
        auto site = tabby::server::StaticFiles::Load(f.web);
        if (!site) {
            Event({{"event", "error"}, {"message", site.error()}});
            return 2;
        }
        web.emplace(std::move(site).value());
        // Points into the optional itself, so `web` must not be reset or filled again while the
        // server exists.
        f.http.web = &*web;
    }
    try {
        // The order matters: the server is given the service and the log, and locals are destroyed
        // in reverse, so it goes first. Exceptions from opening the storage or binding the port
        // end in the catch below.
        tabby::server::AccessLog log(log_file);
        tabby::server::Service service(OpenStorage(f), f.service);
        tabby::server::HttpServer server(service, f.http, log);
        // The bound port can differ from the flag, since port 0 asks for a free one; the port file
        // and the event below therefore use this value.
        int port = server.Bind();
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the server starts to run.
        if (!f.port_file.empty()) std::ofstream(f.port_file) << port << "\n";
        Event({{"event", "listening"}, {"address", f.http.address}, {"port", port},
               {"operator_api", !f.service.operator_key.empty()}, {"operator_listen", f.operator_listen}});
        {
            // The watching thread holds a reference to the server, so the inner block makes sure
            // it is joined before the server is destroyed and before "stopped" is logged. This
            // also holds when Run throws.
            SignalWatch watch(server);
            server.Run();
        }
        Event({{"event", "stopped"}});
    } catch (const std::exception& error) {
        Event({{"event", "error"}, {"message", error.what()}});
        return 1;
    }
    // Only a file opened here is closed; standard output is left open.
    if (log_file && log_file != stdout) std::fclose(log_file);
    return 0;
}

// A reply with status 200 goes to standard output and exits 0. Any other reply goes to standard
// error and exits 1, so scripts can tell them apart without reading the body.
int Admin(const AdminTarget& target, const std::string& path, const nlohmann::json& body) {
    tabby::server::AdminReply reply = tabby::server::CallOperator(target, path, body);
    (reply.status == 200 ? std::cout : std::cerr) << reply.body << std::endl;
    return reply.status == 200 ? 0 : 1;
}

// Each admin command fills `path` and `body` from its own arguments.
struct AdminCall {
    std::string path;
    // Starts as an empty object instead of null, so a command that adds no fields still sends {}.
    nlohmann::json body = nlohmann::json::object();
};

// Commands share these fields: `key` is a title-data key, a message id or a setting name,
// depending on the command. This works because exactly one command is accepted at each level of a
// call.
struct AdminArgs {
    std::string key, value, player_id, device_id, custom_id, social_id, social_name;
    double number = 0;
    std::vector<std::string> keys;
};

// The callbacks only record the path and body; the request is sent by Admin after the parse. They
// hold references to `a` and `call`, so both must live until then.
void AddAdminCommands(CLI::App& admin, AdminArgs& a, AdminCall& call) {
    auto* title = admin.add_subcommand("title-data", "title data (the gift-code table)")->require_subcommand(1);
    auto* title_set = title->add_subcommand("set", "set one key");
    title_set->add_option("key", a.key)->required();
    title_set->add_option("value", a.value)->required();
    // The inner pair makes an object whose member name is the key itself: key "A" with value "B"
    // sends {"data": {"A": "B"}}.
    title_set->callback([&] { call = {"/v1/admin/title-data/set", {{"data", {{a.key, a.value}}}}}; });
    auto* title_remove = title->add_subcommand("remove", "delete keys");
    title_remove->add_option("keys", a.keys)->required();
    title_remove->callback([&] { call = {"/v1/admin/title-data/remove", {{"keys", a.keys}}}; });

    auto* mail = admin.add_subcommand("mail", "a player's mailbox")->require_subcommand(1);
    auto* mail_put = mail->add_subcommand("put", "put one message");
    mail_put->add_option("player_id", a.player_id)->required();
    mail_put->add_option("message_id", a.key)->required();
    mail_put->add_option("content", a.value)->required();
    mail_put->callback([&] { call = {"/v1/admin/mail/put", {{"player_id", a.player_id}, {"data", {{a.key, a.value}}}}}; });

    auto* settings = admin.add_subcommand("remote-settings", "remote settings")->require_subcommand(1);
    auto* settings_set = settings->add_subcommand("set", "set one number");
    settings_set->add_option("key", a.key)->required();
    // Read as a double, so the parser refuses text that is not a number and the value is sent as a
    // JSON number.
    settings_set->add_option("value", a.number)->required();
    settings_set->callback([&] { call = {"/v1/admin/remote-settings/set", {{"settings", {{a.key, a.number}}}}}; });
    auto* settings_remove = settings->add_subcommand("remove", "delete keys");
    settings_remove->add_option("keys", a.keys)->required();
    settings_remove->callback([&] { call = {"/v1/admin/remote-settings/remove", {{"keys", a.keys}}}; });

    auto* analytics = admin.add_subcommand("analytics", "analytics")->require_subcommand(1);
    analytics->add_subcommand("counts", "events recorded, by name")->callback([&] {
        call = {"/v1/admin/analytics/counts", nlohmann::json::object()};
    });

    auto* player = admin.add_subcommand("player", "players")->require_subcommand(1);
    auto* lookup = player->add_subcommand("lookup", "find a player by exactly one id");
    lookup->add_option("--player-id", a.player_id);
    lookup->add_option("--device-id", a.device_id);
    lookup->add_option("--custom-id", a.custom_id);
    // Only the ids that were given enter the body. All three options are optional to the parser,
    // so it does not enforce the count.
    lookup->callback([&] {
        call.path = "/v1/admin/players/lookup";
        if (!a.player_id.empty()) call.body["player_id"] = a.player_id;
        if (!a.device_id.empty()) call.body["device_id"] = a.device_id;
        if (!a.custom_id.empty()) call.body["custom_id"] = a.custom_id;
    });
    auto* social = player->add_subcommand("social", "record a player's social id and name");
    social->add_option("player_id", a.player_id)->required();
    social->add_option("social_id", a.social_id)->required();
    social->add_option("social_name", a.social_name)->required();
    social->callback([&] {
        call = {"/v1/admin/players/social",
                {{"player_id", a.player_id}, {"social_id", a.social_id}, {"social_name", a.social_name}}};
    });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"tabby-server: the Tabby Trail online backend (JSON over HTTP on SQLite or PostgreSQL)"};
    ServeFlags serve;
    // The server flags belong to the top-level app, so running the program without a subcommand
    // starts the server.
    AddServeFlags(app, serve);

    AdminTarget target;
    AdminArgs admin_args;
    AdminCall admin_call;
    // The nested requirement applies only once "admin" is named, so a plain server start needs no
    // subcommand.
    CLI::App* admin = app.add_subcommand("admin", "call the operator API of a running server")->require_subcommand(1);
    admin->add_option("--server", target.url, "server address")->envname("TABBY_SERVER_URL")->capture_default_str();
    // Reads the same environment variable as the server's own option but fills a separate field.
    // The variable also satisfies the requirement.
    admin->add_option("--operator-key", target.operator_key, "the operator key (prefer the environment variable)")
        ->envname("TABBY_OPERATOR_KEY")
        ->required();
    AddAdminCommands(*admin, admin_args, admin_call);

    // The admin callbacks run in here, so `admin_call` is filled when the next line reads it. Bad
    // arguments and help requests return from main at this point.
    CLI11_PARSE(app, argc, argv);
    if (admin->parsed()) return Admin(target, admin_call.path, admin_call.body);
    return Serve(serve);
}
