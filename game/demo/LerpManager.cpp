// The interpolation demo's buttons and its five sequences.
#include "game/demo/LerpManager.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/render/renderer.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"
#include "engine/ui/ui_system.h"

// The order must match enum Sequence: Update uses one index both to pick the label and to choose
// what Play starts.
const char* const LerpManager::kLabels[kSequenceCount] = {
    "Vector3 Lerp Fixed Time", "Vector3 Lerp Fixed Speed", "Quaternion Lerp/Slerp Fixed Time",
    "Quaternion \"Lerp\" Fixed Speed", "Lerp Color"};

namespace {

const eng::Vec3 kUp(0.f, 1.f, 0.f);

// Component-wise, without the shortest-path flip, so both legs of the comparison turn the same
// way round (0 to 180, then 180 to 360) whatever sign rounding gives the quaternions.
eng::Quat Nlerp(const eng::Quat& a, const eng::Quat& b, float t) {
  // A straight blend of two unit quaternions is shorter than one; halfway through a half turn its
  // length is about 0.71. Normalising makes it a pure rotation again.
  return glm::normalize(a * (1.f - t) + b * t);
}

eng::Quat Slerp(const eng::Quat& a, const eng::Quat& b, float t) {
  // Rounding can push the dot product of unit quaternions just past 1, where acos would return
  // NaN.
  const float d = std::fmax(-1.f, std::fmin(1.f, glm::dot(a, b)));
  const float theta = std::acos(d);
  // For almost equal rotations sin(theta) nears zero and the division below would break down; the
  // plain blend is as good there.
  if (theta < 1e-4f) return Nlerp(a, b, t);
  const float s = std::sin(theta);
  return a * (std::sin((1.f - t) * theta) / s) + b * (std::sin(t * theta) / s);
}

// An unset point counts as the origin, so the sequences run without every handle being filled.
eng::Vec3 At(const eng::Handle<eng::Transform>& t) {
  const eng::Transform* p = t.get();
  return p ? p->position() : eng::Vec3(0.f);
}

}  // namespace

float LerpManager::Heading(const eng::Quat& q) {
  // Turns the forward axis and measures its angle from +z towards +x: a quarter turn gives (1, 0,
  // 0) and so 90, and a quarter turn the other way gives -90, which becomes 270.
  const eng::Vec3 f = q * eng::Vec3(0.f, 0.f, 1.f);
  float h = std::atan2(f.x, f.z) * 57.2957795f;
  if (h < 0.f) h += 360.f;
  // Rounding leaves a half turn a hair short or past 180 and a full turn a hair short of 360.
  if (std::fabs(h - 180.f) < 1e-3f) h = 180.f;
  // Snapping to exactly 0, like the snap to 180 above, lets RotateFixedSpeed end its loops on
  // plain comparisons.
  if (h > 360.f - 1e-3f || h < 1e-3f) h = 0.f;
  return h;
}

void LerpManager::Update() {
  for (int i = 0; i < kSequenceCount; ++i) {
    // A row is 56 high, a 48 high button and a gap of 8, so the third button starts at 10 + 2 * 56
    // = 122.
    const eng::Rect r{10.f, 10.f + 56.f * float(i), 225.f, 48.f};
    if (eng::UiSystem::DebugButton(r, kLabels[i])) Play(i);
  }
}

void LerpManager::Play(int sequence) {
  // The sequences all drive the same Rect, so the old one must stop first or both would write to
  // it every frame.
  if (LerpCoroutine) StopCoroutine(LerpCoroutine);
  // With an unknown number nothing new starts, and the stored 0 then says truthfully that nothing
  // runs.
  LerpCoroutine = 0;
  switch (sequence) {
    case kMoveFixedTime:
      LerpCoroutine = StartCoroutine("MoveFixedTime", MoveFixedTime());
      break;
    case kMoveFixedSpeed:
      LerpCoroutine = StartCoroutine("MoveFixedSpeed", MoveFixedSpeed());
      break;
    case kRotateFixedTime:
      LerpCoroutine = StartCoroutine("RotateFixedTime", RotateFixedTime());
      break;
    case kRotateFixedSpeed:
      LerpCoroutine = StartCoroutine("RotateFixedSpeed", RotateFixedSpeed());
      break;
    case kColor:
      LerpCoroutine = StartCoroutine("LerpColor", LerpColor());
      break;
    default:
      break;
  }
}

