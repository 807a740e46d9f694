// The stack chapter's test starting point: a fresh game over an empty scene, the hub's cup
// queries answered with small stand-ins, sounds and vibrations recorded, and tiny cups built in
// code with the structure the cup expects (recipe glass child 0, plain cup child 1, a garnish of
// each kind under both).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/services/vibration.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"
#include "game/stack/Bardak.h"
#include "game/stack/stack_types.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"

namespace stack_test {

constexpr float kFrame = 1.f / 60.f;

// The colour the hub gives fruit kind i: distinct per kind.
inline eng::Color KindColour(int i) {
  return eng::Color(0.1f * float(i), 0.5f, 1.f - 0.1f * float(i), 1.f);
}

class StackTest : public game_test::GameTest {
 protected:
  void SetUp() override {
    RegisterStackTypes();
    SoundManager::OnPlaySound = [this](int i, bool on) {
      if (on) sounds.push_back(i);
    };
    eng::Vibration::Reset();
    for (int i = 0; i < 3; ++i) {
      slices.push_back(Named("slice" + std::to_string(i)));
      umbrellas.push_back(Named("umbrella" + std::to_string(i)));
      straws.push_back(Named("straw" + std::to_string(i)));
      gate_bodies.push_back(Named("gatebody" + std::to_string(i)));
    }
    hub.Answer(Common::OnGetCup, [this](int) { return design; });
    hub.Answer(Common::OnGetColor, [](int i) { return KindColour(i); });
    hub.Answer(Common::OnGetCutFMesh, [this](int i) { return slices.at(size_t(i)); });
    hub.Answer(Common::OnGetSemsiyeMesh, [this](int i) { return umbrellas.at(size_t(i)); });
    hub.Answer(Common::OnGetPipes, [this](int i) { return straws.at(size_t(i)); });
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
  // Frames for that many seconds of game time.
  void Seconds(float s) { Frames(int(s / kFrame + 0.5f)); }

  static std::shared_ptr<eng::Mesh> Named(const std::string& name) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    return m;
  }

  eng::GameObject* Model(const char* name, eng::Transform* parent, bool on) {
    eng::GameObject* go = scene->CreateObject(name, parent);
    go->SetActive(on);
    go->AddComponent<eng::MeshFilter>();
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->shared_materials = {std::make_shared<eng::Material>(), std::make_shared<eng::Material>()};
    r->shared_materials[1]->SetFloat("_FillAmount", Bardak::kEmptyFill);
    return go;
  }

  // A cup of recipe `bardak_no` with every garnish under both models, tagged "Bardak", with a
  // box and a kinematic body so that it meets triggers.
  Bardak* Cup(int bardak_no = 0, const eng::Vec3& at = eng::Vec3(0.f), bool box_on = true) {
    eng::GameObject* root = scene->CreateObject("Cup");
    root->set_tag("Bardak");
    root->transform()->set_position(at);
    auto* box = root->AddComponent<eng::BoxCollider>();
    box->set_size(eng::Vec3(0.6f));
    box->set_enabled(box_on);
    root->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
    eng::GameObject* glass = Model("Glass", root->transform(), false);
    eng::GameObject* cup = Model("Plain", root->transform(), true);
    auto* b = root->AddComponent<Bardak>();
    b->BardakNo = bardak_no;
    for (int d = 0; d < kDecorTypeCount; ++d) {
      b->Decors.emplace_back(Garnish(glass->transform()));
      b->CupDecors.emplace_back(Garnish(cup->transform()));
    }
    return b;
  }
  eng::GameObject* Garnish(eng::Transform* parent) {
    eng::GameObject* g = scene->CreateObject("Garnish", parent);
    g->AddComponent<eng::MeshFilter>();
    g->SetActive(false);
    return g;
  }

  static eng::GameObject* Of(std::vector<eng::Handle<eng::GameObject>>& list, DecorType d) {
    return list.at(size_t(d)).get();
  }

  int Played(RunnerSound s) const {
    int n = 0;
    for (int i : sounds) n += i == int(s);
    return n;
  }

  game_test::HubRecorder hub;
  std::vector<int> sounds;
  std::shared_ptr<eng::Texture> design = std::make_shared<eng::Texture>(2, 2);
  std::vector<std::shared_ptr<eng::Mesh>> slices, umbrellas, straws, gate_bodies;
};

}  // namespace stack_test
