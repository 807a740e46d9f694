// SavedProgress: the key table, the checked reads, and the integer-list text form over Prefs.
#include "game/core/SavedProgress.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/storage/prefs.h"

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

using Rule = SavedProgress::Rule;
using Form = SavedProgress::Form;

// Fields follow Rule's order: key, form, min, max, safe value, guards. Guard slots left out are
// null, and that null ends the walk in SafeValue, so a marker can name at most three keys in the
// array of four.
const std::vector<Rule> kRules = {
    {SavedProgress::kMoney, Form::kInt, 0, kIntMax, 0, {}},
    {SavedProgress::kLevel, Form::kInt, 0, kIntMax, 0, {}},
    {SavedProgress::kPlayCount, Form::kInt, 0, 3, 0, {}},
    {SavedProgress::kRafSave, Form::kInt, 0, 1, 0, {SavedProgress::kRaftakiler}},
    {SavedProgress::kRaftakiler, Form::kIntList, 0, kIntMax, 0, {}},
    {SavedProgress::kRaflar, Form::kInt, 0, 2, 0, {}},
    {SavedProgress::kOyunOynadi, Form::kInt, 0, 1, 0, {}},
    {SavedProgress::kSaveOlusturma,
     Form::kInt,
     0,
     1,
     0,
     {SavedProgress::kCupHangisi, SavedProgress::kRecipesHangisi, SavedProgress::kEmojisHangisi}},
    {SavedProgress::kCupHangisi, Form::kIntList, 0, 1, 0, {}},
    {SavedProgress::kRecipesHangisi, Form::kIntList, 0, 1, 0, {}},
    {SavedProgress::kEmojisHangisi, Form::kIntList, 0, 1, 0, {}},
    {SavedProgress::kSonSecilenCup, Form::kInt, -1, 10, -1, {}},
    {SavedProgress::kSonSecilenRecipes, Form::kInt, 0, 2, 0, {}},
    {SavedProgress::kSonSecilenEmojis, Form::kInt, 0, 5, 0, {}},
    {SavedProgress::kBaslangicSave, Form::kInt, 0, 1, 0, {SavedProgress::kCustomerCount}},
    {SavedProgress::kCustomerCount, Form::kInt, -1, 2, -1, {}},
    // Any index: the café skips places that name no character of its scene.
    {SavedProgress::kCustomerQueue,
     Form::kIntList,
     std::numeric_limits<int>::min(),
     kIntMax,
     0,
     {}},
};

// Each bad value is reported once per store, however often it is read.
void WarnOnce(std::string_view key, const std::string& problem, const std::string& fallback) {
  // The set holds whole messages, so a key that later goes bad with a different value is reported
  // again. A change of backend generation means another store, whose problems deserve their own
  // warnings.
  static std::set<std::string> warned;
  static uint64_t generation = 0;
  if (generation != eng::Prefs::BackendGeneration()) {
    generation = eng::Prefs::BackendGeneration();
    warned.clear();
  }
  std::string line = "saved progress: \"" + std::string(key) + "\" " + problem +
                     "; reading it as " + fallback + " (the stored value is kept)";
  if (warned.insert(line).second) eng::Log::Warning(line);
}

std::string RangeText(const Rule& r) {
  return std::to_string(r.min) + " to " + std::to_string(r.max);
}

// For a marker the answer depends on the store: a "RafSave" holding 7 reads as 1 if "Raftakiler"
// exists and as 0 if it doesn't. Keys without guards use the fixed safe value.
int SafeValue(const Rule& r) {
  if (!r.guards[0]) return r.safe;
  for (const char* const* g = r.guards; *g; ++g)
    if (!eng::Prefs::HasKey(*g)) return 0;
  return 1;
}

// Members other than "list" are ignored; they change nothing the game reads.
std::optional<std::vector<int>> DecodeIntList(const std::string& text, const Rule* rule,
                                              std::string* why) {
  // With exceptions off, a syntax error gives a discarded document, which the next test turns into
  // a reason for the warning.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) {
    *why = "not JSON";
    return std::nullopt;
  }
  if (!doc.is_object() || !doc.contains("list") || !doc["list"].is_array()) {
    *why = "no \"list\" array";
    return std::nullopt;
  }
  std::vector<int> list;
  list.reserve(doc["list"].size());
  for (const nlohmann::json& entry : doc["list"]) {
    // Stays false for text, decimals, booleans and nulls, so those are refused without a test of
    // their own.
    bool fits = false;
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned;
    // 3000000000 is refused here before the narrowing to int below could change it. Negative
    // entries take the signed branch.
    if (entry.is_number_unsigned()) {
      fits = entry.get<std::uint64_t>() <= std::uint64_t(kIntMax);
    } else if (entry.is_number_integer()) {
      std::int64_t v = entry.get<std::int64_t>();
      fits = v >= std::numeric_limits<int>::min() && v <= kIntMax;
    }
    if (!fits) {
      *why = "entry " + entry.dump() + " is not a 32-bit integer";
      return std::nullopt;
    }
    const int v = entry.get<int>();
    // One bad entry rejects the whole list. Dropping just that entry would shift the later ones,
    // and position carries meaning, as with the shelf cups. Without a rule only the 32-bit limit
    // applies.
    if (rule && (v < rule->min || v > rule->max)) {
      *why = "entry " + std::to_string(v) + " is not from " + RangeText(*rule);
      return std::nullopt;
    }
    list.push_back(v);
  }
  return list;
}

