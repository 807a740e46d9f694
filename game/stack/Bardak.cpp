// Bardak: the cup's recipe states and garnishes.
#include "game/stack/Bardak.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/Common.h"
#include "game/services/SoundManager.h"

namespace {

// What a decoration gate does to a recipe glass, by garnish and by the glass's BardakNo.
enum class Rule { kNothing, kShow, kShowMesh, kAfterCream, kAfterIce, kCream, kIce };

constexpr int kRecipes = 3;
// clang-format off
constexpr Rule kGarnishRules[kDecorTypeCount][kRecipes] = {
    /* Star     */ {Rule::kNothing,    Rule::kAfterIce, Rule::kAfterCream},
    /* Bon      */ {Rule::kAfterCream, Rule::kNothing,  Rule::kAfterCream},
    /* Nane     */ {Rule::kAfterCream, Rule::kNothing,  Rule::kNothing},
    /* Kiraz    */ {Rule::kAfterCream, Rule::kNothing,  Rule::kNothing},
    /* Buz      */ {Rule::kNothing,    Rule::kIce,      Rule::kNothing},
    /* Krema    */ {Rule::kCream,      Rule::kNothing,  Rule::kCream},
    /* Cikolata */ {Rule::kAfterCream, Rule::kNothing,  Rule::kAfterCream},
    /* CutFruit */ {Rule::kShowMesh,   Rule::kShowMesh, Rule::kShowMesh},
    /* Semsiye  */ {Rule::kNothing,    Rule::kShowMesh, Rule::kShowMesh},
    /* Pipe     */ {Rule::kShowMesh,   Rule::kShowMesh, Rule::kShowMesh},
};
// clang-format on

constexpr float kGlassPulse = 1.5f;
constexpr float kGarnishPulse = 2.f;
constexpr float kPulseSeconds = 0.1f;
constexpr float kFullFill = 0.5f;
constexpr float kFillRate = 3.f;  // per second: empty to full in about a third of a second
constexpr int kMeshShapes = 3;

// Child numbers count from 0, so child 1 needs at least two children. A missing transform, child
// or renderer gives null, which the callers test.
eng::Renderer* RendererOfChild(eng::Transform* t, int child) {
  if (!t || t->child_count() <= child) return nullptr;
  return t->GetChild(child)->game_object()->GetComponentInChildren<eng::Renderer>();
}

// Compares the squared distance, which saves a square root: the limit 1e-10 is a distance of
// 0.00001. One channel off by 1/255 gives about 0.000015 and counts as different.
bool Differs(const eng::Color& a, const eng::Color& b) {
  const eng::Color d = a - b;
  return d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a >= 1e-10f;
}

}  // namespace

// Without a plain cup renderer mt keeps its value, and the juice code checks it before each use.
void Bardak::Awake() {
  eng::Renderer* cup = RendererOfChild(transform(), kCupChild);
  if (!cup) return;
  cup->material(0)->SetTexture("_MainTex", Common::OnGetCup(0));
  mt = cup->material(kLiquidMaterial);
}

// The list changes with Recipe0Completed, so the answer for the same garnish can differ before and
// after a glass gate. None is -1 and fails the lower bound.
bool Bardak::HasGarnishEntry(DecorType d) const {
  const auto& list = Recipe0Completed ? Decors : CupDecors;
  return int(d) >= 0 && int(d) < int(list.size());
}

void Bardak::ChangeRecipe(CoctailGateInfo info) {
  switch (info.gateType) {
    case CoctailGateType::None:
      return;
    case CoctailGateType::Juice:
      Juice(info);
      return;
    case CoctailGateType::Glass:
      Glass();
      return;
    case CoctailGateType::Decor:
      Decor(info);
      return;
  }
}

// Recolours the liquid on every call but starts the fill only while the level is at or below
// kEmptyFill. Once the level has risen, a later juice gate changes the colour alone.
void Bardak::Juice(const CoctailGateInfo& info) {
  const eng::Color c = Common::OnGetColor(int(info.juiceType));
  if (mt) {
    if (Differs(c, mt->GetColor("_Colour"))) {
      mt->SetColor("_Colour", c);
      mt->SetColor("_TopColor", c);
      mt->SetColor("_FoamColor", c);
    }
    if (mt->GetFloat("_FillAmount") <= kEmptyFill) StartCoroutine("Fill", Fill());
  }
  SoundManager::Play(RunnerSound::kJuicePour, true);
}

