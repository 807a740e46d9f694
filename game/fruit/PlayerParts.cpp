// PlayerParts: hub bindings and the body-part swap.
#include "game/fruit/PlayerParts.h"

#include <string>

#include "engine/core/log.h"

// Keeps the seed figure's meshes and its carried kinds in step. Start binds the handlers to the
// hub; a pickup then reaches ChangeBody, which looks up a mesh by part and kind and swaps it in,
// and GetBodyFruits answers the hub's part query from the static fruitParts. Swapping ends when
// chapter 0 completes or the application quits.
void PlayerParts::Start() {
  Common::ChangeBodyMesh.Assign(this, &PlayerParts::ChangeBody);
  Common::GetPartInfo.Append(this, &PlayerParts::GetBodyFruits);
  Common::OnChapterCompleted.Append(this, &PlayerParts::OnChapterChanged);
}

void PlayerParts::OnApplicationQuit() {
  Common::ChangeBodyMesh.Remove(this, &PlayerParts::ChangeBody);
}

void PlayerParts::ChangeBody(int bodyIndex, Fruits meyve) {
  std::shared_ptr<eng::Mesh> mesh = GetSkinnedMeshh(bodyIndex, int(meyve));
  const bool has_renderer =
      bodyIndex >= 0 && bodyIndex < int(BodyParts.size()) && BodyParts[size_t(bodyIndex)];
  // A gap in the scene's mesh lists costs the player one pickup, not the whole game.
  if (!mesh || !has_renderer) {
    const int kind = int(meyve);
    // FruitsName is only asked about kinds inside the enum's range; a kind such as -1 is logged as
    // its number.
    const std::string kind_name =
        kind >= 0 && kind < kFruitKindCount ? FruitsName(meyve) : std::to_string(kind);
    eng::Log::Error("PlayerParts: no mesh for body part " + std::to_string(bodyIndex) +
                    " and kind " + kind_name + "; pickup ignored");
    return;
  }
  // Both writes come after the guard, so a refused pickup keeps the old mesh together with the old
  // kind.
  BodyParts[size_t(bodyIndex)]->shared_mesh = mesh;
  if (bodyIndex < int(fruitParts.size())) fruitParts[size_t(bodyIndex)] = int(meyve);
}

std::shared_ptr<eng::Mesh> PlayerParts::GetSkinnedMeshh(int i, int j) const {
  const std::vector<std::shared_ptr<eng::Mesh>>* list = nullptr;
  if (i == 0) list = &headPartsss;
  if (i == 1) list = &torsoPartsss;
  if (i == 2) list = &legPartsss;
  if (!list || j < 0 || j >= int(list->size())) return nullptr;
  return (*list)[size_t(j)];
}

std::vector<int>& PlayerParts::GetBodyFruits() { return fruitParts; }

void PlayerParts::OnChapterChanged(ChapterInfo info) {
  // Completing a later chapter changes nothing here.
  if (info._chapterIndex != 0) return;
  Common::ChangeBodyMesh.Remove(this, &PlayerParts::ChangeBody);
}
