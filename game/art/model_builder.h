// ModelBuilder: composes meshes into GameObject trees (a child per part with a MeshFilter and a
// MeshRenderer), and registers such trees as prefabs so Resources::Load(path) and scene data
// {"prefab": path} find them.
//
// Prefab builders run once per world, when the path is first loaded, inside the world's dormant
// templates scene; they should only assemble objects from meshes and materials made beforehand
// (see SharedMesh), so every copy of a model shares one mesh per part.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/art/geometry.h"

namespace art {

using MaterialList = std::vector<std::shared_ptr<eng::Material>>;

class ModelBuilder {
 public:
  // Starts a model whose root object is `name`, built dormant in `scene` (a template until
  // copied), under `parent` when given.
  ModelBuilder(eng::Scene& scene, const std::string& name, eng::Transform* parent = nullptr);

  eng::GameObject* root() const { return root_; }

  // An empty object (a pivot or a group) under `parent` (the root when null).
  eng::GameObject* Pivot(const std::string& name, eng::GameObject* parent = nullptr,
                         const Vec3& position = Vec3(0.f), const Vec3& euler = Vec3(0.f),
                         const Vec3& scale = Vec3(1.f));
  // An object drawing `mesh`, slot i of `materials` drawing submesh i.
  eng::GameObject* Part(const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                        MaterialList materials, eng::GameObject* parent = nullptr,
                        const Vec3& position = Vec3(0.f), const Vec3& euler = Vec3(0.f),
                        const Vec3& scale = Vec3(1.f));
  // Gives an existing object (the root or a pivot) a mesh to draw.
  void Draw(eng::GameObject* on, std::shared_ptr<eng::Mesh> mesh, MaterialList materials);

 private:
  eng::Scene& scene_;
  eng::GameObject* root_;
};

// Registers a prefab at `path` whose root is named `root_name` and filled in by `build`.
void RegisterModel(const std::string& path, const std::string& root_name,
                   std::function<void(ModelBuilder&)> build);
// Every path RegisterModel was given, in the order first given (the art's budget is checked
// over all of them).
const std::vector<std::string>& RegisteredModelPaths();

// The mesh asset at `path`, made by `make` (and registered, named after the path) the first
// time it is asked for.
std::shared_ptr<eng::Mesh> SharedMesh(const std::string& path,
                                      const std::function<std::shared_ptr<eng::Mesh>()>& make);

}  // namespace art
