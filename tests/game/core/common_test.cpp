// The hub: slot modes, raising while handlers change, empty slots and the clearing rule.
#include "game/core/Common.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"
#include "support/fresh_game.h"
#include "tests/support/recorder.h"

namespace {

using eng::test::Recorder;

// Checks the hub's slots through small components that write each call into a shared recorder, so
// one joined string shows who ran and in what order. Tests bind listener methods to the static
// slots of Common, raise them and compare that string; query slots are checked by their returned
// value instead. Because the slots are static, bindings would outlive a single test, and the
// fixture therefore holds a FreshGameState next to its world.
class Listener : public eng::Component {
 public:
  Recorder* rec = nullptr;
  std::string label;
  void OnChapter(ChapterInfo info) {
    rec->Add(label + ".chapter" + std::to_string(info._chapterIndex));
  }
  void OnScreen(int n) { rec->Add(label + ".screen" + std::to_string(n)); }
  // Unbinds itself in the middle of the raise that called it, so the slot's handler list changes
  // while it is being walked.
  void OnStartOnce() {
    rec->Add(label + ".start");
    Common::OnGameStart.Remove(this, &Listener::OnStartOnce);
  }
  // Appends on every call, so each raise leaves one more Plain binding for the next one.
  void AddsAnother() {
    rec->Add(label + ".adds");
    Common::OnParaAnim.Append(this, &Listener::Plain);
  }
  void Plain() { rec->Add(label + ".plain"); }
  // The label's length identifies who answered: 2 for "ab", 4 for "abcd".
  int Answer() { return int(label.size()); }
};

class Hub : public ::testing::Test {
 protected:
  void SetUp() override { scene_ = world_.scenes().CreateEmpty(); }
  Listener* Make(const std::string& label) {
    auto* l = scene_->CreateObject(label)->AddComponent<Listener>();
    l->rec = &rec_;
    l->label = label;
    return l;
  }
  // Declared before the world so that it is destroyed after it; the listeners keep a raw pointer
  // to it.
  Recorder rec_;
  eng::World world_;
  FreshGameState fresh_;
  eng::Scene* scene_ = nullptr;
};

TEST_F(Hub, AssignReplacesAppendAddsInOrderRemoveTakesOnlyItsOwn) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Common::OnGecisUIOpen.Assign(a, &Listener::OnScreen);
  // The second Assign throws out a's binding, so only b hears the raise.
  Common::OnGecisUIOpen.Assign(b, &Listener::OnScreen);
  Common::OnGecisUIOpen(3);
  EXPECT_EQ(rec_.Joined(), "b.screen3");

  rec_.Clear();
  Common::OnChapterCompleted.Append(a, &Listener::OnChapter);
  Common::OnChapterCompleted.Append(b, &Listener::OnChapter);
  Common::OnChapterCompleted(ChapterInfo(3, nullptr, nullptr));
  EXPECT_EQ(rec_.Joined(), "a.chapter3 b.chapter3");

  rec_.Clear();
  Common::OnChapterCompleted.Remove(a, &Listener::OnScreen);  // never added: nothing changes
  Common::OnChapterCompleted.Remove(a, &Listener::OnChapter);
  Common::OnChapterCompleted(ChapterInfo(1, nullptr, nullptr));
  EXPECT_EQ(rec_.Joined(), "b.chapter1");
}

TEST_F(Hub, HandlerMayRemoveItselfOrAddAnotherWhileRaised) {
  Listener* a = Make("a");
  Listener* b = Make("b");
  Common::OnGameStart.Append(a, &Listener::OnStartOnce);
  Common::OnGameStart.Append(b, &Listener::OnStartOnce);
  // a's removal must not make the raise skip b, which sits right behind it.
  Common::OnGameStart();
  EXPECT_EQ(rec_.Joined(), "a.start b.start");
  EXPECT_TRUE(Common::OnGameStart.empty());

  rec_.Clear();
  Common::OnParaAnim.Append(a, &Listener::AddsAnother);
  Common::OnParaAnim();  // the handler added during the raise waits for the next raise
  EXPECT_EQ(rec_.Joined(), "a.adds");
  rec_.Clear();
  // This raise runs the Plain added by the first one and adds a second, which again has to wait;
  // hence one "a.plain" and not two.
  Common::OnParaAnim();
  EXPECT_EQ(rec_.Joined(), "a.adds a.plain");
}

TEST_F(Hub, QueryAnswersWithLastHandlerAndSkipsDestroyedOnes) {
  Listener* shortname = Make("ab");
  Listener* longname = Make("abcd");
  Query<int()> answer("Answer");
  answer.Append(shortname, &Listener::Answer);
  answer.Append(longname, &Listener::Answer);
  EXPECT_EQ(answer(), 4);
  eng::Destroy(longname->game_object());
  // A frame passes after Destroy, then the answer falls back to the remaining handler.
  world_.Frame(1.f / 60);
  EXPECT_EQ(answer(), 2);
}

// The raise throws out of Update before the counter is increased, yet the world goes on to the
// next frame. Two frames therefore give two logged errors and a count of 0.
TEST_F(Hub, EmptySlotStopsOnlyTheRaisingStep) {
  class Raiser : public eng::Component {
   public:
    int after = 0;
    void Update() override {
      Common::OnGecisUIOpen(1);  // nobody registered
      ++after;
    }
  };
  auto* r = scene_->CreateObject("Raiser")->AddComponent<Raiser>();
  Listener* l = Make("l");
  eng::LogCapture logs;
  world_.Frame(1.f / 60);
  world_.Frame(1.f / 60);
  EXPECT_EQ(r->after, 0);
  EXPECT_EQ(logs.Count(eng::LogLevel::kError, "empty hub slot OnGecisUIOpen"), 2);
  Common::OnGecisUIOpen.Assign(l, &Listener::OnScreen);
  world_.Frame(1.f / 60);
  EXPECT_EQ(r->after, 1);
}

TEST_F(Hub, ClearAllBindingsEmptiesEverySlotAndResetsFlags) {
  Listener* a = Make("a");
  Common::OnGecisUIOpen.Assign(a, &Listener::OnScreen);
  Common::OnChapterCompleted.Append(a, &Listener::OnChapter);
  Common::OnParaAnim.Append(a, &Listener::Plain);
  // Both flags are set to the opposite of their cleared state, so the checks below can't pass by
  // accident.
  Common::GameIsStarted = true;
  Common::IgnoreImputs = false;
  ASSERT_FALSE(Common::AllSlotsEmpty());
  Common::ClearAllBindings();
  EXPECT_TRUE(Common::AllSlotsEmpty());
  EXPECT_FALSE(Common::GameIsStarted);
  EXPECT_TRUE(Common::IgnoreImputs);
  // A query slot without handlers has no value to return, so it throws.
  EXPECT_THROW(Common::OnGetBardak(0), EmptySlot);
}

}  // namespace