// The second shape and the texts belong to RotateFixedTime alone; the other sequences call this
// first to clear them away.
void LerpManager::HideExtras() {
  for (auto& t : Texts)
    if (eng::GameObject* go = t.get()) go->SetActive(false);
  if (eng::GameObject* go = SecondRect.get()) go->SetActive(false);
}

eng::Routine LerpManager::MoveFixedTime() {
  HideExtras();
  eng::Transform* rect = Rect.get() ? Rect->transform() : nullptr;
  if (!rect) co_return;
  rect->set_rotation(eng::Quat(1.f, 0.f, 0.f, 0.f));
  bool back = false;
  float t = 0.f;
  for (;;) {
    // The overshoot past 1 is dropped and the direction flips, so the next leg's first frame lands
    // exactly on the end point just reached.
    if (t >= 1.f) {
      t = 0.f;
      back = !back;
    }
    // Both points are read every frame, so the path follows them if they move.
    const eng::Vec3 a = At(StartPoint), b = At(EndPoint);
    rect->set_position(back ? eng::math::Lerp(b, a, t) : eng::math::Lerp(a, b, t));
    // The time per leg does not depend on the distance: LerpSpeed 0.5 gives about 2 seconds, near
    // or far.
    t += eng::Time::delta_time() * LerpSpeed;
    co_await eng::NextFrame();
  }
}

eng::Routine LerpManager::MoveFixedSpeed() {
  HideExtras();
  eng::Transform* rect = Rect.get() ? Rect->transform() : nullptr;
  if (!rect) co_return;
  rect->set_rotation(eng::Quat(1.f, 0.f, 0.f, 0.f));
  float d = glm::length(At(EndPoint) - At(StartPoint));
  // The distance left shrinks at MoveSpeed and is turned into a fraction. For a distance of 4 at
  // speed 1, 3 are left after one second and t is 0.25; a distance of 8 takes twice as long.
  float remaining = d;
  for (;;) {
    const eng::Vec3 a = At(StartPoint), b = At(EndPoint);
    // Coinciding points would divide by zero: the shape just holds there.
    const float t = d > 0.f ? 1.f - remaining / d : 1.f;
    rect->set_position(eng::math::Lerp(a, b, t));
    remaining -= MoveSpeed * eng::Time::delta_time();
    // The shape starts over from StartPoint rather than travelling back, and the length is
    // measured anew in case the points have moved.
    if (remaining <= 0.f) {
      d = glm::length(b - a);
      remaining = d;
    }
    co_await eng::NextFrame();
  }
}

eng::Routine LerpManager::RotateFixedTime() {
  eng::GameObject* second = SecondRect.get();
  if (second) second->SetActive(true);
  for (auto& text : Texts)
    if (eng::GameObject* go = text.get()) go->SetActive(true);
  eng::Transform* rect = Rect.get() ? Rect->transform() : nullptr;
  eng::Transform* other = second ? second->transform() : nullptr;
  const eng::Quat upright(1.f, 0.f, 0.f, 0.f);
  const eng::Quat half = eng::math::AngleAxis(180.f, kUp);
  // In quaternion form a full turn faces the same way as upright but has the opposite sign.
  // Blending from the half turn to it therefore carries on round instead of turning back.
  const eng::Quat full = eng::math::AngleAxis(360.f, kUp);
  if (rect) rect->set_rotation(upright), rect->set_position(At(StartPoint));
  if (other) other->set_rotation(upright), other->set_position(At(EndPoint));
  bool second_leg = false;
  float t = 0.f;
  for (;;) {
    if (t >= 1.f) {
      t = 0.f;
      second_leg = !second_leg;
    }
    const eng::Quat from = second_leg ? half : upright, to = second_leg ? full : half;
    const float c = eng::math::Clamp01(t);
    // Both shapes get the same t, which shows the difference: a quarter of the way through a leg
    // the plain blend stands near 37 degrees and Slerp at 45. They agree at the start, middle and
    // end.
    if (rect) rect->set_rotation(Nlerp(from, to, c));
    if (other) other->set_rotation(Slerp(from, to, c));
    t += eng::Time::delta_time() * LerpSpeed;
    co_await eng::NextFrame();
  }
}

