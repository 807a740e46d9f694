// WebPrefs over an in-memory stand-in for localStorage: the stored text, other people's keys,
// odd bytes, damaged entries and a store that refuses writes.
#include "engine/storage/web_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

#include "engine/core/log.h"

namespace eng {
namespace {

// The page's storage as seen by the test: it outlives any number of WebPrefs, like a browser
// profile outlives page loads.
struct FakeStorage {
  std::map<std::string, std::string> items;
  bool refuse_writes = false;
  // The page's storage after every change: what a page closed at that moment leaves.
  std::vector<std::map<std::string, std::string>> history;
};

// Borrows the storage through a raw pointer, so the storage must outlive the WebPrefs that owns
// this store. Each accepted Set and each Remove adds a full copy of the items to the history; a
// refused Set adds none.
class FakeStore final : public TextStore {
 public:
  explicit FakeStore(FakeStorage* s) : s_(s) {}
  std::optional<std::string> Get(const std::string& key) override {
    auto it = s_->items.find(key);
    if (it == s_->items.end()) return std::nullopt;
    return it->second;
  }
  bool Set(const std::string& key, const std::string& value) override {
    if (s_->refuse_writes) return false;
    s_->items[key] = value;
    s_->history.push_back(s_->items);
    return true;
  }
  bool Remove(const std::string& key) override {
    const bool removed = s_->items.erase(key) > 0;
    s_->history.push_back(s_->items);
    return removed;
  }
  std::vector<std::string> Keys() override {
    std::vector<std::string> out;
    for (auto& [k, v] : s_->items) out.push_back(k);
    return out;
  }

 private:
  FakeStorage* s_;
};

// Stands for one page load. Opening the same storage again shows what a later load would read.
std::unique_ptr<WebPrefs> Open(FakeStorage& storage) {
  return std::make_unique<WebPrefs>(std::make_unique<FakeStore>(&storage));
}

TEST(WebPrefs, ValuesSurviveAReloadUnderPrefixedKeys) {
  FakeStorage storage;
  {
    // The scope ends this WebPrefs before the storage is read, and Commit is not called, so the
    // values must have landed by the time it is gone.
    auto prefs = Open(storage);
    prefs->SetInt("Money", 1250);
    prefs->SetInt("Level", -3);
    prefs->SetString("CustomerQueue", R"({"list":[4,-1,-1]})");
  }
  EXPECT_EQ(storage.items.at("beachblend:Money"), "i:1250");
  EXPECT_EQ(storage.items.at("beachblend:CustomerQueue"), R"(s:{"list":[4,-1,-1]})");

  auto prefs = Open(storage);
  EXPECT_EQ(prefs->GetInt("Money"), 1250);
  EXPECT_EQ(prefs->GetInt("Level"), -3);
  EXPECT_EQ(prefs->GetString("CustomerQueue"), R"({"list":[4,-1,-1]})");
  EXPECT_FALSE(prefs->HasKey("Absent"));
  EXPECT_EQ(prefs->GetInt("Absent"), std::nullopt);
}

// Level 4 is the old state, and the second commit brings in three values together. Each recorded
// change is then opened as if the page had closed right after it, and the result must be the old
// state or the new one, not a mix such as Level 5 without Raftakiler.
TEST(WebPrefs, ACommitLandsWholeWhereverThePageCloses) {
  FakeStorage storage;
  {
    auto prefs = Open(storage);
    prefs->SetInt("Level", 4);
    prefs->Commit(nullptr);
    // Drops the snapshots of the first commit but keeps its items, so the replay covers just the
    // second commit.
    storage.history.clear();
    prefs->SetInt("RafSave", 1);
    prefs->SetString("Raftakiler", R"({"list":[0,0,0,0]})");
    prefs->SetInt("Level", 5);
    EXPECT_TRUE(storage.history.empty());  // nothing reaches the page before the commit
    EXPECT_EQ(prefs->GetInt("Level"), 5);
    prefs->Commit(nullptr);
  }
  ASSERT_GE(storage.history.size(), 4u);
  for (size_t moment = 0; moment < storage.history.size(); ++moment) {
    FakeStorage after;
    after.items = storage.history[moment];
    LogCapture log;
    auto reopened = Open(after);
    const bool all = reopened->GetInt("RafSave") == 1;
    EXPECT_EQ(reopened->GetInt("Level"), all ? 5 : 4) << "closed after change " << moment;
    EXPECT_EQ(reopened->HasKey("Raftakiler"), all) << "closed after change " << moment;
    // Opening must clear away a batch entry that an interrupted commit left behind.
    EXPECT_EQ(after.items.count(std::string(WebPrefs::kBatchKey)), 0u);
    // The last snapshot is a finished commit and opens quietly; those before it give one warning
    // each. With five changes, moments 0 to 3 would warn and moment 4 would not.
    EXPECT_EQ(log.Count(LogLevel::kWarning), moment + 1 < storage.history.size() ? 1 : 0)
        << "closed after change " << moment;
  }
}

TEST(WebPrefs, LastWriteDecidesTheKind) {
  FakeStorage storage;
  auto prefs = Open(storage);
  prefs->SetInt("k", 5);
  prefs->SetString("k", "5");
  // The text "5" could be read as a number, but a read of the other kind returns nothing instead
  // of converting.
  EXPECT_EQ(prefs->GetInt("k"), std::nullopt);
  EXPECT_EQ(prefs->GetString("k"), "5");
  prefs->SetInt("k", 7);
  EXPECT_EQ(prefs->GetString("k"), std::nullopt);
  EXPECT_EQ(prefs->GetInt("k"), 7);
}

TEST(WebPrefs, ValuesRoundTripThroughTheirStoredText) {
  // Text that JavaScript strings cannot carry unchanged must go as bytes ('x').
  const struct {
    PrefValue value;
    char tag;
  } cases[] = {
      {0, 'i'},
      {INT_MIN, 'i'},
      {INT_MAX, 'i'},
      {std::string(), 's'},
      {std::string("i:12"), 's'},  // looks like an int once the tag is removed
      {std::string("caf\xC3\xA9 \xF0\x9F\x8D\xB9"), 's'},
      {std::string("\xFF\xFE raw"), 'x'},      // not UTF-8
      {std::string("a\0b", 3), 'x'},           // NUL inside
      {std::string("\xED\xA0\x80"), 'x'},      // an encoded surrogate
      {std::string("\xC0\xAF"), 'x'},          // overlong
      {std::string("\xF4\x90\x80\x80"), 'x'},  // past U+10FFFF
      {std::string("\xE2\x82"), 'x'},          // cut short
  };
  for (const auto& c : cases) {
    const std::string text = WebPrefs::Encode(c.value);
    SCOPED_TRACE(text);
    EXPECT_EQ(text[0], c.tag);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(WebPrefs::Decode(text), c.value);
  }
}

TEST(WebPrefs, UndecodableEntriesReadAsAbsentWithOneWarning) {
  FakeStorage storage;
  storage.items["beachblend:a"] = "12";     // no tag
  storage.items["beachblend:b"] = "i:12x";  // trailing junk
  storage.items["beachblend:c"] = "x:abc";  // odd hex
  // Well formed, but above the int maximum of 2147483647.
  storage.items["beachblend:d"] = "i:99999999999";
  storage.items["beachblend:e"] = "i:8";
  auto prefs = Open(storage);
  // Capturing starts after Open, so the warnings counted below come from the reads.
  LogCapture log;
  for (const char* key : {"a", "b", "c", "d"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs->HasKey(key));
    EXPECT_EQ(prefs->GetInt(key), std::nullopt);
    EXPECT_EQ(prefs->GetString(key), std::nullopt);
    // Three lookups came before this, so the warning is given once for the key, not once for each
    // read.
    EXPECT_EQ(log.Count(LogLevel::kWarning, std::string("'") + key + "'"), 1);
  }
  auto all = prefs->ListAll();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].first, "e");
}

