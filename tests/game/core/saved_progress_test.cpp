// SavedProgress: the key strings, the integer-list text, how bad stored values read, saturating
// counters and completing a half-initialised store.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/memory_prefs.h"
#include "engine/storage/prefs.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

using eng::LogCapture;
using eng::LogLevel;
using eng::Prefs;

// Checks how SavedProgress reads, writes and repairs stored values, looking at the raw store
// through Prefs beside each call. The fixture is built anew for each test, so its FreshGameState
// member is set up before the body runs. Text and plain numbers go in through Prefs, while values
// of other kinds need RawStore installed as the backend. A LogCapture opened after the bad value
// is stored counts the warnings of the read alone.
struct SavedProgressTest : ::testing::Test {
  FreshGameState fresh;
};

TEST_F(SavedProgressTest, FreshStoreReadsZeroAndEmptyUnderTheExactKeys) {
  // The names are spelled out again on purpose: saved values are found by these exact strings, so
  // changing a constant would lose what players already have stored.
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
  // Reads past SavedProgress to show that the number lies under the plain key, with no prefix or
  // wrapping.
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
  // Three kinds of damage: text that is not valid JSON, valid JSON without an array under "list",
  // and arrays with an entry that is not an int. 2147483648 is one above INT_MAX and -2147483649
  // one below INT_MIN, so they must be refused rather than wrapped; 18446744073709551616 does not
  // even fit in 64 bits.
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
    // With the total above also 1, this shows that the only warning is the one naming the key.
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

// A store holding values of any kind, as files written by other builds or tools may.
class RawStore : public eng::MemoryPrefs {
 public:
  // The transparent comparison lets a string_view be looked up without building a string first.
  std::map<std::string, eng::StoredPref, std::less<>> raw;
  // A raw value wins over one written normally under the same key. The two are kept apart, so the
  // test can later ask the base class whether SavedProgress wrote anything of its own.
  std::optional<eng::StoredPref> GetStored(std::string_view key) override {
    if (auto it = raw.find(key); it != raw.end()) return it->second;
    return MemoryPrefs::GetStored(key);
  }
  bool HasKey(std::string_view key) override {
    return raw.count(key) > 0 || MemoryPrefs::HasKey(key);
  }
};

// These fill the kind, the integer, the real and the text in that order, leaving the fields the
// kind does not use at zero or empty.
eng::StoredPref Int(int64_t v) { return {eng::StoredPref::Kind::kInt, v, 0, {}}; }
eng::StoredPref Real(double v) { return {eng::StoredPref::Kind::kReal, 0, v, {}}; }
eng::StoredPref Text(std::string v) { return {eng::StoredPref::Kind::kText, 0, 0, std::move(v)}; }
eng::StoredPref Blob(std::string v) { return {eng::StoredPref::Kind::kBlob, 0, 0, std::move(v)}; }

TEST_F(SavedProgressTest, BadStoredIntsReadAsTheSafeValueWithOneWarningNamingKeyAndValue) {
  struct Case {
    const char* key;
    eng::StoredPref stored;
    const char* shown;  // how the warning shows the value
    int expected;
    const char* also_stored = nullptr;  // a key that exists beside it
  };
  // 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits; 4294967296 would become 0. The
  // expected results happen to equal those, so it is the warning that proves the value was refused
  // and not cut. The fallback depends on the key: an unusable SonSecilenCup reads as -1, an
  // unusable Level as 0.
  const Case cases[] = {
      // A bad marker whose keys exist reads as set: the first run is not done again over them.
      {"RafSave", Text("yes"), "\"yes\"", 1, "Raftakiler"},
      {"RafSave", Real(1.5), "1.5", 1, "Raftakiler"},
      {"RafSave", Blob("\x01\x02\x03"), "blob of 3 bytes", 1, "Raftakiler"},
      {"RafSave", Int(4294967297), "4294967297", 1, "Raftakiler"},
      {"RafSave", Int(7), "7", 0},  // nothing it guards exists: the first run may go ahead
      {"SaveOlusturma", Text("1"), "\"1\"", 0, "CupHangisi"},  // only one of its three lists
      {"BaslangicSave", Int(-4), "-4", 1, "CustomerCount"},
      {"Level", Int(4294967296), "4294967296", 0},
      {"Level", Int(-3), "-3", 0},
      {"Money", Text(std::string(10000, '9')), "...", 0},
      {"SonSecilenRecipes", Int(99), "99", 0},
      {"SonSecilenRecipes", Int(-1), "-1", 0},
      {"SonSecilenCup", Int(11), "11", -1},
      {"SonSecilenEmojis", Int(6), "6", 0},
      {"CustomerCount", Int(3), "3", -1},
      {"PlayCount", Int(4), "4", 0},
      {"Raflar", Real(2.0), "decimal 2", 0},
      {"OyunOynadi", Int(2), "2", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " holding " + c.stored.Describe());
    auto store = std::make_unique<RawStore>();
    store->raw[c.key] = c.stored;
    // Goes through the normal write, so it lands in the base store and not in raw.
    if (c.also_stored) store->SetString(c.also_stored, "{\"list\":[]}");
    // Taken before ownership moves to Prefs. It stays usable while this store is the installed
    // backend.
    RawStore* raw = store.get();
    Prefs::SetBackend(std::move(store));
    LogCapture log;
    EXPECT_EQ(SavedProgress::ReadInt(c.key), c.expected);
    // The second read must give the same answer without adding a warning.
    EXPECT_EQ(SavedProgress::ReadInt(c.key), c.expected);
    ASSERT_EQ(log.Count(LogLevel::kWarning), 1);  // once, however often it is read
    // Indexing is sound here because the assertion above stops the test unless a warning was
    // logged.
    const std::string& line = log.entries()[0].text;
    EXPECT_NE(line.find(std::string("\"") + c.key + "\""), std::string::npos) << line;
    EXPECT_NE(line.find(c.shown), std::string::npos) << line;
    EXPECT_LT(line.size(), 300u) << line;  // long values are cut
    // Nothing is rewritten: the stored value is still there for a later build to read.
    EXPECT_EQ(raw->raw.at(c.key).Describe(), c.stored.Describe());
    // No write is waiting and the base store lacks the key, so the fallback was only returned,
    // never saved.
    EXPECT_EQ(Prefs::PendingWrites(), 0u);
    EXPECT_FALSE(raw->MemoryPrefs::HasKey(c.key));
  }
}

TEST_F(SavedProgressTest, ListEntriesOutOfRangeReadEmptyWithOneWarning) {
  // Each text is a well-formed list of ints with one entry outside its key's range: -1 in the
  // first, 2 in the second, -1 in the third. One bad entry empties the whole list.
  const char* const cases[][2] = {
      {"Raftakiler", R"({"list":[3,-1,0,0]})"},
      {"CupHangisi", R"({"list":[1,2,0]})"},
      {"EmojisHangisi", R"({"list":[1,0,-1]})"},
  };
  for (const auto& [key, text] : cases) {
    Prefs::SetString(key, text);
    LogCapture log;
    EXPECT_TRUE(SavedProgress::ReadIntList(key).empty()) << key;
    EXPECT_EQ(log.Count(LogLevel::kWarning, std::string("\"") + key + "\""), 1) << key;
    EXPECT_EQ(Prefs::GetString(key), text);
  }
  // The range belongs to the key: 4 is accepted here, although 2 was too much for "CupHangisi".
  Prefs::SetString("Raftakiler", R"({"list":[4,0,0,1]})");
  EXPECT_EQ(SavedProgress::ReadIntList("Raftakiler"), (std::vector<int>{4, 0, 0, 1}));
}

TEST_F(SavedProgressTest, CountersSaturateInsteadOfOverflowing) {
  struct Case {
    const char* key;
    int stored, delta, expected;
  };
  // INT_MAX - 5 plus 300 would overflow and stops at INT_MAX; 5 minus 20 would be -15 and stops at
  // 0; 40 plus 10 is in range and gives a plain 50.
  const Case cases[] = {
      {"Level", INT_MAX, 1, INT_MAX}, {"Money", INT_MAX - 5, 300, INT_MAX}, {"Money", 40, 10, 50},
      {"Money", 5, -20, 0},           {"DemoRuns", INT_MAX, 1, INT_MAX},  // not one of the game's
                                                                          // keys: the int range
  };
  for (const Case& c : cases) {
    Prefs::SetInt(c.key, c.stored);
    EXPECT_EQ(SavedProgress::AddInt(c.key, c.delta), c.expected) << c.key << " " << c.stored;
    // The value returned and the value stored must agree, so a caller can use the result without
    // reading again.
    EXPECT_EQ(Prefs::GetInt(c.key), c.expected) << c.key;
  }
}

TEST_F(SavedProgressTest, HalfInitialisedStoreIsCompletedOnceWithOneWarning) {
  // What a kill between the first run's separate writes used to leave.
  Prefs::SetInt("RafSave", 1);
  // The markers say the first run is done, yet neither "Raftakiler" nor "Level" exists.
  // CompleteFirstRun has to notice that gap.
  Prefs::SetInt("SaveOlusturma", 1);
  Prefs::SetInt("SonSecilenCup", 4);
  Prefs::SetInt("BaslangicSave", 1);
  LogCapture log;
  SavedProgress::CompleteFirstRun();
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
  EXPECT_EQ(Prefs::GetString("Raftakiler"), R"({"list":[0,0,0,0]})");
  EXPECT_EQ(Prefs::GetInt("Level"), 1);
  EXPECT_EQ(Prefs::GetInt("SaveOlusturma"), 0);  // the shop makes its lists again
  // The default of 9 tells a stored -1 from a missing key, which would read as 9.
  EXPECT_EQ(Prefs::GetInt("CustomerCount", 9), -1);
  EXPECT_EQ(Prefs::PendingWrites(), 0u);  // committed at once

  // The first call left the store whole, so the second finds nothing to complete and the count
  // stays at 1.
  SavedProgress::CompleteFirstRun();
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);

  // A whole store is left alone, and so is one the café set up first (no "Level" yet).
  Prefs::DeleteAll();
  Prefs::SetInt("RafSave", 1);
  Prefs::SetString("Raftakiler", R"({"list":[2,0,0,1]})");
  // Comparing the full dump catches an added key as well as a changed value.
  const std::string before = Prefs::DumpJson();
  SavedProgress::CompleteFirstRun();
  EXPECT_EQ(Prefs::DumpJson(), before);
  // The same capture is still open, so 1 is the warning from the first half and the whole store
  // added none.
  EXPECT_EQ(log.Count(LogLevel::kWarning), 1);
}

}  // namespace
