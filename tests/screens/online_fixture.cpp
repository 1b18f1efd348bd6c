/*
 * Stages a backend, runs the headless game against it and looks at what is left afterwards.
 * PanelBackend picks the route for both sides: with a server they speak to its port, without one
 * they work in-process in the test's folder. Operator sends its requests through Call, which
 * reports a status other than 200 as a test failure. OnlineGame puts the settings and toasts in
 * place, starts the platform, then the game, and runs frames until the first login's loads are in.
 * Tests then alternate taps with WaitFor, since answers arrive in real time.
 */
#include "tests/screens/online_fixture.h"

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "online/MyKilnManager.h"
#include "server/service.h"
#include "server/sqlite/sqlite_storage.h"

namespace tabby::testing {
namespace {
const char* const kOperatorKey = "panels-test-operator";
}

// Sets exactly one of client_ and service_; Call tests client_ and otherwise dereferences
// service_. In-process, the service opens the database in the folder the game gets as its dataDir,
// so what is staged here is there at the game's start.
Operator::Operator(const PanelBackend& backend) {
    if (backend.server != nullptr) {
        operatorKey_ = server::testing::kOperatorKey;
        client_ = std::make_unique<server::testing::Client>(backend.server->port());
        return;
    }
    operatorKey_ = kOperatorKey;
    server::sqlite::SqliteOptions storage;
    storage.path = (backend.dir / "server.sqlite").string();
    server::ServiceOptions options;
    options.operator_key = kOperatorKey;
    service_ = std::make_unique<server::Service>(std::make_unique<server::sqlite::SqliteStorage>(storage), options);
}

Operator::~Operator() = default;

nlohmann::json Operator::Call(const std::string& path, const std::string& secret, nlohmann::json body) {
    if (client_) {
        const server::testing::Reply reply = client_->Post(path, body, secret);
        EXPECT_EQ(reply.status, 200) << path << ": " << reply.body;
        return reply.body;
    }
    server::Request request{"POST", path, secret.empty() ? "" : "Bearer " + secret, body.dump(), ""};
    const server::Response response = service_->Handle(request);
    EXPECT_EQ(response.status, 200) << path << ": " << response.body;
    return nlohmann::json::parse(response.body);
}

Operator::Player Operator::Device(const std::string& deviceId) {
    const nlohmann::json answer = Call("/v1/login/device", "", {{"title_id", "tabby"}, {"device_id", deviceId}});
    return {answer.value("player_id", ""), answer.value("session_token", "")};
}

void Operator::Name(const Player& player, const std::string& displayName) {
    Call("/v1/account/display-name", player.token, {{"display_name", displayName}});
}

void Operator::Stars(const Player& player, int stars) {
    Call("/v1/statistics/update", player.token, {{"name", "Default"}, {"value", stars}});
}

void Operator::GiftCode(const std::string& code, const std::string& value) {
    // nlohmann reads a list of pairs that start with a string as an object: {{code, value}}
    // becomes {"WELCOME": "coins:100"}, nested under "data".
    Call("/v1/admin/title-data/set", operatorKey_, {{"data", {{code, value}}}});
}

void Operator::Mail(const std::string& playerId, const std::string& messageId, const std::string& content) {
    Call("/v1/admin/mail/put", operatorKey_, {{"player_id", playerId}, {"data", {{messageId, content}}}});
}

std::map<std::string, std::string> Operator::Mailbox(const Player& player) {
    const nlohmann::json answer = Call("/v1/publisher-data/get", player.token, nlohmann::json::object());
    std::map<std::string, std::string> mail;
    // Named, not used inline in the loop: items() refers to the json it is called on, and a
    // temporary would be gone before the first pass.
    const nlohmann::json data = answer.value("data", nlohmann::json::object());
    for (const auto& [id, entry] : data.items()) {
        mail[id] = entry.is_object() ? entry.value("value", "") : entry.get<std::string>();
    }
    return mail;
}

void CopyStore(const MemorySettingsStore& from, MemorySettingsStore& to) {
    for (const auto& [key, value] : from.values()) {
        std::visit(
            [&to, &key](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int>) to.SetInt(key, v);
                if constexpr (std::is_same_v<V, float>) to.SetFloat(key, v);
                if constexpr (std::is_same_v<V, std::string>) to.SetString(key, v);
            },
            value);
    }
}