void Bardak::Glass() {
  eng::Transform* t = transform();
  // Having child 1 implies having child 0, so this one test covers both GetChild calls.
  if (t->child_count() > kCupChild) {
    t->GetChild(kCupChild)->game_object()->SetActive(false);
    t->GetChild(kGlassChild)->game_object()->SetActive(true);
  }
  // A second glass gate stops here: the models are switched again to the same state, but the cup's
  // recipe state, liquid and pulse are left alone.
  if (Recipe != 0) return;
  BardakDurumu = 1;
  Recipe0Completed = true;
  Recipe = 1;
  // Later juice gates must act on the liquid now in view, so mt moves from the plain cup to the
  // glass. A glass without a renderer leaves mt as it was.
  if (eng::Renderer* glass = RendererOfChild(t, kGlassChild)) mt = glass->material(kLiquidMaterial);
  // The cup can be destroyed during the 0.1 seconds of growing, so the completion step holds a
  // handle and tests it before shrinking the cup back.
  eng::Handle<eng::Transform> h(t);
  eng::Tweens::Scale(t, kGlassPulse, kPulseSeconds).OnComplete([h] {
    if (h) eng::Tweens::Scale(h.get(), 1.f, kPulseSeconds);
  });
}

// A plain cup shows any garnish it has an object for. A recipe glass looks the garnish up in
// kGarnishRules by its BardakNo, and a number outside 0 to 2 takes kNothing.
void Bardak::Decor(const CoctailGateInfo& info) {
  const DecorType d = info.decorType;
  if (!HasGarnishEntry(d)) return;  // the gate reports it
  const size_t i = size_t(d);
  if (!Recipe0Completed) {
    eng::GameObject* garnish = CupDecors[i].get();
    if (!garnish) return;
    Show(garnish, d, info);
    Pulse(garnish->transform(), kGarnishPulse);
    return;
  }
  eng::GameObject* garnish = Decors[i].get();
  if (!garnish) return;
  const Rule rule =
      BardakNo >= 0 && BardakNo < kRecipes ? kGarnishRules[i][BardakNo] : Rule::kNothing;
  switch (rule) {
    case Rule::kNothing:
      break;
    case Rule::kShow:
    case Rule::kShowMesh:
      Show(garnish, d, info);
      break;
    // Order on the road matters: a garnish that needs cream is not remembered when it comes first.
    // On glass 0, Kiraz before Krema stays hidden, and only another Kiraz gate after the cream
    // shows it.
    case Rule::kAfterCream:
      if (kremaAlindi) Show(garnish, d, info);
      break;
    // The same dependence on ice. On glass 1, Star appears only if a Buz gate has already set
    // buzAlindi.
    case Rule::kAfterIce:
      if (buzAlindi) Show(garnish, d, info);
      break;
    case Rule::kCream:
      kremaAlindi = true;
      Show(garnish, d, info);
      SoundManager::Play(RunnerSound::kCreamSwoosh, true);
      break;
    case Rule::kIce:
      buzAlindi = true;
      Show(garnish, d, info);
      break;
  }
  Pulse(garnish->transform(), kGarnishPulse);
}

void Bardak::Show(eng::GameObject* garnish, DecorType d, const CoctailGateInfo& info) {
  garnish->SetActive(true);
  std::shared_ptr<eng::Mesh> mesh;
  switch (d) {
    case DecorType::CutFruit:
      // Uses the shape drawn by the gate, so the slice on the cup matches the one the gate
      // displays. The umbrella and straw shapes are drawn here instead, so two cups from one gate
      // can differ.
      mesh = Common::OnGetCutFMesh(info.CutFrIndex);
      break;
    case DecorType::Semsiye:
      mesh = Common::OnGetSemsiyeMesh(eng::Random::Range(0, kMeshShapes));
      break;
    case DecorType::Pipe:
      mesh = Common::OnGetPipes(eng::Random::Range(0, kMeshShapes));
      break;
    // The other garnishes keep the mesh their model came with.
    default:
      return;
  }
  if (auto* filter = garnish->GetComponentInChildren<eng::MeshFilter>()) filter->mesh = mesh;
}

void Bardak::Pulse(eng::Transform* t, float factor) {
  // The scale is read before the tween changes it, because garnishes need not have scale 1: one at
  // 0.4 grows to 0.8 and returns to 0.4.
  const eng::Vec3 s = t->local_scale();
  eng::Handle<eng::Transform> h(t);
  eng::Tweens::Scale(t, s * factor, kPulseSeconds).OnComplete([h, s] {
    if (h) eng::Tweens::Scale(h.get(), s, kPulseSeconds);
  });
}

eng::Routine Bardak::Fill() {
  float f = kEmptyFill;
  while (f < kFullFill) {
    // mt is read afresh each frame. If Glass() replaces it during the fill, the remaining steps go
    // to the glass's liquid.
    if (mt) mt->SetFloat("_FillAmount", f);
    // The step follows frame time: at 0.02 seconds a frame the level rises by 0.06, from -0.5 to
    // -0.44. The clamp stops a long frame from passing kFullFill.
    f = std::clamp(f + kFillRate * eng::Time::delta_time(), kEmptyFill, kFullFill);
    co_await eng::EndOfFrame();
  }
}
