#pragma once
// The headless game online, over either transport: the in-process backend on a database file
// or a real tabby-server on loopback. One SharedBackend per test; each OnlineGame is a device
// with its own data folder and device id. Sign-in answers and toasts are scripted/recorded,
// and every backend call the game sends is recorded by path, in order.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/sign_in_prompt.h"
#include "platform/online/api_backend_client.h"
#include "platform/online/backup_saved_games.h"
#include "platform/online/curl_transport.h"
#include "platform/online/embedded_transport.h"
#include "platform/online/local_device.h"
#include "tests/flow/game_scenario.h"
#include "tests/online/recording_toast.h"
#include "tests/online/transport_kind.h"
#include "tests/server/server_process.h"

namespace tabby::testing {

class SharedBackend {
public:
    explicit SharedBackend(TransportKind kind);
    ~SharedBackend();

    TransportKind kind;
    std::filesystem::path dir;  // data folders and the in-process database
    std::optional<server::testing::ServerProcess> server;
    std::string url() const;
};

class RecordingTransport : public ApiTransport {
public:
    explicit RecordingTransport(ApiTransport& inner) : inner_(inner) {}
    void Send(ApiCall call, std::function<void(ApiAnswer)> done) override {
        paths.push_back(call.path);
        bodies.push_back(nlohmann::json::parse(call.body, nullptr, false));
        if (failing.contains(call.path)) {
            return done({500, R"({"error":{"code":"internal","message":"the store is unavailable"}})", false, ""});
        }
        inner_.Send(std::move(call), std::move(done));
    }
    std::vector<std::string> paths;
    std::vector<nlohmann::json> bodies;  // of the same calls
    // Calls to these paths are recorded, then answered with a server failure instead of sent.
    std::set<std::string> failing;

private:
    ApiTransport& inner_;
};

// Answers every sign-in question with the next scripted answer (cancel when none is left).
class ScriptedSignIn : public SignInPrompt {
public:
    void AskForAccount(std::function<void(SignInAnswer)> answer) override;
    std::vector<SignInAnswer> answers;
    int asked = 0;
};

// The saved games as the game uses them, counting the sign-ins it starts.
class CountingSavedGames : public SavedGamesService {
public:
    explicit CountingSavedGames(SavedGamesService& inner) : inner_(inner) {}
    void SignIn(std::function<void(bool)> done) override {
        ++signIns;
        inner_.SignIn(std::move(done));
    }
    bool IsAuthenticated() const override { return inner_.IsAuthenticated(); }
    std::string PlayerId() const override { return inner_.PlayerId(); }
    void OpenWithAutomaticConflictResolution(std::string name,
                                             std::function<void(SavedGameStatus, SavedGameHandle)> done) override {
        inner_.OpenWithAutomaticConflictResolution(std::move(name), std::move(done));
    }
    void ReadBinaryData(const SavedGameHandle& game,
                        std::function<void(SavedGameStatus, std::vector<std::uint8_t>)> done) override {
        inner_.ReadBinaryData(game, std::move(done));
    }
    void CommitUpdate(const SavedGameHandle& game, std::vector<std::uint8_t> data,
                      std::function<void(SavedGameStatus)> done) override {
        inner_.CommitUpdate(game, std::move(data), std::move(done));
    }
    int signIns = 0;

private:
    SavedGamesService& inner_;
};

SignInAnswer CreateAccount(std::string name, std::string password);
SignInAnswer SignInTo(std::string name, std::string password);

struct DeviceOptions {
    bool isAutoLoginDevice = true;
    CurlTimeouts timeouts{std::chrono::milliseconds(2000), std::chrono::milliseconds(4000)};
    // Settings the device had before this start.
    std::vector<std::pair<std::string, int>> storedInts;
};

// A device that does not log in at start, and one that had these settings before it.
DeviceOptions Offline();
DeviceOptions Stored(std::vector<std::pair<std::string, int>> ints);

class OnlineGame {
public:
    OnlineGame(SharedBackend& backend, const std::string& device, DeviceOptions options = {});
    ~OnlineGame();

    GameScenario& game() { return *game_; }
    Runtime& runtime() { return game_->runtime; }
    DebugLog& log() { return game_->runtime.log(); }
    SettingsStore& store() { return game_->store; }

    // Starts the program and waits for the start screen. The scripted prompt answers sign-ins
    // from then on, whatever prompt the scene brings.
    void Start();
    // Runs frames, with real time passing, until `done` holds; false after 10 s.
    bool RunUntil(const std::function<bool()>& done);
    // Runs frames for a while, to see that nothing more happens.
    void Settle(int frames = 30);

    // A call of the test's own (not recorded), waiting for its answer.
    nlohmann::json Call(const std::string& path, const nlohmann::json& body, const std::string& authorization = "");
    nlohmann::json Admin(const std::string& path, const nlohmann::json& body);
    // Session token and player id of a device login with this game's device id.
    nlohmann::json DeviceLogin();

    ApiTransport& transport() { return *inner_; }

    std::string deviceId;
    std::filesystem::path dataDir;
    std::unique_ptr<EmbeddedTransport> embedded;  // the in-process backend, if that is the kind
    std::unique_ptr<CurlTransport> curl;          // HTTP to the server, and downloads
    std::unique_ptr<RecordingTransport> sent;
    std::unique_ptr<ApiBackendClient> client;
    std::unique_ptr<BackupSavedGames> savedGames;
    std::unique_ptr<CountingSavedGames> counted;
    std::unique_ptr<FileDeviceIdentity> device;
    std::unique_ptr<LocalDataFolder> folder;
    ScriptedSignIn prompt;
    RecordingToast toasts;

private:
    ApiTransport* inner_ = nullptr;
    // Declared last so the runtime goes first, while what it may still call exists.
    std::unique_ptr<GameScenario> game_;
};

}  // namespace tabby::testing
