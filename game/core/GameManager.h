// GameManager: the runner scene's manager. Answers the hub's mesh, colour, cup and texture
// queries, assembles the first chapter's roads from random road pieces, loads the stored recipe's
// cup models and stack road, switches to the stack chapter at chapter 2, and holds the blender's
// cups as its own children until the stack runner takes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"
#include "game/core/Common.h"

namespace eng {
class Material;
}  // namespace eng

class GameManager : public eng::Component {
 public:
  // Scene data.
  eng::Handle<eng::GameObject> PlayerSeedMan;
  eng::Handle<eng::GameObject> SeedRoad;
  eng::Handle<eng::GameObject> CoffeStackRoad;  // first child: the stack chapter's runner
  eng::Handle<eng::Transform> RoatParent;
  std::vector<std::shared_ptr<eng::Mesh>> Semsiyeler;
  std::vector<std::shared_ptr<eng::Mesh>> CutFruits;
  std::vector<std::shared_ptr<eng::Mesh>> Pipes;
  std::vector<std::shared_ptr<eng::Mesh>> CutFrGates;
  std::vector<eng::Handle<eng::GameObject>> Parts;
  std::vector<eng::Color> colors;  // indexed by Fruits
  std::vector<std::shared_ptr<eng::Material>> SkyMats;

  // Loaded by the manager itself; empty when the resource is missing.
  eng::Handle<eng::GameObject> SeedManRoad;
  eng::Handle<eng::GameObject> CountRoad;
  eng::Handle<eng::GameObject> StackRoad;
  eng::Handle<eng::GameObject> Bardak;
  eng::Handle<eng::GameObject> RoadBardak;
  std::shared_ptr<eng::Texture> CupTexture;

  void Awake() override;
  void OnApplicationQuit() override;

  // Query answers. An index outside its list throws, which the asking hook reports.
  std::shared_ptr<eng::Mesh> GetSemsiyeler(int index);
  std::shared_ptr<eng::Mesh> GetCutFruits(int index);
  std::shared_ptr<eng::Mesh> GetPipes(int index);
  std::shared_ptr<eng::Mesh> OnGetCutFrGate(int index);
  eng::GameObject* GetBardak(int index);
  std::shared_ptr<eng::Texture> GetCup(int index);
  eng::Color GetColor(int index);
  eng::GameObject* GetPickupFrPart(int index);

  void ChapterCompleted(ChapterInfo info);
  // Reloads the cup models, the cup texture and a fresh stack road variant from the stored
  // choices (the shop raises it on close).
  void ReloadProperties();
  // Adopts a blender cup, keeping its world pose, then puts it at the world origin.
  void BardakSet(eng::Transform* tr);

 private:
  eng::Routine LoadRoads();
  void LoadStackRoad();
};

void RegisterCoreTypes();
