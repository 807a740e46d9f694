// Fruit bodies for the ten kinds, each with its silhouette and details (dimples and stems,
// seeds, stripes, crowns, brown tips), as geometry for the figures and as whole-fruit models.
#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "game/art/geometry.h"
#include "game/core/Fruits.h"

namespace art {

struct FruitShape {
  // The fruit itself, vertex-coloured, its bounds centred on the origin, about one unit across
  // at its widest.
  Geometry body;
  // What grows on top (stem and leaf, crown, calyx); empty for kinds without.
  Geometry top;
};

FruitShape MakeFruitShape(Fruits kind);

// The whole fruit (body and top) as one mesh: "Art/Meshes/Fruit/<kind name>".
std::shared_ptr<eng::Mesh> FruitMesh(Fruits kind);

// Prefabs "Art/Fruit/<kind name>": a fruit drawn with the shared vertex-colour material.
void RegisterFruitModels();

}  // namespace art
