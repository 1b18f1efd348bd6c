// Service::Handle in-process, without HTTP: what the service itself costs per call.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"

namespace {

using tabby::server::Request;
using tabby::server::Service;

// Owns a service on its own temporary database, with one logged-in player who has user data and a
// score, so the timed calls have something to read.
struct Fixture {
    Fixture() {
        // The process id keeps two benchmark processes running at once from opening the same
        // database file.
        path = std::filesystem::temp_directory_path() / ("tabby-service-bench-" + std::to_string(getpid()) + ".db");
        tabby::server::sqlite::SqliteOptions storage;
        storage.path = path.string();
        service = std::make_unique<Service>(std::make_unique<tabby::server::sqlite::SqliteStorage>(storage),
                                            tabby::server::ServiceOptions{});
        // Login has to come first, because the calls below send the session token from its reply.
        // If the reply has no token, the conversion to a string throws and set-up stops here.
        auto login = service->Handle({"POST", "/v1/login/device", "", R"({"title_id":"tabby","device_id":"b"})", ""});
        auth = "Bearer " + nlohmann::json::parse(login.body)["session_token"].get<std::string>();
        service->Handle({"POST", "/v1/user-data/set", auth,
                         R"({"data":{"KilnDataGiftCode":"H4sIAAAAAAAACqtWyk6tVLJSMjJR0lFKTy1RsgJRSZlKtQBMvcJPHQAAAA==","coins":"300"}})",
                         ""});
        service->Handle({"POST", "/v1/statistics/update", auth, R"({"name":"Default","value":5})", ""});
    }
    ~Fixture() {
        // The service owns the storage, so it is destroyed before the database and SQLite's side
        // files are removed.
        service.reset();
        for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path.string() + suffix);
    }
    std::filesystem::path path;
    std::unique_ptr<Service> service;
    std::string auth;
};

Fixture& Shared() {
    // Built once even when several benchmark threads arrive together, as the others wait for it.
    // It is destroyed at normal exit, which removes the files.
    static Fixture fixture;
    return fixture;
}

void BM_UserDataRead(benchmark::State& state) {
    Fixture& f = Shared();
    Request request{"POST", "/v1/user-data/get", f.auth, "{}", ""};
    for (auto _ : state) benchmark::DoNotOptimize(f.service->Handle(request));
}

void BM_LeaderboardTop100(benchmark::State& state) {
    Fixture& f = Shared();
    Request request{"POST", "/v1/leaderboard/page", f.auth, R"({"statistic":"Default","max_count":100})", ""};
    for (auto _ : state) benchmark::DoNotOptimize(f.service->Handle(request));
}

void BM_RefusedToken(benchmark::State& state) {
    Fixture& f = Shared();
    Request request{"POST", "/v1/user-data/get", "Bearer " + std::string(64, 'a'), "{}", ""};
    for (auto _ : state) benchmark::DoNotOptimize(f.service->Handle(request));
}

// Runs with 1, 2, 4 and 8 threads calling the one shared service. Wall-clock time is used so that
// waiting between threads counts.
BENCHMARK(BM_UserDataRead)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_LeaderboardTop100)->ThreadRange(1, 8)->UseRealTime();
BENCHMARK(BM_RefusedToken);

}  // namespace

BENCHMARK_MAIN();
