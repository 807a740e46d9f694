// The clip player: time advances with speed, backwards from the end, clip events.
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include "engine/anim/anim_types.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

constexpr float kDt = 1.f / 60;

// Adds up the amounts instead of storing the last one, so an event fired twice would show as 6
// rather than 3.
class CoinGather : public Component {
 public:
  void Gather(int amount) { gathered += amount; }
  int gathered = 0;
};

struct Animations : ::testing::Test {
  static void SetUpTestSuite() {
    RegisterAnimTypes();
    // The scene JSON creates the component by this type name, and the clip event finds its method
    // by the name "Gather".
    RegisterType<CoinGather>("CoinGather").Method("Gather", &CoinGather::Gather);
  }

  // A shop panel with a one-second entrance clip that does not play by itself.
  Animation* Panel(bool play_automatically = false) {
    GameObject* go = scene->CreateObject("ShopUI");
    // The object stays inactive while the clip and flags are filled in, so that activation finds
    // them ready. With play_automatically set, that activation starts the clip.
    go->SetActive(false);
    auto* anim = go->AddComponent<Animation>();
    anim->clips.push_back(AnimationClip{"ShopBG", 1.f, false, {}});
    anim->clip = "ShopBG";
    anim->play_automatically = play_automatically;
    go->SetActive(true);
    return anim;
  }

  // Declared before scene, whose initialiser uses it; members are initialised in declaration
  // order.
  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Animations, ClipTimeAdvancesWithSpeedEachFrame) {
  struct Case {
    float speed;
    int frames;
    float time;
    bool playing;
  };
  // Time is frames / 60 * speed: 30 frames at speed 1, 60 at 0.5 and 15 at 2 all reach 0.5. The
  // last case would reach 40 / 60 * 2 = 1.33, so it is held at the length of 1 and stops playing.
  for (const Case& c : {Case{1.f, 30, 0.5f, true}, Case{0.5f, 60, 0.5f, true},
                        Case{2.f, 15, 0.5f, true}, Case{2.f, 40, 1.f, false}}) {
    Animation* anim = Panel();
    world.Frame(kDt);  // the first frame starts the component
    // Held by reference, so the speed set here reaches the player and the time read later is the
    // live one.
    AnimationState& s = (*anim)["ShopBG"];
    s.speed = c.speed;
    ASSERT_TRUE(anim->Play("ShopBG"));
    world.Run(c.frames);
    EXPECT_NEAR(s.time, c.time, 1e-4f) << "speed " << c.speed;
    EXPECT_EQ(anim->IsPlaying("ShopBG"), c.playing) << "speed " << c.speed;
    EXPECT_NEAR(s.length(), 1.f, 1e-6f);
  }
}

TEST_F(Animations, NegativeSpeedPlaysBackwardsFromTheEnd) {
  Animation* anim = Panel();
  world.Frame(kDt);
  AnimationState& s = (*anim)["ShopBG"];
  s.speed = -1.f;
  s.time = s.length();
  anim->Play("ShopBG");
  world.Run(15);
  // 15 frames take 0.25 off the length of 1.
  EXPECT_NEAR(s.time, 0.75f, 1e-4f);
  // The remaining 0.75 needs 45 frames, so 60 run past the start: time is held at exactly 0 and
  // playback stops.
  world.Run(60);
  EXPECT_EQ(s.time, 0.f);
  EXPECT_FALSE(anim->IsPlaying("ShopBG"));

  // Standing at the start, a backward play starts from the end too.
  anim->Play("ShopBG");
  EXPECT_EQ(s.time, s.length());
  world.Run(30);
  EXPECT_NEAR(s.time, 0.5f, 1e-4f);

  // Later: speed 1 with the time at the length stands at the end, and a play restarts it.
  world.Run(60);
  s.speed = 1.f;
  s.time = s.length();
  // Time set by hand does not start the clip; without a Play these frames leave it where it
  // stands.
  world.Run(5);
  EXPECT_FALSE(anim->IsPlaying("ShopBG"));
  EXPECT_EQ(s.time, s.length());
  anim->Play("ShopBG");
  world.Run(6);
  // Play rewound from the end to 0 before the 6 frames added 0.1.
  EXPECT_NEAR(s.time, 0.1f, 1e-4f);
}

TEST_F(Animations, PlaysAutomaticallyFromTheStartOnEveryActivation) {
  Animation* anim = Panel(/*play_automatically=*/true);
  // No frame has run yet: the activation inside Panel is enough to start playback.
  EXPECT_TRUE(anim->IsPlaying("ShopBG"));
  world.Run(20);
  // Shows that time has moved on, so the 0 after reactivation is a real rewind.
  EXPECT_GT((*anim)["ShopBG"].time, 0.f);
  anim->game_object()->SetActive(false);
  world.Run(5);  // no time passes while hidden
  anim->game_object()->SetActive(true);
  EXPECT_EQ((*anim)["ShopBG"].time, 0.f);
  EXPECT_TRUE(anim->IsPlaying("ShopBG"));
}

TEST_F(Animations, ClipEventCallsTheMethodOnceWhenPassed) {
  constexpr const char* kScene = R"({"objects": [{"name": "Reward", "components": [
    {"type": "CoinGather"},
    {"type": "Animation", "clip": "Coins", "play_automatically": true,
     "clips": [{"name": "Coins", "length": 1,
                "events": [{"time": 0.5, "function": "Gather", "argument": 3}]}]}]}]})";
  ASSERT_TRUE(LoadSceneJson(kScene, "reward.json", *scene));
  auto* gather = scene->Find("Reward")->GetComponent<CoinGather>();
  // The event at 0.5 s falls about 30 frames in. Checking after 25 and 35 frames leaves a few
  // frames of slack on either side, and the last 60 run past the end of the clip to show that the
  // event does not repeat.
  world.Run(25);
  EXPECT_EQ(gather->gathered, 0);
  world.Run(10);
  EXPECT_EQ(gather->gathered, 3);
  world.Run(60);
  EXPECT_EQ(gather->gathered, 3);
}

TEST_F(Animations, UnknownClipWarnsAndIndexingItThrows) {
  Animation* anim = Panel();
  LogCapture log;
  EXPECT_FALSE(anim->Play("Nope"));
  EXPECT_FALSE(anim->Play("Nope"));
  // Two failed plays of the same name give one warning.
  EXPECT_EQ(log.Count(LogLevel::kWarning, "Nope"), 1);
  EXPECT_THROW((*anim)["Nope"], std::out_of_range);
  // FindState is the way to probe for a clip that may not exist: it returns null where indexing
  // throws.
  EXPECT_EQ(anim->FindState("Nope"), nullptr);
}

}  // namespace
}  // namespace eng
