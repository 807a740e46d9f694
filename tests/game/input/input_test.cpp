// The input helpers driven by pointer and key events through a world's frames.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world/world.h"
#include "game/input/ButtonListeners.h"
#include "game/input/Swerve.h"
#include "game/input/TovelUtils.h"

namespace {

// Drives the input helpers by pushing pointer and key events in screen pixels and stepping a small
// world at a fixed 60 frames a second. An event takes effect in the next Frames call, so tests
// push first, step, and then read the helper's result. Values that last one frame, such as a
// swerve delta, must be read before stepping again. The button listeners are called directly
// instead, and one test calls the throw formula without a world.
constexpr float kFrame = 1.f / 60.f;

// The world is declared before the scene pointer because members are initialised in that order and
// the scene is created from the world.
struct InputWorld {
  eng::World world;
  eng::Scene* scene = world.scenes().CreateEmpty();

  void Down(float x, float y) { world.input().PushPointer(eng::PointerKind::kDown, x, y); }
  void Move(float x, float y) { world.input().PushPointer(eng::PointerKind::kMove, x, y); }
  void Up(float x, float y) { world.input().PushPointer(eng::PointerKind::kUp, x, y); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }
};

TEST(ButtonListeners, LongPressFiresOncePerHoldAndNeverWhenNotInteractable) {
  for (bool interactable : {true, false}) {
    SCOPED_TRACE(interactable ? "interactable" : "not interactable");
    InputWorld w;
    eng::GameObject* go = w.scene->CreateObject("Button");
    // The listener is never handed this button, so it has to find it on its own object.
    auto* button = go->AddComponent<eng::Button>();
    button->interactable = interactable;
    auto* listener = go->AddComponent<ButtonLongPressListener>();
    listener->holdDuration = 0.5f;
    int fired = 0;
    listener->onLongPress.AddListener([&] { ++fired; });
    w.Frames();
    // The UI toolkit's events, as the button's object gets them.
    listener->OnPointerDown();
    // At 60 frames a second the 0.5 s hold is 30 frames. 29 frames are about 0.48 s, and the 40
    // that follow bring the total to 1.15 s, enough for a second firing if the hold did not latch.
    w.Frames(29);  // just under the hold
    EXPECT_EQ(fired, 0);
    w.Frames(40);  // well past twice the hold
    EXPECT_EQ(fired, interactable ? 1 : 0);
    EXPECT_TRUE(listener->isLongPressed);  // handled either way
    // Releasing and pressing again starts a new hold from zero. 31 frames instead of 30 leave room
    // for rounding when the frame times are summed.
    listener->OnPointerUp();
    listener->OnPointerDown();
    w.Frames(31);
    EXPECT_EQ(fired, interactable ? 2 : 0);
  }
}

TEST(ButtonListeners, PointerUpFiresOnlyWhenInteractable) {
  InputWorld w;
  eng::GameObject* go = w.scene->CreateObject("Button");
  auto* button = go->AddComponent<eng::Button>();
  auto* listener = go->AddComponent<ButtonPointerUpListener>();
  int fired = 0;
  listener->onPointerUp.AddListener([&] { ++fired; });
  listener->OnPointerUp();
  // The flag is changed between two releases with no frame in between, so it has to be read at the
  // moment of the release.
  button->interactable = false;
  listener->OnPointerUp();
  EXPECT_EQ(fired, 1);
}

// The factor is the current x minus the x of the frame before: 130 - 100 = 30, then 110 - 130 =
// -20. It is a per-frame delta, so a finger that rests gives 0 even while it is held.
TEST(Swerve, ReportsMovementOnlyBetweenHeldFrames) {
  InputWorld w;
  auto* swerve = w.scene->CreateObject("Swerve")->AddComponent<SwerveInputSystem>();
  w.Down(100, 50);
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), 0.f);  // the touch-down frame only remembers x
  w.Move(130, 60);
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), 30.f);
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), 0.f);  // held still
  w.Move(110, 60);
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), -20.f);
  w.Up(110, 60);
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), 0.f);
  // Were the old x of 110 kept, this touch would report a jump of 190.
  w.Down(300, 60);  // far from the last x: still 0 until the first held frame
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), 0.f);
  w.Move(305, 60);
  w.Frames();
  EXPECT_EQ(swerve->MoveFactorX(), 5.f);
}

