// Lifecycle order, objects made during play, activation, deferred destroy and handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/type_registry.h"
#include "engine/world/world.h"
#include "tests/support/recorder.h"

namespace eng {
namespace {

using test::Recorder;
using test::RecordingComponent;

TEST(Lifecycle, AwakeEnableStartUpdateInOrder) {
  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  GameObject* go = scene->CreateObject("A");
  go->AddComponent<RecordingComponent>(&rec, "a");
  EXPECT_EQ(rec.Joined(), "a.Awake a.OnEnable");
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "a.Awake a.OnEnable a.Start a.Update");
}

TEST(Lifecycle, ObjectMadeDuringUpdateStartsNextFrameBeforeItsUpdate) {
  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  auto* spawner = scene->CreateObject("S")->AddComponent<RecordingComponent>(&rec, "s");
  world.Frame(1.f / 60);
  rec.Clear();
  bool spawned = false;
  spawner->on_update = [&] {
    if (spawned) return;
    spawned = true;
    CreateGameObject("B")->AddComponent<RecordingComponent>(&rec, "b");
  };
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "s.Update b.Awake b.OnEnable");
  rec.Clear();
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "b.Start s.Update b.Update");
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  GameObject* parent = scene->CreateObject("P");
  parent->SetActive(false);
  GameObject* child = scene->CreateObject("C", parent->transform());
  child->AddComponent<RecordingComponent>(&rec, "c");
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "");
  parent->SetActive(true);
  EXPECT_EQ(rec.Joined(), "c.Awake c.OnEnable");
  parent->SetActive(false);
  parent->SetActive(true);
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "c.Awake c.OnEnable c.OnDisable c.OnEnable c.Start c.Update");
}

TEST(Lifecycle, DisabledComponentSkipsUpdateAndStartsWhenEnabled) {
  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  auto* c = scene->CreateObject("A")->AddComponent<RecordingComponent>(&rec, "a");
  c->set_enabled(false);
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "a.Awake a.OnEnable a.OnDisable");
  rec.Clear();
  c->set_enabled(true);
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Joined(), "a.OnEnable a.Start a.Update");
}

TEST(Lifecycle, DestroyIsDeferredAndEmptiesHandles) {
  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  GameObject* parent = scene->CreateObject("P");
  GameObject* child = scene->CreateObject("C", parent->transform());
  auto* c = child->AddComponent<RecordingComponent>(&rec, "c");
  Handle<GameObject> hp(parent);
  Handle<RecordingComponent> hc(c);
  world.Frame(1.f / 60);
  rec.Clear();
  c->on_update = [&] {
    Destroy(parent);
    // Still there until the end of the frame.
    EXPECT_TRUE(hp);
    EXPECT_EQ(parent->transform()->child_count(), 1);
  };
  world.Frame(1.f / 60);
  EXPECT_FALSE(hp);
  EXPECT_FALSE(hc);
  EXPECT_EQ(rec.Joined(), "c.Update c.OnDisable c.OnDestroy");
  EXPECT_EQ(scene->object_count(), 0u);
}

TEST(Lifecycle, DestroyAndReparentWhileWalkingChildren) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  GameObject* a = scene->CreateObject("A");
  GameObject* b = scene->CreateObject("B");
  for (int i = 0; i < 5; ++i)
    scene->CreateObject(std::string("c").append(std::to_string(i)), a->transform());
  // Destroying every child while walking by index visits each once (the list shrinks later).
  int visited = 0;
  for (int i = 0; i < a->transform()->child_count(); ++i) {
    Destroy(a->transform()->GetChild(i));
    ++visited;
  }
  EXPECT_EQ(visited, 5);
  world.Frame(1.f / 60);
  EXPECT_EQ(a->transform()->child_count(), 0);
  for (int i = 0; i < 3; ++i)
    scene->CreateObject(std::string("d").append(std::to_string(i)), a->transform());
  // "Take the first child until none is left" terminates and keeps the order.
  while (a->transform()->child_count() > 0) a->transform()->GetChild(0)->SetParent(b->transform());
  ASSERT_EQ(b->transform()->child_count(), 3);
  EXPECT_EQ(b->transform()->GetChild(0)->game_object()->name(), "d0");
  EXPECT_EQ(b->transform()->GetChild(2)->game_object()->name(), "d2");
}

TEST(Lifecycle, FaultInHookIsLoggedAndFrameGoesOn) {
  Recorder rec;  // outlives the world, whose teardown still records
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  auto* bad = scene->CreateObject("Bad")->AddComponent<RecordingComponent>(&rec, "bad");
  scene->CreateObject("Good")->AddComponent<RecordingComponent>(&rec, "good");
  bad->on_update = [] { throw std::runtime_error("boom"); };
  LogCapture logs;
  world.Frame(1.f / 60);
  world.Frame(1.f / 60);
  EXPECT_EQ(logs.Count(LogLevel::kError, "boom"), 2);
  EXPECT_TRUE(logs.Contains("Update on 'Bad'"));
  EXPECT_EQ(rec.Count("good.Update"), 2);
}

