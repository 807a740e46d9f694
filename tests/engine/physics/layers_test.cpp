// Layers: two colliders pair only if their scene's layer matrix lets their layers meet; a query
// made for a layer uses that layer's row as its mask.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tests/engine/physics/physics_test_util.h"

namespace eng {
namespace {

using test::AddBox;
using test::AddKinematicBody;
using test::AddSphere;
using test::Join;
using test::kStepFrame;
using test::Lines;
using test::MakeObject;
using test::TriggerLog;

// Each test hands the result of this helper to its scene before any frame or cast: it starts from
// a default matrix and clears only the listed pairs. An empty list therefore leaves everything
// meeting. The pair tests then read the gate's event log, while the ray test turns rows of the
// same matrix into masks.
LayerMatrix Apart(const std::vector<std::pair<int, int>>& pairs) {
  LayerMatrix m;
  for (auto [a, b] : pairs) m.SetMeets(a, b, false);
  return m;
}

// The box reaches x = 1 and the runner's sphere spans 0 to 1, so the shapes overlap in every case
// and only the layers can decide the outcome.
TEST(Layers, PairsFormOnlyBetweenLayersThatMeet) {
  struct Case {
    const char* what;
    int gate_layer, runner_layer;
    std::vector<std::pair<int, int>> apart;
    bool events;
  };
  const Case cases[] = {
      {"no matrix: everything meets", 8, 8, {}, true},
      {"a layer kept apart from itself", 8, 8, {{8, 8}}, false},
      {"apart from itself, not from others", 0, 8, {{8, 8}}, true},
      {"apart either way round", 3, 5, {{5, 3}}, false},
      {"other pairs apart", 3, 5, {{3, 4}, {5, 5}}, true},
      {"a layer outside the matrix meets all", 40, 8, {{8, 8}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Declared outside the world's block because the log component keeps a raw pointer to it; the
    // final check also covers anything written during teardown.
    Lines lines;
    {
      World world;
      Scene* scene = world.scenes().CreateEmpty();
      scene->set_layer_matrix(Apart(c.apart));
      GameObject* gate = MakeObject(scene, "Gate", Vec3(0.f));
      gate->set_layer(c.gate_layer);
      AddBox(gate, Vec3(2.f), true);
      gate->AddComponent<TriggerLog>(&lines);
      GameObject* runner = MakeObject(scene, "Runner", Vec3(0.5f, 0, 0));
      runner->set_layer(c.runner_layer);
      AddSphere(runner, 0.5f, true);
      AddKinematicBody(runner);
      world.Frame(kStepFrame);
      // Layers must reject a pair before it is counted as a candidate, not merely silence its
      // events.
      EXPECT_EQ(world.physics().last_step_stats().candidate_pairs, c.events ? 1 : 0);
    }
    EXPECT_EQ(Join(lines), c.events ? "1:enter Gate<Runner" : "");
  }
}

TEST(Layers, MovingToALayerKeptApartExitsAndComingBackEnters) {
  // The pair stops qualifying, like a body going away: both sides still take part, so it exits.
  Lines lines;
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  scene->set_layer_matrix(Apart({{0, 8}}));
  GameObject* gate = MakeObject(scene, "Gate", Vec3(0.f));
  AddBox(gate, Vec3(2.f), true);
  gate->AddComponent<TriggerLog>(&lines);
  GameObject* figure = MakeObject(scene, "Figure", Vec3(0.f));
  AddSphere(figure, 0.5f, false);
  AddKinematicBody(figure);
  world.Frame(kStepFrame);
  figure->set_layer(8);
  world.Frame(kStepFrame);
  // A second frame apart shows that the exit is reported once, in frame 2, and not repeated in
  // frame 3.
  world.Frame(kStepFrame);
  // Layer 2 was never kept apart from the gate's layer, so the pair qualifies again without
  // returning to the figure's first layer.
  figure->set_layer(2);
  world.Frame(kStepFrame);
  EXPECT_EQ(Join(lines), "1:enter Gate<Figure 2:exit Gate<Figure 4:enter Gate<Figure");
}

TEST(Layers, RaycastWithALayersRowSkipsWhatItNeverMeets) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  scene->set_layer_matrix(Apart({{8, 8}, {8, 3}}));
  // Nearest first, so the name that comes back tells which layers the mask skipped.
  const std::pair<int, float> on_ray[] = {{8, 2.f}, {3, 4.f}, {0, 6.f}};
  for (auto [layer, z] : on_ray) {
    GameObject* go = MakeObject(scene, "L" + std::to_string(layer), Vec3(0, 0, z));
    go->set_layer(layer);
    AddSphere(go, 0.5f, false);
  }
  auto first_hit = [&](int mask) {
    RaycastHit hit;
    if (!world.physics().Raycast(Ray{Vec3(0.f), Vec3(0, 0, 1)}, 100.f, mask, &hit))
      return std::string("none");
    return hit.collider->game_object()->name();
  };
  EXPECT_EQ(first_hit(Physics::kAllLayers), "L8");
  // Row 8 lacks 8 and 3, which leaves the sphere at z = 6. Row 3 lacks only 8, so the next cast
  // stops at z = 4.
  EXPECT_EQ(first_hit(int(scene->layer_matrix().Mask(8))), "L0");
  EXPECT_EQ(first_hit(int(scene->layer_matrix().Mask(3))), "L3");
}

}  // namespace
}  // namespace eng
