// An unbound hub slot raised from every way the engine calls into a component: one error naming
// the slot, the raising step stops at the raise, and the game goes on. Then the raisers that
// choose otherwise: the optional splash, and the gates and cup volume that settle before they
// report.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/services/ads.h"
#include "engine/time/sequence.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/fruit/Blender.h"
#include "game/fruit/Destroy.h"
#include "game/fruit/Gate.h"
#include "game/fruit/ObsDestroy.h"
#include "game/fruit/Obstacle.h"
#include "game/fruit/SeedGate.h"
#include "game/fruit/fruit_types.h"

namespace {

using eng::GameObject;
using eng::Vec3;

// Leaves hub slots unbound, drives components through an engine world and counts the errors caught
// in the log. The first test walks a table of engine entry points: each case's drive function
// builds its objects and then steps frames or calls the engine service directly. A Raiser keeps
// the outcome in static fields that are reset before each case, and a separate Ticker shows
// whether the frame loop still runs. The later tests put real game components through the same
// situation, clearing Common's bindings before each world is built so no earlier listener can
// answer.
constexpr float kDt = 0.02f;  // one fixed step per frame

// Raises the unbound OnGecisUIOpen once per case, from the hook named in `hook` or from whatever
// calls Raise. `after` counts work past a raise; static, since OnDestroy outlives the object.
class Raiser : public eng::Component, public eng::PointerHandler {
 public:
  static inline std::string hook;
  static inline bool raised = false;
  static inline int after = 0;

  // The flag is set before the call because control is not expected back from it. Set afterwards,
  // it would stay false, and a hook such as Update would raise again each frame and spoil the
  // count of one error.
  void Raise() {
    if (raised) return;
    raised = true;
    Common::OnGecisUIOpen(1);
    ++after;
  }
  // Compares text, not pointers. With hook cleared no name matches, so the cases that call Raise
  // themselves leave all the overrides below inert.
  void On(const char* name) {
    if (hook == name) Raise();
  }
  void Awake() override { On("Awake"); }
  void OnEnable() override { On("OnEnable"); }
  void Start() override { On("Start"); }
  void FixedUpdate() override { On("FixedUpdate"); }
  void Update() override { On("Update"); }
  void LateUpdate() override { On("LateUpdate"); }
  void OnDisable() override { On("OnDisable"); }
  void OnDestroy() override { On("OnDestroy"); }
  void OnTriggerEnter(eng::Collider*) override { On("OnTriggerEnter"); }
  void OnPointerDown() override { On("OnPointerDown"); }