std::string Quoted(const std::string& text) {
  // The cut counts bytes and may split a multi-byte character; the replace handler below
  // substitutes the broken part, where the default handler would throw. Dumping as JSON also
  // escapes line breaks, keeping the warning on one line.
  std::string cut = text.size() > 80 ? text.substr(0, 80) + "..." : text;
  return nlohmann::json(cut).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

const std::vector<Rule>& SavedProgress::Rules() { return kRules; }

const Rule* SavedProgress::RuleFor(std::string_view key) {
  for (const Rule& r : kRules)
    if (key == r.key) return &r;
  return nullptr;
}

// A key never written reads 0, which can differ from its safe value: an absent "CustomerCount"
// gives 0, a damaged one -1. Keys without an integer rule go straight to Prefs.
int SavedProgress::ReadInt(std::string_view key) {
  const Rule* rule = RuleFor(key);
  if (!rule || rule->form != Form::kInt) return eng::Prefs::GetInt(key, 0);
  std::optional<eng::StoredPref> stored = eng::Prefs::GetStored(key);
  if (!stored) return 0;
  const int safe = SafeValue(*rule);
  if (stored->kind != eng::StoredPref::Kind::kInt) {
    WarnOnce(key, "holds " + stored->Describe() + ", not an integer", std::to_string(safe));
    return safe;
  }
  // Tested before the cast at the end, so the cast can't change the value.
  if (stored->integer < rule->min || stored->integer > rule->max) {
    WarnOnce(
        key,
        "holds " + std::to_string(stored->integer) + ", not an integer from " + RangeText(*rule),
        std::to_string(safe));
    return safe;
  }
  return int(stored->integer);
}

// Stores the value without a range check; one outside the key's rule is reported and replaced by
// the safe value at the next ReadInt. AddInt clamps before it gets here.
void SavedProgress::WriteInt(std::string_view key, int value) { eng::Prefs::SetInt(key, value); }

int SavedProgress::AddInt(std::string_view key, int delta) {
  const Rule* rule = RuleFor(key);
  const int64_t lo = rule ? rule->min : std::numeric_limits<int>::min();
  const int64_t hi = rule ? rule->max : kIntMax;
  // Adding in 64 bits keeps the sum from overflowing before the clamp: money at 2147483647 plus 10
  // stays 2147483647, and a "PlayCount" of 3 plus 1 stays 3. The sum starts from the checked read,
  // so a damaged value is overwritten by its safe value plus delta.
  const int64_t sum = std::clamp(int64_t(ReadInt(key)) + delta, lo, hi);
  WriteInt(key, int(sum));
  return int(sum);
}

std::vector<int> SavedProgress::ReadIntList(std::string_view key) {
  const Rule* rule = RuleFor(key);
  // An integer key's range says nothing about list entries, so such a rule is dropped and only the
  // 32-bit check remains.
  if (rule && rule->form != Form::kIntList) rule = nullptr;
  std::optional<eng::StoredPref> stored = eng::Prefs::GetStored(key);
  if (!stored) return {};
  std::string why;
  if (stored->kind == eng::StoredPref::Kind::kText) {
    if (auto list = DecodeIntList(stored->bytes, rule, &why)) return std::move(*list);
    WarnOnce(key, "is not an integer list (" + why + ": " + Quoted(stored->bytes) + ")", "empty");
  } else {
    WarnOnce(key, "holds " + stored->Describe() + ", not an integer list", "empty");
  }
  return {};
}

void SavedProgress::WriteIntList(std::string_view key, const std::vector<int>& list) {
  eng::Prefs::SetString(key, nlohmann::json{{"list", list}}.dump());
}

// Checks three markers independently, each for a value of exactly 1 with a guarded key missing.
// Every repair removes its own condition, so a second run finds nothing, writes nothing and logs
// nothing.
void SavedProgress::CompleteFirstRun() {
  using eng::Prefs;
  std::string done;
  auto note = [&](const std::string& what) { done += (done.empty() ? "" : "; ") + what; };
  if (Prefs::GetInt(kRafSave) == 1 && !Prefs::HasKey(kRaftakiler)) {
    // Four zeros because the shelf list has a slot for plain cups and one for each of the three
    // recipes.
    WriteIntList(kRaftakiler, {0, 0, 0, 0});
    note("\"RafSave\" without \"Raftakiler\": wrote four empty shelves");
    // Only a level of 0 is raised, so progress already made is kept.
    if (Prefs::GetInt(kLevel) == 0) {
      WriteInt(kLevel, 1);
      note("\"Level\" set to 1");
    }
  }
  if (Prefs::GetInt(kSaveOlusturma) == 1 &&
      (!Prefs::HasKey(kCupHangisi) || !Prefs::HasKey(kRecipesHangisi) ||
       !Prefs::HasKey(kEmojisHangisi))) {
    // The shop's lists come from its scene, so the shop makes them again when it next opens.
    WriteInt(kSaveOlusturma, 0);
    note("\"SaveOlusturma\" without the shop's lists: the shop creates them again");
  }
  if (Prefs::GetInt(kBaslangicSave) == 1 && !Prefs::HasKey(kCustomerCount)) {
    // -1 stands for no queue, so the marker can stay set.
    WriteInt(kCustomerCount, -1);
    note("\"BaslangicSave\" without \"CustomerCount\": a new queue is drawn");
  }
  if (done.empty()) return;
  eng::Log::Warning("saved progress: the store was left half-initialised; completed it (" + done +
                    ")");
  // Reached only after a repair, and once for all of them, after the last write.
  Prefs::Commit();
}
