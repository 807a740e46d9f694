// character_mov: joystick walking and the tray's books.
#include "game/cafe/character_mov.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/time/time.h"
#include "engine/ui/joystick.h"
#include "game/cafe/cafe_links.h"

void character_mov::Awake() { instance = this; }

void character_mov::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void character_mov::Start() {
  rb = eng::Handle<eng::Rigidbody>(game_object()->GetComponent<eng::Rigidbody>());
  anim = eng::Handle<eng::Animator>(game_object()->GetComponentInChildren<eng::Animator>());
  // The store menu counts its shelves when it starts; the tray is sized after that.
  Invoke("Setup", kSetupDelay, [this] { Setup(); });
}

void character_mov::Update() { Move(); }

void character_mov::Setup() { TepsiKapasite = std::clamp(CafeStock(), 0, SlotCount()); }

void character_mov::Move() {
  if (!AllowMove) return;
  if (eng::Input::pointer_held()) {
    eng::FloatingJoystick* stick = _joystick.get();
    if (!stick) return;
    const float h = stick->horizontal();
    const float v = stick->vertical();
    if (h == 0.f && v == 0.f) return;
    _moveVector = eng::Vec3(h, 0.f, v);
    const float dt = eng::Time::delta_time();
    if (eng::Transform* model = Barista.get()) {
      const eng::Vec3 ahead =
          eng::math::RotateTowards(model->forward(), _moveVector, _rotateSpeed * dt, 0.f);
      model->set_local_rotation(eng::math::LookRotation(ahead));
    }
    // The step is sized by the fixed step although it runs once per frame; the game runs at a
    // fixed 1/60 s, where the two agree.
    const float step = eng::Time::fixed_delta_time() * _speed;
    _move = eng::Vec3(h * step, 0.f, v * step);
    const eng::Vec3 world_step = transform()->TransformDirection(_move);
    if (eng::Rigidbody* body = rb.get())
      body->MovePosition(transform()->position() + world_step);
    else
      transform()->set_position(transform()->position() + world_step);
    if (!Touched) {
      Touched = true;
      if (anim) anim->SetBool("Walk", true);
    }
  } else if (Touched) {
    Touched = false;
    if (anim) anim->SetBool("Walk", false);
  }
}

void character_mov::MoveHandle(bool allow) {
  AllowMove = allow;
  if (eng::FloatingJoystick* stick = _joystick.get()) stick->game_object()->SetActive(allow);
  Touched = false;
  if (anim) anim->SetBool("Walk", false);
  eng::Time::set_target_frame_rate(60);
}

eng::Transform* character_mov::GetTepsiTransform() {
  if (TepsiSonIndex >= SlotCount()) return nullptr;
  TepsiSonIndex = std::clamp(TepsiSonIndex + 1, 0, SlotCount());
  if (anim && !anim->GetBool("TepsiDolu")) anim->SetBool("TepsiDolu", true);
  return TepsiTransforms[size_t(TepsiSonIndex - 1)].get();
}

void character_mov::TepsiBardakAzalma() {
  if (SeldGlasses.empty() && anim) anim->SetBool("TepsiDolu", false);
  // Never below 0; a stock above 100 (shelves fill up over many levels) is not cut to 100, which
  // would drop the cups above it from the shelves at the next set-up.
  CafeStock() = std::max(CafeStock() - 1, 0);
  // The cups still on the tray are part of the stock: counting them again would let the pick-up
  // area put cups on the tray that no shelf holds.
  TepsiKapasite = std::clamp(CafeStock() - int(SeldGlasses.size()), 0, SlotCount());
}
