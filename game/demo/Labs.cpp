// Lab counter, reset button, top-down walker and the lab models.
#include "game/demo/Labs.h"

#include <glm/geometric.hpp>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"

// Shows the caption with the starting count, so the label is right before the first click.
void LabCounter::Start() { Show(); }

void LabLerpAutoplay::Start() {
  // The number comes from scene data, so only 0 to kSequenceCount - 1 is passed on; any other
  // value starts nothing.
  if (lerp && sequence >= 0 && sequence < LerpManager::kSequenceCount) lerp->Play(sequence);
}

void LabCounter::Count() {
  ++count;
  Show();
}

void LabCounter::Show() {
  // The count goes on even when the object has no Text to show it.
  if (auto* text = game_object()->GetComponent<eng::Text>())
    text->text = caption + std::to_string(count);
}

void LabThrowReset::LateUpdate() {
  if (!pending_) return;
  // Cleared before the reset, so one press gives one reset and several presses within a frame
  // count as one. A press with no ball set is used up too.
  pending_ = false;
  if (TovelUtils::SwipeToThrow* b = ball.get()) b->ResetThrow();
}

void LabTopDownWalker::Start() { home_ = transform()->position(); }

void LabTopDownWalker::Update() {
  eng::GameObject* go = input.get();
  auto* in = go ? go->GetComponent<TovelUtils::InputTopDownMobile>() : nullptr;
  if (!in) return;
  TovelUtils::IInputTopDown& source = *in;
  // The input points from the finger back to the touch-down point; walk the way the finger went.
  const eng::Vec3 dir(-source.Horizontal(), 0.f, -source.Vertical());
  // Without input the object keeps its place and its facing; a zero vector would give LookRotation
  // no direction to face.
  if (dir == eng::Vec3(0.f)) return;
  // The direction is not normalised, so a longer input vector also walks faster.
  eng::Vec3 p = transform()->position() + dir * (speed * eng::Time::delta_time());
  eng::Vec3 off = p - home_;
  off.y = 0.f;
  const float len = glm::length(off);
  // Pulls the object back onto the circle around its start, measured on the floor only. With range
  // 2.5, an offset of (3, 0, 4) has length 5 and is halved to (1.5, 0, 2); the last term puts the
  // current height back.
  if (len > range) p = home_ + off * (range / len) + eng::Vec3(0.f, p.y - home_.y, 0.f);
  transform()->set_position(p);
  transform()->set_rotation(eng::math::LookRotation(dir, eng::Vec3(0.f, 1.f, 0.f)));
}

namespace {

using art::Vec3;

// The builder lambda keeps its own copy of the geometry, and is mutable because Tint changes that
// copy.
std::shared_ptr<eng::Mesh> Tinted(const std::string& path, art::Geometry g, const eng::Color& c) {
  return art::SharedMesh(path, [g, c, path]() mutable {
    g.Tint(c);
    return art::ToMesh(g, path);
  });
}

void RegisterLabModels() {
  // The colours sit in the mesh vertices, so one material serves all the lab models.
  const auto white = art::VertexColorMaterial();
  const struct {
    const char* path;
    art::Geometry geometry;
    eng::Color colour;
  } plain[] = {
      {"Labs/Floor", art::Box(Vec3(1.f)), eng::Color(0.93f, 0.86f, 0.7f, 1.f)},
      {"Labs/Cube", art::RoundedBox(Vec3(1.f), 0.12f, 2), eng::Color(0.98f, 0.55f, 0.25f, 1.f)},
      {"Labs/Ball", art::Sphere(0.5f, 20, 12), eng::Color(0.95f, 0.3f, 0.35f, 1.f)},
      {"Labs/Marker", art::Cone(0.35f, 0.8f, 16), eng::Color(0.3f, 0.6f, 0.95f, 1.f)},
      {"Labs/Knob", art::RoundedBox(Vec3(1.f, 1.f, 1.f), 0.2f, 2),
       eng::Color(0.55f, 0.8f, 0.3f, 1.f)},
  };
  for (const auto& m : plain) {
    const std::string path = m.path;
    auto mesh = Tinted(path + "/Mesh", m.geometry, m.colour);
    // Dropping the first five characters, "Labs/", leaves the model's name: "Labs/Cube" becomes
    // "Cube". Every path in the table must keep that prefix.
    art::RegisterModel(path, path.substr(5),
                       [mesh, white](art::ModelBuilder& b) { b.Draw(b.root(), mesh, {white}); });
  }
  // A cube whose corners each have a colour, for the colour interpolation.
  auto rainbow = art::SharedMesh("Labs/ColorCube/Mesh", [] {
    art::Geometry g = art::Box(Vec3(1.f));
    art::ColorBy(g, [](const Vec3& p, const Vec3&, const art::Vec2&) {
      // Shifts positions from -0.5..0.5 to colour values 0..1: the corner (0.5, -0.5, 0.5) becomes
      // magenta (1, 0, 1).
      return eng::Color(p.x + 0.5f, p.y + 0.5f, p.z + 0.5f, 1.f);
    });
    return art::ToMesh(g, "Labs/ColorCube/Mesh");
  });
  art::RegisterModel("Labs/ColorCube", "ColorCube", [rainbow, white](art::ModelBuilder& b) {
    b.Draw(b.root(), rainbow, {white});
  });
}

}  // namespace

void RegisterLabTypes() {
  // Count, and Press below, are registered as methods so that they can be found by name as well as
  // called from code.
  eng::RegisterType<LabCounter>("LabCounter")
      .Field(ENG_MEMBER(caption))
      .Method("Count", &LabCounter::Count);
  eng::RegisterType<LabThrowReset>("LabThrowReset")
      .Field(ENG_MEMBER(ball))
      .Method("Press", &LabThrowReset::Press);
  eng::RegisterType<LabLerpAutoplay>("LabLerpAutoplay")
      .Field(ENG_MEMBER(lerp))
      .Field(ENG_MEMBER(sequence));
  eng::RegisterType<LabTopDownWalker>("LabTopDownWalker")
      .Field(ENG_MEMBER(input))
      .Field(ENG_MEMBER(speed))
      .Field(ENG_MEMBER(range));
}

void RegisterLabArt() { RegisterLabModels(); }
