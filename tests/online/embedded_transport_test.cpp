// The in-process backend's transport: answers come through the main-thread queue, and a call
// slower than the total timeout is answered once, as timed out.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "host/main_thread_queue.h"
#include "platform/online/embedded_transport.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

class EmbeddedTransportTest : public ::testing::Test {
protected:
    EmbeddedTransportTest() : dir_(fs::temp_directory_path() / ("tabby-embedded-" + std::to_string(std::random_device{}()))) {
        fs::create_directories(dir_);
    }
    ~EmbeddedTransportTest() override { fs::remove_all(dir_); }

    std::unique_ptr<EmbeddedTransport> Open(std::chrono::milliseconds total) {
        auto opened = EmbeddedTransport::Open((dir_ / "server.sqlite").string(), queue_, total);
        EXPECT_TRUE(opened) << (opened ? "" : opened.error());
        return opened ? std::move(opened).value() : nullptr;
    }

    // Runs the main-thread queue for a while, as frames would.
    void Pump(std::chrono::milliseconds span) {
        auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            queue_.RunPending([](auto& task) { task(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    fs::path dir_;
    MainThreadQueue queue_;
};

TEST_F(EmbeddedTransportTest, AnswersArriveOnlyThroughTheMainThreadQueue) {
    auto transport = Open(std::chrono::milliseconds(5000));
    std::vector<ApiAnswer> answers;
    transport->Send({"/v1/login/device", "", R"({"title_id":"tabby","device_id":"d1"})"},
                    [&](ApiAnswer a) { answers.push_back(std::move(a)); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(answers.empty());  // done on a worker, but not delivered until the queue runs
    Pump(std::chrono::milliseconds(300));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_NE(answers[0].body.find("session_token"), std::string::npos);
}

TEST_F(EmbeddedTransportTest, ACallSlowerThanTheTimeoutIsAnsweredOnceAsTimedOut) {
    // Hashing a new account's password takes far longer than a millisecond.
    auto transport = Open(std::chrono::milliseconds(1));
    std::vector<ApiAnswer> answers;
    transport->Send({"/v1/backup-account/create", "", R"({"title_id":"tabby","name":"slow","password":"12345678"})"},
                    [&](ApiAnswer a) { answers.push_back(std::move(a)); });
    Pump(std::chrono::milliseconds(1500));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].timedOut);
    EXPECT_EQ(answers[0].status, 0);
    EXPECT_FALSE(answers[0].failure.empty());
}

}  // namespace
}  // namespace tabby
