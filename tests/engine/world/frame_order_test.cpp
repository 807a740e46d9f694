// The frame in the order engine/world/world.h writes it down, one hook after another, over a frame
// with no fixed step and one with two; and a re-parent during the frame that keeps world poses,
// for the transform and for the physics that reads it in the next steps.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

using test::Recorder;
using test::RecordingComponent;

// The recording component with the per-step and late hooks as well.
class FrameLog : public RecordingComponent {
 public:
  using RecordingComponent::RecordingComponent;
  std::function<void()> on_fixed_update;
  void FixedUpdate() override {
    Log("FixedUpdate");
    if (on_fixed_update) on_fixed_update();
  }
  void LateUpdate() override { Log("LateUpdate"); }
};

class PointerLog : public Component, public PointerHandler {
 public:
  explicit PointerLog(Recorder* rec) : rec_(rec) {}
  void OnPointerDown() override { rec_->Add("ui.down"); }
  void OnPointerUp() override { rec_->Add("ui.up"); }
  void OnPointerClick() override { rec_->Add("ui.click"); }

 private:
  Recorder* rec_;
};

// Parameters, not captures: they live in the coroutine frame.
Routine FrameWaits(Recorder* rec) {
  rec->Add("wait.begin");
  co_await EndOfFrame{};
  rec->Add("wait.end-of-frame");
  co_await NextFrame{};
  rec->Add("wait.next-frame");
  co_await EndOfFrame{};
  rec->Add("wait.end-of-frame");
}

Routine SecondsWait(Recorder* rec, float seconds) {
  co_await Seconds(seconds);
  rec->Add("wait.seconds");
}

class FrameOrder : public ::testing::Test {
 protected:
  static constexpr Vec2 kMiddle{540.f, 960.f};

  void SetUp() override {
    Screen::SetSize(1080, 1920);
    world.render_hook = [this] { rec.Add("render"); };
    world.scenes().Register("Two", [this](Scene& s) { return BuildTwo(s); });
    Scene* one = world.scenes().CreateEmpty("One");
    one->CreateObject("Old")->AddComponent<RecordingComponent>(&rec, "old");
    world.Frame(0.f);  // the old scene starts; no time passes, so no fixed step is owed
    rec.Clear();
  }

  // Everything dormant, so it wakes once the old scene is gone.
  bool BuildTwo(Scene& s) {
    rec.Add(std::string("build") + (Input::pointer_down() ? " (pointer down)" : ""));
    GameObject* canvas = s.CreateObject("Canvas", nullptr, true);
    canvas->AddComponent<Canvas>();
    GameObject* panel = s.CreateObject("Panel", canvas->transform(), true);
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchor_min = Vec2(0.f);
    rt->anchor_max = Vec2(1.f);
    panel->AddComponent<Image>();
    panel->AddComponent<PointerLog>(&rec);

    GameObject* gate = s.CreateObject("Gate", nullptr, true);
    gate->transform()->set_position(Vec3(0, 0, 10));
    gate->AddComponent<BoxCollider>()->set_is_trigger(true);
    a = gate->AddComponent<FrameLog>(&rec, "a");
    a->on_start = [this] {
      a->StartCoroutine("Waits", FrameWaits(&rec));
      a->StartCoroutine("Seconds", SecondsWait(&rec, 0.02f));
      a->Invoke("Call", 0.02f, [this] { rec.Add("timed call"); });
      Tweens::Float([] { return 0.f; }, [this](float) { rec.Add("tween"); }, 1.f, 1.f, a);
    };

    body = s.CreateObject("Body", nullptr, true);
    body->transform()->set_position(Vec3(0, 0, -10));
    body->AddComponent<SphereCollider>()->set_radius(0.5f);
    body->AddComponent<Rigidbody>()->set_is_kinematic(true);
    holder = s.CreateObject("Holder", nullptr, true);
    holder->transform()->set_position(Vec3(3, -2, 7));
    holder->transform()->set_euler_angles(Vec3(0, 90, 30));
    holder->transform()->set_local_scale(Vec3(2.f));

    victim = s.CreateObject("Victim", nullptr, true)->AddComponent<RecordingComponent>(&rec, "v");
    return true;
  }

  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  FrameLog* a = nullptr;
  GameObject* body = nullptr;
  GameObject* holder = nullptr;
  RecordingComponent* victim = nullptr;
};

TEST_F(FrameOrder, FramesRunTheirHooksInTheWrittenOrder) {
  // Frame 1: 0.01 s, less than a fixed step. A touch and a scene change are waiting.
  LoadScene("Two");
  world.input().PushPointer(PointerKind::kDown, kMiddle.x, kMiddle.y);
  world.Frame(0.01f);
  EXPECT_EQ(rec.Joined(),
            "build (pointer down) "                   // input sampled, scene change
            "old.OnDisable old.OnDestroy "            // the old scene goes
            "a.Awake a.OnEnable v.Awake v.OnEnable "  // the new one wakes
            "ui.down "                                // UI pointer events
            "a.Start wait.begin v.Start "             // Start
            "a.Update v.Update "                      // no fixed step: Update
            "tween "                                  // tweens
            "a.LateUpdate "                           // LateUpdate
            "render "                                 // render hook
            "wait.end-of-frame");                     // end-of-frame waits
  rec.Clear();

  // Frame 2: 0.04 s, which with the 0.01 s carried over makes two fixed steps. The body is put
  // inside the gate in the first step; Update re-parents it and destroys the victim.
  a->on_fixed_update = [this] {
    if (body->transform()->position().z < 0.f) body->transform()->set_position(Vec3(0, 0, 10));
  };
  Vec3 placed;
  a->on_update = [&] {
    if (body->transform()->parent()) return;
    placed = body->transform()->position();
    body->transform()->SetParent(holder->transform(), true);
    Destroy(victim->game_object());
  };
  world.input().PushPointer(PointerKind::kUp, kMiddle.x, kMiddle.y);
  world.Frame(0.04f);
  EXPECT_EQ(rec.Joined(),
            "ui.up ui.click "                  // UI pointer events
            "a.FixedUpdate a.OnTriggerEnter "  // step 1: FixedUpdate, physics, trigger
            "a.FixedUpdate "                   // step 2
            "a.Update v.Update "               // Update
            "wait.next-frame wait.seconds "    // next-frame and seconds waits
            "timed call "                      // timed calls
            "tween "                           // tweens
            "a.LateUpdate "                    // LateUpdate
            "render "                          // render hook
            "wait.end-of-frame "               // end-of-frame waits
            "v.OnDisable v.OnDestroy");        // deferred destruction
  EXPECT_EQ(body->transform()->parent(), holder->transform());
  EXPECT_NEAR(glm::distance(body->transform()->position(), placed), 0.f, 1e-4f);
  EXPECT_NEAR(glm::distance(body->transform()->position(), Vec3(0, 0, 10)), 0.f, 1e-4f);
  EXPECT_NEAR(body->transform()->lossy_scale().x, 1.f, 1e-5f);
  EXPECT_GT(glm::distance(body->transform()->local_position(), placed),
            1.f);  // now in the holder's space
  rec.Clear();

  // Frame 3: one step. The re-parented body is still where it was, inside the gate.
  world.Frame(0.02f);
  EXPECT_EQ(rec.Joined(), "a.FixedUpdate a.Update tween a.LateUpdate render");
  EXPECT_NEAR(glm::distance(body->transform()->position(), Vec3(0, 0, 10)), 0.f, 1e-4f);
}

}  // namespace
}  // namespace eng
