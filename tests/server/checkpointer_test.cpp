// Background checkpoints: the WAL stays bounded under a writer that never pauses, and
// every commit still reaches the database.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "server/sqlite/checkpointer.h"

namespace tabby::server::sqlite {
namespace {

TEST(CheckpointerTest, TheWalStaysBoundedWhileTheWriterNeverPausesAndKeepsEveryRow) {
    constexpr int kStartPages = 8;
    constexpr int kInlinePages = 64;
    constexpr int kRows = 3000;
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("tabby-checkpointer-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::string path = (dir / "test.db").string();

    uintmax_t largest_wal = 0;
    {
        Connection writer(path, Durability::kNormal, false);
        writer.ExecuteScript("CREATE TABLE rows (id INTEGER PRIMARY KEY, data BLOB)");
        Checkpointer checkpointer(path, Durability::kNormal, kStartPages, kInlinePages);
        checkpointer.Watch(writer);
        std::string blob(3000, 'x');  // most of a page per row
        for (int i = 0; i < kRows; ++i) {
            writer.Prepare("INSERT INTO rows (data) VALUES (?)").BindBlob(blob.data(), blob.size()).Run();
            largest_wal = std::max(largest_wal, std::filesystem::file_size(path + "-wal"));
        }
    }
    // A frame is a page plus its 24-byte header; one insert adds at most a few frames.
    EXPECT_LE(largest_wal, 32u + (kInlinePages + 8) * (4096u + 24u));

    Connection reader(path, Durability::kNormal, true);
    Query count = reader.Prepare("SELECT COUNT(*) FROM rows");
    ASSERT_TRUE(count.Next());
    EXPECT_EQ(count.Int(0), kRows);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tabby::server::sqlite
