// Model assembly and prefab registration.
#include "game/art/model_builder.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/resources/asset.h"
#include "engine/resources/resources.h"

namespace art {
namespace {

// The list is created on first use, so a model can be registered at any point of start-up.
std::vector<std::string>& ModelPaths() {
  static std::vector<std::string> paths;
  return paths;
}

// Sets local values, relative to the parent the object was created under.
void PlaceObject(eng::GameObject* go, const Vec3& position, const Vec3& euler, const Vec3& scale) {
  eng::Transform* t = go->transform();
  t->set_local_position(position);
  t->set_local_rotation(eng::math::Euler(euler));
  t->set_local_scale(scale);
}

}  // namespace

ModelBuilder::ModelBuilder(eng::Scene& scene, const std::string& name, eng::Transform* parent)
    : scene_(scene), root_(scene.CreateObject(name, parent, /*dormant=*/true)) {}

eng::GameObject* ModelBuilder::Pivot(const std::string& name, eng::GameObject* parent,
                                     const Vec3& position, const Vec3& euler, const Vec3& scale) {
  // A null parent means the model's root. Objects are created dormant, like the root itself.
  eng::GameObject* go =
      scene_.CreateObject(name, (parent ? parent : root_)->transform(), /*dormant=*/true);
  PlaceObject(go, position, euler, scale);
  return go;
}

eng::GameObject* ModelBuilder::Part(const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                                    MaterialList materials, eng::GameObject* parent,
                                    const Vec3& position, const Vec3& euler, const Vec3& scale) {
  eng::GameObject* go = Pivot(name, parent, position, euler, scale);
  Draw(go, std::move(mesh), std::move(materials));
  return go;
}

void ModelBuilder::Draw(eng::GameObject* on, std::shared_ptr<eng::Mesh> mesh,
                        MaterialList materials) {
  // Reuses the filter and renderer if they are there, so a second Draw on an object replaces its
  // mesh and materials instead of adding another pair.
  auto* filter = on->GetComponent<eng::MeshFilter>();
  if (!filter) filter = on->AddComponent<eng::MeshFilter>();
  filter->mesh = std::move(mesh);
  auto* renderer = on->GetComponent<eng::MeshRenderer>();
  if (!renderer) renderer = on->AddComponent<eng::MeshRenderer>();
  renderer->shared_materials = std::move(materials);
}

// `build` is moved into the registered lambda and can outlive this call, so it must own what it
// captures. Each run gets a new ModelBuilder.
void RegisterModel(const std::string& path, const std::string& root_name,
                   std::function<void(ModelBuilder&)> build) {
  eng::Resources::RegisterPrefab(path,
                                 [root_name, build = std::move(build)](eng::Scene& templates) {
                                   ModelBuilder b(templates, root_name);
                                   build(b);
                                   return b.root();
                                 });
  auto& paths = ModelPaths();
  // Registering a path again passes the new builder on but lists the path just once.
  if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.push_back(path);
}

const std::vector<std::string>& RegisteredModelPaths() { return ModelPaths(); }

std::shared_ptr<eng::Mesh> SharedMesh(const std::string& path,
                                      const std::function<std::shared_ptr<eng::Mesh>()>& make) {
  // A path already registered returns here without running `make`, so whatever `make` would have
  // built differently is ignored.
  if (auto found = eng::AssetRegistry::Find<eng::Mesh>(path)) return found;
  std::shared_ptr<eng::Mesh> mesh = make();
  // A failed `make` is not registered, so the next call tries again.
  if (!mesh) return nullptr;
  // Replaces any name `make` gave the mesh, so its name matches the path it is found by.
  mesh->name = path;
  eng::AssetRegistry::Register(path, mesh);
  return mesh;
}

}  // namespace art
