/*
 * Implements the hub's bulk operations and the trace text of the records it carries. Clearing, the
 * emptiness test and the size listing all pass a generic lambda to ForEachSlot, so they share one
 * list of slots. The trace functions append hand-built JSON to the caller's string and leave
 * quoting and escaping of names to AppendJsonString.
 */
#include "game/core/Common.h"

#include <nlohmann/json.hpp>

#include "engine/scene/game_object.h"

namespace {
// Every slot once, so clearing and counting cannot miss one.
template <class F>
void ForEachSlot(F&& f) {
  // The slots differ in type, so they are listed by hand and f must accept each type. A slot
  // declared in Common but not added here would keep its handlers across scene changes.
  f(Common::ChangeBodyMesh);
  f(Common::GetSGateInfo);
  f(Common::GetCountGateInfo);
  f(Common::SpawnBlood);
  f(Common::FormatCount);
  f(Common::OnEnemyDestroyed);
  f(Common::OnReloadProperties);
  f(Common::OnGecisUIOpen);
  f(Common::OnAddGlass);
  f(Common::OnRemoveGlass);
  f(Common::OnGlassesJump);
  f(Common::OnGameStart);
  f(Common::OnCameraUpdate);
  f(Common::OnChapterCompleted);
  f(Common::OnBardakSell);
  f(Common::OnMenuToggle);
  f(Common::OnParaAnim);
  f(Common::OnGetSemsiyeMesh);
  f(Common::OnGetPipes);
  f(Common::OnGetCutFMesh);
  f(Common::OnGetCutFrGate);
  f(Common::OnGetBardak);
  f(Common::OnGetCup);
  f(Common::OnGetPickupFrPart);
  f(Common::OnGetColor);
  f(Common::GetPartInfo);
  f(Common::OnGetBardakSayisi);
}
}  // namespace

void Common::ClearAllBindings() {
  ForEachSlot([](auto& slot) { slot.Clear(); });
  GameIsStarted = false;
  IgnoreImputs = true;
}

bool Common::AllSlotsEmpty() {
  bool empty = true;
  ForEachSlot([&](auto& slot) { empty = empty && slot.empty(); });
  return empty;
}

std::vector<std::pair<const char*, size_t>> Common::SlotSizes() {
  std::vector<std::pair<const char*, size_t>> out;
  // Slots without handlers are listed too, with size 0, in the order of ForEachSlot.
  ForEachSlot([&](auto& slot) { out.push_back({slot.name(), slot.size()}); });
  return out;
}

namespace hub_detail {

// dump adds the surrounding quotes and the escapes, so a"b is appended as "a\"b". The -1 keeps the
// output on one line, and false leaves valid non-ASCII text unescaped. Without the replace
// handler, dump would throw on invalid UTF-8.
void AppendJsonString(std::string& out, std::string_view text) {
  // Text from the game (log lines, names) is not promised to be UTF-8: bad bytes become U+FFFD.
  out += nlohmann::json(std::string(text))
             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The bare null stays distinct from an object that is named null, which comes out in quotes.
void AppendObjectName(std::string& out, const eng::GameObject* go) {
  if (!go) {
    out += "null";
    return;
  }
  AppendJsonString(out, go->name());
}

// Transform handles come through here; an empty one gives a null pointer, which must be tested
// before game_object() is called.
void AppendObjectName(std::string& out, const eng::Component* c) {
  AppendObjectName(out, c ? c->game_object() : nullptr);
}

}  // namespace hub_detail

// With index 1, no target and a camera target named Spot this appends
// {"_chapterIndex":1,"_target":null,"_cameraTarget":"Spot"}.
void AppendTraceArg(std::string& out, const ChapterInfo& v) {
  out += "{\"_chapterIndex\":" + std::to_string(v._chapterIndex) + ",\"_target\":";
  hub_detail::AppendObjectName(out, v._target.get());
  out += ",\"_cameraTarget\":";
  hub_detail::AppendObjectName(out, v._cameraTarget.get());
  out += '}';
}

void AppendTraceArg(std::string& out, const SeedGateInfo& v) {
  out += "{\"name\":";
  hub_detail::AppendJsonString(out, v.name);
  out += ",\"value\":" + std::to_string(v.value) + '}';
}

void AppendTraceArg(std::string& out, const CountGateInfo& v) {
  // The std::string wrapper is needed because two character pointers cannot be joined with +.
  out += std::string("{\"multipy\":") + (v.multipy ? "true" : "false") + ",\"name\":";
  hub_detail::AppendJsonString(out, v.name);
  out += ",\"value\":" + std::to_string(v.value) + ",\"fruit\":" + std::to_string(v.fruit) + '}';
}