  // The raise comes after the suspension, so it happens while the engine is resuming the routine
  // and not in the call that started it.
  eng::Routine RaiseAfterAFrame() {
    co_await eng::NextFrame();
    Raise();
  }
  // The co_return is what makes this a coroutine. Without it the body would be a plain function
  // that returns no Routine.
  eng::Routine RaiseAtOnce() {
    Raise();
    co_return;
  }
  // The raise happens inside an awaited routine: the awaiting one must stop too.
  eng::Routine AwaitWaitingRaiser() {
    co_await RaiseAfterAFrame();
    // Raise's own counter cannot show whether the outer routine was resumed after the inner one
    // failed, so this one counts that separately. Either increment makes the test's check for zero
    // fail.
    ++after;
  }
  eng::Routine AwaitImmediateRaiser() {
    // The outer routine waits a frame first, so it has already been suspended and resumed when the
    // inner one raises without waiting at all.
    co_await eng::NextFrame();
    co_await RaiseAtOnce();
    ++after;
  }
};

// Counts frames: the game goes on after the fault.
class Ticker : public eng::Component {
 public:
  // Lives on an object of its own, so the count moves only if the engine still updates components
  // other than the one that raised.
  int ticks = 0;
  void Update() override { ++ticks; }
};

struct Case {
  const char* path;
  // Sets the path up on a fresh scene and makes the engine call it.
  std::function<void(eng::World&, eng::Scene&)> drive;
};

Raiser* Make(eng::Scene& s) { return s.CreateObject("Raiser")->AddComponent<Raiser>(); }

void Frames(eng::World& w, int n) {
  for (int i = 0; i < n; ++i) w.Frame(kDt);
}

// Covers the hooks that need nothing but frames, plus the two that need the object switched off or
// destroyed. Update may run several times over these frames, but the raised flag keeps that to one
// raise.
void Hook(const char* name, eng::World& w, eng::Scene& s) {
  // Has to be set before Make, since Awake and OnEnable can run as early as the moment the
  // component is added.
  Raiser::hook = name;
  Raiser* r = Make(s);
  Frames(w, 2);
  if (Raiser::hook == "OnDisable") r->game_object()->SetActive(false);
  // The Raiser must not be touched after this. The test reads only its static fields, which remain
  // valid.
  if (Raiser::hook == "OnDestroy") eng::Destroy(r->game_object());
  Frames(w, 2);
}

// Built once on first use. The drive functions capture nothing from outside and get their world
// and scene as arguments, so one table serves a new world per case.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Awake", [](eng::World& w, eng::Scene& s) { Hook("Awake", w, s); }},
      {"OnEnable", [](eng::World& w, eng::Scene& s) { Hook("OnEnable", w, s); }},
      {"Start", [](eng::World& w, eng::Scene& s) { Hook("Start", w, s); }},
      {"FixedUpdate", [](eng::World& w, eng::Scene& s) { Hook("FixedUpdate", w, s); }},
      {"Update", [](eng::World& w, eng::Scene& s) { Hook("Update", w, s); }},
      {"LateUpdate", [](eng::World& w, eng::Scene& s) { Hook("LateUpdate", w, s); }},
      {"OnDisable", [](eng::World& w, eng::Scene& s) { Hook("OnDisable", w, s); }},
      {"OnDestroy", [](eng::World& w, eng::Scene& s) { Hook("OnDestroy", w, s); }},
      {"trigger",
       [](eng::World& w, eng::Scene& s) {
         Raiser::hook = "OnTriggerEnter";
         Raiser* r = Make(s);
         // Neither object is moved, so the sphere of radius 0.5 starts inside the box of size 2
         // and the contact needs no motion.
         auto* box = r->game_object()->AddComponent<eng::BoxCollider>();
         box->set_size(Vec3(2.f));
         box->set_is_trigger(true);
         GameObject* body = s.CreateObject("Body");
         body->AddComponent<eng::SphereCollider>()->set_radius(0.5f);
         body->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
         Frames(w, 3);
       }},
      {"timed call",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         // The delay of 0.05 s is passed on the third frame, at 0.06 s; five frames leave some
         // margin.
         r->Invoke("Later", 0.05f, [r] { r->Raise(); });
         Frames(w, 5);
       }},
      {"sequence",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         r->StartCoroutine("Raising", r->RaiseAfterAFrame());
         Frames(w, 3);
       }},
      {"awaited sequence after a wait",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         r->StartCoroutine("Awaiting", r->AwaitWaitingRaiser());
         Frames(w, 3);
       }},
      {"awaited sequence at once",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         r->StartCoroutine("Awaiting", r->AwaitImmediateRaiser());
         Frames(w, 3);
       }},
      {"tween completion",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         // Completion is due once 0.05 s have passed, so the five frames, 0.1 s in all, run beyond
         // the tween's end.
         eng::Tweens::Move(r->transform(), Vec3(1.f), 0.05f).OnComplete([r] { r->Raise(); });
         Frames(w, 5);
       }},
      {"tween setter",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         // A setter can be called on several frames of the tween. Only the first call raises, so
         // one error is still the right count.
         eng::Tweens::Float([] { return 0.f; }, [r](float) { r->Raise(); }, 1.f, 0.05f);
         Frames(w, 5);
       }},
      {"UI listener",
       [](eng::World&, eng::Scene& s) {
         Raiser* r = Make(s);
         eng::UiEvent click;
         click.AddListener([r] { r->Raise(); });
         // Invoke calls the listeners directly, so this case runs no frames.
         click.Invoke("on_click of Raiser");
       }},
      {"UI binding",
       [](eng::World&, eng::Scene& s) {
         Raiser* r = Make(s);
         eng::UiEvent click;
         // Names its target by text: the type "HubRaiser" and the method "Raise" are the names the
         // test registers before it goes through the cases.
         click.bindings.push_back(
             {"Raiser", eng::Handle<GameObject>(r->game_object()), "HubRaiser", "Raise", {}});
         click.Invoke("on_click of Raiser");
       }},
      {"pointer handler",
       [](eng::World& w, eng::Scene& s) {
         // Fixes the picture size the press below relies on: 540, 960 is the middle of 1080 by
         // 1920. Anchors from 0 to 1 stretch the area over the canvas, so the press lands on it.
         eng::Screen::SetSize(1080, 1920);
         Raiser::hook = "OnPointerDown";
         GameObject* canvas = s.CreateObject("Canvas");
         canvas->AddComponent<eng::Canvas>();
         GameObject* area = s.CreateObject("Area", canvas->transform());
         auto* rect = area->AddComponent<eng::RectTransform>();
         rect->anchor_min = eng::Vec2(0.f);
         rect->anchor_max = eng::Vec2(1.f);
         // Gives the area something a pointer can hit; the Raiser beside it then receives the
         // press.
         area->AddComponent<eng::Image>()->raycast_target = true;
         area->AddComponent<Raiser>();
         Frames(w, 1);
         w.input().PushPointer(eng::PointerKind::kDown, 540.f, 960.f);
         Frames(w, 2);
       }},
      {"animation event",
       [](eng::World& w, eng::Scene& s) {
         Raiser* r = Make(s);
         GameObject* go = r->game_object();
         // Switched off while the Animation is filled in, so that it becomes active with its clip
         // already set and can start playing by itself.
         go->SetActive(false);
         auto* anim = go->AddComponent<eng::Animation>();
         // The event sits at 0.05 s of a 0.1 s clip, and ten frames make 0.2 s, so playback passes
         // both the event and the clip's end.
         anim->clips.push_back(eng::AnimationClip{"Pulse", 0.1f, false, {{0.05f, "Raise", {}}}});
         anim->clip = "Pulse";
         anim->play_automatically = true;
         go->SetActive(true);
         Frames(w, 10);
       }},
      {"advert callback",
       [](eng::World&, eng::Scene& s) {
         Raiser* r = Make(s);
         // The settings are shared by the whole process, so they are put back at the end;
         // otherwise later users would inherit the zero countdown.
         const eng::AdNetworkSettings saved = eng::AdNetwork::settings();
         eng::AdNetworkSettings quick;
         quick.countdown_seconds = 0.f;
         quick.auto_close = false;
         eng::AdNetwork::Configure(quick);
         eng::RewardedAd ad("unit");
         ad.on_user_earned_reward = [r] { r->Raise(); };
         ad.LoadAd(eng::AdRequest{});
         ad.Show();
         // Polled by hand with no time passing, which works because the countdown is 0. Auto close
         // is off, so the case itself decides when the advert closes, and polls once more
         // afterwards.
         ad.Poll(0.f);
         ad.Close();
         ad.Poll(0.f);
         eng::AdNetwork::Configure(saved);
       }},
  };
  return cases;
}

