// Blender: swallowing, blending, pouring and the hand-over of the cups.
#include "game/fruit/Blender.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/core/Common.h"
#include "game/core/Fruits.h"
#include "game/core/GameManager.h"
#include "game/fruit/Wobble.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibrator.h"

namespace {

constexpr int kTouchHint = 4;
constexpr int kSmoothieScreen = 0;
// Distance along z between the landing places of neighbouring cups.
constexpr float kCupGap = 1.3f;

// Turns and moves the main camera to a pose; no camera, no move.
void CameraTo(eng::Transform* pose, float turn_seconds, float move_seconds) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !pose) return;
  eng::Tweens::Rotate(cam->transform(), pose->euler_angles(), turn_seconds);
  eng::Tweens::Move(cam->transform(), pose->position(), move_seconds);
}

}  // namespace

int Blender::CupCount(int figures) {
  // Integer division rounds down to a multiple of five, then gives one cup per 15 figures: 62
  // becomes 60 and 4 cups. The floor of 3 also keeps BlendFruits from dividing by zero.
  const int rounded = figures / 5 * 5;
  return std::max(3, rounded / 15);
}

void Blender::Start() {
  // The finish object never takes a material, which is one reason later code tests SmoothieMt
  // before use.
  if (!isFinish && rend) SmoothieMt = rend->material(0);
}

void Blender::OnTriggerEnter(eng::Collider* other) {
  eng::GameObject* body = other->game_object();
  if (!(body->CompareTag("Running") || body->CompareTag("Idleing"))) return;
  // One class plays two parts: as the finish it ends chapter 1, otherwise it swallows the figure.
  if (isFinish) {
    // A whole crowd can touch the finish at once; the flag lets only the first figure complete the
    // chapter, even if more contacts are already on their way.
    if (crossed_) return;
    crossed_ = true;
    if (auto* box = game_object()->GetComponent<eng::BoxCollider>()) box->set_enabled(false);
    Common::OnChapterCompleted(ChapterInfo(1, target.get(), cameratarget.get()));
    SoundManager::Play(RunnerSound::kCrowdMusic, false);
    return;
  }
  Swallow(body);
}

void Blender::Swallow(eng::GameObject* figure) {
  if (figure->destroy_pending()) return;  // a figure touching twice counts once
  const int kind = int(FruitsFromName(figure->name()));
  // Each kind is listed once, in order of first arrival; NextCupKind later walks the list in that
  // order.
  if (std::find(havedColors.begin(), havedColors.end(), kind) == havedColors.end())
    havedColors.push_back(kind);
  // The splash is only looks, and the runner stops listening while disabled: the figure is
  // swallowed and counted all the same.
  if (!Common::SpawnBlood.empty()) Common::SpawnBlood(figure->transform()->position());
  eng::Destroy(figure);
  ++FruitsCount;
  if (!startQueue) {
    startQueue = true;
    if (anim) anim->SetBool("Blob", true);
  }
  if (!finishQueue) {
    // Every figure restarts the countdown, so Control runs only when none has arrived for
    // kControlDelay. Once finishQueue is set, late figures are still counted but cannot start a
    // second blend.
    CancelInvoke("Control");
    Invoke("Control", kControlDelay, [this] { Control(); });
  }
  // The squish plays for the first figure only while sleep is set, so a dense crowd does not set
  // off one sound per figure.
  if (!sleep) {
    sleep = true;
    Invoke("WakeUp", 0.5f, [this] { WakeUp(); });
    SoundManager::Play(RunnerSound::kJuicySquish, true);
  }
}

void Blender::Control() {
  finishQueue = true;
  if (anim) anim->SetBool("Blob", false);
  if (!havedColors.empty()) {
    // One swallowed kind, picked at random, colours the whole blend; with none swallowed, colorr
    // keeps the value it had.
    const int kind = havedColors[size_t(eng::Random::Range(0, int(havedColors.size())))];
    colorr = Common::OnGetColor(kind);
  }
  if (SmoothieMt) SmoothieMt->SetColor("_Colour", colorr);
  if (rend)
    if (auto* wobble = rend->game_object()->GetComponent<Wobble>()) wobble->set_enabled(true);
  Invoke("CofeeStackCamera", 2.f, [this] { CofeeStackCamera(); });
  StartCoroutine("BlendFruits", BlendFruits());
}

void Blender::CofeeStackCamera() { Common::OnCameraUpdate(2); }

// The animator's own flag decides when there is one; shake_ takes its place otherwise, so
// BlendFruits can still notice a change without an animator.
bool Blender::Shaking() const { return anim ? anim->GetBool("Shake") : shake_; }

void Blender::SetShaking(bool on) {
  shake_ = on;
  if (anim) anim->SetBool("Shake", on);
}

// Hands out the kinds in runs, k counting within a run and n choosing the kind. From k and n at 0
// with h at 2, six calls use the indexes 0, 0, 1, 1, 1, 2.
int Blender::NextCupKind(int h) {
  if (k == h) {
    ++n;
    k = 0;
  } else {
    ++k;
  }
  if (havedColors.empty()) return 0;
  // The runs never pass the last kind; the clamp only guards lists edited by hand.
  return havedColors[size_t(std::min(n, int(havedColors.size()) - 1))];
}

