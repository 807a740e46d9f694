// The blender hand-over: cup counts and colours, the finish line, swallowing, blending under the
// finger, pouring and the hand-over to the manager; and the liquid wobble.
#include "game/fruit/Blender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"
#include "engine/world/world.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/fruit/Wobble.h"
#include "game/fruit/blender_types.h"
#include "game/services/SoundManager.h"
#include "tests/support/game_fixture.h"
#include "tests/support/hub_recorder.h"
#include "tests/support/recorder.h"

namespace {

using eng::GameObject;
using eng::Vec3;
using eng::test::Recorder;

// Frame length of the tests, 50 frames per simulated second, so frame counts read as time: 15
// frames are 0.3 s and 30 frames 0.6 s.
constexpr float kDt = 0.02f;

// A sound as the fixture's sound hook records it: "s<index>+" played, "s<index>-" stopped.
std::string S(RunnerSound sound, bool on) {
  // The sign separates a start from a stop of the same sound, so the two can be counted apart in
  // one log.
  return "s" + std::to_string(int(sound)) + (on ? "+" : "-");
}
// These are built with S itself, so they match the strings the sound hook records character for
// character.
const std::string kPourOn = S(RunnerSound::kCupGlug, true);
const std::string kSquishOn = S(RunnerSound::kJuicySquish, true);
const std::string kWhirrOn = S(RunnerSound::kBlenderWhirr, true);
const std::string kWhirrOff = S(RunnerSound::kBlenderWhirr, false);

// Puts the kind into the red channel, so each kind gets its own colour and an equality check on a
// colour tells which kind was used. Kind 3 gives red 0.3.
eng::Color KindColour(int kind) { return eng::Color(float(kind) / 10.f, 0.5f, 0.25f, 1.f); }

// Drives a Blender with hand-made contacts and scripted touch, and gathers sounds and hub events
// in one recorder, so a single string shows their order across both sources.
class BlenderTest : public game_test::GameTest {
 protected:
  // The hook must be in place before a sound plays. On each glug start it also reads the liquid's
  // fill level through blender, so MakeBlender has to run before a pour can begin.
  void SetUp() override {
    RegisterBlenderTypes();
    eng::Random::Seed(3);
    SoundManager::OnPlaySound = [this](int i, bool on) {
      rec.Add(S(RunnerSound(i), on));
      // Sampling at the moment the glug starts makes fills[n] the level left in the blender at
      // pour n, whatever the level does between pours.
      if (i == int(RunnerSound::kCupGlug) && on)
        fills.push_back(blender->SmoothieMt->GetFloat("_FillAmount"));
    };
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }

  // Hub listeners, after any manager so its answers are the ones replaced.
  void Hub() {
    // Cup template, parked far below the scene. The order of its children matters: Glass takes
    // index 0 and PlainCup index 1, which is where CupColours looks.
    GameObject* cup = scene->CreateObject("Cup");
    cup->transform()->set_position(Vec3(0, -100, 0));
    scene->CreateObject("Glass", cup->transform());
    GameObject* plain = scene->CreateObject("PlainCup", cup->transform());
    // Two materials, because the cup's liquid colour is read from slot 1; slot 0 is a plain
    // filler.
    plain->AddComponent<eng::MeshRenderer>()->shared_materials = {
        std::make_shared<eng::Material>(), std::make_shared<eng::Material>("Liquid")};
    // Stands in for the manager, the camera and the screens: answers colours and the cup,
    // records what the blender raises.
    stub.Answer(Common::OnGetColor, KindColour);
    // Answers with the same template whatever argument is asked for. The lambda holds a raw
    // pointer, so the cup must live as long as the binding is used.
    stub.Answer(Common::OnGetBardak, [cup](int) { return cup; });
    stub.Listen(Common::OnGecisUIOpen, [](int screen) { return "ui" + std::to_string(screen); });
    // The suffix tells a chapter report that carries a target from one without: the finish line
    // gives "chapter1+target", the hand-over plain "chapter2".
    stub.Listen(Common::OnChapterCompleted, [](const ChapterInfo& info) {
      return "chapter" + std::to_string(info._chapterIndex) + (info._target ? "+target" : "");
    });
    stub.Listen(Common::OnCameraUpdate, [](int i) { return "camera" + std::to_string(i); });
    stub.Listen(Common::SpawnBlood, [](Vec3) { return "blood"; });
  }