TEST(HubBoundary, EmptySlotIsReportedOnceByNameAndStopsOnlyTheRaisingStep) {
  // Done once, ahead of the loop, because cases that call Raise by name depend on it.
  eng::RegisterType<Raiser>("HubRaiser").Method("Raise", &Raiser::Raise);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.path);
    // The bindings and Raiser's fields are static and outlive each world, so what the previous
    // case left in them must go before the next one is driven.
    Common::ClearAllBindings();
    Raiser::hook.clear();
    Raiser::raised = false;
    Raiser::after = 0;
    eng::World world;
    eng::Scene* scene = world.scenes().CreateEmpty();
    auto* ticker = scene->CreateObject("Ticker")->AddComponent<Ticker>();
    {
      eng::LogCapture logs;
      c.drive(world, *scene);
      EXPECT_TRUE(Raiser::raised) << "the path never ran";
      EXPECT_EQ(Raiser::after, 0) << "the step went on past the raise";
      // Taken together, the two counts show that the single error logged is the one naming the
      // slot: a second error of another kind would break the first count, a wrong name the second.
      EXPECT_EQ(logs.Count(eng::LogLevel::kError), 1);
      EXPECT_EQ(logs.Count(eng::LogLevel::kError, "empty hub slot OnGecisUIOpen"), 1);
    }
    // Compared with a snapshot because the cases differ in how many frames they run. The UI
    // listener case runs none, so its count goes from 0 to 2.
    const int ticks = ticker->ticks;
    Frames(world, 2);
    EXPECT_EQ(ticker->ticks, ticks + 2);
  }
  Common::ClearAllBindings();
}

// A crowd figure as the hazards and the blender see it.
GameObject* Figure(eng::Scene& s, const Vec3& at = Vec3(0.f)) {
  GameObject* go = s.CreateObject("elma");
  // Callers that need another kind of visitor change this tag right after the call, before any
  // frame runs, so no component meets the figure under the wrong one.
  go->set_tag("Running");
  go->transform()->set_position(at);
  go->AddComponent<eng::SphereCollider>()->set_radius(0.3f);
  go->AddComponent<eng::Rigidbody>()->set_is_kinematic(true);
  return go;
}

