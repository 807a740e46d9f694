// SavedProgress: every key the game keeps between runs, and the two value forms it stores them
// in. Components read a key when they need it and write it back as soon as it changes; there is
// no save file of the game's own and no key is ever deleted.
//
// Integers read 0 before the first write. Integer lists are kept as the compact text
// {"list":[3,0,1,2]}; a list key never written reads as an empty list.
//
// The game's keys are read through one checked accessor that knows each key's kind and range
// (Rules). A stored value of the wrong kind (text, a decimal, a blob, an integer beyond 32 bits) or
// out of range is reported once, with the key and the value, and reads as the key's safe value;
// the stored bytes are left as they are. A first-run marker ("RafSave", "SaveOlusturma",
// "BaslangicSave") that holds a bad value reads as set when the keys it guards exist, so a bad
// marker never re-runs a first-run step over real progress. Keys that are not the game's (settings,
// tools) pass through unchecked.
#pragma once

#include <string_view>
#include <vector>

struct SavedProgress {
  SavedProgress() = delete;

  static int ReadInt(std::string_view key);
  static void WriteInt(std::string_view key, int value);
  // Adds `delta` to an integer key and stores the sum, saturating at the key's range instead of
  // overflowing; returns what was stored.
  static int AddInt(std::string_view key, int delta);
  // Always a new list owned by the caller; write the whole list back to change it.
  static std::vector<int> ReadIntList(std::string_view key);
  static void WriteIntList(std::string_view key, const std::vector<int>& list);

  // Completes a store that an older build left half-initialised (a first-run marker set without
  // the keys it promises), with one warning. Run once after the store is opened.
  static void CompleteFirstRun();

  enum class Form { kInt, kIntList };
  struct Rule {
    const char* key;
    Form form;
    int min;  // integers: the value's range; lists: each entry's
    int max;
    int safe;  // integers: what a bad value reads as (lists read as empty)
    // A first-run marker: the keys it guards (null-terminated); a bad marker reads 1 when they
    // all exist, else 0.
    const char* guards[4];
  };
  // The 17 keys; nullptr for any other key.
  static const Rule* RuleFor(std::string_view key);
  static const std::vector<Rule>& Rules();

  // Integer keys.
  static constexpr const char* kMoney = "Money";
  static constexpr const char* kLevel = "Level";
  static constexpr const char* kPlayCount = "PlayCount";
  static constexpr const char* kRafSave = "RafSave";  // 1 once Raftakiler exists
  static constexpr const char* kRaflar = "Raflar";    // extra shelves unlocked: 0..2
  static constexpr const char* kOyunOynadi = "OyunOynadi";
  static constexpr const char* kSaveOlusturma = "SaveOlusturma";  // 1 once the shop lists exist
  static constexpr const char* kSonSecilenCup = "SonSecilenCup";  // -1: no design chosen
  static constexpr const char* kSonSecilenRecipes = "SonSecilenRecipes";
  static constexpr const char* kSonSecilenEmojis = "SonSecilenEmojis";
  static constexpr const char* kBaslangicSave = "BaslangicSave";  // 1 once CustomerCount is set
  static constexpr const char* kCustomerCount = "CustomerCount";  // -1: no queue

  // Integer-list keys.
  static constexpr const char* kRaftakiler = "Raftakiler";  // shelf cups: plain, recipe 0, 1, 2
  static constexpr const char* kCupHangisi = "CupHangisi";  // 1 owned / 0 not, per cup design
  static constexpr const char* kRecipesHangisi = "RecipesHangisi";
  static constexpr const char* kEmojisHangisi = "EmojisHangisi";
  static constexpr const char* kCustomerQueue = "CustomerQueue";  // character index, -1 empty
};
