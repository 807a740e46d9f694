// CoctailGate: set-up draws and the cup contact.
#include "game/stack/CoctailGate.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"
#include "game/stack/Bardak.h"

namespace {
constexpr int kJuiceKinds = 9;  // every fruit kind but seed
constexpr int kParticlesChild = 1;
}  // namespace

// Set-up runs as a coroutine because a cut-fruit gate may have to wait several frames for its
// meshes.
void CoctailGate::Awake() { StartCoroutine("SetupGate", SetupGate()); }

// Flips the whole gate through its parent, so the body and the particles turn together. An x scale
// of 2 becomes -2, and a second call would turn it back; SetupGate therefore reaches it at most
// once.
void CoctailGate::Mirror() {
  eng::Transform* parent = transform()->parent();
  if (!parent) return;
  eng::Vec3 s = parent->local_scale();
  s.x = -s.x;
  parent->set_local_scale(s);
}

void CoctailGate::MaybeMirror() {
  if (eng::Random::Range(0, 2) == 0) Mirror();
}

// Draws what varies from gate to gate and stores the result in GateInfo, which is what cups
// receive on contact. The look of the gate and its effect on a cup thus come from the same draw.
eng::Routine CoctailGate::SetupGate() {
  if (GateInfo.decorType == DecorType::CutFruit) {
    // The road may be made before the manager registers its answers.
    while (Common::OnGetCutFrGate.empty()) co_await eng::EndOfFrame();
    if (GateInfo.gateType == CoctailGateType::Decor) {
      MaybeMirror();
      // Kept in GateInfo because Bardak::Show uses the same number to pick the slice mesh for the
      // cup.
      GateInfo.CutFrIndex = eng::Random::Range(0, kCutFruitShapes);
      auto body = Common::OnGetCutFrGate(GateInfo.CutFrIndex);
      if (auto* filter = game_object()->GetComponent<eng::MeshFilter>()) filter->mesh = body;
      eng::Transform* parent = transform()->parent();
      // The effect is optional: with fewer than two children under the parent, or no particle
      // system there, the gate works without it.
      if (parent && parent->child_count() > kParticlesChild)
        if (auto* pieces = parent->GetChild(kParticlesChild)
                               ->game_object()
                               ->GetComponentInChildren<eng::ParticleSystem>())
          pieces->render_mesh = Common::OnGetCutFMesh(GateInfo.CutFrIndex);
    }
  }
  if (GateInfo.gateType == CoctailGateType::Juice) {
    // One number serves as colour index and as fruit kind. Bardak::Juice looks its colour up by
    // juiceType, so the liquid gets the colour shown on the gate.
    const int a = eng::Random::Range(0, kJuiceKinds);
    const eng::Color c = Common::OnGetColor(a);
    if (auto* rend = game_object()->GetComponent<eng::Renderer>())
      rend->material(kJuiceMaterial)->SetColor("_Colour", c);
    if (JuicePart) JuicePart->start_color = c;
    GateInfo.juiceType = Fruits(a);
    MaybeMirror();
  } else if (GateInfo.gateType == CoctailGateType::Decor &&
             GateInfo.decorType == DecorType::Krema) {
    // Cut-fruit gates were mirrored above and juice gates in the other branch, so no gate is
    // flipped twice. Other garnishes keep the side the road piece gave them.
    MaybeMirror();
  }
}

// Handles each contact separately: the cup is changed first, then the gate sounds. An object
// tagged "Bardak" without the component still sets off the gate's sound.
void CoctailGate::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* body = other->game_object();
  if (!body->CompareTag("Bardak")) return;
  if (auto* cup = body->GetComponent<Bardak>()) {
    // Checked here because Bardak::Decor returns silently for such a garnish. Glass and juice
    // gates skip the check, as their decorType plays no part in what the cup does.
    if (GateInfo.gateType == CoctailGateType::Decor && !cup->HasGarnishEntry(GateInfo.decorType)) {
      // A garnish the cups have no place for: the cup stays as it is and the gate still sounds.
      if (!reported_bad_garnish_) {
        reported_bad_garnish_ = true;
        eng::Log::Error("CoctailGate " + game_object()->name() + ": garnish " +
                        std::to_string(int(GateInfo.decorType)) +
                        " has no entry in the cup's list");
      }
    } else {
      cup->ChangeRecipe(GateInfo);
    }
  }
  // Juice and cream gates make no sound here: Bardak plays the pour itself, and the swoosh when
  // cream goes on a recipe glass. A glass gate falls through to its own sound below, whatever its
  // decorType.
  if (GateInfo.decorType != DecorType::Krema && GateInfo.gateType != CoctailGateType::Juice &&
      GateInfo.gateType != CoctailGateType::Glass) {
    SoundManager::Play(eng::Random::Range(0, 2) == 0 ? RunnerSound::kDecorationChimeUp
                                                     : RunnerSound::kDecorationChimeDown,
                       true);
  } else if (GateInfo.gateType == CoctailGateType::Glass) {
    SoundManager::Play(RunnerSound::kGlassGate, true);
  }
}