int InChildProcess(const std::function<void()>& body) {
    // The child works on a copy of this process's memory, so its results reach the parent through
    // files and the wait status.
    const pid_t child = fork();
    if (child == 0) {
        body();
        // Without an exit here the child would go on running the parent's tests; _exit also skips
        // the exit handlers and static destructors it inherited.
        _exit(1);
    }
    int status = 0;
    // A failed fork is caught first, since waitpid(-1) would wait for any child. status then stays
    // 0, which reads as a normal exit, not a signal.
    if (child < 0 || waitpid(child, &status, 0) != child) ADD_FAILURE() << "the child process did not run";
    return status;
}

void KillThisProcess() {
    kill(getpid(), SIGKILL);
    _exit(2);  // not reached
}

OnlineGame::OnlineGame(const PanelBackend& backend, const MemorySettingsStore* carried)
    : OnlineGame(backend, carried, nullptr) {}

OnlineGame::OnlineGame(const PanelBackend& backend, SettingsStore& disk) : OnlineGame(backend, nullptr, &disk) {}

OnlineGame::OnlineGame(const PanelBackend& backend, const MemorySettingsStore* carried, SettingsStore* disk)
    : game([] {
          ScenarioOptions options;
          options.online.isAutoLoginDevice = true;
          return options;
      }()) {
    if (carried != nullptr) CopyStore(*carried, game.store);
    // From here code asking the services for settings gets disk, so such a test reads the coins
    // from it and not from game.store.
    if (disk != nullptr) game.runtime.services().Provide<SettingsStore>(disk);
    game.runtime.services().Provide<Toast>(&toasts);
    OnlineOptions options;
    options.dataDir = backend.dir.string();
    if (backend.server != nullptr) options.serverUrl = server::testing::BaseUrl(backend.server->port());
    auto started = OnlinePlatform::Start(game.runtime, options);
    if (!started) {
        // ASSERT macros cannot be used in a constructor, so the failure is recorded and online
        // stays null, which the destructor checks.
        ADD_FAILURE() << started.error();
        return;
    }
    online = std::move(started).value();
    game.Start();
    // The start's login and its loads first, as for a player who opens a panel a moment
    // later: a panel opened while that login is still out sends a second login, whose late
    // mailbox read may bring back a message deleted meanwhile.
    const bool settled = WaitFor([] {
        const MyKilnManager* kiln = MyKilnManager::Instance;
        return kiln != nullptr && kiln->isLoadedListMail && kiln->giftCodeData && kiln->kilnListKeyGiftCode;
    });
    if (!settled) ADD_FAILURE() << "the start's login and its loads did not finish";
}

OnlineGame::~OnlineGame() {
    if (online) online->Stop();
}

bool OnlineGame::WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        // The clock is read after done(), so a condition met in the last frame still counts as
        // met.
        if (std::chrono::steady_clock::now() > until) return false;
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool OnlineGame::ToastShown(std::string_view text) const {
    return std::find(toasts.shown.begin(), toasts.shown.end(), text) != toasts.shown.end();
}

void OnlineGame::Type(std::string_view text) {
    game.runtime.input().QueueText(text);
    game.Frames(1);
}

void OnlineGame::Erase(int count) {
    for (int i = 0; i < count; ++i) game.runtime.input().QueueErase();
    game.Frames(1);
}

void OnlineGame::Submit(std::string_view button, bool byReturn) {
    if (!byReturn) return game.Tap(button);
    game.platform.PressKey(KeyCode::Return);
    game.Frames(1);
}

void OnlinePanelsTest::SetUp() {
    std::random_device entropy;
    dir_ = std::filesystem::temp_directory_path() / ("tabby-panels-" + std::to_string(entropy()));
    std::filesystem::create_directories(dir_);
    UseDevice(kPhone);
    if (GetParam() == TransportKind::Http) server_.emplace();
}

void OnlinePanelsTest::TearDown() {
    server_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void OnlinePanelsTest::UseDevice(const std::string& deviceId) {
    // The temporary stream closes at the end of the statement, so the id is on file before a game
    // is built.
    std::ofstream(dir_ / "device_id", std::ios::trunc) << deviceId << "\n";
}

}  // namespace tabby::testing
