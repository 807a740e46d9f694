// SavedProgress: every key the game keeps between runs, and the two value forms it stores them
// in. Components read a key when they need it and write it back as soon as it changes; there is
// no save file of the game's own and no key is ever deleted.
//
// Integers read 0 before the first write. Integer lists are kept as the compact text
// {"list":[3,0,1,2]}; a list key never written reads as an empty list, and text that is not such
// a list reads as an empty list with one warning naming the key.
#pragma once

#include <string_view>
#include <vector>

struct SavedProgress {
  SavedProgress() = delete;

  static int ReadInt(std::string_view key);
  static void WriteInt(std::string_view key, int value);
  // Always a new list owned by the caller; write the whole list back to change it.
  static std::vector<int> ReadIntList(std::string_view key);
  static void WriteIntList(std::string_view key, const std::vector<int>& list);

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