eng::Routine Blender::BlendFruits() {
  float t = 0.f;  // degrees spun so far
  float f = 0.f;  // fill while blending
  CameraTo(ZoomTarget.get(), 1.f, 1.f);
  Common::OnGecisUIOpen(kTouchHint);

  // Progress is made only while the pointer is held: the spin gains 500 degrees per second, and
  // letting go pauses it without losing any.
  while (t < kBlendDegrees) {
    const bool held = eng::Input::pointer_held();
    if (held) {
      const float dt = eng::Time::delta_time();
      if (SmoothieMt) SmoothieMt->SetFloat("_FillAmount", f);
      if (Smoothie) Smoothie->set_local_rotation(eng::math::AngleAxis(t, eng::Vec3(0, 0, 1)));
      f = std::clamp(f + 4.f * dt, 0.f, kMaxFill);
      t += 500.f * dt;
      Vibrator::Vibrate(1);
    }
    // Animation, sound and hint are touched only when holding starts or stops, not on every frame.
    if (held != Shaking()) {
      SetShaking(held);
      SoundManager::Play(RunnerSound::kBlenderWhirr, held);
      Common::OnGecisUIOpen(kTouchHint);
    }
    co_await eng::EndOfFrame();
  }

  if (Smoothie) Smoothie->set_local_rotation(eng::Quat(1, 0, 0, 0));
  // The loop can end with the pointer still held, so the shaking and the whirr have to be stopped
  // here.
  SetShaking(false);
  SoundManager::Play(RunnerSound::kBlenderWhirr, false);
  co_await eng::Seconds(1.f);

  CameraTo(BTarget.get(), 1.f, 1.f);

  const int m = CupCount(FruitsCount);
  FruitsCount = FruitsCount / 5 * 5;
  // Cups per kind, rounded down; without any kind the whole count is used, which avoids dividing
  // by zero.
  const int h = havedColors.empty() ? m : m / int(havedColors.size());
  float fill = 10.f;
  float j = 0.f;
  eng::GameObject* cup_template = Common::OnGetBardak(0);

  for (int i = 0; i < m; ++i) {
    if (anim) anim->SetTrigger("Jump");
    // With no cup template or spawn point the loop still drains the blender and keeps its timing,
    // only without cups.
    if (cup_template && SpawnTarget) {
      eng::GameObject* cup =
          eng::Instantiate(cup_template, SpawnTarget->position(), eng::Quat(1, 0, 0, 0));
      eng::Transform* ct = cup->transform();
      ct->set_local_scale(eng::Vec3(4.f));
      Bardaklar.emplace_back(ct);
      // Each cup lands 1.3 further along z than the one before: 0, 1.3, 2.6 and so on.
      const eng::Vec3 land =
          (JumpTarget ? JumpTarget->position() : SpawnTarget->position()) + eng::Vec3(0, 0, j);
      eng::Tweens::Jump(ct, land, 20.f, 1, 1.f).SetEase(eng::Ease::kOutBack);
      eng::Tweens::Scale(ct, eng::Vec3(1.f), 1.f).SetEase(eng::Ease::kOutBack);
    }
    j += kCupGap;
    // The level drops by 6 / m per cup, so three cups take 2 each; the clamp keeps what is shown
    // between -0.5 and kMaxFill.
    fill = std::clamp(fill - 6.f / float(m), -0.5f, kMaxFill);
    if (SmoothieMt) SmoothieMt->SetFloat("_FillAmount", fill);

    // Called on every pass, with or without a cup, because it moves the run of kinds forward.
    const eng::Color c = Common::OnGetColor(NextCupKind(h));
    // The cup must carry its liquid on the second child, with the liquid as that renderer's second
    // material; a cup built otherwise keeps its own look.
    if (!Bardaklar.empty() && Bardaklar.back() && Bardaklar.back()->child_count() > 1) {
      auto* liquid =
          Bardaklar.back()->GetChild(1)->game_object()->GetComponent<eng::MeshRenderer>();
      if (liquid && liquid->material_count() > 1) {
        auto mt = liquid->material(1);
        mt->SetColor("_Colour", c);
        mt->SetColor("_TopColor", c);
        mt->SetColor("_FoamColor", c);
        mt->SetFloat("_FillAmount", 0.5f);
      }
    }
    SoundManager::Play(RunnerSound::kCupGlug, true);
    co_await eng::Seconds(0.2f);
  }
  // A jump lasts 1 second but cups follow every 0.2, so several are in the air together; this wait
  // lets the last one land before the camera leaves.
  co_await eng::Seconds(1.f);

  CameraTo(CoffeTarget.get(), 1.1f, 1.f);
  co_await eng::Seconds(1.2f);

  eng::GameObject* controller = eng::FindWithTag("GameController");
  GameManager* manager = controller ? controller->GetComponent<GameManager>() : nullptr;
  if (manager) {
    // A cup destroyed in the meantime leaves an empty handle and is passed over.
    for (auto& cup : Bardaklar)
      if (cup) manager->BardakSet(cup.get());
  }
  Bardaklar.clear();

  // Sent after the hand-over, so whoever listens for chapter 2 finds the cups already given to the
  // manager.
  Common::OnChapterCompleted(ChapterInfo(2, nullptr, nullptr));
  Common::OnGecisUIOpen(kSmoothieScreen);
}
