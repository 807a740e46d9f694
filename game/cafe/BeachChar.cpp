// BeachChar: the queue walk, the walk to a chair and the drinking cycle.
#include "game/cafe/BeachChar.h"

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "game/cafe/Masa.h"
#include "game/cafe/character_manager.h"

namespace {

// Takes a customer through the queue, onto a chair and through drinking, using routines, tweens
// and animator flags. MoveToQueue picks the wanted cup kind at the ordering spot and shows its
// bubble, which BardakBaloncuk shrinks away. MoveTo walks to a chair and parents the customer to
// it. MasaBardakVer and IcmeyeBasla run a separate cycle in which Iciyor tells whether the next
// step starts or ends a drink. The wanted kind is static and so shared by all customers.
const eng::Quat& SeatedPose() {
  static const eng::Quat q = eng::math::Euler(BeachChar::kSeatedTilt, 0.f, 0.f);
  return q;
}

}  // namespace

// Fills only the empty handles, so it can be repeated and callers need not rely on Start having
// run. An animator on the object itself wins over one on a child.
void BeachChar::Fetch() {
  if (!rb) rb = game_object()->GetComponent<eng::Rigidbody>();
  if (!anim) anim = game_object()->GetComponent<eng::Animator>();
  if (!anim) anim = game_object()->GetComponentInChildren<eng::Animator>();
}

void BeachChar::Start() {
  Fetch();
  if (rb) rb->set_is_kinematic(true);
}

eng::Routine BeachChar::MoveToQueue(eng::Transform* NexWaypoint) {
  Fetch();
  // The spot can be destroyed during the waits, so it is held by handle and checked again after
  // them.
  eng::Handle<eng::Transform> spot(NexWaypoint);
  co_await eng::Seconds(eng::Random::Range(1.f, 2.f));
  if (!spot) co_return;
  eng::Transform* me = transform();
  if (anim) anim->SetBool("WalkClass", true);
  const eng::Vec3 target = spot->position();
  eng::TweenHandle walk = eng::Tweens::Move(me, target, kQueueWalkTime);
  const eng::Vec3 me_pos = me->position();
  eng::Tweens::LookAt(me, eng::Vec3(target.x, me_pos.y, target.z), 1.f, true);
  // The walk ends on the spot; a body that physics nudged off it once the tween is done still
  // counts as arrived, so the queue never stalls.
  while (!eng::math::Approximately(me->position(), target) && walk.alive())
    co_await eng::NextFrame{};
  if (!spot) co_return;
  eng::Tweens::Rotate(me, spot->euler_angles(), 0.4f);
  if (eng::math::Approximately(spot->position(), kOrderSpot)) {
    if (anim) anim->SetBool("ElSalla", true);
    if (BardakBalonlar.size() >= 2) {
      // The upper bound is exclusive and kind 0 is never picked: three bubbles give 1 or 2, two
      // bubbles give 1.
      IstenenTarif = eng::Random::Range(1, int(BardakBalonlar.size()));
      if (eng::Transform* bubble = BardakBalonlar[size_t(IstenenTarif)].get()) {
        // The authored size is saved and the bubble zeroed before it is activated, so it grows
        // from nothing instead of flashing at full size.
        const eng::Vec3 s = bubble->local_scale();
        bubble->set_local_scale(eng::Vec3(0.f));
        bubble->game_object()->SetActive(true);
        eng::Tweens::Scale(bubble, s, 0.5f);
      }
    }
  }
  if (anim) anim->SetBool("WalkClass", false);
  if (rb) rb->set_is_kinematic(false);
  if (character_manager* m = character_manager::manager) m->MoveNextCustomer();
}

