#pragma once
// The headless game online, against its own in-process backend in a temporary folder or a
// tabby-server on loopback, and the operator's side of that backend (players, gift codes,
// mail), which the tests use to set the stage before the game starts and to look at it after
// the game ends (the in-process database has one user at a time).

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/online/online_platform.h"
#include "tests/flow/game_scenario.h"
#include "tests/online/recording_toast.h"
#include "tests/online/transport_kind.h"
#include "tests/server/server_process.h"

namespace tabby::server {
class Service;
}

namespace tabby::testing {

// Where the game's backend is: in-process over the data folder's database, or a server.
struct PanelBackend {
    std::filesystem::path dir;  // the game's data folder
    const server::testing::ServerProcess* server = nullptr;
};

class Operator {
public:
    explicit Operator(const PanelBackend& backend);
    ~Operator();

    struct Player {
        std::string id;
        std::string token;
    };
    // Logs a device in, making its account the first time.
    Player Device(const std::string& deviceId);
    void Name(const Player& player, const std::string& displayName);
    void Stars(const Player& player, int stars);
    void GiftCode(const std::string& code, const std::string& value);
    void Mail(const std::string& playerId, const std::string& messageId, const std::string& content);
    // The player's mailbox as the backend holds it: message id -> content.
    std::map<std::string, std::string> Mailbox(const Player& player);

private:
    // `secret`: a session token or the operator key, without "Bearer ".
    nlohmann::json Call(const std::string& path, const std::string& secret, nlohmann::json body);
    std::string operatorKey_;
    std::unique_ptr<server::Service> service_;         // in-process
    std::unique_ptr<server::testing::Client> client_;  // or over HTTP

};

// Every value of `from` into `to`.
void CopyStore(const MemorySettingsStore& from, MemorySettingsStore& to);

// Runs `body` in a child process and returns the child's wait status. The body ends the
// child with KillThisProcess() at the point where the system kills the game; a body that
// returns instead (a step went wrong) ends it with exit code 1.
int InChildProcess(const std::function<void()>& body);
// SIGKILL to this process: no destructor runs and nothing pending is flushed.
[[noreturn]] void KillThisProcess();

class OnlineGame {
    OnlineGame(const PanelBackend& backend, const MemorySettingsStore* carried, SettingsStore* disk);

public:
    // The game on the backend's data folder, its store starting from `carried` (what survived).
    explicit OnlineGame(const PanelBackend& backend, const MemorySettingsStore* carried = nullptr);
    // The game with the settings in `disk`, a store file in its data folder.
    OnlineGame(const PanelBackend& backend, SettingsStore& disk);
    ~OnlineGame();

    // Runs frames until `done` holds, for at most a few seconds of real time; false if it never did.
    bool WaitFor(const std::function<bool()>& done);
    bool ToastShown(std::string_view text) const;
    void Type(std::string_view text);
    void Erase(int count);
    // Return in the field that has the keyboard, or a tap on `button`.
    void Submit(std::string_view button, bool byReturn);

    // The services outlive the runtime, whose teardown may still call them.
    RecordingToast toasts;
    std::unique_ptr<OnlinePlatform> online;
    GameScenario game;
};

class OnlinePanelsTest : public ::testing::TestWithParam<TransportKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    PanelBackend Backend() const { return {dir_, server_ ? &*server_ : nullptr}; }
    // The device id the game will use, written where the game keeps it.
    void UseDevice(const std::string& deviceId);

    std::filesystem::path dir_;
    std::optional<server::testing::ServerProcess> server_;
};

// Device ids as the game writes them: 32 lowercase hex digits.
inline const std::string kPhone = "0123456789abcdef0123456789abcdef";
inline const std::string kTablet = "fedcba9876543210fedcba9876543210";

}  // namespace tabby::testing
