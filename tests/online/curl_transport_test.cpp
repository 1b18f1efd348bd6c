// The HTTP transport's own limits, on downloads of local files: an answer within the size
// limit arrives whole, and one past it is refused with the reason instead of held in memory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "host/main_thread_queue.h"
#include "platform/online/curl_transport.h"

namespace tabby {
namespace {

namespace fs = std::filesystem;

// Downloads three generated files through file addresses and checks the transport's size limit
// from both sides. Each request is started from the test thread, which then runs the main-thread
// queue until the request reports that it is done. Only then are the error text and the bytes
// compared.
TEST(CurlTransportTest, AnAnswerPastTheSizeLimitIsRefusedWithTheReason) {
    const fs::path dir = fs::temp_directory_path() / ("tabby-curl-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    MainThreadQueue queue;
    CurlTransport transport("", {}, queue);
    struct Case {
        const char* name;
        size_t bytes;
        bool arrives;
    };
    // 8 * 1024 * 1024 is 8388608 bytes, the largest size that still arrives; one byte more,
    // 8388609, is refused.
    const Case cases[] = {
        {"small.bin", 64 * 1024, true},
        {"limit.bin", 8 * 1024 * 1024, true},
        {"huge.bin", 8 * 1024 * 1024 + 1, false},
    };
    for (const Case& c : cases) {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << std::string(c.bytes, 'x');
        std::shared_ptr<const WebRequest> request = transport.Get("file://" + file.string());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The transport was given this queue, so the loop runs its tasks as game frames would. The
        // deadline turns a download that never finishes into a failed test instead of a hang.
        while (!request->isDone && std::chrono::steady_clock::now() < until) {
            queue.RunPending([](auto& task) { task(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(request->isDone) << c.name;
        if (c.arrives) {
            EXPECT_EQ(request->error, "") << c.name;
            EXPECT_EQ(request->bytes.size(), c.bytes) << c.name;
        } else {
            EXPECT_EQ(request->error, "the answer is larger than 8 MiB") << c.name;
            // A refused download leaves no partial content behind, only the reason.
            EXPECT_TRUE(request->bytes.empty()) << c.name;
        }
    }
    transport.Stop();
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tabby
