#pragma once
// Test support: a tabby-server child process on a free loopback port with its own
// temporary database, and a small JSON client for it. The storage engine is SQLite unless
// TABBY_TEST_POSTGRES_DIR names a cluster started by scripts/postgres_cluster.sh: then
// every server gets a schema of its own in that cluster's database, and the whole suite
// runs on PostgreSQL. (When that cluster could not be started, every test is skipped.)

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct pg_conn;

namespace tabby::server::testing {

inline constexpr const char* kOperatorKey = "5f0c9e2a7b41d8e63a9f1c0b57e2d48a6c3b9f10e7d2a5c84b6e1f3a09d7c25e";

struct CommandRun {
    int exit_code;
    std::string output;  // standard output and error together
};

// Runs a shell command to its end.
CommandRun RunCommand(const std::string& command);

// "http://127.0.0.1:PORT"
std::string BaseUrl(int port);

struct Reply {
    int status = 0;
    nlohmann::json body;
    // The error code of a failed call, or empty.
    std::string code() const;
};

class ServerProcess {
public:
    // `extra` flags are added to the defaults (operator key on, no login limit). With
    // `share`, this server uses that server's database instead of a new one (which must
    // then outlive this).
    explicit ServerProcess(std::vector<std::string> extra = {}, bool with_operator_key = true,
                           const ServerProcess* share = nullptr);
    ~ServerProcess();

    void Start();
    void Stop();   // SIGTERM and wait
    void Kill9();  // SIGKILL and wait
    void Restart() { Stop(); Start(); }

    int port() const { return port_; }
    pid_t pid() const { return pid_; }
    const std::filesystem::path& dir() const { return dir_; }
    static bool OnPostgres();
    // What --database says.
    const std::string& database() const { return database_; }
    // PostgreSQL: ends some connections of every server on this one's database, as a lost
    // network would: the listening ones, the pools', or all (a database restart).
    enum class Connections { kListening, kPool, kAll };
    void DropDatabaseConnections(Connections which);
    // PostgreSQL: how many pool connections the servers on this one's database hold open.
    int PoolConnections() const;
    // Marks the stored schema as written by another build (the server must be stopped).
    void ForceSchemaVersion(int version);
    // Runs fixed test SQL on this server's database behind its back, as an operator's
    // shell or a racing process would.
    void RunSql(const std::string& sql);
    std::filesystem::path access_log() const { return dir_ / "access.log"; }
    // Exit status of the last process that ended through Stop.
    int exit_status() const { return exit_status_; }

private:
    void CleanUp();

    std::vector<std::string> args_;
    bool with_operator_key_;
    std::filesystem::path dir_;
    std::string schema_;  // PostgreSQL: the schema of this server's database
    bool owns_schema_ = false;  // made by this one, and dropped at the end
    std::string database_;
    pid_t pid_ = -1;
    int port_ = 0;
    int exit_status_ = -1;
};

// PostgreSQL: a connection of the test's own to a server's database (its schema, and its
// application name, so DropDatabaseConnections(kAll) ends it too), to hold row locks while
// the server waits on them and to look at what the server is doing.
class DatabaseSession {
public:
    explicit DatabaseSession(const ServerProcess& server);
    DatabaseSession(const DatabaseSession&) = delete;
    DatabaseSession& operator=(const DatabaseSession&) = delete;
    ~DatabaseSession();

    // Runs fixed test SQL; returns the first column of the first row, or empty.
    std::string Run(const std::string& sql);

private:
    pg_conn* conn_ = nullptr;
};

class Client {
public:
    explicit Client(int port);
    ~Client();

    Reply Post(const std::string& path, const nlohmann::json& body, const std::string& token = "");
    Reply PostRaw(const std::string& path, const std::string& body, const std::string& token = "");
    Reply Get(const std::string& path);
    Reply Operator(const std::string& path, const nlohmann::json& body) { return Post(path, body, kOperatorKey); }

    // Logs a device in and returns its session token.
    std::string Login(const std::string& device_id);
    // As Login, and also hands back the player id.
    std::string Login(const std::string& device_id, std::string& player_id);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tabby::server::testing
