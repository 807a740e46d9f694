// Animator parameters: declared in data, exact UTF-8 names, one warning per misuse, triggers
// until consumed, values that stick from the creation frame.
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/anim/anim_types.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

// The int and float defaults are non-zero, so a parameter left at zero would fail the defaults
// test. The bools and the trigger declare no default and start off.
constexpr const char* kFigure = R"({"object": {"name": "Figure", "components": [
  {"type": "Animator", "controller": "Figure",
   "parameters": [{"name": "Run", "type": "bool"},
                  {"name": "Boom", "type": "trigger"},
                  {"name": "blend", "type": "int", "default": 2},
                  {"name": "CycleOffset", "type": "float", "default": 0.5},
                  {"name": "Sümük", "type": "bool"}]}]}})";

struct Animators : ::testing::Test {
  static void SetUpTestSuite() { RegisterAnimTypes(); }
  void SetUp() override {
    Resources::RegisterPrefab("Test/Figure", [](Scene& templates) {
      return LoadPrefabJson(kFigure, "figure.json", templates);
    });
  }
  // Gives a fresh copy of the prefab on each call, so tests can hold several animators with
  // separate values.
  Animator* Spawn() {
    return Instantiate(Resources::Load("Test/Figure"))->GetComponent<Animator>();
  }

  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(Animators, DeclaredParametersStartAtTheirDefaults) {
  Animator* a = Spawn();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->controller, "Figure");
  EXPECT_FALSE(a->GetBool("Run"));
  EXPECT_EQ(a->GetInteger("blend"), 2);
  EXPECT_FLOAT_EQ(a->GetFloat("CycleOffset"), 0.5f);
  EXPECT_FALSE(a->IsTriggerSet("Boom"));
}

TEST_F(Animators, UnknownOrMistypedNameWarnsOncePerNameAndIsIgnored) {
  Animator* a = Spawn();
  LogCapture log;
  a->SetBool("Runn", true);
  world.Frame(1.f / 60);
  // With the call above, this sets the unknown name six times over several frames; one warning in
  // total shows that the limit is per name, not per frame.
  for (int i = 0; i < 5; ++i) {
    a->SetBool("Runn", true);
    world.Frame(1.f / 60);
  }
  // Reading an unknown bool gives false, and the count below shows that the read adds no warning
  // of its own.
  EXPECT_FALSE(a->GetBool("Runn"));
  EXPECT_EQ(log.Count(LogLevel::kWarning, "'Runn'"), 1);
  EXPECT_TRUE(log.Contains("Figure"));  // names the object

  a->SetFloat("Run", 2.f);  // declared as a bool
  a->SetFloat("Run", 3.f);
  // The quotes are part of the search text, so the earlier warning about 'Runn' is not counted
  // here.
  EXPECT_EQ(log.Count(LogLevel::kWarning, "'Run'"), 1);
  EXPECT_FALSE(a->GetBool("Run"));

  // Another animator warns for itself.
  Spawn()->SetBool("Runn", true);
  // The capture covers both animators: one warning from the first and one from the second.
  EXPECT_EQ(log.Count(LogLevel::kWarning, "'Runn'"), 2);
  EXPECT_EQ(log.Count(LogLevel::kError), 0);
}

TEST_F(Animators, TriggerStaysSetUntilConsumed) {
  Animator* a = Spawn();
  a->SetTrigger("Boom");
  // Nothing consumes the trigger during these 30 frames, and passing time alone must not clear it.
  world.Run(30);
  EXPECT_TRUE(a->IsTriggerSet("Boom"));
  // Consuming returns whether the trigger was set and clears it in the same call, so the second
  // call returns false.
  EXPECT_TRUE(a->ConsumeTrigger("Boom"));
  EXPECT_FALSE(a->IsTriggerSet("Boom"));
  EXPECT_FALSE(a->ConsumeTrigger("Boom"));
  a->SetTrigger("Boom");
  // Resetting clears a pending trigger, leaving nothing to consume.
  a->ResetTrigger("Boom");
  EXPECT_FALSE(a->ConsumeTrigger("Boom"));
}

TEST_F(Animators, Utf8NamesMatchByteForByte) {
  Animator* a = Spawn();
  LogCapture log;
  a->SetBool("Sümük", true);
  EXPECT_TRUE(a->GetBool("Sümük"));
  a->SetBool("Sumuk", true);                  // without the marks
  // The bytes CC 88 are the combining diaeresis, so this looks the same on screen but differs in
  // bytes. Each escape ends safely before m or k, which are not hex digits.
  a->SetBool("Su\xCC\x88mu\xCC\x88k", true);  // the same letters decomposed
  // One warning for each of the two unmatched spellings; the exact name adds none.
  EXPECT_EQ(log.Count(LogLevel::kWarning), 2);
  a->SetBool("Sümük", false);
  EXPECT_FALSE(a->GetBool("Sümük"));
}

TEST_F(Animators, ValuesSetOnTheCreationFrameStick) {
  // Spawned from inside an Update, as the crowd does, and set at once.
  Handle<Animator> spawned;
  auto* spawner = scene->CreateObject("Crowd")->AddComponent<test::RecordingComponent>();
  // Runs on each update, so the handle check limits it to one spawn.
  spawner->on_update = [&] {
    if (spawned) return;
    Animator* a = Spawn();
    a->SetBool("Run", true);
    a->SetFloat("CycleOffset", 7.5f);
    spawned = a;
  };
  // The extra frames give the new animator time to start; its start must not put the declared
  // defaults back over the values just set.
  world.Run(5);
  ASSERT_TRUE(spawned);
  EXPECT_TRUE(spawned->GetBool("Run"));
  EXPECT_FLOAT_EQ(spawned->GetFloat("CycleOffset"), 7.5f);

  // Also on an inactive object, before it ever wakes.
  GameObject* sleeper = Instantiate(Resources::Load("Test/Figure"));
  sleeper->SetActive(false);
  // Uses 1 because the declared default is 2, so a reset on activation would show.
  sleeper->GetComponent<Animator>()->SetInteger("blend", 1);
  sleeper->SetActive(true);
  world.Run(2);
  EXPECT_EQ(sleeper->GetComponent<Animator>()->GetInteger("blend"), 1);
}

TEST_F(Animators, CopiesStartFromTheDeclaredDefaults) {
  Animator* original = Spawn();
  original->SetBool("Run", true);
  // Copies a live animator rather than the prefab: the original's Run is true, yet the copy starts
  // at false, so values set at run time are not carried over.
  Animator* copy = Instantiate(original->game_object())->GetComponent<Animator>();
  EXPECT_FALSE(copy->GetBool("Run"));
  EXPECT_EQ(copy->GetInteger("blend"), 2);
}

TEST_F(Animators, BadParameterDataNamesTheField) {
  LogCapture log;
  // The accepted spelling is "bool". An unknown type name fails the whole load instead of skipping
  // the parameter, and the log must give the file, the component field and the parameter's name so
  // the bad entry can be found.
  EXPECT_FALSE(LoadSceneJson(R"({"objects": [{"name": "Door", "components": [
      {"type": "Animator", "parameters": [{"name": "Open", "type": "boolean"}]}]}]})",
                             "door.json", *scene));
  EXPECT_TRUE(log.Contains("door.json"));
  EXPECT_TRUE(log.Contains("Animator.parameters"));
  EXPECT_TRUE(log.Contains("Open"));
}

}  // namespace
}  // namespace eng