  // The blender with its animator, spinning liquid (disabled wobble) and targets; started.
  Blender* MakeBlender() {
    // Wires the fields after adding the component but before the one frame at the end, so the
    // blender starts with its references already set.
    GameObject* go = scene->CreateObject("Blender");
    go->AddComponent<eng::BoxCollider>()->set_is_trigger(true);
    auto* animator = go->AddComponent<eng::Animator>();
    animator->parameters = {{"Blob", eng::AnimatorParameterType::kBool},
                            {"Jump", eng::AnimatorParameterType::kTrigger},
                            {"Shake", eng::AnimatorParameterType::kBool}};
    GameObject* liquid = scene->CreateObject("Smoothie", go->transform());
    auto* r = liquid->AddComponent<eng::MeshRenderer>();
    r->shared_materials = {std::make_shared<eng::Material>("Liquid")};
    // Left disabled so that a later check can show that Control is what switches the wobble on.
    liquid->AddComponent<Wobble>()->set_enabled(false);
    GameObject* spawn = scene->CreateObject("Spawn");
    spawn->transform()->set_position(Vec3(0, 5, 0));
    GameObject* jump = scene->CreateObject("Jump");
    // The z of 10 is the start of the cup row: cup c is expected to land at z = 10 + 1.3 * c.
    jump->transform()->set_position(Vec3(2, 0, 10));
    blender = go->AddComponent<Blender>();
    blender->anim = animator;
    blender->Smoothie = liquid->transform();
    blender->rend = r;
    blender->SpawnTarget = spawn->transform();
    blender->JumpTarget = jump->transform();
    Frames(1);
    return blender;
  }

  // The object's name carries the fruit kind and its tag decides whether it counts, so tests vary
  // the two separately.
  GameObject* Figure(const std::string& kind, const char* tag = "Running") {
    GameObject* go = scene->CreateObject(kind);
    go->set_tag(tag);
    go->transform()->set_position(Vec3(0, 1, 0));
    figure_colliders.push_back(go->AddComponent<eng::SphereCollider>());
    return go;
  }
  // Calls the trigger handler directly instead of going through physics, so each call is exactly
  // one contact and several can fall within the same frame.
  void Swallow(const std::string& kind) {
    blender->OnTriggerEnter(Figure(kind)->GetComponent<eng::SphereCollider>());
  }

  // Finger down for the whole blend: ends after 2.84 s of hold.
  void HoldFinger() { world.input().Attach(*eng::ScriptedInput::Parse("0 hold 10 10 60")); }

  // Control and blending under a held finger, up to the third cup poured.
  void BlendAndPour() {
    // Needs at least one figure swallowed before it, and leaves the cups in Bardaklar for the
    // caller to inspect.
    HoldFinger();
    // Swallowing armed a delayed Control. Left pending, it would fire during the blend that the
    // next line starts by hand.
    blender->CancelInvoke("Control");  // started by hand here
    blender->Control();
    // Stops as soon as the third glug starts. The limit of 500 frames, 10 s, keeps a blender that
    // never pours from hanging the run.
    for (int i = 0; i < 500 && rec.Count(kPourOn) < 3; ++i) world.Frame(kDt);
  }

  // Reads the liquid colour of each cup in pouring order. Call it before the hand-over to the
  // manager, which empties Bardaklar.
  std::vector<eng::Color> CupColours() const {
    std::vector<eng::Color> out;
    for (auto& cup : blender->Bardaklar)
      out.push_back(cup->GetChild(1)
                        ->game_object()
                        ->GetComponent<eng::MeshRenderer>()
                        ->shared_material(1)
                        ->GetColor("_Colour"));
    return out;
  }

