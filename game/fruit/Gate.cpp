// Gate: the count gate's draws at start and its pass by a crowd figure.
#include "game/fruit/Gate.h"

#include <string>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "game/core/Common.h"
#include "game/core/Fruits.h"

namespace {
// Kinds a gate may carry: every fruit before seftali (seftali and seed never show on gates).
constexpr int kGateKinds = int(Fruits::seftali);
}  // namespace

int Gate::DrawAddition(float u) {
  int lo = 55, hi = 75;
  if (u < 0.5f) {
    lo = 10, hi = 30;
  } else if (u < 0.7f) {
    lo = 15, hi = 45;
  } else if (u < 0.8f) {
    lo = 30, hi = 55;
  } else if (u < 0.95f) {
    lo = 55, hi = 65;
  }
  return eng::Random::Range(lo, hi);
}

void Gate::Start() {
  if (eng::Random::Range(0, 15) < 3) Info.multipy = true;
  const int kind = eng::Random::Range(0, kGateKinds);
  Info.name = FruitsName(Fruits(kind));

  if (auto* own = game_object()->GetComponent<eng::Renderer>();
      own && own->material_count() > 1 && kind < int(Textures.size())) {
    own->material(1)->SetTexture("_MainTex", Textures[size_t(kind)]);
  }

  std::string label;
  if (Info.multipy) {
    Info.value = eng::Random::Range(0, 6) < 2 ? 1 : eng::Random::Range(2, 4);
    label = "X" + std::to_string(Info.value);
  } else {
    int v = DrawAddition(eng::Random::Value());
    Info.value = v - v % 5;
    label = "+" + std::to_string(Info.value);
  }
  if (GateNo) GateNo->text = label;
  // The colour comes last: without a colour source the fault is reported and the gate still
  // carries its numbers.
  if (rend) rend->material().get()->set_color(Common::OnGetColor(kind));
}

void Gate::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* body = other->game_object();
  if (!(body->CompareTag("Running") || body->CompareTag("Idleing"))) return;
  Info.fruit = int(FruitsFromName(Info.name));
  game_object()->SetActive(false);
  if (eng::Transform* pair = transform()->parent()) {
    for (int i = 0; i < pair->child_count() && i < 2; ++i)
      if (auto* box = pair->GetChild(i)->game_object()->GetComponent<eng::BoxCollider>())
        box->set_enabled(false);
  }
  // The pair leaves play before the runner hears of the pass: a missing runner is reported and
  // cannot keep the gates open.
  Common::GetCountGateInfo(Info);
}
