// Blender: the end of the first chapter. The finish line (isFinish) turns the crowd towards the
// blender; the blender swallows the figures, blends while the player holds a finger down, pours
// the smoothie into cups coloured by the swallowed fruit kinds and hands them to the manager.
// A blender blends once per level: nothing here is ever reset.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/time/sequence.h"

namespace eng {
class Animator;
class Material;
class Renderer;
}  // namespace eng

class Blender : public eng::Component {
 public:
  // Scene data.
  eng::Handle<eng::Transform> target;        // finish line: where the figures march to
  eng::Handle<eng::Transform> cameratarget;  // finish line: camera pose for the march
  eng::Handle<eng::Transform> SpawnTarget;   // where each cup is created
  eng::Handle<eng::Transform> JumpTarget;    // first cup's landing; the next ones 1.3 further in z
  eng::Handle<eng::Transform> BTarget;       // camera pose while pouring
  eng::Handle<eng::Transform> ZoomTarget;    // camera pose while blending
  eng::Handle<eng::Transform> CoffeTarget;   // camera pose at the hand-over
  bool isFinish = false;
  eng::Handle<eng::Animator> anim;       // bool "Blob", trigger "Jump", bool "Shake"; may be empty
  eng::Handle<eng::Transform> Smoothie;  // the liquid body, spun while blending
  eng::Handle<eng::Renderer> rend;       // the liquid; its object carries a disabled Wobble

  // Run state.
  std::vector<eng::Handle<eng::Transform>> Bardaklar;
  std::vector<int> havedColors;  // distinct kinds swallowed, in order of first arrival
  bool finishQueue = false;      // blending has begun
  bool startQueue = false;       // a figure has arrived
  std::shared_ptr<eng::Material> SmoothieMt;
  int FruitsCount = 0;
  eng::Color colorr{1.f};
  int k = 0;
  int n = 0;
  bool sleep = false;  // swallow sound throttle

  void Start() override;
  void OnTriggerEnter(eng::Collider* other) override;

  void Control();
  void WakeUp() { sleep = false; }
  void CofeeStackCamera();
  eng::Routine BlendFruits();

  // Cups poured for a number of swallowed figures: the count is lowered to a multiple of 5, one
  // cup per 15 figures, never fewer than 3 (so a middling crowd never pours less than a small).
  static int CupCount(int figures);

  static constexpr float kControlDelay = 0.4f;
  static constexpr float kBlendDegrees = 1420.f;
  static constexpr float kMaxFill = 4.4f;

 private:
  void Swallow(eng::GameObject* figure);
  bool Shaking() const;
  void SetShaking(bool on);
  // Step to the next cup's colour run; returns the kind that cup takes.
  int NextCupKind(int h);

  bool crossed_ = false;  // finish line: only the first figure counts
  bool shake_ = false;    // "Shake" when there is no animator
};
