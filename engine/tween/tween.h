// Tweens: moves, turns, scales, jumps and value tweens that the world updates once per frame,
// after Update, next-frame sequences and timed calls, before LateUpdate. Game code makes them
// through Tweens and adjusts them through the TweenHandle it gets back:
//
//   Tweens::Move(transform(), end, 1.f).SetEase(Ease::kOutBack).OnComplete([this] { Done(); });
//
// Rules every tween follows:
//  - Its start value is read on its first update (a tween made in Update starts in that frame's
//    tween pass, and that first update already advances it by the frame time). A tween made
//    while the runner is updating (in a completion) gets its first update in the next pass.
//  - Duration is in seconds of frame time; a duration of 0 or less completes on the first update.
//  - The last update writes exactly the end value, whatever the ease gives at its end.
//  - Ease defaults to OutQuad.
//  - The completion runs once, through the callback boundary. It may start tweens on the same
//    target, deactivate it, destroy it, or kill other tweens.
//  - When the target is gone (its handle tests false, i.e. after the end of the frame in which it
//    was destroyed) the tween is dropped without its completion; until then it still updates and
//    may complete. A target that is only inactive keeps being tweened. A Float/Colour tween
//    without a target lives until it ends, across scene loads.
//  - There is no automatic kill: several tweens on one property all update, in creation order, so
//    the last-created writes last and wins. Each keeps its own start.
//
// Kinds:
//  - Move / LocalMove: position (world: UI objects' world positions are screen pixels, so Move
//    moves UI in screen units) / local position.
//  - Rotate / LocalRotate: to euler angles (degrees), the shortest way. A turn of exactly 180 deg
//    has two shortest ways; it then turns the positive way (left-handed: clockwise as seen from
//    the axis tip) about the turn axis taken pointing up (+y); a horizontal axis is taken
//    pointing +x, an axis along z pointing +z. So (0, 0, 0) -> (0, 180, 0) turns forward through
//    +x (clockwise seen from above).
//  - LookAt: turns the world rotation to face a point. The end rotation is computed on the first
//    update from the position then and is not updated afterwards. With up_axis_only the point's
//    height is replaced by the object's own, so only the heading changes and the end is upright.
//    A point at the object's own position leaves the rotation as it is.
//  - Scale: local scale.
//  - Jump / LocalJump: from the start to the end position while an arc of height `power` is
//    added along +y, `num_jumps` times (at least 1). Each arc peaks at the middle of its jump,
//    `power` above the straight start-end line. The ease warps only the ground path (the straight
//    line); the arcs follow linear time, so the apex stays at mid-time whatever the ease and
//    OutBack overshoots the landing point before settling on it. `snapping` rounds every written
//    coordinate to a whole number.
//  - Float / Colour: a value read and written through a getter and a setter; with a target the
//    tween dies with it like the others. A setter that throws stops that tween (one error).
//
// TweenHandle is a small value (runner, slot, generation). It stays valid while the runner grows
// and goes stale once its tween has ended; setters on a stale handle do nothing. It must not
// outlive the world that made it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace eng {

class Transform;
class TweenRunner;

enum class TweenKind : uint8_t {
  kMove,
  kLocalMove,
  kRotate,
  kLocalRotate,
  kLookAt,
  kScale,
  kJump,
  kLocalJump,
  kFloat,
  kColour,
};

// What a tween does, with working defaults; Tweens fills one in for each kind.
struct TweenDef {
  TweenKind kind = TweenKind::kMove;
  // The tweened transform, or for Float/Colour the object whose death ends the tween (optional).
  Object* target = nullptr;
  // Position, scale or colour; euler degrees for rotations; the point for a look-at; x for Float.
  Vec4 end{0.f};
  float duration = 0.f;
  Ease ease = kDefaultEase;
  float jump_power = 0.f;
  int num_jumps = 1;
  bool snapping = false;
  bool up_axis_only = false;
  std::function<Vec4()> get;             // Float / Colour
  std::function<void(const Vec4&)> set;  // Float / Colour
  std::function<void()> on_complete;
};

class TweenHandle {
 public:
  TweenHandle() = default;

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetEase(Ease ease, float amplitude, float period);
  TweenHandle& SetEase(const AnimationCurve& curve);
  TweenHandle& SetEase(const Easing& easing);
  // Replaces any earlier completion.
  TweenHandle& OnComplete(std::function<void()> fn);
  // Ends the tween where it stands, without its completion.
  void Kill();
  bool alive() const;

 private:
  friend class TweenRunner;
  TweenHandle(TweenRunner* runner, uint32_t slot, uint32_t generation)
      : runner_(runner), slot_(slot), generation_(generation) {}
  TweenRunner* runner_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

class TweenRunner {
 public:
  TweenRunner();
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // A missing target (or, for Float/Colour, a missing getter or setter) logs an error and gives a
  // stale handle.
  TweenHandle Add(TweenDef def);
  // Advances every live tween by dt, in creation order. Not re-entrant: a nested call is ignored.
  void Update(float dt);
  // Drops every tween without completions; safe inside a completion.
  void Clear();
  size_t live_count() const { return live_; }

