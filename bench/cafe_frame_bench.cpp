// A café frame: sixteen customers seated at eight tables, the pick-up area's marker cycling its
// colours and the barista walked in a circle by a finger on the floating joystick, headless. The
// target is 0.05 ms of CPU per frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/Masa.h"
#include "game/cafe/cafe_links.h"
#include "game/cafe/cafe_types.h"
#include "game/cafe/character_manager.h"
#include "game/cafe/character_mov.h"
#include "game/cafe/yer_belli_eden.h"
#include "game/core/SavedProgress.h"
#include "support/fresh_game.h"

namespace {

// Builds a small café by hand, object by object, then steps the whole world at a fixed 60 frames a
// second. The helpers make the nodes and tables; the benchmark wires them to the customers,
// barista and counter, and no frame runs until all links are set. A finger goes down, a stretch of
// untimed frames lets the scene settle, and then each iteration moves the finger and times one
// frame. The counters reported at the end show whether the intended load was really there.
constexpr float kDt = 1.f / 60.f;
constexpr int kTables = 8;

// The position is set after parenting and is in world space, so callers add the parent's place
// themselves, as the chairs do. A child made without a position lands at the world origin, not at
// its parent.
eng::Transform* Node(eng::Scene& s, const std::string& name, eng::Transform* parent = nullptr,
                     const eng::Vec3& at = eng::Vec3(0.f)) {
  eng::GameObject* go = s.CreateObject(name, parent);
  go->transform()->set_position(at);
  return go->transform();
}

Masa* MakeTable(eng::Scene& s, float x, float z) {
  eng::Transform* root = Node(s, "Table", nullptr, eng::Vec3(x, 0, z));
  auto* box = root->game_object()->AddComponent<eng::BoxCollider>();
  box->set_is_trigger(true);
  box->set_size(eng::Vec3(2.f));
  auto* m = root->game_object()->AddComponent<Masa>();
  // The two chairs stand 0.6 either side of the table's centre and 1 behind it: a table at x = -6
  // gets chairs at x = -6.6 and -5.4.
  for (int c = 0; c < 2; ++c)
    m->Chairs.emplace_back(Node(s, "Chair", root, eng::Vec3(x + 1.2f * float(c) - 0.6f, 0, z - 1)));
  eng::Transform* sign = Node(s, "Sign", root, eng::Vec3(x, 2, z));
  sign->game_object()->SetActive(false);
  auto* label = Node(s, "Label", sign)->game_object()->AddComponent<eng::TextMesh>();
  label->text = "0";
  m->text = label;
  for (int p = 0; p < 8; ++p) m->GlassYerleri.emplace_back(Node(s, "Place", root));
  m->Proggress = Node(s, "Bar", root)->game_object()->AddComponent<eng::Image>();
  m->para = Node(s, "Money", root);
  m->para->game_object()->SetActive(false);
  m->paraPart = Node(s, "Burst", root);
  m->paraPart->game_object()->SetActive(false);
  return m;
}

void BM_CafeFrame(benchmark::State& state) {
  eng::World world;
  FreshGameState fresh;
  RegisterCafeTypes();
  eng::Screen::SetSize(1080, 1920);
  eng::Scene& s = *world.scenes().CreateEmpty();
  // Every customer seated: the queue has been served away and the pool is empty.
  SavedProgress::WriteInt(SavedProgress::kBaslangicSave, 1);
  SavedProgress::WriteInt(SavedProgress::kCustomerCount, -1);
  CafeStock() = 12;

  eng::GameObject* canvas = s.CreateObject("Canvas");
  canvas->AddComponent<eng::Canvas>();
  eng::GameObject* area = s.CreateObject("Stick", canvas->transform());
  auto* rt = area->AddComponent<eng::RectTransform>();
  // Anchors from 0 to 1 with no extra size stretch the stick's area over the whole canvas, so the
  // touch at (540, 700) falls inside it.
  rt->anchor_min = eng::Vec2(0.f);
  rt->anchor_max = eng::Vec2(1.f);
  rt->size_delta = eng::Vec2(0.f);
  rt->set_anchored_position(eng::Vec2(0.f));
  area->AddComponent<eng::Image>()->color.a = 0.f;
  auto* stick = area->AddComponent<eng::FloatingJoystick>();

  eng::Transform* crowd = Node(s, "Crowd");
  auto* m = crowd->game_object()->AddComponent<character_manager>();
  for (int sp = 0; sp < 4; ++sp)
    m->CustomerTransforms.emplace_back(
        Node(s, "Spot", nullptr, BeachChar::kOrderSpot + eng::Vec3(0, 0, 1.5f * float(sp))));
  // Two rows of four tables: t % 4 picks x from -6, -2, 2 and 6, and t / 4 picks z from -4 and -9.
  // Table 5, for example, stands at x = -2, z = -9.
  for (int t = 0; t < kTables; ++t)
    m->Masalar.emplace_back(
        MakeTable(s, -6.f + 4.f * float(t % 4), -4.f - 5.f * float(t / 4))->transform());
  // Two customers per table match the two chairs MakeTable gives each one. They start in a line at
  // x = 20, one unit apart, away from the tables.
  for (int i = 0; i < 2 * kTables; ++i) {
    eng::Transform* root = Node(s, "Customer", nullptr, eng::Vec3(20.f, 0, float(i)));
    root->game_object()->AddComponent<eng::CapsuleCollider>();
    root->game_object()->AddComponent<eng::Rigidbody>();
    auto* c = root->game_object()->AddComponent<BeachChar>();
    for (int b = 0; b < 3; ++b) {
      eng::Transform* bubble = Node(s, "Bubble", root);
      bubble->game_object()->SetActive(false);
      c->BardakBalonlar.emplace_back(bubble);
    }
    c->hand = Node(s, "Hand", root);
    m->Characters.emplace_back(root->game_object());
  }

  eng::Transform* barista = Node(s, "Barista", nullptr, eng::Vec3(0, 0, 0));
  barista->game_object()->set_tag("character");
  barista->game_object()->AddComponent<eng::CapsuleCollider>();
  // No floor is built in this scene, so gravity would pull the barista down and away from the
  // walk.
  barista->game_object()->AddComponent<eng::Rigidbody>()->set_use_gravity(false);
  auto* mov = barista->game_object()->AddComponent<character_mov>();
  mov->_joystick = stick;
  mov->Barista = Node(s, "Model", barista);
  for (int t = 0; t < 5; ++t) mov->TepsiTransforms.emplace_back(Node(s, "Slot", barista));
  m->MainCharacter = barista;

  eng::Transform* counter = Node(s, "Counter", nullptr, eng::Vec3(0, 0, 3));
  auto* pickup_box = counter->game_object()->AddComponent<eng::BoxCollider>();
  pickup_box->set_is_trigger(true);
  auto* pickup = counter->game_object()->AddComponent<yer_belli_eden>();
  pickup->myColor = {eng::Color(1, 0.8f, 0.2f, 1), eng::Color(1, 1, 1, 1)};
  eng::Transform* marker = Node(s, "Marker", counter);
  marker->game_object()->AddComponent<eng::MeshFilter>();
  auto* r = marker->game_object()->AddComponent<eng::MeshRenderer>();
  r->shared_materials = {std::make_shared<eng::Material>()};
  pickup->yerbelliedici = r;
  pickup->DefBardak = Node(s, "CupModel", counter)->game_object();
  pickup->Spawnpoint = counter;

  // No release is ever sent, so the finger stays down through the settling frames and the timed
  // ones.
  world.input().PushPointer(eng::PointerKind::kDown, 540.f, 700.f);
  // Two seconds of game time (120 / 60) pass before timing starts, which keeps first-frame work
  // out of the figure.
  for (int i = 0; i < 120; ++i) world.Frame(kDt);

  int frames = 0;
  for (auto _ : state) {
    // The finger circles the touch-down point once every 4 s.
    const float a = float(frames) * kDt * 1.5708f;
    // The move is queued before the frame that should see it. The angle grows by a quarter turn a
    // second: frame 0 puts the finger at (620, 700), frame 60 at about (540, 780).
    world.input().PushPointer(eng::PointerKind::kMove, 540.f + 80.f * std::cos(a),
                              700.f + 80.f * std::sin(a));
    world.Frame(kDt);
    ++frames;
  }
  // Chairs are created without children, so a child under a chair is counted as a seated customer.
  // A full café gives 16; a lower count means the timed frames carried a different load.
  int seated = 0;
  for (const auto& t : m->Masalar)
    for (const auto& c : t->game_object()->GetComponent<Masa>()->Chairs) seated += c->child_count();
  state.counters["seated"] = double(seated);
  // This is the straight-line distance from the origin, where the barista started, not the length
  // of the path walked.
  state.counters["walked"] = double(glm::length(barista->position()));
}
// The fixed count makes each run cover the same 50 seconds of game time, 12.5 turns of the finger,
// so that figures and counters compare between runs.
BENCHMARK(BM_CafeFrame)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace
