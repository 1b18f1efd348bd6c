// Reading a restored backup: what each member writes, and that one bad member refuses it all.
#include <gtest/gtest.h>

#include <variant>

#include "online/backup_document.h"
#include "platform/storage/memory_settings_store.h"

namespace tabby {

// For gtest's messages (found by argument-dependent lookup).
void PrintTo(const BackupWrite& write, std::ostream* out) {
    *out << write.key << "=";
    std::visit([out](const auto& v) { *out << v; }, write.value);
}

namespace {

struct Case {
    const char* document;
    std::vector<BackupWrite> writes;
};

class BackupDocumentTest : public ::testing::TestWithParam<Case> {};

TEST_P(BackupDocumentTest, WritesWhatEachMemberNames) {
    Result<BackupContent> content = ReadBackupDocument(GetParam().document);
    ASSERT_TRUE(content) << content.error();
    EXPECT_FALSE(content.value().isNull);
    EXPECT_EQ(content.value().writes, GetParam().writes);
}

INSTANTIATE_TEST_SUITE_P(
    Members, BackupDocumentTest,
    ::testing::Values(
        Case{R"({"Int_Hint":120,"Int_LevelN1":7})", {{"Hint", 120}, {"LevelN1", 7}}},
        // A prefix anywhere in the name counts, and every occurrence of it goes.
        Case{R"({"MyInt_Int_Key":3})", {{"MyKey", 3}}},
        // Halves round to the even neighbour.
        Case{R"({"Int_A":2.5,"Int_B":3.5,"Int_C":-0.5})", {{"A", 2}, {"B", 4}, {"C", 0}}},
        Case{R"({"Str_Name":"Tabby","Str_Five":5})", {{"Name", std::string("Tabby")}, {"Five", std::string("5")}}},
        Case{R"({"Flo_Speed":1.5})", {{"Speed", 1.5f}}},
        // Members without a prefix are left alone.
        Case{R"({"Hint":5,"Level":"x","Int_TopStar":4})", {{"TopStar", 4}}},
        // Solved counts stay within a pack and coins do not go below zero.
        Case{R"({"Int_LevelN2":75,"Int_LevelN3":-4,"Int_Hint":-100,"Int_GiftN1":99})",
             {{"LevelN2", 60}, {"LevelN3", 0}, {"Hint", 0}, {"GiftN1", 99}}},
        // Document order: of two members naming one key, the later wins.
        Case{R"({"Int_Ratting":1,"RattInt_ing":0})", {{"Ratting", 1}, {"Ratting", 0}}}));

TEST(BackupDocument, OneBadMemberRefusesTheWholeDocument) {
    const char* refused[] = {
        R"({"Int_Hint":900,"Int_LevelN1":"many"})",  // not a number
        R"({"Int_Hint":900,"Int_LevelN1":true})",
        R"({"Int_Hint":900,"Int_LevelN1":1e12})",    // beyond an integer
        R"({"Int_Hint":900,"Flo_Speed":"fast"})",
        R"({"Int_Hint":900,"Str_Name":null})",
        R"({"Int_Hint":900,"Str_LevelN1":"7"})",     // progress keys hold integers only
        R"({"Int_Hint":900,"Flo_Hint":7.5})",
        R"([1,2,3])",
        R"({"Int_Hint":9)",                          // not JSON
    };
    for (const char* document : refused) {
        EXPECT_FALSE(ReadBackupDocument(document)) << document;
    }
}

TEST(BackupDocument, TheJsonNullHasNothingToRestore) {
    Result<BackupContent> content = ReadBackupDocument("null");
    ASSERT_TRUE(content);
    EXPECT_TRUE(content.value().isNull);
}

TEST(BackupDocument, ApplyingWritesEveryTypeAndFlushes) {
    MemorySettingsStore store;
    store.SetInt("LevelN3", 9);
    Result<BackupContent> content = ReadBackupDocument(R"({"Int_LevelN1":12,"Str_Name":"Tabby","Flo_Speed":0.25})");
    ASSERT_TRUE(content);
    int flushes = store.flushCount();
    EXPECT_TRUE(ApplyBackupWrites(store, content.value().writes).ok());
    EXPECT_EQ(store.flushCount(), flushes + 1);
    EXPECT_EQ(store.GetInt("LevelN1"), 12);
    EXPECT_EQ(store.GetString("Name"), "Tabby");
    EXPECT_FLOAT_EQ(store.GetFloat("Speed"), 0.25f);
    EXPECT_EQ(store.GetInt("LevelN3"), 9);  // absent from the document: kept
}

}  // namespace
}  // namespace tabby
