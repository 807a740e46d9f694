// GameManager: level assembly, stored-choice loading and the switch to the stack chapter.
#include "game/core/GameManager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "game/core/SavedProgress.h"

namespace {

// Joins prefix and number with nothing between them, so a separator has to be part of the prefix:
// "Bardaklar/Bardak." and 2 give "Bardaklar/Bardak.2".
std::string Numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

// The checked read keeps this within 0 to 2, so a damaged stored value still leads to the path of
// an existing recipe number.
int StoredRecipe() { return SavedProgress::ReadInt(SavedProgress::kSonSecilenRecipes); }

eng::GameObject* LoadPrefab(const std::string& path) { return eng::Resources::Load(path); }

}  // namespace

// Binds this manager to the hub. Append leaves earlier handlers in place, while Assign drops them,
// which makes this manager the only answer for cups, colours and fruit parts. The bindings come
// before the loading so that the slots are filled by the time the road pieces enter the scene.
void GameManager::Awake() {
  eng::Log::Info("Manager");
  Common::OnChapterCompleted.Append(this, &GameManager::ChapterCompleted);
  Common::OnGetSemsiyeMesh.Append(this, &GameManager::GetSemsiyeler);
  Common::OnGetCutFMesh.Append(this, &GameManager::GetCutFruits);
  Common::OnGetPipes.Append(this, &GameManager::GetPipes);
  Common::OnGetCutFrGate.Append(this, &GameManager::OnGetCutFrGate);
  Common::OnGetBardak.Append(this, &GameManager::GetBardak);
  Common::OnGetCup.Assign(this, &GameManager::GetCup);
  Common::OnReloadProperties.Append(this, &GameManager::ReloadProperties);
  Common::OnGetColor.Assign(this, &GameManager::GetColor);
  Common::OnGetPickupFrPart.Assign(this, &GameManager::GetPickupFrPart);

  StartCoroutine("LoadRoads", LoadRoads());
  ReloadProperties();

  // No sky candidates keeps the scene's own sky rather than indexing an empty list.
  if (!SkyMats.empty())
    eng::RenderSettings::set_skybox(SkyMats[size_t(eng::Random::Range(0, int(SkyMats.size())))]);
}

// Empties the whole hub, including handlers bound by other components, so nothing can be raised
// into objects that are being torn down.
void GameManager::OnApplicationQuit() {
  Common::GameIsStarted = false;
  Common::ClearAllBindings();
}

// A negative index fails like one that is too large: -1 converts to the largest size_t, and at()
// throws instead of reading before the list. The other list lookups below work the same way.
std::shared_ptr<eng::Mesh> GameManager::GetSemsiyeler(int index) {
  return Semsiyeler.at(size_t(index));
}
std::shared_ptr<eng::Mesh> GameManager::GetCutFruits(int index) {
  return CutFruits.at(size_t(index));
}
std::shared_ptr<eng::Mesh> GameManager::GetPipes(int index) { return Pipes.at(size_t(index)); }
std::shared_ptr<eng::Mesh> GameManager::OnGetCutFrGate(int index) {
  return CutFrGates.at(size_t(index));
}

// Index 0 is the cup model and 1 its road version; any other index answers null rather than
// throwing.
eng::GameObject* GameManager::GetBardak(int index) {
  if (index == 0) return Bardak.get();
  if (index == 1) return RoadBardak.get();
  return nullptr;
}

std::shared_ptr<eng::Texture> GameManager::GetCup(int /*index*/) { return CupTexture; }

eng::Color GameManager::GetColor(int index) { return colors.at(size_t(index)); }

eng::GameObject* GameManager::GetPickupFrPart(int index) { return Parts.at(size_t(index)).get(); }

// Runs at start and again whenever the hub raises OnReloadProperties. The old handles are cleared
// first, so a failed load leaves an empty handle instead of the previous recipe's model. A stored
// cup of -1, no design chosen, asks for "Bardaklar/CupTextures/-1".
void GameManager::ReloadProperties() {
  Bardak.reset();
  RoadBardak.reset();
  Bardak = LoadPrefab(Numbered("Bardaklar/Bardak.", StoredRecipe()));
  RoadBardak = LoadPrefab(Numbered("Bardaklar/RoadBardak/RoadBardak ", StoredRecipe()));
  CupTexture = eng::Resources::LoadAsset<eng::Texture>(
      Numbered("Bardaklar/CupTextures/", SavedProgress::ReadInt(SavedProgress::kSonSecilenCup)));
  LoadStackRoad();
}