TEST(Swerve, MovementIsHalfSpeedPerFiftyPixelsUntilMax) {
  InputWorld w;
  eng::GameObject* center = w.scene->CreateObject("Center");
  center->transform()->set_local_position(eng::Vec3(0, 1, 2));
  auto* mover = w.scene->CreateObject("Mover")->AddComponent<SwerveMovement>();
  mover->Speed = 2.f;
  mover->Max = 1.5f;
  // The component moves the transform it is given here, not its own object.
  mover->Center = eng::Handle<eng::Transform>(center->transform());
  w.Down(200, 100);
  w.Frames();
  w.Move(250, 100);
  // The finger moves once and then rests, yet the motion goes on: the offset is measured from the
  // touch-down point, not from the last frame. 50 pixels at Speed 2 give 1 unit per second.
  w.Frames(60);  // one second 50 pixels right: 0.5 * Speed units
  EXPECT_NEAR(center->transform()->local_position().x, 1.f, 1e-3f);
  EXPECT_EQ(center->transform()->local_position().y, 1.f);
  EXPECT_EQ(center->transform()->local_position().z, 2.f);
  // Another second would bring x to 2, so it stops at Max, and exactly there because it is
  // clamped.
  w.Frames(60);
  EXPECT_EQ(center->transform()->local_position().x, 1.5f);
  w.Up(250, 100);
  w.Frames();
  EXPECT_EQ(mover->firstPos, eng::Vec3(0.f));
  EXPECT_EQ(mover->endPos, eng::Vec3(0.f));
}

TEST(TopDown, DeadZoneAndDirectionSigns) {
  struct Case {
    float dx, dy, horizontal, vertical;
  } cases[] = {
      {4, 0, 0, 0},                    // inside the 5-pixel dead zone
      {10, 0, -1, 0},                  // finger right: points back left
      {-10, 0, 1, 0}, {0, 10, 0, -1},  // finger up (y up)
      {0, -12, 0, 1}, {6, 8, -0.6f, -0.8f},
  };
  // The result is the drag reversed and scaled to length 1. For (6, 8) the length is 10, which
  // gives (-0.6, -0.8); for (4, 0) the length is below the dead zone and both axes stay 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    InputWorld w;
    auto* in = w.scene->CreateObject("Input")->AddComponent<TovelUtils::InputTopDownMobile>();
    TovelUtils::IInputTopDown& input = *in;
    w.Down(100, 100);
    w.Frames();
    w.Move(100 + c.dx, 100 + c.dy);
    w.Frames();
    EXPECT_NEAR(input.Horizontal(), c.horizontal, 1e-5f);
    EXPECT_NEAR(input.Vertical(), c.vertical, 1e-5f);
    EXPECT_FALSE(input.Release());
    w.Up(100 + c.dx, 100 + c.dy);
    w.Frames();
    EXPECT_EQ(input.Horizontal(), 0.f);
    // Release is true for the single frame that sees the finger lift, and the next frame clears
    // it.
    EXPECT_TRUE(input.Release());
    w.Frames();
    EXPECT_FALSE(input.Release());
  }
}

