// PlayerParts: the seed figure's three body parts (head 0, torso 1, legs 2) and the fruit each one
// carries. A pickup swaps one part's mesh on the same skeleton; at the boom the runner reads the
// carried kinds to decide which crowd figures to make.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "game/core/Common.h"

class PlayerParts : public eng::Component {
 public:
  // Kind carried by each body part, −1 for none. Process-wide and never reset: a new level starts
  // with the previous level's kinds until pieces are picked up.
  static inline std::vector<int> fruitParts{-1, -1, -1};

  std::vector<eng::Handle<eng::SkinnedMeshRenderer>> BodyParts;  // indexed by part
  std::vector<std::shared_ptr<eng::Mesh>> headPartsss;           // indexed by fruit kind
  std::vector<std::shared_ptr<eng::Mesh>> torsoPartsss;
  std::vector<std::shared_ptr<eng::Mesh>> legPartsss;

  void Start() override;
  void OnApplicationQuit() override;

  // A part or kind without a mesh leaves the body as it is and logs one error.
  void ChangeBody(int bodyIndex, Fruits meyve);
  // Null for a part other than 0..2, a kind past the list, or an empty entry.
  std::shared_ptr<eng::Mesh> GetSkinnedMeshh(int i, int j) const;
  // The static itself; the hub hands out a copy.
  std::vector<int>& GetBodyFruits();
  void OnChapterChanged(ChapterInfo info);
};
