#include "game/core/Common.h"

namespace {
// Every slot once, so clearing and counting cannot miss one.
template <class F>
void ForEachSlot(F&& f) {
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
  ForEachSlot([&](auto& slot) { out.push_back({slot.name(), slot.size()}); });
  return out;
}