// Components that write their number when a per-frame hook runs. The late one has its hook
// from a base class, the fixed one from scene data's factory.
struct Ticks {
  std::vector<int> update, fixed, late;
};
class Ticker : public Component {
 public:
  Ticks* ticks = nullptr;
  int id = 0;
  void Update() override { ticks->update.push_back(id); }
};
class LateBase : public Component {
 public:
  Ticks* ticks = nullptr;
  int id = 0;
  void LateUpdate() override { ticks->late.push_back(id); }
};
class LateTicker final : public LateBase {};
class FixedTicker : public Component {
 public:
  Ticks* ticks = nullptr;
  int id = 0;
  void FixedUpdate() override { ticks->fixed.push_back(id); }
};

TEST(Lifecycle, DestroyingManyKeepsTheOrderOfTheRestAndSkipsTheDestroyed) {
  // Enough destroys that the update lists drop their holes and renumber what stays; a later
  // destroy must still take out the right component.
  static bool registered = false;
  if (!registered) RegisterType<FixedTicker>("LifecycleFixedTicker");
  registered = true;
  Ticks ticks;
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  std::vector<Component*> made;
  for (int id = 0; id < 300; ++id) {
    GameObject* go = scene->CreateObject("O" + std::to_string(id));
    Component* c;
    if (id % 3 == 0) {
      auto* t = go->AddComponent<Ticker>();
      t->ticks = &ticks, t->id = id, c = t;
    } else if (id % 3 == 1) {
      auto* t = go->AddComponent<LateTicker>();
      t->ticks = &ticks, t->id = id, c = t;
    } else {
      auto* t = static_cast<FixedTicker*>(
          go->AddComponent(TypeRegistry::Find("LifecycleFixedTicker")->create()));
      t->ticks = &ticks, t->id = id, c = t;
    }
    made.push_back(c);
  }
  auto expected = [&](const std::vector<bool>& gone, int hook) {
    std::vector<int> ids;
    for (int id = 0; id < int(made.size()); ++id)
      if (id % 3 == hook && !gone[size_t(id)]) ids.push_back(id);
    return ids;
  };
  // The scene's phases one by one, as a frame with one fixed step runs them.
  auto frame = [&] {
    ticks = Ticks{};
    scene->RunStarts();
    scene->RunFixedUpdate();
    scene->RunUpdate();
    scene->RunLateUpdate();
    scene->FlushDestroyed();
  };
  std::vector<bool> gone(made.size(), false);
  frame();
  EXPECT_EQ(ticks.update, expected(gone, 0));
  EXPECT_EQ(ticks.late, expected(gone, 1));
  EXPECT_EQ(ticks.fixed, expected(gone, 2));
  // Four in five go, components and whole objects by turns.
  for (int id = 0; id < int(made.size()); ++id) {
    if (id % 5 == 0) continue;
    if (id % 2)
      Destroy(made[size_t(id)]);
    else
      Destroy(made[size_t(id)]->game_object());
    gone[size_t(id)] = true;
  }
  frame();  // they still run this frame: destroy takes effect at its end
  EXPECT_EQ(ticks.update.size(), expected(std::vector<bool>(made.size(), false), 0).size());
  frame();
  EXPECT_EQ(ticks.update, expected(gone, 0));
  EXPECT_EQ(ticks.late, expected(gone, 1));
  EXPECT_EQ(ticks.fixed, expected(gone, 2));
  // A survivor, renumbered, goes; a newcomer (likely where it lived) still comes last, once.
  Destroy(made[15]);
  gone[15] = true;
  frame();
  auto* newcomer = scene->CreateObject("New")->AddComponent<Ticker>();
  newcomer->ticks = &ticks, newcomer->id = 300;
  frame();
  std::vector<int> update = expected(gone, 0);
  update.push_back(300);
  EXPECT_EQ(ticks.update, update);
  EXPECT_EQ(ticks.late, expected(gone, 1));
}

TEST(Lifecycle, QuitCallsOnApplicationQuitButSceneLoadDoesNot) {
  Recorder rec;
  World world;
  world.scenes().Register("One", [&](Scene& s) {
    s.CreateObject("A")->AddComponent<RecordingComponent>(&rec, "a");
    return true;
  });
  ASSERT_TRUE(world.scenes().LoadSceneNow("One"));
  world.Frame(1.f / 60);
  LoadScene("One");
  world.Frame(1.f / 60);
  EXPECT_EQ(rec.Count("a.OnApplicationQuit"), 0);
  EXPECT_EQ(rec.Count("a.OnDestroy"), 1);
  world.Quit();
  EXPECT_EQ(rec.Count("a.OnApplicationQuit"), 1);
}

}  // namespace
}  // namespace eng
