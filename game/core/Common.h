// Common: the process-wide hub through which components talk without holding each other. Its
// slots outlive scenes, so every scene change goes through ClearAllBindings first.
//
// Slots with one owner are assigned; slots with several listeners are appended to and called in
// registration order. Chapter listeners test the index and ignore the others.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/transform.h"
#include "game/core/FinishBarSayisi.h"
#include "game/core/Fruits.h"
#include "game/core/GateInfo.h"
#include "game/core/HubSlot.h"

namespace eng {
class Mesh;
class Texture;
class GameObject;
}  // namespace eng

// A chapter boundary: 0 end of the seed stretch, 1 blender reached, 2 cups handed over, 3 stack
// finish line crossed.
struct ChapterInfo {
  ChapterInfo() = default;
  ChapterInfo(int ChapterNo, eng::Transform* t, eng::Transform* cT)
      : _chapterIndex(ChapterNo), _target(t), _cameraTarget(cT) {}
  int _chapterIndex = 0;
  eng::Handle<eng::Transform> _target;        // may be empty
  eng::Handle<eng::Transform> _cameraTarget;  // may be empty
};

// How the records the hub carries read in an event trace.
void AppendTraceArg(std::string& out, const ChapterInfo& v);
void AppendTraceArg(std::string& out, const SeedGateInfo& v);
void AppendTraceArg(std::string& out, const CountGateInfo& v);

class Common {
 public:
  Common() = delete;

  // Events.
  static inline Slot<void(int, Fruits)> ChangeBodyMesh{"ChangeBodyMesh"};
  static inline Slot<void(SeedGateInfo)> GetSGateInfo{"GetSGateInfo"};
  static inline Slot<void(CountGateInfo)> GetCountGateInfo{"GetCountGateInfo"};
  static inline Slot<void(eng::Vec3)> SpawnBlood{"SpawnBlood"};
  static inline Slot<void()> FormatCount{"FormatCount"};
  static inline Slot<void()> OnEnemyDestroyed{"OnEnemyDestroyed"};
  static inline Slot<void()> OnReloadProperties{"OnReloadProperties"};
  static inline Slot<void(int)> OnGecisUIOpen{"OnGecisUIOpen"};
  static inline Slot<void(eng::GameObject*)> OnAddGlass{"OnAddGlass"};
  static inline Slot<void(eng::Transform*)> OnRemoveGlass{"OnRemoveGlass"};
  static inline Slot<void(eng::Transform*)> OnGlassesJump{"OnGlassesJump"};
  static inline Slot<void()> OnGameStart{"OnGameStart"};
  static inline Slot<void(int)> OnCameraUpdate{"OnCameraUpdate"};
  static inline Slot<void(ChapterInfo)> OnChapterCompleted{"OnChapterCompleted"};
  static inline Slot<void(int, eng::Transform*)> OnBardakSell{"OnBardakSell"};
  static inline Slot<void()> OnMenuToggle{"OnMenuToggle"};
  static inline Slot<void()> OnParaAnim{"OnParaAnim"};

  // Queries: the answer of the last handler.
  static inline Query<std::shared_ptr<eng::Mesh>(int)> OnGetSemsiyeMesh{"OnGetSemsiyeMesh"};
  static inline Query<std::shared_ptr<eng::Mesh>(int)> OnGetPipes{"OnGetPipes"};
  static inline Query<std::shared_ptr<eng::Mesh>(int)> OnGetCutFMesh{"OnGetCutFMesh"};
  static inline Query<std::shared_ptr<eng::Mesh>(int)> OnGetCutFrGate{"OnGetCutFrGate"};
  // 0: the cup model of the chosen recipe, 1: the road cup model, other values: null.
  static inline Query<eng::GameObject*(int)> OnGetBardak{"OnGetBardak"};
  static inline Query<std::shared_ptr<eng::Texture>(int)> OnGetCup{"OnGetCup"};
  static inline Query<eng::GameObject*(int)> OnGetPickupFrPart{"OnGetPickupFrPart"};
  static inline Query<eng::Color(int)> OnGetColor{"OnGetColor"};
  static inline Query<std::vector<int>()> GetPartInfo{"GetPartInfo"};
  static inline Query<FinishBarSayisi()> OnGetBardakSayisi{"OnGetBardakSayisi"};

  // Flags.
  static inline bool GameIsStarted = false;
  static inline bool IgnoreImputs = true;

  // Empties every slot, then GameIsStarted = false and IgnoreImputs = true.
  static void ClearAllBindings();
  // Whether every slot is empty (tests and diagnostics).
  static bool AllSlotsEmpty();
  // Slot name → handler count, for diagnostics and tests.
  static std::vector<std::pair<const char*, size_t>> SlotSizes();
};
