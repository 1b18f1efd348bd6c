/*
 * Puts a headless game on top of a backend and lets a test drive it frame by frame. The shared
 * backend owns the temporary folder and, for HTTP, the server process; several games can be built
 * on it, one after another or together. Inside a game, the client and the saved games talk to a
 * recorder, which forwards to the embedded or the curl transport. The transports are given the
 * runtime's main-thread queue, so a test waits for an answer by running frames. The expected order
 * is backend, game, `Start`, then `RunUntil` or `Settle`.
 */
#include "tests/online/online_game.h"

#include <chrono>
#include <random>
#include <thread>

#include "host/runtime.h"
#include "host/settings_store.h"

namespace tabby::testing {

namespace fs = std::filesystem;

namespace {

// Real time, not game time. It is longer than the default request timeouts of 2 and 4 seconds, so
// a request that times out can still reach its completion within one wait.
constexpr auto kPatience = std::chrono::seconds(10);

fs::path MakeTempDir() {
    std::random_device entropy;
    fs::path dir = fs::temp_directory_path() / ("tabby-online-" + std::to_string(entropy()));
    fs::create_directories(dir);
    return dir;
}

}  // namespace

SharedBackend::SharedBackend(TransportKind kindIn) : kind(kindIn), dir(MakeTempDir()) {
    if (kind == TransportKind::Http) server.emplace();
}

// The `error_code` overload keeps a failed removal from throwing out of the destructor.
SharedBackend::~SharedBackend() {
    server.reset();
    std::error_code ignored;
    fs::remove_all(dir, ignored);
}

// Needs the HTTP kind: `server` is empty otherwise and must not be dereferenced.
std::string SharedBackend::url() const { return "http://127.0.0.1:" + std::to_string(server->port()); }

void ScriptedSignIn::AskForAccount(std::function<void(SignInAnswer)> answer) {
    ++asked;
    SignInAnswer next;
    if (!answers.empty()) {
        next = answers.front();
        // The answer leaves the list before the callback runs, so a callback that asks again gets
        // the following one.
        answers.erase(answers.begin());
    }
    answer(next);
}

SignInAnswer CreateAccount(std::string name, std::string password) {
    return {SignInAnswer::Choice::Create, std::move(name), std::move(password)};
}

SignInAnswer SignInTo(std::string name, std::string password) {
    return {SignInAnswer::Choice::SignIn, std::move(name), std::move(password)};
}

DeviceOptions Offline() {
    DeviceOptions options;
    options.isAutoLoginDevice = false;
    return options;
}

DeviceOptions Stored(std::vector<std::pair<std::string, int>> ints) {
    DeviceOptions options;
    options.storedInts = std::move(ints);
    return options;
}

OnlineGame::OnlineGame(SharedBackend& backend, const std::string& deviceName, DeviceOptions options)
    : deviceId("device-" + deviceName), dataDir(backend.dir / deviceName) {
    fs::create_directories(dataDir);
    ScenarioOptions scenario;
    scenario.online.isAutoLoginDevice = options.isAutoLoginDevice;
    game_ = std::make_unique<GameScenario>(scenario);
    // Written before `Start`, so the game finds them as if left by an earlier run.
    for (const auto& [key, value] : options.storedInts) game_->store.SetInt(key, value);
    MainThreadQueue& mainThread = game_->runtime.mainThread();
    if (backend.kind == TransportKind::Embedded) {
        server::ServiceOptions service;
        service.operator_key = server::testing::kOperatorKey;
        // Games on one embedded backend open the same database file and so share its accounts. The
        // operator key set above is the one `Admin` sends.
        auto opened =
            EmbeddedTransport::Open((backend.dir / "server.sqlite").string(), mainThread, options.timeouts.total, service);
        if (!opened) throw std::runtime_error(opened.error());
        embedded = std::move(opened).value();
    }
    // Downloads go through curl whichever way the backend is reached.
    curl = std::make_unique<CurlTransport>(embedded ? "" : backend.url(), options.timeouts, mainThread);
    inner_ = embedded ? static_cast<ApiTransport*>(embedded.get()) : curl.get();
    // Client and saved games both go through the recorder, so their calls share one ordered list.
    // `Call` uses `inner_` directly and stays out of it.
    sent = std::make_unique<RecordingTransport>(*inner_);
    client = std::make_unique<ApiBackendClient>(*sent);
    savedGames = std::make_unique<BackupSavedGames>(*sent, game_->runtime, "tabby");
    device = std::make_unique<FileDeviceIdentity>(deviceId);
    folder = std::make_unique<LocalDataFolder>(dataDir.string());
    Services& services = game_->runtime.services();
    services.Provide<BackendClient>(client.get());
    counted = std::make_unique<CountingSavedGames>(*savedGames);
    services.Provide<SavedGamesService>(counted.get());
    services.Provide<DeviceIdentity>(device.get());
    services.Provide<DataFolder>(folder.get());
    services.Provide<WebDownloader>(curl.get());
    services.Provide<SignInPrompt>(&prompt);
    services.Provide<Toast>(&toasts);
}

OnlineGame::~OnlineGame() {
    // Both transports hold the runtime's queue, and `game_` is the first member to be destroyed.
    // They are stopped here, while that queue still exists.
    if (embedded) embedded->Stop();
    if (curl) curl->Stop();
}

void OnlineGame::Start() {
    game_->Start();
    game_->runtime.services().Provide<SignInPrompt>(&prompt);
}

bool OnlineGame::RunUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    // The condition is tested before any frame runs, so one that already holds returns at once.
    // The sleep gives other threads and the server time to work.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        game_->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void OnlineGame::Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
        game_->Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

nlohmann::json OnlineGame::Call(const std::string& path, const nlohmann::json& body, const std::string& authorization) {
    std::optional<ApiAnswer> answer;
    inner_->Send({path, authorization, body.dump()}, [&answer](ApiAnswer a) { answer = std::move(a); });
    if (!RunUntil([&answer] { return answer.has_value(); })) throw std::runtime_error("no answer to " + path);
    // Parsing without exceptions lets a body that is not JSON through to the status check, whose
    // error then shows the raw text.
    nlohmann::json parsed = nlohmann::json::parse(answer->body, nullptr, false);
    if (answer->status != 200) throw std::runtime_error(path + " answered " + std::to_string(answer->status) + ": " + answer->body);
    return parsed;
}

nlohmann::json OnlineGame::Admin(const std::string& path, const nlohmann::json& body) {
    return Call(path, body, std::string("Bearer ") + server::testing::kOperatorKey);
}

nlohmann::json OnlineGame::DeviceLogin() {
    return Call("/v1/login/device", {{"title_id", "tabby"}, {"device_id", deviceId}});
}

}  // namespace tabby::testing
