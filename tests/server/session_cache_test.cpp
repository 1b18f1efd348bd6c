// The session cache in front of real storage: what it keeps, and that an ending of
// sessions (logout, revoke or disable, a lost channel) which comes between storing a
// session and remembering it keeps that session out of the cache for good.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "server/session_cache.h"
#include "server/sqlite/sqlite_storage.h"
#include "server/tokens.h"

namespace tabby::server {
namespace {

constexpr int64_t kNow = 1'000'000;

class SessionCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tabby-session-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        sqlite::SqliteOptions options;
        options.path = (dir_ / "sessions.db").string();
        storage_ = std::make_unique<sqlite::SqliteStorage>(options);
        cache_ = std::make_unique<SessionCache>(*storage_, 1000);
    }
    void TearDown() override {
        cache_.reset();
        storage_.reset();
        std::filesystem::remove_all(dir_);
    }

    // Logs a new device in through storage alone, as a login does before the cache hears.
    std::string StoreSession(SessionInfo& info, SessionKey& key) {
        std::string token = NewSessionToken(kNow);
        key = *SessionKeyOf(token);
        NewSession session{key, kNow + 60'000};
        auto outcome = storage_->Login(Identity::kDevice, "phone-" + std::to_string(devices_++), true, NewPlayerId(),
                                       session, kNow);
        info = {outcome->player.key, outcome->player.id, session.expires_at};
        return token;
    }

    std::filesystem::path dir_;
    std::unique_ptr<sqlite::SqliteStorage> storage_;
    std::unique_ptr<SessionCache> cache_;
    int devices_ = 0;
};

TEST_F(SessionCacheTest, ARememberedSessionIsAnsweredFromMemory) {
    SessionInfo info;
    SessionKey key;
    std::string token = StoreSession(info, key);
    cache_->Remember(key.token_hash, info, cache_->Epoch(key.token_hash));
    // Gone from storage behind the cache's back: only memory can still answer.
    ASSERT_TRUE(storage_->DeleteSession(key));
    std::optional<SessionInfo> found = cache_->Find(token, kNow);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->player, info.player);
    EXPECT_EQ(found->player_id, info.player_id);
}

TEST_F(SessionCacheTest, AnEndingBetweenStoringAndRememberingKeepsTheSessionOut) {
    const std::pair<const char*, std::function<void(SessionCache&, const SessionInfo&, const SessionKey&)>> kEndings[] = {
        {"logout", [](SessionCache& c, const SessionInfo&, const SessionKey& k) { c.Forget(k.token_hash); }},
        {"revoke or disable", [](SessionCache& c, const SessionInfo& i, const SessionKey&) { c.ForgetPlayer(i.player); }},
        {"channel lost and back", [](SessionCache& c, const SessionInfo&, const SessionKey&) { c.Suspend(); c.Resume(); }},
    };
    for (const auto& [name, end] : kEndings) {
        SessionInfo info;
        SessionKey key;
        std::string token = StoreSession(info, key);
        uint64_t epoch = cache_->Epoch(key.token_hash);
        end(*cache_, info, key);
        cache_->Remember(key.token_hash, info, epoch);
        // Storage ended it too; a cache that kept it would still answer.
        ASSERT_TRUE(storage_->DeleteSession(key)) << name;
        EXPECT_FALSE(cache_->Find(token, kNow)) << name;
    }
}

}  // namespace
}  // namespace tabby::server
