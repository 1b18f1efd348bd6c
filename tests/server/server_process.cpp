/*
 * Runs a real server as a child process for the tests and lets them stop, kill or disturb it, or
 * reach it over HTTP or through its database. The URL that PostgresUrl reads once chooses between
 * PostgreSQL and SQLite, and the constructor derives database_ from it for the server's command
 * line and for DatabaseSession. Start forks, then polls the port file and the health path, so
 * port_ belongs to an answering server once it returns. A pid_ above zero is a child still to be
 * waited for; Stop and Kill9 reap it and reset pid_ to -1.
 */
#include "tests/server/server_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

#include "server/http/http_client.h"

namespace tabby::server::testing {

namespace {

std::filesystem::path MakeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tabby-server-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place and creates the directory, so it needs the
    // string's own buffer, and pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// The cluster's database URL, or empty when the suite runs on SQLite.
const std::string& PostgresUrl() {
    static const std::string url = [] {
        const char* dir = std::getenv("TABBY_TEST_POSTGRES_DIR");
        std::string line;
        // A missing or empty url file leaves line empty, just like an unset variable; PostgresRun
        // looks at the variable itself to tell the two apart.
        if (dir) std::getline(std::ifstream(std::filesystem::path(dir) / "url"), line);
        return line;
    }();
    return url;
}

// Runs fixed test SQL (names we made ourselves) on an open connection; returns the first
// column of the first row, or empty.
std::string RunOn(PGconn* conn, const std::string& sql) {
    PGresult* result = PQexec(conn, sql.c_str());
    bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    // PQgetvalue points into the result, so the value is copied out before PQclear frees it.
    std::string value = ok && PQntuples(result) > 0 ? PQgetvalue(result, 0, 0) : "";
    std::string message = PQerrorMessage(conn);
    PQclear(result);
    if (!ok) throw std::runtime_error("PostgreSQL: " + message);
    return value;
}

PGconn* Connect(const std::string& url) {
    PGconn* conn = PQconnectdb(url.c_str());
    // libpq returns a connection object for a failed attempt too, so it must still be finished,
    // once its message has been copied out.
    if (PQstatus(conn) != CONNECTION_OK) {
        std::string message = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("PostgreSQL: " + message);
    }
    PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);  // "drop cascades to ..."
    return conn;
}

// Runs fixed test SQL on the cluster's database.
std::string RunOnPostgres(const std::string& sql) {
    PGconn* conn = Connect(PostgresUrl());
    try {
        std::string value = RunOn(conn, sql);
        PQfinish(conn);
        return value;
    } catch (...) {
        PQfinish(conn);
        throw;
    }
}

// Skips every test when the PostgreSQL run was asked for but no cluster could be started.
class PostgresRun : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("TABBY_TEST_POSTGRES_DIR") && PostgresUrl().empty()) {
            GTEST_SKIP() << "PostgreSQL is not installed here, so the PostgreSQL run of the server tests is skipped";
        }
    }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest
// takes ownership, so nothing here may delete the object.
[[maybe_unused]] ::testing::Environment* const kPostgresRun = ::testing::AddGlobalTestEnvironment(new PostgresRun);

}  // namespace

