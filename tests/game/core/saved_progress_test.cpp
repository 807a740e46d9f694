// SavedProgress: the key strings, the integer-list text and how bad list text reads.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/prefs.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

using eng::LogCapture;
using eng::LogLevel;
using eng::Prefs;

struct SavedProgressTest : ::testing::Test {
  FreshGameState fresh;
};

TEST_F(SavedProgressTest, FreshStoreReadsZeroAndEmptyUnderTheExactKeys) {
  const char* const int_keys[][2] = {
      {SavedProgress::kMoney, "Money"},
      {SavedProgress::kLevel, "Level"},
      {SavedProgress::kPlayCount, "PlayCount"},
      {SavedProgress::kRafSave, "RafSave"},
      {SavedProgress::kRaflar, "Raflar"},
      {SavedProgress::kOyunOynadi, "OyunOynadi"},
      {SavedProgress::kSaveOlusturma, "SaveOlusturma"},
      {SavedProgress::kSonSecilenCup, "SonSecilenCup"},
      {SavedProgress::kSonSecilenRecipes, "SonSecilenRecipes"},
      {SavedProgress::kSonSecilenEmojis, "SonSecilenEmojis"},
      {SavedProgress::kBaslangicSave, "BaslangicSave"},
      {SavedProgress::kCustomerCount, "CustomerCount"},
  };
  const char* const list_keys[][2] = {
      {SavedProgress::kRaftakiler, "Raftakiler"},
      {SavedProgress::kCupHangisi, "CupHangisi"},
      {SavedProgress::kRecipesHangisi, "RecipesHangisi"},
      {SavedProgress::kEmojisHangisi, "EmojisHangisi"},
      {SavedProgress::kCustomerQueue, "CustomerQueue"},
  };
  LogCapture log;
  for (const auto& [constant, text] : int_keys) {
    EXPECT_STREQ(constant, text);
    EXPECT_EQ(SavedProgress::ReadInt(constant), 0) << text;
  }
  for (const auto& [constant, text] : list_keys) {
    EXPECT_STREQ(constant, text);
    EXPECT_TRUE(SavedProgress::ReadIntList(constant).empty()) << text;
  }
  EXPECT_TRUE(log.entries().empty());
  EXPECT_EQ(Prefs::DumpJson(), "{}");  // reading writes nothing
}

TEST_F(SavedProgressTest, IntsRoundTrip) {
  SavedProgress::WriteInt(SavedProgress::kSonSecilenCup, -1);
  SavedProgress::WriteInt(SavedProgress::kMoney, 350);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kSonSecilenCup), -1);
  EXPECT_EQ(SavedProgress::ReadInt(SavedProgress::kMoney), 350);
  EXPECT_EQ(Prefs::GetInt("Money"), 350);
}

TEST_F(SavedProgressTest, ListsAreStoredAsCompactText) {
  struct Case {
    std::vector<int> list;
    const char* text;
  };
  const Case cases[] = {
      {{3, 0, 1, 2}, R"({"list":[3,0,1,2]})"},
      {{}, R"({"list":[]})"},
      {{4, -1, -1}, R"({"list":[4,-1,-1]})"},
      {{INT_MIN, INT_MAX}, R"({"list":[-2147483648,2147483647]})"},
  };
  for (const Case& c : cases) {
    SavedProgress::WriteIntList(SavedProgress::kCustomerQueue, c.list);
    EXPECT_EQ(Prefs::GetString("CustomerQueue"), c.text);
    EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kCustomerQueue), c.list) << c.text;
  }
}

TEST_F(SavedProgressTest, TextThatIsNotAnIntListReadsEmptyWithOneWarning) {
  const char* const bad[] = {
      "",
      "not json",
      R"({"list":[1,2])",
      "[1,2,3]",
      R"({"lst":[1]})",
      R"({"list":3})",
      R"({"list":"1,2"})",
      R"({"list":[1,"2"]})",
      R"({"list":[1.5]})",
      R"({"list":[true]})",
      R"({"list":[null]})",
      R"({"list":[[1]]})",
      R"({"list":[2147483648]})",
      R"({"list":[-2147483649]})",
      R"({"list":[18446744073709551616]})",
  };
  for (const char* text : bad) {
    Prefs::SetString("Raftakiler", text);
    LogCapture log;
    EXPECT_TRUE(SavedProgress::ReadIntList(SavedProgress::kRaftakiler).empty()) << text;
    EXPECT_EQ(log.Count(LogLevel::kWarning), 1) << text;
    EXPECT_EQ(log.Count(LogLevel::kWarning, "\"Raftakiler\""), 1) << text;
    EXPECT_EQ(Prefs::GetString("Raftakiler"), text);  // reading leaves the stored text alone
  }
}

TEST_F(SavedProgressTest, ExtraMembersBesideTheListAreIgnored) {
  Prefs::SetString("CupHangisi", R"({"version":2,"list":[1,0,1]})");
  LogCapture log;
  EXPECT_EQ(SavedProgress::ReadIntList(SavedProgress::kCupHangisi), (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(log.entries().empty());
}

}  // namespace