eng::Routine LerpManager::RotateFixedSpeed() {
  HideExtras();
  eng::Transform* rect = Rect.get() ? Rect->transform() : nullptr;
  if (!rect) co_return;
  rect->set_position(At(CenterTarget));
  rect->set_rotation(eng::Quat(1.f, 0.f, 0.f, 0.f));
  // Here the angle itself grows, by LerpSpeed degrees per second, so the turn has a fixed speed
  // rather than a fixed time.
  float a = LerpSpeed * eng::Time::delta_time();
  for (;;) {
    // Turn towards the half turn, then back upright; a keeps growing, so the way back is one step.
    // Written as angles about up: a rotation towards exactly half a turn has no shortest way.
    while (Heading(rect->rotation()) < 180.f) {
      // The cap keeps an overshooting step from going past the half turn, where Heading would have
      // to come round again before the loop could end.
      rect->set_rotation(eng::math::AngleAxis(std::fmin(a, 180.f), kUp));
      a += LerpSpeed * eng::Time::delta_time();
      co_await eng::NextFrame();
    }
    while (Heading(rect->rotation()) != 0.f) {
      rect->set_rotation(eng::math::AngleAxis(std::fmax(0.f, 180.f - a), kUp));
      a += LerpSpeed * eng::Time::delta_time();
      co_await eng::NextFrame();
    }
    // Without this restart the next round would still hold an angle of 180 or more and jump to the
    // half turn at once.
    a = LerpSpeed * eng::Time::delta_time();
  }
}

eng::Routine LerpManager::LerpColor() {
  HideExtras();
  eng::GameObject* go = Rect.get();
  if (!go) co_return;
  go->transform()->set_position(At(CenterTarget));
  go->transform()->set_rotation(eng::Quat(1.f, 0.f, 0.f, 0.f));
  auto* filter = go->GetComponent<eng::MeshFilter>();
  if (!filter || !filter->mesh) co_return;
  // Its own copy: the mesh asset is shared with every other object that draws it.
  if (filter->mesh.use_count() > 1) filter->mesh = std::make_shared<eng::Mesh>(*filter->mesh);
  eng::Mesh& mesh = *filter->mesh;
  // The original colours are kept aside, since every frame blends from them and not from the last
  // result; that way rounding cannot pile up.
  std::vector<eng::Color> start = mesh.colors();
  // A mesh without one colour per vertex is treated as all white, so the two lists always match in
  // size.
  if (start.size() != size_t(mesh.vertex_count()))
    start.assign(mesh.vertex_count(), eng::Color(1.f));
  const eng::Color black(0.f, 0.f, 0.f, 1.f);
  std::vector<eng::Color> now(start.size());
  bool back = false;
  float t = 0.f;
  for (;;) {
    // The same there-and-back scheme as MoveFixedTime, between the original colours and black.
    if (t >= 1.f) {
      t = 0.f;
      back = !back;
    }
    for (size_t i = 0; i < start.size(); ++i)
      now[i] = back ? eng::math::Lerp(black, start[i], t) : eng::math::Lerp(start[i], black, t);
    mesh.set_colors(now);
    t += eng::Time::delta_time() * LerpSpeed;
    co_await eng::NextFrame();
  }
}

void RegisterLerpTypes() {
  eng::RegisterType<LerpManager>("LerpManager")
      .Field(ENG_MEMBER(Rect))
      .Field(ENG_MEMBER(SecondRect))
      .Field(ENG_MEMBER(StartPoint))
      .Field(ENG_MEMBER(CenterTarget))
      .Field(ENG_MEMBER(EndPoint))
      .Field(ENG_MEMBER(Texts))
      .Field(ENG_MEMBER(LerpSpeed))
      .Field(ENG_MEMBER(MoveSpeed))
      .Method("Play", &LerpManager::Play);
}