void GameManager::LoadStackRoad() {
  StackRoad.reset();
  // The upper bound is exclusive, so this draws 1 or 2; recipe 2 with variant 1 loads
  // "Roads/Stack/G2.Var1".
  int variant = eng::Random::Range(1, 3);
  StackRoad =
      LoadPrefab(Numbered("Roads/Stack/G", StoredRecipe()) + ".Var" + std::to_string(variant));
}

// Builds the first chapter over several frames: a seed piece at the origin, then a count piece
// where the seed piece ends. The second position comes from the placed first piece, so the order
// is fixed.
eng::Routine GameManager::LoadRoads() {
  const eng::Quat kNoTurn(1.f, 0.f, 0.f, 0.f);

  // A missing piece is asked for again until it appears; the error is logged once per piece so
  // a broken build shows up without flooding the log.
  std::string seed_path = Numbered("Roads/SeedMR.", eng::Random::Range(0, 2));
  bool reported = false;
  while (!SeedManRoad) {
    SeedManRoad = LoadPrefab(seed_path);
    if (!SeedManRoad && !reported) {
      eng::Log::Error("road piece not found: " + seed_path);
      reported = true;
    }
    // Yields on every pass, the successful one included. Without it a missing piece would keep the
    // loop spinning inside one frame and freeze the game.
    co_await eng::NextFrame{};
  }
  eng::GameObject* seed =
      eng::Instantiate(SeedManRoad.get(), eng::Vec3(0.f), kNoTurn, RoatParent.get());
  // The seed piece's own position is the fallback; it is replaced by the first child's position,
  // which marks the end of the road.
  eng::Vec3 count_start = seed->transform()->position();
  if (seed->transform()->child_count() > 0) {
    count_start = seed->transform()->children()[0]->position();
  } else {
    eng::Log::Error("road piece " + seed_path + " has no end marker");
  }

  std::string count_path = Numbered("Roads/CountM/CountMR.", eng::Random::Range(1, 7));
  reported = false;
  while (!CountRoad) {
    CountRoad = LoadPrefab(count_path);
    if (!CountRoad && !reported) {
      eng::Log::Error("road piece not found: " + count_path);
      reported = true;
    }
    co_await eng::EndOfFrame{};
  }
  eng::Instantiate(CountRoad.get(), count_start, kNoTurn, RoatParent.get());

  co_await eng::Seconds(1.f);
  // Draws the variant again after the one from Awake. ChapterCompleted places whichever was loaded
  // last.
  LoadStackRoad();
  co_await eng::Seconds(0.5f);
  CountRoad.reset();
  SeedManRoad.reset();
}

// Acts on chapter index 2 alone. Each object is tested separately, so a missing one skips its own
// step and the rest of the switch still happens.
void GameManager::ChapterCompleted(ChapterInfo info) {
  if (info._chapterIndex != 2) return;
  if (SeedRoad) SeedRoad->SetActive(false);
  if (CoffeStackRoad && CoffeStackRoad->transform()->child_count() > 0)
    CoffeStackRoad->transform()->children()[0]->game_object()->SetActive(true);
  if (PlayerSeedMan) PlayerSeedMan->SetActive(false);
  if (StackRoad)
    eng::Instantiate(StackRoad.get(), eng::Vec3(0.f), eng::Quat(1.f, 0.f, 0.f, 0.f),
                     CoffeStackRoad ? CoffeStackRoad->transform() : nullptr);
}

void GameManager::BardakSet(eng::Transform* tr) {
  // Passing true keeps the world pose while the parent changes; the next line then moves the cup,
  // leaving its world rotation as it was.
  tr->SetParent(transform(), true);
  tr->set_position(eng::Vec3(0.f));
}