TEST(RotateWithDrag, StartsOnlyOnAHitUnlessAnywhereAndKeepsGoingOffTheObject) {
  struct Case {
    const char* name;
    float down_x;  // pixels; the object fills the middle of a 200 x 200 screen
    bool anywhere;
    bool turns;
  } cases[] = {
      {"down on the object", 100, false, true},
      {"down beside it", 10, false, false},
      {"down beside it, anywhere", 10, true, true},
  };
  // The screen size is shared by the whole process and other tests rely on it, so it is saved here
  // and put back at the end. The checks in between are all EXPECTs, which do not return early and
  // skip that.
  const int old_w = eng::Screen::width(), old_h = eng::Screen::height();
  const float old_ratio = eng::Screen::pixel_ratio();
  eng::Screen::SetSize(200, 200);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputWorld w;
    eng::GameObject* cam = w.scene->CreateObject("Main Camera");
    cam->set_tag("MainCamera");
    // From here the camera looks along +z at the collider at the origin, so a ray through the
    // middle of the screen hits it and one near the left edge misses.
    cam->transform()->set_position(eng::Vec3(0, 0, -5));
    cam->AddComponent<eng::Camera>();
    eng::GameObject* go = w.scene->CreateObject("Knob");
    go->AddComponent<eng::BoxCollider>();
    auto* rot = go->AddComponent<TovelUtils::RotateWithDrag>();
    rot->touchAnywhere = c.anywhere;
    rot->yRotation = false;  // horizontal drags only: turns about world y
    w.Frames();
    w.Down(c.down_x, 100);
    w.Frames();
    w.Move(c.down_x + 4, 100);  // then off the object, still held
    w.Frames();
    // The second step adds only the 6 new pixels: 4 pixels turn the object by -12 degrees and 6
    // more by -18, which makes -30.
    w.Move(c.down_x + 10, 100);
    w.Frames();
    // Rotating the forward axis and taking atan2 of its x and z gives the turn about y; the factor
    // converts radians to degrees.
    const eng::Vec3 f = go->transform()->rotation() * eng::Vec3(0, 0, 1);
    // 10 pixels at 3 degrees each, the other way round from the drag.
    const float heading = std::atan2(f.x, f.z) * 57.29578f;
    EXPECT_NEAR(heading, c.turns ? -30.f : 0.f, 0.01f);
  }
  eng::Screen::SetSize(old_w, old_h, old_ratio);
}

TEST(SwipeToThrow, SwipeThrowsAlongItsDirectionAndRPutsItBack) {
  InputWorld w;
  eng::GameObject* go = w.scene->CreateObject("Ball");
  go->transform()->set_position(eng::Vec3(0, 1, 0));
  auto* rb = go->AddComponent<eng::Rigidbody>();
  // With gravity on, the frames after the release would change the vertical speed and spoil the
  // ratio checked below.
  rb->set_use_gravity(false);
  go->AddComponent<TovelUtils::SwipeToThrow>();
  w.Frames();
  EXPECT_TRUE(rb->is_kinematic());
  w.Down(100, 100);
  w.Frames();
  w.Move(140, 400);
  w.Frames(11);
  w.Up(140, 400);
  w.Frames(3);
  EXPECT_FALSE(rb->is_kinematic());
  const eng::Vec3 v = rb->velocity();
  EXPECT_GT(v.x, 0.f);  // right and up with the finger, forward along +z
  EXPECT_GT(v.y, 0.f);
  EXPECT_GT(v.z, 0.f);
  // The swipe went 40 pixels right and 300 up, so the velocity must keep that ratio of 7.5.
  EXPECT_NEAR(v.y / v.x, 300.f / 40.f, 1e-3f);
  EXPECT_GT(go->transform()->position().z, 0.f);
  w.world.input().PushKey(eng::Key::kR, true);
  w.Frames();
  EXPECT_EQ(go->transform()->position(), eng::Vec3(0, 1, 0));
  EXPECT_TRUE(rb->is_kinematic());
  EXPECT_EQ(rb->velocity(), eng::Vec3(0.f));
  // Further frames would reveal any speed left over from the throw.
  w.Frames(5);
  EXPECT_EQ(go->transform()->position(), eng::Vec3(0, 1, 0));
}