 private:
  friend class TweenHandle;

  // Hot data of one tween, kept in creation order in a flat array; one cache line, and only read
  // once started (the time runs in elapsed_, beside it), so updating many costs little memory
  // traffic. The target is kept as a pointer, checked against its id (in target_ids_, beside
  // it too) only in passes after some object was destroyed.
  struct JumpShape {
    float power;  // arc height
    float count;  // number of jumps
  };
  struct TurnShape {
    float half_angle;  // between the start and end quaternions, radians
    float inv_sin;     // 1 / sin(half_angle); 0 for a turn too small to divide by
  };
  struct Entry {
    Vec4 from{0.f};  // start, read on the first update (vec3 in xyz, or a quaternion)
    Vec4 to{0.f};    // end (vec3 in xyz; euler degrees or a point, a quaternion once started)
    Object* target = nullptr;
    float duration = 0.f;
    union {
      JumpShape jump{};
      TurnShape turn;
    };
    uint32_t slot = 0;  // back link into slots_
    TweenKind kind = TweenKind::kMove;
    Ease ease = kDefaultEase;
    uint8_t flags = 0;
  };
  static_assert(sizeof(Entry) <= 64, "a tween entry should fit one cache line");
  // Cold data, only for tweens that need it.
  struct Extra {
    std::function<void()> on_complete;
    std::shared_ptr<const AnimationCurve> curve;
    std::function<Vec4()> get;
    std::function<void(const Vec4&)> set;
    float amplitude = 0.f;
    float period = 0.f;
  };
  static constexpr uint32_t kNoExtra = UINT32_MAX;
  struct Slot {
    uint32_t generation = 1;
    uint32_t dense = 0;         // index into entries_ while the tween lives
    uint32_t extra = kNoExtra;  // index into extras_
  };

  Entry* Find(uint32_t slot, uint32_t generation);
  Extra& ExtraOf(uint32_t slot);
  Extra* ExtraOrNull(const Entry& e);
  // The common case, kept free of calls into game code: a started pose tween that does not end
  // in this update. False (and nothing done) for anything else, which goes to Step.
  bool Advance(const Entry& e, float& elapsed, float dt);
  // Moves live entry i down to w during the update's compaction.
  void KeepAt(size_t w, size_t i);
  // Processes entry i, whose target is checked; returns false when it ended (its slot is
  // released). May run game code.
  bool Step(size_t i, float dt);
  // Reads the start of entry i; false when a getter failed and the tween was dropped. Takes an
  // index, not a reference: a getter may add tweens and so move the array.
  bool Begin(size_t i);
  float Progress(const Entry& e, float t) const;
  // Writes a pose tween's value at `progress` (eased) and `time` (elapsed / duration, clamped).
  static void ApplyPose(const Entry& e, float progress, float time, bool finished);
  // Releases the slot and cold data; the entry stays as a gap until the next compaction.
  void Release(Entry& e);

  std::vector<Entry> entries_;
  std::vector<float> elapsed_;        // seconds run, beside entries_
  std::vector<ObjectId> target_ids_;  // beside entries_
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_slots_;
  // A deque, so a getter or setter that runs game code which adds tweens is not moved under it.
  std::deque<Extra> extras_;
  std::vector<uint32_t> free_extras_;
  // Released during Update; cleared afterwards, since one of them may be running right now.
  std::vector<uint32_t> dying_extras_;
  size_t live_ = 0;
  // registry::DestroyedCount() when every cached target was last known to be alive.
  uint64_t checked_deaths_ = 0;
  bool updating_ = false;
};

// Makes tweens in the current world's runner. Targets are taken as they are passed; a null one
// gives a stale handle and an error line.
struct Tweens {
  static TweenHandle Move(Transform* target, const Vec3& end, float duration);
  static TweenHandle LocalMove(Transform* target, const Vec3& end, float duration);
  static TweenHandle Rotate(Transform* target, const Vec3& euler_end, float duration);
  static TweenHandle LocalRotate(Transform* target, const Vec3& euler_end, float duration);
  static TweenHandle LookAt(Transform* target, const Vec3& point, float duration,
                            bool up_axis_only = false);
  static TweenHandle Scale(Transform* target, const Vec3& end, float duration);
  static TweenHandle Scale(Transform* target, float end, float duration);
  static TweenHandle Jump(Transform* target, const Vec3& end, float power, int num_jumps,
                          float duration, bool snapping = false);
  static TweenHandle LocalJump(Transform* target, const Vec3& end, float power, int num_jumps,
                               float duration, bool snapping = false);
  static TweenHandle Float(std::function<float()> getter, std::function<void(float)> setter,
                           float end, float duration, Object* target = nullptr);
  static TweenHandle Colour(std::function<Color()> getter, std::function<void(const Color&)> setter,
                            const Color& end, float duration, Object* target = nullptr);
};

}  // namespace eng