  // Declared ahead of stub, which is given its address, so the recorder is constructed first and
  // destroyed last.
  Recorder rec;
  std::vector<float> fills;
  std::vector<eng::Collider*> figure_colliders;
  game_test::HubRecorder stub{&rec};
  // Null until MakeBlender runs. The finish line and wobble tests never set it, which works
  // because they start no glug.
  Blender* blender = nullptr;
};

TEST(BlenderCups, CountIsAtLeastThreeAndOnePerFifteen) {
  struct Case {
    int figures, cups;
  };
  // The rows sit around the steps of max(3, figures / 15) in whole numbers: 59 / 15 is 3, 60 / 15
  // is 4, 74 still gives 4 and 75 gives 5. For 31 figures the division gives 2 and the minimum
  // lifts it to 3.
  for (Case c : {Case{0, 3}, Case{14, 3}, Case{20, 3}, Case{29, 3}, Case{31, 3}, Case{45, 3},
                 Case{59, 3}, Case{60, 4}, Case{74, 4}, Case{75, 5}, Case{150, 10}})
    EXPECT_EQ(Blender::CupCount(c.figures), c.cups) << c.figures << " figures";
}

// Uses a Blender in its isFinish role, which needs only a trigger box and a target here, with no
// animator or liquid.
TEST_F(BlenderTest, FinishLineRaisesChapterOneOnceAndStopsTheRunSound) {
  Hub();
  GameObject* go = scene->CreateObject("Finish");
  auto* box = go->AddComponent<eng::BoxCollider>();
  box->set_is_trigger(true);
  auto* line = go->AddComponent<Blender>();
  line->isFinish = true;
  line->target = scene->CreateObject("Mouth")->transform();
  Frames(1);

  // A body without a crowd tag must leave the line armed, otherwise the real crowd behind it would
  // raise nothing.
  line->OnTriggerEnter(Figure("elma", "Untagged")->GetComponent<eng::SphereCollider>());
  EXPECT_EQ(rec.Joined(), "");
  line->OnTriggerEnter(Figure("elma")->GetComponent<eng::SphereCollider>());
  // The handler is called by hand, so a disabled box cannot hold this second figure back. The
  // unchanged record shows that the handler itself ignores it.
  line->OnTriggerEnter(Figure("muz", "Idleing")->GetComponent<eng::SphereCollider>());
  EXPECT_EQ(rec.Joined(), "chapter1+target " + S(RunnerSound::kCrowdMusic, false));
  EXPECT_FALSE(box->enabled());
}

TEST_F(BlenderTest, SwallowingRecordsKindsOnceAndDestroysFigures) {
  Hub();
  MakeBlender();
  GameObject* a = Figure("karpuz");
  // The handle turns false once its object is destroyed, which makes the removal visible without
  // touching a dead pointer.
  eng::Handle<GameObject> first(a);
  blender->OnTriggerEnter(a->GetComponent<eng::SphereCollider>());
  Swallow("elma");
  Swallow("karpuz");
  Swallow("no such fruit");
  // Destruction takes effect at the end of a frame, so one frame has to pass before the handle is
  // checked.
  Frames(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(blender->FruitsCount, 4);
  // Kinds are kept once each in order of first arrival: the second karpuz adds to FruitsCount but
  // not here, and the unknown name is recorded as ananas.
  EXPECT_EQ(blender->havedColors,
            (std::vector<int>{int(Fruits::karpuz), int(Fruits::elma), int(Fruits::ananas)}));
  EXPECT_TRUE(blender->anim->GetBool("Blob"));
  EXPECT_EQ(rec.Count("blood"), 4);
  EXPECT_EQ(rec.Count(kSquishOn), 1) << "the swallow sound is throttled to once per 0.5 s";
  // 0.6 s, just past the 0.5 s throttle, so the next swallow may sound again.
  Frames(30);
  Swallow("elma");
  EXPECT_EQ(rec.Count(kSquishOn), 2);
}

TEST_F(BlenderTest, ControlRunsFourTenthsAfterTheLastFigure) {
  Hub();
  MakeBlender();
  for (int i = 0; i < 5; ++i) {  // a figure every 0.3 s keeps re-arming the delay
    // Each wait is 0.3 s, shorter than the 0.4 s delay, so a timer that was not restarted by the
    // next swallow would fire during the second round.
    Swallow("muz");
    Frames(15);
    EXPECT_FALSE(blender->finishQueue) << "figure " << i;
  }
  // Together with the 15 frames at the end of the loop this makes 21 frames, the first whole frame
  // count clearly past 0.4 s.
  Frames(6);  // 0.42 s after the last one
  EXPECT_TRUE(blender->finishQueue);
  EXPECT_FALSE(blender->anim->GetBool("Blob"));
  EXPECT_EQ(blender->SmoothieMt->GetColor("_Colour"), KindColour(int(Fruits::muz)));
  EXPECT_TRUE(blender->rend->game_object()->GetComponent<Wobble>()->enabled());

  Swallow("elma");  // late figures are counted but do not restart blending
  EXPECT_EQ(blender->FruitsCount, 6);
  EXPECT_FALSE(blender->IsInvoking("Control"));
}

// Follows one touch script through down, up and down again, clearing the record between phases so
// each comparison holds just that phase's events.
TEST_F(BlenderTest, LiftingAndLayingTheFingerTogglesShakeAndKeepsProgress) {
  Hub();
  MakeBlender();
  Swallow("elma");
  world.input().Attach(*eng::ScriptedInput::Parse("0.1 down 10 10\n0.6 up 10 10\n1.6 down 10 10"));
  blender->CancelInvoke("Control");  // started by hand here
  blender->Control();
  auto spun = [&] { return blender->Smoothie->local_euler_angles().z; };

  Frames(20);  // 0.4 s: held since 0.1
  EXPECT_TRUE(blender->anim->GetBool("Shake"));
  // One ui4 comes ahead of the whirr and belongs to Control. After that, each change of the finger
  // gives a whirr start or stop followed by its own ui4.
  EXPECT_EQ(rec.Joined(), "blood " + kSquishOn + " ui4 " + kWhirrOn + " ui4");
  rec.Clear();

  Frames(20);  // lifted at 0.6
  EXPECT_FALSE(blender->anim->GetBool("Shake"));
  EXPECT_EQ(rec.Joined(), kWhirrOff + " ui4");
  const float after_first_hold = spun();
  // Half a second of hold turns the liquid about 240 degrees, or 480 per second. One frame is 9.6
  // degrees, so a tolerance of 11 allows the hold to be one frame longer or shorter.
  EXPECT_NEAR(after_first_hold, 240.f, 11.f);
  Frames(38);
  // Exact equality is intended, since even a tiny turn while the finger is up would be wrong.
  EXPECT_EQ(spun(), after_first_hold) << "no spin while the finger is up";
  rec.Clear();

  Frames(12);  // laid again at 1.6: the spin goes on from where it stopped
  EXPECT_TRUE(blender->anim->GetBool("Shake"));
  EXPECT_EQ(rec.Joined(), kWhirrOn + " ui4");
  EXPECT_GT(spun(), after_first_hold);
  // About 0.2 s of the second hold adds roughly 100 degrees. The sum stays under 360, so the angle
  // does not wrap and can be compared directly.
  EXPECT_LT(spun(), after_first_hold + 130.f);
}

TEST_F(BlenderTest, BlendingEndsAfterHeldTimeAndPoursThreeCupsWithFallingFill) {
  Hub();
  MakeBlender();
  for (int i = 0; i < 14; ++i) Swallow("cilek");
  HoldFinger();
  blender->CancelInvoke("Control");  // started by hand here
  blender->Control();
  // The blend needs 2.84 s of hold. 140 frames give 2.8 s and the next three reach 2.86 s, so the
  // end is pinned to within a few frames.
  Frames(140);  // 2.8 s held: still blending
  EXPECT_TRUE(blender->anim->GetBool("Shake"));
  Frames(3);
  EXPECT_FALSE(blender->anim->GetBool("Shake"));
  EXPECT_EQ(rec.Count(kWhirrOff), 1);
  // Identity rotation, with w first: the spin gathered during the blend is dropped when blending
  // ends.
  EXPECT_EQ(blender->Smoothie->local_rotation(), eng::Quat(1, 0, 0, 0));

  // Eight seconds, enough for the pause after the blend and the three pours.
  Frames(400);
  EXPECT_EQ(blender->FruitsCount, 10);
  EXPECT_EQ(rec.Count(kPourOn), 3);
  ASSERT_EQ(fills.size(), 3u);
  // The level is 2 lower at each pour, 4.4, 2.4 and 0.4, so the third cup still starts above zero.
  EXPECT_NEAR(fills[0], 4.4f, 1e-5f);
  EXPECT_NEAR(fills[1], 2.4f, 1e-5f);
  EXPECT_NEAR(fills[2], 0.4f, 1e-5f);
  EXPECT_EQ(rec.Count("camera2"), 1);
}

TEST_F(BlenderTest, CupColoursRunOverTheSwallowedKinds) {
  struct Case {
    std::vector<std::string> kinds;
    std::vector<Fruits> colours;
  };
  // With three cups, the rows fit the index (cup + 1) * kinds / 3 in whole numbers, held at the
  // last kind. Four kinds give 1, 2 and 4 lowered to 3, so the first kind is left out; two kinds
  // give 0, 1 and 2 lowered to 1.
  const std::vector<Case> cases = {
      {{"elma"}, {Fruits::elma, Fruits::elma, Fruits::elma}},
      {{"elma", "muz", "cilek", "limon"}, {Fruits::muz, Fruits::cilek, Fruits::limon}},
      {{"elma", "muz"}, {Fruits::elma, Fruits::muz, Fruits::muz}},
  };
  for (const Case& c : cases) {
    // Each round needs fresh bindings and an empty record. BlendAndPour counts glugs from the
    // record, so three left from the round before would end it at once.
    Common::ClearAllBindings();
    rec.Clear();
    scene = world.scenes().CreateEmpty();
    Hub();
    MakeBlender();
    for (const auto& kind : c.kinds) Swallow(kind);
    BlendAndPour();
    std::vector<eng::Color> want;
    for (Fruits f : c.colours) want.push_back(KindColour(int(f)));
    EXPECT_EQ(CupColours(), want) << c.kinds.size() << " kinds";
  }
}

TEST_F(BlenderTest, CupsLandInARowAndReachTheManagerInOrder) {
  // The manager is created before Hub so that the stub's answers for colours and cups replace the
  // manager's own.
  GameObject* gm_go = scene->CreateObject("GM");
  gm_go->set_tag("GameController");
  auto* gm = gm_go->AddComponent<GameManager>();
  Hub();
  MakeBlender();
  // 60 figures make 4 cups, one more than the minimum, so the count depends on the crowd.
  for (int i = 0; i < 60; ++i) Swallow("elma");
  HoldFinger();
  blender->CancelInvoke("Control");  // started by hand here
  blender->Control();
  // Pouring starts 1 s after the blend; the last of 4 cups has landed 1 s after its jump.
  std::vector<eng::Transform*> cups;
  for (int i = 0; i < 400 && !rec.Count("chapter2"); ++i) {
    world.Frame(kDt);
    if (blender->Bardaklar.size() == 4 && cups.empty()) {
      // Keeps raw pointers while the list is full, because the hand-over empties Bardaklar and the
      // cups are still checked after it.
      for (auto& c : blender->Bardaklar) cups.push_back(c.get());
    }
    if (cups.size() == 4 && blender->Bardaklar.size() == 4 && rec.Count(kPourOn) == 4 &&
        !rec.Count("landed")) {
      // 1.2 s after the last glug began, past the 1 s the last cup needs to land, so the row is at
      // rest when measured.
      Frames(60);
      for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(cups[c]->position().z, 10.f + 1.3f * float(c), 1e-3f) << "cup " << c;
      EXPECT_NEAR(cups[0]->local_scale().x, 1.f, 1e-3f);
      // Marks the row as checked so the block runs once. If the hand-over came during the wait
      // above, this entry would follow chapter2 and break the last comparison.
      rec.Add("landed");
    }
  }
  ASSERT_EQ(cups.size(), 4u);
  EXPECT_TRUE(blender->Bardaklar.empty());
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(cups[c]->parent(), gm->transform());
    // The order under the manager must match the pouring order.
    EXPECT_EQ(cups[c]->sibling_index(), c);
  }
  const std::string all = rec.Joined();
  const auto chapter2 = all.find("chapter2");
  ASSERT_NE(chapter2, std::string::npos);
  // Compares to the end of the record, so nothing may follow ui0, and the chapter report must
  // carry no target.
  EXPECT_EQ(all.substr(chapter2), "chapter2 ui0");
}

// The object never moves here, so nothing adds to the wobble and what remains is the decay and the
// wave written to the material.
TEST_F(BlenderTest, WobbleDiesDownAtRestAndFeedsTheMaterial) {
  GameObject* go = scene->CreateObject("Liquid");
  go->AddComponent<eng::MeshRenderer>()->shared_materials = {std::make_shared<eng::Material>()};
  auto* w = go->AddComponent<Wobble>();
  w->MaxWobble = 0.05f;
  Frames(1);
  EXPECT_EQ(w->MaxWobbleX, 0.05f) << "the x step follows MaxWobble unless index is 1";
  w->wobbleAmountToAddX = 0.5f;
  w->wobbleAmountToAddZ = -0.25f;
  Frames(1);
  // One frame takes off a share equal to the frame time: 0.5 becomes 0.5 * 0.98 = 0.49.
  EXPECT_NEAR(w->wobbleAmountToAddX, 0.5f * (1 - kDt), 1e-6f);
  EXPECT_NEAR(w->wobbleAmountToAddZ, -0.25f * (1 - kDt), 1e-6f);
  // Read after the frame, so it uses the same time value the component used for its wave.
  const float wave = std::sin(5.f * float(eng::Time::time()));
  EXPECT_NEAR(w->mat->GetFloat("_WobbleX"), w->wobbleAmountToAddX * wave, 1e-6f);
  EXPECT_NEAR(w->mat->GetFloat("_WobbleZ"), w->wobbleAmountToAddZ * wave, 1e-6f);
  Frames(200);
  // 200 frames leave 0.98 to the power 200, about 0.018 of the start, which is under the 0.03
  // allowed.
  EXPECT_LT(std::abs(w->wobbleAmountToAddX), 0.5f * 0.03f);
}

TEST_F(BlenderTest, WobbleRespondsToMotionAndTurning) {
  GameObject* go = scene->CreateObject("Liquid");
  go->AddComponent<eng::MeshRenderer>()->shared_materials = {std::make_shared<eng::Material>(),
                                                             std::make_shared<eng::Material>()};
  auto* w = go->AddComponent<Wobble>();
  // Index 1 selects the second material slot and also keeps MaxWobbleX at its own value instead of
  // copying MaxWobble.
  w->index = 1;
  w->MaxWobble = 0.04f;
  w->MaxWobbleX = 0.01f;
  // Lets the component start and settle, so the first measured motion is the move below and not
  // the placement of the object.
  Frames(2);
  ASSERT_EQ(w->wobbleAmountToAddX, 0.f);
  go->transform()->set_position(Vec3(0.1f, 0, 0));  // 5 units/s along +x: a full x step
  Frames(1);
  // The sign is opposite to the motion, and the size is the 0.01 of MaxWobbleX rather than the
  // 0.04 of MaxWobble.
  EXPECT_NEAR(w->wobbleAmountToAddX, -0.01f, 1e-6f) << "x steps are capped by MaxWobbleX";
  EXPECT_EQ(w->wobbleAmountToAddZ, 0.f);
  EXPECT_EQ(w->mat, go->GetComponent<eng::MeshRenderer>()->material(1));

  // As an angle from 0 to 360 this tilt reads 359.9. The difference must be taken the short way
  // round, giving a step of -0.0008; a raw difference would look like almost a full turn.
  go->transform()->set_euler_angles(Vec3(-0.1f, 0, 0));  // a small tilt, through 0/360
  Frames(1);
  EXPECT_NEAR(w->wobbleAmountToAddZ, 0.2f * -0.1f * 0.04f, 1e-6f);
}

}  // namespace