TEST(WebPrefs, OtherKeysOfThePageAreLeftAlone) {
  FakeStorage storage;
  storage.items["theme"] = "dark";
  // Shares the first letters but lacks the colon, so a match on "beachblend" alone would wrongly
  // claim it.
  storage.items["beachblendX"] = "i:1";
  auto prefs = Open(storage);
  prefs->SetInt("Money", 3);
  prefs->SetString("Name", "x");

  auto all = prefs->ListAll();
  // Commit has not been called, so the list must include values still waiting for it. The map
  // makes the comparison independent of the list's order.
  std::map<std::string, PrefValue> listed(all.begin(), all.end());
  EXPECT_EQ(listed, (std::map<std::string, PrefValue>{{"Money", 3}, {"Name", std::string("x")}}));

  prefs->DeleteAll();
  EXPECT_FALSE(prefs->HasKey("Money"));
  EXPECT_EQ(storage.items,
            (std::map<std::string, std::string>{{"beachblendX", "i:1"}, {"theme", "dark"}}));
}

TEST(WebPrefs, RefusedWriteKeepsEverythingInMemoryForTheRun) {
  FakeStorage storage;
  auto prefs = Open(storage);
  prefs->SetInt("Money", 10);
  prefs->SetString("Name", "cup");
  prefs->Commit(nullptr);
  storage.refuse_writes = true;

  LogCapture log;
  prefs->SetInt("Money", 20);
  // The failed commit turns the prefs to memory for good: the new 20 is read back, and Name, which
  // this commit did not change, stays readable.
  prefs->Commit(nullptr);
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_FALSE(prefs->is_persistent());
  EXPECT_EQ(prefs->GetInt("Money"), 20);
  EXPECT_EQ(prefs->GetString("Name"), "cup");

  // Later writes stay in memory without further errors; the page's storage keeps what it had.
  storage.refuse_writes = false;
  prefs->SetInt("Level", 2);
  prefs->Commit(nullptr);
  EXPECT_EQ(prefs->GetInt("Level"), 2);
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  // Money stays at the 10 of the last good commit, and Level, set after the switch to memory,
  // leaves no trace in the page.
  EXPECT_EQ(storage.items.at("beachblend:Money"), "i:10");
  EXPECT_EQ(storage.items.count("beachblend:Level"), 0u);
}

TEST(WebPrefs, NoStorageMeansMemoryAndOneError) {
  LogCapture log;
  // A null store is a supported state: reads and writes work from memory, and the second argument
  // is the reason that goes into the logged error.
  WebPrefs prefs(nullptr, "localStorage is disabled");
  EXPECT_EQ(log.Count(LogLevel::kError, "localStorage is disabled"), 1);
  EXPECT_FALSE(prefs.is_persistent());
  prefs.SetInt("Money", 4);
  EXPECT_EQ(prefs.GetInt("Money"), 4);
}

TEST(WebPrefs, LocalStorageIsAbsentOffTheBrowser) {
  std::string why;
  EXPECT_EQ(OpenLocalStorage(&why), nullptr);
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace eng