TEST(HubBoundary, FiguresAreTakenQuietlyWhenNobodyListensForTheSplash) {
  using Touch = std::function<void(eng::Scene&, eng::Collider*)>;
  const std::vector<std::pair<const char*, Touch>> raisers = {
      {"Obstacle",
       [](eng::Scene& s, eng::Collider* c) {
         s.CreateObject("Saw")->AddComponent<Obstacle>()->OnTriggerEnter(c);
       }},
      {"ObsDestroy",
       [](eng::Scene& s, eng::Collider* c) {
         s.CreateObject("Pit")->AddComponent<ObsDestroy>()->OnTriggerEnter(c);
       }},
      {"Destroy",
       [](eng::Scene& s, eng::Collider* c) {
         s.CreateObject("Hit")->AddComponent<Destroy>()->OnTriggerEnter(c);
       }},
      {"Blender",
       [](eng::Scene& s, eng::Collider* c) {
         auto* blender = s.CreateObject("Blender")->AddComponent<Blender>();
         blender->OnTriggerEnter(c);
         // The figure is counted even though no one listens for the splash.
         EXPECT_EQ(blender->FruitsCount, 1);
       }},
  };
  for (const auto& [name, touch] : raisers) {
    SCOPED_TRACE(name);
    Common::ClearAllBindings();
    eng::World world;
    eng::Scene* scene = world.scenes().CreateEmpty();
    // The touch is a direct call to OnTriggerEnter, so the figure can stand 50 units away from the
    // hazard, where no physical contact adds a second one. The handle turns false once the object
    // is gone.
    eng::Handle<GameObject> figure(Figure(*scene, Vec3(0, 0, 50)));
    eng::LogCapture logs;
    touch(*scene, figure->GetComponent<eng::Collider>());
    // Gives a destruction put off to the end of the frame time to happen before the handle is
    // checked.
    world.Frame(kDt);
    EXPECT_FALSE(figure);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError), 0);
  }
}

TEST(HubBoundary, GatesAndTheCupVolumeSettleBeforeReportingAMissingListener) {
  RegisterFruitTypes();
  {
    SCOPED_TRACE("seed gate pass with no runner");
    Common::ClearAllBindings();
    eng::World world;
    eng::Scene* scene = world.scenes().CreateEmpty();
    GameObject* gate = scene->CreateObject("Gate", scene->CreateObject("Group")->transform());
    auto* box = gate->AddComponent<eng::BoxCollider>();
    box->set_size(Vec3(3.f));
    box->set_is_trigger(true);
    gate->AddComponent<SeedGate>()->Info.name = "positive";
    // Lets the gate start up before the capture begins and before the figure exists, so the log
    // holds only what the pass causes.
    Frames(world, 1);
    eng::LogCapture logs;
    Figure(*scene)->set_tag("Player");
    // 30 frames are 0.6 s, time for the gate to sink and hide. They also show that a figure
    // standing in the box all that while gives one error, not one per frame.
    Frames(world, 30);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError), 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError, "empty hub slot GetSGateInfo"), 1);
    EXPECT_FALSE(box->enabled());
    EXPECT_FALSE(gate->active_self()) << "sunk and hidden";
  }
  {
    SCOPED_TRACE("count gate with no colour source");
    Common::ClearAllBindings();
    eng::World world;
    eng::Scene* scene = world.scenes().CreateEmpty();
    GameObject* go = scene->CreateObject("Gate");
    auto* look = go->AddComponent<eng::MeshRenderer>();
    look->shared_materials = {std::make_shared<eng::Material>()};
    auto* gate = go->AddComponent<Gate>();
    gate->rend = eng::Handle<eng::Renderer>(look);
    gate->GateNo = eng::Handle<eng::TextMesh>(go->AddComponent<eng::TextMesh>());
    // Opened before the first frame, unlike in the block above, because here the error is expected
    // from the gate's own start.
    eng::LogCapture logs;
    Frames(world, 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError), 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError, "empty hub slot OnGetColor"), 1);
    // The value and its label are in place although the colour request failed, so the gate must
    // settle both before it asks for the colour.
    EXPECT_GT(gate->Info.value, 0);
    EXPECT_FALSE(gate->GateNo->text.empty());
  }
  {
    SCOPED_TRACE("cup knocked off with no stack listening");
    Common::ClearAllBindings();
    eng::World world;
    eng::Scene* scene = world.scenes().CreateEmpty();
    GameObject* volume = scene->CreateObject("Hit");
    auto* own = volume->AddComponent<eng::BoxCollider>();
    own->set_size(Vec3(2.f));
    own->set_is_trigger(true);
    // 0.1 s is five frames of 0.02 s. The volume must be off after the first frame and on again
    // after ten more, which make 0.2 s.
    volume->AddComponent<Destroy>()->sleepDuration = 0.1f;
    Frames(world, 1);
    eng::LogCapture logs;
    Figure(*scene)->set_tag("Bardak");
    Frames(world, 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError), 1);
    EXPECT_EQ(logs.Count(eng::LogLevel::kError, "empty hub slot OnRemoveGlass"), 1);
    EXPECT_FALSE(own->enabled());
    Frames(world, 10);
    EXPECT_TRUE(own->enabled()) << "the volume re-arms";
  }
  Common::ClearAllBindings();
}

}  // namespace
