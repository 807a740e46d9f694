// The café's test starting point: a fresh game over an empty scene with a small café built in
// code: queue spots (spot 0 at the ordering spot), customers with three order bubbles and a hand,
// tables with two chairs, a sign, cup places, a progress bar and a money marker, and a barista
// with a tray. Triggers are entered by calling the hooks with the barista's collider.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/Masa.h"
#include "game/cafe/cafe_links.h"
#include "game/cafe/cafe_types.h"
#include "game/cafe/character_manager.h"
#include "game/cafe/character_mov.h"
#include "game/cafe/yer_belli_eden.h"
#include "game/core/SavedProgress.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace cafe_test {

constexpr float kFrame = 1.f / 60.f;

class CafeTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterCafeTypes();
    CafeStock() = 0;
    CafeSoundHook = [this](int i, bool) { sounds.push_back(i); };
    hub.Listen(Common::OnParaAnim);
    hub.Listen(Common::OnMenuToggle);
  }
  void TearDown() override { CafeSoundHook = nullptr; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }

  eng::Transform* Node(const std::string& name, eng::Transform* parent = nullptr,
                       const eng::Vec3& at = eng::Vec3(0.f)) {
    eng::GameObject* go = scene->CreateObject(name, parent);
    go->transform()->set_position(at);
    return go->transform();
  }

  // A customer: a body without gravity (the test café has no floor), three bubbles (inactive)
  // and a hand whose first child is the cup shown while drinking.
  BeachChar* Customer(int i) {
    eng::Transform* root = Node("Customer" + std::to_string(i), nullptr, eng::Vec3(20.f, 0, i));
    root->game_object()->AddComponent<eng::BoxCollider>();
    auto* body = root->game_object()->AddComponent<eng::Rigidbody>();
    body->set_use_gravity(false);
    auto* c = root->game_object()->AddComponent<BeachChar>();
    for (int b = 0; b < 3; ++b) {
      eng::Transform* bubble = Node("Bubble" + std::to_string(b), root);
      bubble->game_object()->SetActive(false);
      c->BardakBalonlar.emplace_back(bubble);
    }
    c->hand = Node("Hand", root);
    Node("HeldCup", c->hand.get())->game_object()->SetActive(false);
    return c;
  }

  // A table at x with two chairs, a sign reading "0" (hidden), eight cup places, a progress bar
  // and a money marker with its effect (both inactive).
  Masa* Table(float x) {
    eng::Transform* root = Node("Table", nullptr, eng::Vec3(x, 0, -5));
    auto* box = root->game_object()->AddComponent<eng::BoxCollider>();
    box->set_is_trigger(true);
    box->set_enabled(false);
    auto* m = root->game_object()->AddComponent<Masa>();
    for (int c = 0; c < 2; ++c)
      m->Chairs.emplace_back(Node("Chair", root, eng::Vec3(x + c, 0, -6)));
    eng::Transform* sign = Node("Sign", root);
    sign->game_object()->SetActive(false);
    auto* label = Node("Label", sign)->game_object()->AddComponent<eng::TextMesh>();
    label->text = "0";
    m->text = label;
    for (int p = 0; p < 8; ++p)
      m->GlassYerleri.emplace_back(Node("Place", root, eng::Vec3(x + 0.2f * p, 1, -5)));
    m->Proggress = Node("Bar", root)->game_object()->AddComponent<eng::Image>();
    m->Proggress->set_fill_amount(0.f);
    m->para = Node("Money", root);
    m->para->game_object()->SetActive(false);
    m->paraPart = Node("Burst", root);
    m->paraPart->game_object()->SetActive(false);
    return m;
  }

  // The barista with a tray of `slots` slots and its "character" collider.
  character_mov* Barista(int slots) {
    eng::Transform* root = Node("Barista", nullptr, eng::Vec3(0, 0, -2));
    root->game_object()->set_tag("character");
    barista_collider = root->game_object()->AddComponent<eng::BoxCollider>();
    auto* body = root->game_object()->AddComponent<eng::Rigidbody>();
    body->set_is_kinematic(true);
    auto* mov = root->game_object()->AddComponent<character_mov>();
    eng::Transform* tray = Node("Tray", root);
    for (int s = 0; s < slots; ++s)
      mov->TepsiTransforms.emplace_back(Node("Slot" + std::to_string(s), tray));
    mov->Barista = Node("Model", root);
    return mov;
  }

  // The counter's pick-up area with its cup model.
  yer_belli_eden* Counter() {
    eng::Transform* root = Node("Counter", nullptr, eng::Vec3(0, 0, 3));
    auto* area = root->game_object()->AddComponent<yer_belli_eden>();
    eng::Transform* cup = Node("CupModel", root);
    cup->game_object()->SetActive(false);
    area->DefBardak = cup->game_object();
    area->Spawnpoint = Node("Spawn", root, eng::Vec3(0, 1, 3));
    return area;
  }

  int Count(int sound) const {
    int n = 0;
    for (int s : sounds) n += s == sound;
    return n;
  }

  game_test::HubRecorder hub;
  std::vector<int> sounds;
  eng::Collider* barista_collider = nullptr;
};

}  // namespace cafe_test
