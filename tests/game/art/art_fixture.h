// A world with the art registered, for the art tests: copies of prefabs and their extent.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "game/art/art.h"

namespace art::test {

struct ArtWorld : ::testing::Test {
  static void SetUpTestSuite() { eng::RegisterRenderTypes(); }
  void SetUp() override { RegisterArt(); }

  // A live copy of the prefab at `path` (a failed expectation and null when it is missing).
  eng::GameObject* Spawn(const std::string& path) {
    eng::GameObject* tmpl = eng::Resources::Load(path);
    EXPECT_NE(tmpl, nullptr) << path;
    return tmpl ? eng::Instantiate(tmpl) : nullptr;
  }

  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();
};

// World-space box around every mesh under `go` (inactive parts included; posed meshes at rest).
inline eng::Bounds WorldBounds(eng::GameObject* go) {
  eng::Bounds b;
  bool first = true;
  for (eng::Renderer* r : go->GetComponentsInChildren<eng::Renderer>(true)) {
    const eng::Mesh* m = r->render_mesh();
    if (!m) continue;
    for (const eng::Vec3& p : m->positions()) {
      eng::Vec3 w = r->transform()->TransformPoint(p);
      if (first) b = eng::Bounds{w, eng::Vec3(0.f)}, first = false;
      b.Encapsulate(w);
    }
  }
  return b;
}

}  // namespace art::test