eng::Routine BeachChar::MoveTo(eng::Transform* Sandalye) {
  // Moving is not cleared in this routine, so a second call returns at once.
  if (Moving) co_return;
  Moving = true;
  Fetch();
  eng::Handle<eng::Transform> chair(Sandalye);
  if (anim) anim->SetTrigger("BardakAlma");
  co_await eng::Seconds(6.f);
  if (!chair) co_return;
  eng::Transform* me = transform();
  if (anim) anim->SetBool("Walk", true);
  {
    const eng::Vec3 c = chair->position();
    eng::Tweens::LookAt(me, eng::Vec3(c.x, me->position().y, c.z), 0.4f, true);
  }
  while (chair && glm::length(me->position() - chair->position()) >= 0.5f) {
    const eng::Vec3 next = eng::math::MoveTowards(me->position(), chair->position(),
                                                  characterspeed * eng::Time::fixed_delta_time());
    if (rb)
      rb->MovePosition(next);
    else
      me->set_position(next);
    co_await eng::NextFrame{};
  }
  if (!chair) co_return;
  if (anim) {
    anim->SetBool("Walk", false);
    anim->SetBool("Sit", true);
  }
  // Physics and collisions go off before the slide, so the body is not pushed away from the seat.
  if (rb) rb->set_is_kinematic(true);
  if (auto* c = game_object()->GetComponent<eng::Collider>()) c->set_enabled(false);
  // Keeping the world position makes the local position the remaining offset from the chair, which
  // the loop shrinks to zero.
  me->SetParent(chair.get(), true);
  while (glm::length(me->local_position()) >= 0.0005f) {
    const float dt = eng::Time::delta_time();
    me->set_local_position(eng::math::Lerp(me->local_position(), eng::Vec3(0.f),
                                           eng::math::Clamp01(dt * OturmaSpeed)));
    me->set_local_rotation(eng::math::Slerp(me->local_rotation(), SeatedPose(), dt * rotateSpeed));
    co_await eng::NextFrame{};
  }
  // The blend only approaches its goal, closing about 8% of the gap per frame at 60 fps and speed
  // 5, so the last bit is set exactly.
  me->set_local_position(eng::Vec3(0.f));
  me->set_local_rotation(SeatedPose());
  co_await eng::Seconds(1.f);
  if (anim) anim->SetBool("Drink", true);
  co_await eng::Seconds(10.f);
  if (anim) anim->SetBool("Drink", false);
}

// The first call shows the cup and schedules the start of the drink; a call while drinking lowers
// the flag and schedules the end, which hides the cup and calls ParaAcilma on the table.
void BeachChar::MasaBardakVer() {
  Fetch();
  if (Iciyor) {
    if (anim) anim->SetBool("Drink", false);
    Invoke("IcmeyeBasla", eng::Random::Range(0.5f, 1.5f), [this] { IcmeyeBasla(); });
  } else {
    if (hand && hand->child_count() > 0) hand->GetChild(0)->game_object()->SetActive(true);
    Invoke("IcmeyeBasla", eng::Random::Range(0.3f, 2.f), [this] { IcmeyeBasla(); });
  }
}

void BeachChar::IcmeyeBasla() {
  if (Iciyor) {
    if (hand && hand->child_count() > 0) hand->GetChild(0)->game_object()->SetActive(false);
    eng::Transform* p = transform()->parent();
    if (Masa* table = p ? p->game_object()->GetComponentInParent<Masa>() : nullptr)
      table->ParaAcilma();
  } else if (anim) {
    anim->SetBool("Drink", true);
  }
  Iciyor = !Iciyor;
}

void BeachChar::BardakBaloncuk() {
  // The shared kind may have been picked from another customer's list, so it is checked against
  // this one.
  if (IstenenTarif < 0 || IstenenTarif >= int(BardakBalonlar.size())) return;
  eng::Transform* bubble = BardakBalonlar[size_t(IstenenTarif)].get();
  if (!bubble) return;
  eng::Handle<eng::Transform> held(bubble);
  eng::Tweens::Scale(bubble, eng::Vec3(0.f), 0.5f).OnComplete([held] {
    if (held) held->game_object()->SetActive(false);
  });
}