TEST(SwipeToThrow, QuickerSwipesThrowHarderAndAZeroIntervalStaysFinite) {
  TovelUtils::SwipeToThrow t;
  const eng::Vec2 a(100, 100), b(100, 300);
  EXPECT_GT(t.ThrowForce(a, b, 0.1f, kFrame).z, t.ThrowForce(a, b, 0.4f, kFrame).z);
  // Down and up in one frame: the interval counts as that frame.
  const eng::Vec3 f = t.ThrowForce(a, b, 0.f, kFrame);
  EXPECT_TRUE(std::isfinite(f.z));
  // A zero interval would divide by zero, so the frame time stands in for it: 50 / (1/60) = 3000.
  // The upward part is simply the 200 pixels of travel.
  EXPECT_NEAR(f.z, 50.f / kFrame, 1e-2f);
  EXPECT_EQ(f.y, 200.f);
}

}  // namespace

// A touch that goes down on an on-screen button belongs to the button: the drag that drives every
// helper from open ground drives none of them when it starts on the button.
TEST(ScenePointer, ADragThatBeginsOnAButtonDrivesNoHelper) {
  // The same drag runs twice. The pass from open ground shows that it really drives every helper,
  // which gives the zeros of the button pass their meaning.
  for (bool on_button : {false, true}) {
    SCOPED_TRACE(on_button ? "down on the button" : "down beside it");
    InputWorld w;
    eng::GameObject* canvas = w.scene->CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* b = w.scene->CreateObject("Button", canvas->transform());
    b->AddComponent<eng::RectTransform>()->size_delta = eng::Vec2(300.f, 200.f);  // mid-screen
    b->AddComponent<eng::Image>();
    b->AddComponent<eng::Button>();

    auto* swerve = w.scene->CreateObject("Swerve")->AddComponent<SwerveInputSystem>();
    eng::GameObject* cube = w.scene->CreateObject("Cube");
    auto* mover = w.scene->CreateObject("Mover")->AddComponent<SwerveMovement>();
    mover->Center = eng::Handle<eng::Transform>(cube->transform());
    mover->Max = 5.f;
    auto* top_down =
        w.scene->CreateObject("TopDown")->AddComponent<TovelUtils::InputTopDownMobile>();
    eng::GameObject* knob = w.scene->CreateObject("Knob");
    // No camera or collider exists here, so the knob can only react through touchAnywhere.
    knob->AddComponent<TovelUtils::RotateWithDrag>()->touchAnywhere = true;
    eng::GameObject* ball = w.scene->CreateObject("Ball");
    auto* rb = ball->AddComponent<eng::Rigidbody>();
    rb->set_use_gravity(false);
    ball->AddComponent<TovelUtils::SwipeToThrow>();
    w.Frames();

    // (540, 960) is the centre of a 1080 x 1920 screen, so this test depends on that size being in
    // force.
    const eng::Vec2 from = on_button ? eng::Vec2(540.f, 960.f) : eng::Vec2(200.f, 300.f);
    w.Down(from.x, from.y);
    w.Frames();
    w.Move(from.x + 60.f, from.y + 80.f);
    w.Frames();
    // Read straight after the move, because the ten resting frames that follow bring the factor
    // back to 0.
    const float swerved = swerve->MoveFactorX();
    w.Frames(10);
    // Read before the finger lifts, since the release resets it to 0.
    const float steered = top_down->Horizontal();
    w.Up(from.x + 60.f, from.y + 80.f);
    w.Frames();
    // Position, rotation and the kinematic flag keep their change after the release, so they can
    // wait until here. The throw has to, as it only happens once the finger is up.
    const bool moved = cube->transform()->local_position().x != 0.f;
    const bool turned = knob->transform()->rotation() != eng::Quat(1.f, 0.f, 0.f, 0.f);
    const bool thrown = !rb->is_kinematic();

    EXPECT_EQ(swerved != 0.f, !on_button);
    EXPECT_EQ(steered != 0.f, !on_button);
    EXPECT_EQ(moved, !on_button);
    EXPECT_EQ(turned, !on_button);
    EXPECT_EQ(thrown, !on_button);
  }
}