CommandRun RunCommand(const std::string& command) {
    CommandRun run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    // Reads to the end before pclose waits, so a command with much output is not stuck on a full
    // pipe. 10,000 bytes could arrive as 4096, 4096 and 1808, and a read of 0 ends the loop.
    for (size_t n; (n = fread(buffer, 1, sizeof(buffer), pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string BaseUrl(int port) { return "http://127.0.0.1:" + std::to_string(port); }

bool ServerProcess::OnPostgres() { return !PostgresUrl().empty(); }

void ServerProcess::DropDatabaseConnections(Connections which) {
    // Each server's connections carry its schema as their application name; its one
    // listening connection is the one whose statement was LISTEN.
    std::string sql =
        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '" + schema_ + "'";
    if (which != Connections::kAll) {
        // Comparing the LIKE result with true or false lets one clause select either side: kPool
        // appends "= false" and gets the connections whose latest statement was not a LISTEN.
        sql += std::string(" AND (query LIKE 'LISTEN %') = ") + (which == Connections::kListening ? "true" : "false");
    }
    // This runs on the plain cluster URL, without the application name added for servers, so the
    // query does not end its own connection.
    RunOnPostgres(sql);
}

int ServerProcess::PoolConnections() const {
    // count(*) yields a row even when nothing matches, so stoi gets "0" and not an empty string.
    return std::stoi(RunOnPostgres("SELECT count(*) FROM pg_stat_activity WHERE application_name = '" + schema_ +
                                   "' AND query NOT LIKE 'LISTEN %'"));
}

DatabaseSession::DatabaseSession(const ServerProcess& server) : conn_(Connect(server.database())) {}

DatabaseSession::~DatabaseSession() { PQfinish(conn_); }

std::string DatabaseSession::Run(const std::string& sql) { return RunOn(conn_, sql); }

void ServerProcess::ForceSchemaVersion(int version) {
    if (OnPostgres()) {
        RunSql("UPDATE schema_version SET version = " + std::to_string(version));
    } else {
        RunSql("PRAGMA user_version=" + std::to_string(version));
    }
}

void ServerProcess::RunSql(const std::string& sql) {
    if (OnPostgres()) {
        DatabaseSession(*this).Run(sql);
        return;
    }
    sqlite3* db = nullptr;
    // A failed step skips the rest. The timeout lets the statement wait up to five seconds for a
    // lock the server holds.
    bool ok = sqlite3_open(database_.c_str(), &db) == SQLITE_OK && sqlite3_busy_timeout(db, 5000) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // The message belongs to the handle, so it is copied before the close.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    if (!ok) throw std::runtime_error("SQLite: " + message);
}

std::string Reply::code() const {
    if (!body.is_object() || !body.contains("error")) return "";
    return body["error"].value("code", "");
}

ServerProcess::ServerProcess(std::vector<std::string> extra, bool with_operator_key, const ServerProcess* share)
    : args_(std::move(extra)), with_operator_key_(with_operator_key), dir_(MakeTempDir()) {
    // A sharing server leaves owns_schema_ false, so the schema is dropped once, by the server
    // that made it. It still has its own dir_ for its port file and logs.
    if (share) {
        database_ = share->database_;
        schema_ = share->schema_;
    } else if (OnPostgres()) {
        static std::atomic<int> made{0};
        // The process id separates test programs running at once and the counter separates servers
        // within one: t4321_0, then t4321_1.
        schema_ = "t" + std::to_string(getpid()) + "_" + std::to_string(made++);
        RunOnPostgres("CREATE SCHEMA " + schema_);
        owns_schema_ = true;
        // %3D is an encoded equals sign, so the option reads -csearch_path=t4321_0. Both
        // parameters are joined with &, so the cluster's URL must already have a query part.
        database_ = PostgresUrl() + "&options=-csearch_path%3D" + schema_ + "&application_name=" + schema_;
    } else {
        database_ = (dir_ / "tabby.db").string();
    }
    try {
        Start();
    } catch (...) {
        CleanUp();  // a server that refuses to start leaves nothing behind either
        throw;
    }
}

ServerProcess::~ServerProcess() { CleanUp(); }

void ServerProcess::CleanUp() {
    // The child goes first, so that it is not using the directory or the schema while they are
    // removed.
    if (pid_ > 0) Kill9();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    if (owns_schema_) {
        try {
            RunOnPostgres("DROP SCHEMA " + schema_ + " CASCADE");
        } catch (const std::exception& error) {
            // The destructor calls this, and an exception leaving it would end the test program,
            // so a failed drop is recorded as a test failure.
            ADD_FAILURE() << error.what();
        }
    }
}

void ServerProcess::Start() {
    std::filesystem::path port_file = dir_ / "port";
    // After a restart the old file would still name the previous port, and the loop below could
    // poll that one.
    std::filesystem::remove(port_file);
    std::vector<std::string> args = {TABBY_SERVER_BINARY, "--port", "0", "--port-file", port_file.string(),
                                     "--database", database_, "--access-log", access_log().string()};
    args.insert(args.end(), args_.begin(), args_.end());
    // Defaults for flags the test did not set itself. The PostgreSQL pool is kept small: the
    // test cluster's connections are shared by every server of every test running at once.
    std::vector<std::pair<const char*, const char*>> defaults = {{"--login-rate", "0"}};
    if (OnPostgres()) defaults.emplace_back("--database-pool", "4");
    for (const auto& [flag, value] : defaults) {
        // Only an element exactly equal to the flag counts: with extra {"--login-rate", "5"} the
        // default 0 is not added.
        if (std::find(args_.begin(), args_.end(), flag) == args_.end()) {
            args.push_back(flag);
            args.push_back(value);
        }
    }
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A test that crashes must not leave its server running (or holding the test
        // runner's output open).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The key goes through the environment, as an operator is told to pass it.
        if (with_operator_key_) setenv("TABBY_OPERATOR_KEY", kOperatorKey, 1);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        std::string err = (dir_ / "server.err").string();
        // Appending keeps the messages of earlier runs across a restart. The child leaves through
        // _exit, so it does not run the test program's exit handlers or flush its copied output
        // buffers.
        if (!freopen(err.c_str(), "a", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // Wait for the port file, then for an answer.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(port_file);
        // The file is opened afresh on each pass: a missing or empty one fails the read, and a
        // number that gets no healthy answer is read again.
        if (in >> port_ && port_ > 0) {
            if (HttpClient(BaseUrl(port_), 1).Get("/v1/health").status == 200) return;
        }
        int status = 0;
        // WNOHANG gives 0 while the child runs. Once reaped, its id may go to another process, so
        // pid_ is cleared before the throw and CleanUp sends no signal.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            std::ifstream err(dir_ / "server.err");
            std::string said((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
            throw std::runtime_error("tabby-server exited during start: " + said);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // pid_ is still set here, so CleanUp will kill the child that did not answer in time.
    throw std::runtime_error("tabby-server did not start");
}

void ServerProcess::Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Blocks until the server has finished its own shutdown; an end by a signal has no exit code
    // and is recorded as -1.
    waitpid(pid_, &status, 0);
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
}

void ServerProcess::Kill9() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

struct Client::Impl {
    explicit Impl(int port) : http(BaseUrl(port)) {}
    HttpClient http;
};

Client::Client(int port) : impl_(std::make_unique<Impl>(port)) {}
// Defined here because destroying the unique_ptr needs the complete Impl, which the header just
// declares.
Client::~Client() = default;

namespace {

Reply ToReply(const HttpReply& reply) {
    if (reply.status == 0) return {0, nullptr};
    // The false turns parse exceptions off: a body that is not JSON becomes a discarded value, for
    // which code() returns an empty string.
    return {reply.status, nlohmann::json::parse(reply.body, nullptr, false)};
}

}  // namespace

Reply Client::PostRaw(const std::string& path, const std::string& body, const std::string& token) {
    return ToReply(impl_->http.Post(path, body, token));
}

Reply Client::Post(const std::string& path, const nlohmann::json& body, const std::string& token) {
    // `{}` in a call reads as JSON null; the API wants an object.
    return PostRaw(path, body.is_null() ? "{}" : body.dump(), token);
}

Reply Client::Get(const std::string& path) { return ToReply(impl_->http.Get(path)); }

std::string Client::Login(const std::string& device_id, std::string& player_id) {
    Reply reply = Post("/v1/login/device", {{"title_id", "tabby"}, {"device_id", device_id}});
    if (reply.status != 200) {
        // This records a failure without stopping the test; the caller gets an empty token and
        // player_id stays as it was.
        ADD_FAILURE() << "login failed: " << reply.body.dump();
        return "";
    }
    player_id = reply.body["player_id"];
    return reply.body["session_token"];
}

std::string Client::Login(const std::string& device_id) {
    std::string ignored;
    return Login(device_id, ignored);
}

}  // namespace tabby::server::testing
