// The access log under several writing threads: every line reaches the file whole, once,
// and each thread's lines in the order it wrote them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/http/access_log.h"

namespace tabby::server {
namespace {

std::string ReadAll(std::FILE* file) {
    std::rewind(file);
    std::string text;
    char chunk[4096];
    for (size_t read; (read = std::fread(chunk, 1, sizeof(chunk), file)) > 0;) text.append(chunk, read);
    return text;
}

TEST(AccessLogTest, LinesFromManyThreadsArriveWholeOnceAndInEachThreadsOrder) {
    constexpr int kThreads = 4;
    constexpr int kLines = 5000;  // far more than one batch of lines
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        AccessLog log(file);
        std::vector<std::thread> writers;
        for (int t = 0; t < kThreads; ++t) {
            writers.emplace_back([&log, t] {
                for (int i = 0; i < kLines; ++i) {
                    std::string path = "/v1/t" + std::to_string(t) + "/" + std::to_string(i);
                    log.Write({1000 + i, "127.0.0.1", "POST", path, 200, static_cast<size_t>(i), 0.25});
                }
            });
        }
        for (std::thread& writer : writers) writer.join();
    }
    std::string text = ReadAll(file);
    std::fclose(file);

    std::vector<int> next(kThreads, 0);
    size_t start = 0;
    int lines = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        ASSERT_NE(end, std::string::npos) << "the last line has no end";
        nlohmann::json entry = nlohmann::json::parse(text.substr(start, end - start), nullptr, false);
        ASSERT_TRUE(entry.is_object()) << text.substr(start, end - start);
        std::string path = entry["path"];
        int thread = std::stoi(path.substr(5, path.find('/', 5) - 5));
        int index = std::stoi(path.substr(path.find('/', 5) + 1));
        ASSERT_GE(thread, 0);
        ASSERT_LT(thread, kThreads);
        ASSERT_EQ(index, next[thread]) << "thread " << thread << "'s lines out of order or missing";
        EXPECT_EQ(entry["bytes"], index);
        EXPECT_EQ(entry["status"], 200);
        ++next[thread];
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(lines, kThreads * kLines);
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << "thread " << t;
}

}  // namespace
}  // namespace tabby::server
