// character_mov: the barista. The floating joystick walks it over the sand (only the model child
// `Barista` turns), and it keeps the tray's books: which slots hold cups (SeldGlasses,
// TepsiSonIndex) and how many more cups the counter may put on it (TepsiKapasite), bounded by the
// café's cup stock.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace eng {
class Animator;
class FloatingJoystick;
class Rigidbody;
class Transform;
}  // namespace eng

class character_mov : public eng::Component {
 public:
  static inline character_mov* instance = nullptr;

  eng::Handle<eng::FloatingJoystick> _joystick;  // scene data
  float _rotateSpeed = 10.f;                     // scene data: radians per second
  eng::Vec3 _moveVector{0.f};
  eng::Handle<eng::Rigidbody> rb;
  eng::Handle<eng::Animator> anim;
  eng::Handle<eng::Transform> Barista;  // scene data: the model that turns
  bool AllowMove = true;
  bool Touched = false;
  std::vector<eng::Handle<eng::Transform>> SeldGlasses;      // cups on the tray, in order
  std::vector<eng::Handle<eng::Transform>> TepsiTransforms;  // scene data: tray slots
  int TepsiSonIndex = 0;
  int TepsiKapasite = 0;
  float _speed = 5.f;  // scene data: units per fixed step at full stick
  eng::Vec3 _move{0.f};

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void Setup();
  void Move();
  void MoveHandle(bool allow);
  eng::Transform* GetTepsiTransform();
  void TepsiBardakAzalma();

  int SlotCount() const { return int(TepsiTransforms.size()); }

  static constexpr float kSetupDelay = 1.f;
  static constexpr int kMaxStock = 100;
};
