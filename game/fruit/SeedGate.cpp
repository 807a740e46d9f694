// SeedGate: value draw at start; on the runner's pass, report to the runner and sink the group.
#include "game/fruit/SeedGate.h"

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "game/core/Common.h"

void SeedGate::Start() {
  std::string label;
  if (Info.name == "positive") {
    Info.value = eng::Random::Range(1, 10);
    label = "+" + std::to_string(Info.value);
  } else if (Info.name == "negative") {
    Info.value = eng::Random::Range(1, 4);
    label = "-" + std::to_string(Info.value);
  }
  if (GateNo && !label.empty()) GateNo->text = label;
  game_object()->set_name(Info.name);
}

void SeedGate::OnTriggerEnter(eng::Collider* other) {
  if (!other->game_object()->CompareTag("Player")) return;

  // A gate placed without a group sinks by itself.
  eng::Transform* group = transform()->parent();
  std::vector<eng::Transform*> members =
      group ? group->children() : std::vector<eng::Transform*>{transform()};
  eng::Handle<eng::GameObject> self(game_object());
  for (eng::Transform* member : members) {
    auto* box = member->game_object()->GetComponent<eng::BoxCollider>();
    if (!box) continue;
    eng::Vec3 p = member->position();
    eng::Tweens::Move(member, eng::Vec3(p.x, kSinkHeight, p.z), kSinkSeconds).OnComplete([self] {
      if (self) self->SetActive(false);
    });
    box->set_enabled(false);
  }
  // The group leaves play before the runner hears of the pass: a missing runner is reported and
  // cannot keep the group in play.
  Common::GetSGateInfo(Info);
}
