// UI: canvas scaling, rect placement, hit testing, button events, bindings from scene data,
// layout groups and debug buttons, on a headless world with a scripted pointer.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// The tests here run a world without a window: they queue pointer events, run frames and then
// check a text log of callbacks or the rects on screen. The Ui fixture builds the canvas and makes
// buttons whose listeners write to one shared log, so a single string shows both which events came
// and in what order. Bindings and positions from scene data go through the registered field
// readers, and SceneReadContext stands in for the loader. Queued input does nothing until a frame
// runs, and the screen size is global, so the fixture sets and restores it.
constexpr float kDt = 1.f / 60;

// A component scene data can bind to.
class ClickTarget : public Component {
 public:
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void Pick(int i) { calls.push_back("Pick " + std::to_string(i)); }
};

// Pointer events beside a button, as a long-press listener would take them.
class PointerLog : public Component, public PointerHandler {
 public:
  // Has to be set before any pointer event arrives, as the handlers use it unchecked. Pointing it
  // at the fixture's log mixes these entries with the button's own and so shows their relative
  // order.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown() override { log->push_back("handler down"); }
  void OnPointerUp() override { log->push_back("handler up"); }
  void OnPointerClick() override { log->push_back("handler click"); }
};

// Resolves paths in the active scene, as the scene loader does for its own file.
class SceneReadContext : public ReadContext {
 public:
  explicit SceneReadContext(Scene* scene) : scene_(scene) {}
  // Holds back work that depends on other fields or objects. Nothing queued here runs until the
  // test calls Finish, so a test that leaves that out sees the value unapplied.
  void Defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }
  GameObject* ResolvePath(std::string_view path) override { return scene_->Find(path); }
  GameObject* LoadPrefab(std::string_view) override { return nullptr; }
  std::shared_ptr<Asset> LoadAsset(std::string_view) override { return nullptr; }
  void Finish() {
    for (auto& fn : deferred_) fn();
    deferred_.clear();
  }

 private:
  Scene* scene_;
  std::vector<std::function<void()>> deferred_;
};

void ReadFields(Component* c, const Json& data, ReadContext& ctx) {
  // Looks up the registration by the object's real class, not by Component, so one helper serves
  // any registered component.
  const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c)));
  // An ASSERT in a helper returns from the helper only: the calling test is marked as failed but
  // still goes on.
  ASSERT_NE(info, nullptr);
  for (auto it = data.begin(); it != data.end(); ++it) {
    const FieldInfo* f = info->FindField(it.key());
    ASSERT_NE(f, nullptr) << it.key();
    f->read(*c, it.value(), ctx);
  }
}

class Ui : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    // Runs again for every test, so registering the same types repeatedly has to be harmless.
    RegisterUiTypes();
    RegisterType<ClickTarget>("ClickTarget")
        .Method("Hit", &ClickTarget::Hit)
        .Method("Pick", &ClickTarget::Pick);
    scene = world.scenes().CreateEmpty();
    canvas_object = scene->CreateObject("Canvas");
    canvas = canvas_object->AddComponent<Canvas>();
  }
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // A fixed-size element whose pivot (its centre) sits at `center`, measured from the parent's
  // bottom-left corner; in pixels directly under the canvas at the reference screen size.
  GameObject* Element(const char* name, Vec2 center, Vec2 size, GameObject* parent = nullptr,
                      bool catches = true) {
    GameObject* go = scene->CreateObject(name, (parent ? parent : canvas_object)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors sit on the parent's lower left corner, so size_delta is the full size and the
    // position counts from that corner.
    rt->anchor_min = rt->anchor_max = Vec2(0.f);
    rt->size_delta = size;
    rt->set_anchored_position(center);
    // Every element gets an image, because hit testing looks for graphics. With catches false it
    // is still drawn but lets the pointer through.
    go->AddComponent<Image>()->raycast_target = catches;
    return go;
  }
  Button* MakeButton(const char* name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    Button* b = Element(name, center, size, parent)->AddComponent<Button>();
    // The listeners outlive this call, so each captures its own copy of the name instead of the
    // caller's pointer.
    const std::string n = name;
    b->on_pointer_down.AddListener([this, n] { log.push_back(n + " down"); });
    b->on_pointer_up.AddListener([this, n] { log.push_back(n + " up"); });
    b->on_click.AddListener([this, n] { log.push_back(n + " click"); });
    return b;
  }
  void Push(PointerKind kind, Vec2 p) { world.input().PushPointer(kind, p.x, p.y); }
  // Queues both events before any frame runs, which is the fastest tap there can be. The tests
  // then run at least two frames; the debug button test, for one, sees its click only after the
  // second.
  void Tap(Vec2 p) {
    Push(PointerKind::kDown, p);
    Push(PointerKind::kUp, p);
  }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(kDt);
  }
  std::string Log() const {
    std::string out;
    for (const auto& l : log) out += (out.empty() ? "" : ", ") + l;
    return out;
  }

  World world;
  Scene* scene = nullptr;
  GameObject* canvas_object = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

// Match 0 follows the width and 1 the height: at 1080 x 2400 that gives 1 and 2400 / 1920 = 1.25.
// Values between blend as powers, so ratios of 2 and 1 at match 0.5 give the square root of 2,
// where a plain average would give 1.5.
TEST_F(Ui, CanvasScalesByWidthOrHeightAndCentresOnTheScreen) {
  struct Case {
    int width, height;
    float match;
    float scale;
  };
  const Case cases[] = {
      {1080, 1920, 0.f, 1.f},
      {540, 960, 0.f, 0.5f},
      {1080, 2400, 0.f, 1.f},
      {1080, 2400, 1.f, 1.25f},
      {2160, 1920, 0.5f, std::sqrt(2.f)},
  };
  GameObject* corner = Element("Corner", Vec2(0.f), Vec2(10.f));
  auto* rt = corner->GetComponent<RectTransform>();
  // Element placed this at the lower left, so anchors, pivot and position are all set again. With
  // all of them at the top right and no offset, the element's corner meets the canvas corner.
  rt->anchor_min = rt->anchor_max = Vec2(1.f);  // top-right corner of the canvas
  rt->pivot = Vec2(1.f);
  rt->set_anchored_position(Vec2(0.f));
  for (const Case& c : cases) {
    Screen::SetSize(c.width, c.height);
    canvas->match_width_or_height = c.match;
    // The frame is what brings the canvas up to date with the new screen size and match value.
    Frames();
    EXPECT_NEAR(canvas->scale_factor(), c.scale, 1e-5f) << c.width << "x" << c.height;
    EXPECT_EQ(canvas->transform()->position(), Vec3(c.width / 2.f, c.height / 2.f, 0.f));
    // The corner element stays in the screen's top-right corner, in pixels.
    Rect r = rt->GetScreenRect();
    EXPECT_NEAR(r.x + r.width, float(c.width), 1e-2f) << c.width << "x" << c.height;
    EXPECT_NEAR(r.y + r.height, float(c.height), 1e-2f) << c.width << "x" << c.height;
    // The size follows the scale factor even where the screen's shape differs from the reference.
    EXPECT_NEAR(r.width, 10.f * c.scale, 1e-3f);
  }
}

TEST_F(Ui, AnchorsStretchWithTheParentAndPivotPlacesTheRect) {
  GameObject* panel = scene->CreateObject("Panel", canvas_object->transform());
  auto* stretched = panel->AddComponent<RectTransform>();
  stretched->anchor_min = Vec2(0.f);
  stretched->anchor_max = Vec2(1.f);
  // With anchors at opposite corners, size_delta is added to the parent's size: 1080 - 100 = 980
  // and 1920 - 200 = 1720. The centred pivot splits what is taken off evenly between the two
  // sides.
  stretched->size_delta = Vec2(-100.f, -200.f);  // 50 and 100 in from each edge
  stretched->set_anchored_position(Vec2(0.f));

  GameObject* badge = scene->CreateObject("Badge", panel->transform());
  auto* pinned = badge->AddComponent<RectTransform>();
  pinned->anchor_min = pinned->anchor_max = Vec2(1.f, 1.f);
  pinned->pivot = Vec2(1.f, 1.f);
  pinned->size_delta = Vec2(200.f, 100.f);
  // Measured from the panel's top right corner at (1030, 1820), so negative values move inwards.
  // The pivot lands on (1020, 1800), and taking off the size gives the lower left corner (820,
  // 1700).
  pinned->set_anchored_position(Vec2(-10.f, -20.f));

  // No frame has run yet, so the rect has to be worked out from the current fields and not from an
  // earlier layout.
  EXPECT_EQ(stretched->GetScreenRect(), (Rect{50, 100, 980, 1720}));
  EXPECT_EQ(pinned->GetScreenRect(), (Rect{1030 - 10 - 200, 1820 - 20 - 100, 200, 100}));

  // A pivot at the bottom-left puts the anchored position at that corner.
  pinned->pivot = Vec2(0.f);
  pinned->anchor_min = pinned->anchor_max = Vec2(0.f);
  pinned->set_anchored_position(Vec2(5.f, 6.f));
  // The panel's lower left corner is (50, 100), and adding (5, 6) gives (55, 106). At half the
  // screen size below, this becomes (27.5, 53) with the size halved as well.
  EXPECT_EQ(pinned->GetScreenRect(), (Rect{55, 106, 200, 100}));

  // Half the screen: the same layout at half size.
  Screen::SetSize(540, 960);
  Frames();
  EXPECT_EQ(stretched->GetScreenRect(), (Rect{25, 50, 490, 860}));
  EXPECT_EQ(pinned->GetScreenRect(), (Rect{27.5f, 53, 100, 50}));
}

TEST_F(Ui, AnchoredPositionIsAViewOfTheTransform) {
  GameObject* coin = Element("Coin", Vec2(100.f, 200.f), Vec2(50.f));
  auto* rt = coin->GetComponent<RectTransform>();
  // The canvas has scale 1 and the coin hangs from its lower left corner, so canvas units and
  // screen pixels agree.
  EXPECT_EQ(coin->transform()->position(), Vec3(100.f, 200.f, 0.f));

  // A tween writes the Transform in screen units; the refresh must not put it back.
  coin->transform()->set_position(Vec3(790.f, 1310.f, 0.f));
  Frames(2);
  EXPECT_EQ(coin->transform()->position(), Vec3(790.f, 1310.f, 0.f));
  // Read back from the moved Transform, not from the value stored earlier, so code that reads
  // either one sees the same place.
  EXPECT_EQ(rt->anchored_position(), Vec2(790.f, 1310.f));

  // Takes effect at once: the Transform is checked with no frame in between.
  rt->set_anchored_position(Vec2(0.f, 1.f));
  EXPECT_EQ(coin->transform()->position(), Vec3(0.f, 1.f, 0.f));
}

// An anchored position means nothing until the anchors and pivot are known, and scene data
// supplies them as separate fields. The test reads all of them before Finish applies what was held
// back.
TEST_F(Ui, AnchoredPositionFromSceneDataIsAppliedAgainstTheParent) {
  GameObject* go = scene->CreateObject("Label", canvas_object->transform());
  auto* rt = go->AddComponent<RectTransform>();
  SceneReadContext ctx(scene);
  ReadFields(rt, Json::parse(R"({"anchor_min": [1, 0], "anchor_max": [1, 0], "pivot": [1, 0],
                                 "size_delta": [300, 80], "anchored_position": [-40, 60]})"),
             ctx);
  ctx.Finish();
  EXPECT_EQ(rt->anchored_position(), Vec2(-40.f, 60.f));
  Frames();
  // The anchor is the canvas's lower right corner and so is the pivot: the right edge sits at 1080
  // - 40 = 1040, and the left edge 300 further in, at 740.
  EXPECT_EQ(rt->GetScreenRect(), (Rect{1080 - 40 - 300, 60, 300, 80}));
  // Checked again after the frame, because a refresh that applied the offset a second time would
  // move it.
  EXPECT_EQ(rt->anchored_position(), Vec2(-40.f, 60.f));
}

// Below covers x 340 to 740 and Above x 440 to 840. A tap at 700 is over both and must reach only
// the later sibling; one at 400 is over Below alone.
TEST_F(Ui, TopmostCatchingElementTakesThePointer) {
  MakeButton("Below", Vec2(540.f, 960.f), Vec2(400.f));
  MakeButton("Above", Vec2(640.f, 960.f), Vec2(400.f));  // later sibling: drawn on top
  Frames();

  Tap(Vec2(700.f, 960.f));  // over both
  Frames(2);
  Tap(Vec2(400.f, 960.f));  // over Below only
  Frames(2);
  EXPECT_EQ(Log(), "Above down, Above up, Above click, Below down, Below up, Below click");
}

TEST_F(Ui, ImagesThatDoNotCatchLetThePointerThrough) {
  MakeButton("Play", Vec2(540.f, 960.f), Vec2(400.f));
  // Covers the whole screen and comes later than the button, so it would take the tap if
  // raycast_target were ignored.
  GameObject* veil = Element("Veil", Vec2(540.f, 960.f), Vec2(1080.f, 1920.f), nullptr,
                             /*catches=*/false);
  Frames();

  Tap(Vec2(540.f, 960.f));
  Frames(2);
  EXPECT_EQ(Log(), "Play down, Play up, Play click");
  // Still true with the veil letting the pointer through, because the button's own image is under
  // it.
  EXPECT_TRUE(UiSystem::pointer_over_ui());

  // The same full-screen image catching: it blocks the button, and the pointer is over UI.
  log.clear();
  veil->GetComponent<Image>()->raycast_target = true;
  Tap(Vec2(540.f, 960.f));
  Frames(2);
  // The veil has no listeners, so an empty log means it swallowed the tap and the button
  // underneath saw nothing.
  EXPECT_EQ(Log(), "");
  EXPECT_TRUE(UiSystem::pointer_over_ui());

  // Hidden, it catches nothing; off the button nothing is under the pointer.
  veil->SetActive(false);
  // The pointer has to move off the button, which covers x 340 to 740, or the button itself would
  // still count as UI under it.
  Push(PointerKind::kMove, Vec2(10.f, 10.f));
  Frames();
  EXPECT_FALSE(UiSystem::pointer_over_ui());
  EXPECT_EQ(world.ui().HitTest(*scene, Vec2(540.f, 960.f)), scene->Find("Canvas/Play"));
}

TEST_F(Ui, ChildGraphicsPassEventsToTheirButton) {
  Button* button = MakeButton("Shop", Vec2(540.f, 960.f), Vec2(400.f, 200.f));
  GameObject* label = scene->CreateObject("Label", button->transform());
  auto* rt = label->AddComponent<RectTransform>();
  rt->size_delta = Vec2(300.f, 100.f);
  label->AddComponent<Text>()->text = "SHOP";
  Frames();
  // The hit test returns the label, the topmost graphic, and not the button. The tap below shows
  // that the events then climb to the parent that handles them.
  EXPECT_EQ(world.ui().HitTest(*scene, Vec2(540.f, 960.f)), label);

  Tap(Vec2(540.f, 960.f));
  Frames(2);
  EXPECT_EQ(Log(), "Shop down, Shop up, Shop click");
}

TEST_F(Ui, TapGivesExactlyOneClickAndPressedLookWhileHeld) {
  Button* button = MakeButton("Go", Vec2(540.f, 960.f), Vec2(200.f));
  button->pressed_scale = 0.9f;
  Tap(Vec2(540.f, 960.f));  // down and up inside one frame
  Frames(5);
  EXPECT_EQ(Log(), "Go down, Go up, Go click");

  log.clear();
  // Pressed at (500, 900) and released at (560, 1000), both inside the button's 440 to 640 by 860
  // to 1060. A drag of about 117 pixels must not cancel the click.
  Push(PointerKind::kDown, Vec2(500.f, 900.f));
  Frames();
  EXPECT_TRUE(button->pressed());
  EXPECT_EQ(button->tint(), button->pressed_color);
  EXPECT_FLOAT_EQ(button->display_scale(), 0.9f);
  // Holding for more frames must not repeat the down event, which the log comparison below would
  // reveal.
  Frames(3);
  Push(PointerKind::kUp, Vec2(560.f, 1000.f));
  Frames(3);
  EXPECT_EQ(Log(), "Go down, Go up, Go click");
  EXPECT_FALSE(button->pressed());
  EXPECT_EQ(button->tint(), button->normal_color);
}

// Go covers x 440 to 640 and y 860 to 1060, and Other covers y 1100 to 1300. A click needs both
// the press and the release on the same button; the way between doesn't matter. The up event goes
// to the pressed button wherever the release happens.
TEST_F(Ui, ReleaseDecidesTheClickAfterADrag) {
  struct Case {
    std::vector<Vec2> path;  // down at the first point, moves, up at the last
    const char* log;
  };
  const Case cases[] = {
      {{{540, 960}, {900, 960}, {900, 1500}}, "Go down, Go up"},           // left, released out
      {{{540, 960}, {900, 960}, {560, 980}}, "Go down, Go up, Go click"},  // came back
      {{{540, 960}, {540, 1200}}, "Go down, Go up"},  // released on another button
      {{{100, 100}, {540, 960}}, ""},                 // went down off it
  };
  Button* go = MakeButton("Go", Vec2(540.f, 960.f), Vec2(200.f));
  Button* other = Element("Other", Vec2(540.f, 1200.f), Vec2(200.f))->AddComponent<Button>();
  // Only clicks are logged for this button, so a release that wrongly clicked it would add an
  // entry to the expected log.
  other->on_click.AddListener([this] { log.push_back("Other click"); });
  Frames();
  for (const Case& c : cases) {
    log.clear();
    Push(PointerKind::kDown, c.path.front());
    Frames();
    // Skips the first and last points, which are the press and the release. Paths of two points
    // have no moves and pass straight through.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) {
      Push(PointerKind::kMove, c.path[i]);
      Frames();
      // The move points in the table all lie off the button, so it must lose its pressed look even
      // though the pointer is still down.
      EXPECT_FALSE(go->pressed());
    }
    Push(PointerKind::kUp, c.path.back());
    Frames(2);
    EXPECT_EQ(Log(), c.log) << "path ending at " << c.path.back().x << "," << c.path.back().y;
  }
}

// interactable stops only the click. Down and up still come through, so a long-press listener
// beside the button keeps working while the button is disabled.
TEST_F(Ui, NonInteractableButtonGivesPointerEventsButNoClick) {
  Button* button = MakeButton("Cafe", Vec2(540.f, 960.f), Vec2(200.f));
  std::vector<std::string>* shared = &log;
  button->game_object()->AddComponent<PointerLog>()->log = shared;
  button->interactable = false;
  Tap(Vec2(540.f, 960.f));
  Frames(2);
  EXPECT_EQ(Log(), "Cafe down, handler down, Cafe up, handler up");
  EXPECT_EQ(button->tint(), button->disabled_color);

  log.clear();
  button->interactable = true;
  Tap(Vec2(540.f, 960.f));
  Frames(2);
  // For each event the button's own listeners run before the handler component next to it, and the
  // click follows the up event.
  EXPECT_EQ(Log(), "Cafe down, handler down, Cafe up, handler up, Cafe click, handler click");
}

TEST_F(Ui, BindingFromSceneDataCallsTheRegisteredMethod) {
  GameObject* panel = scene->CreateObject("Panel", canvas_object->transform());
  // The panel has a rect but no graphic, so it can't catch the pointer itself. It matches the
  // canvas, so positions inside it are still screen pixels.
  panel->AddComponent<RectTransform>()->size_delta = Vec2(1080.f, 1920.f);
  auto* target = panel->AddComponent<ClickTarget>();
  GameObject* buy = Element("Buy", Vec2(540.f, 960.f), Vec2(200.f), panel);
  auto* button = buy->AddComponent<Button>();
  SceneReadContext ctx(scene);
  ReadFields(button, Json::parse(R"({
      "on_click": [{"target": "Canvas/Panel", "component": "ClickTarget", "method": "Pick", "arg": 3},
                   {"target": "Canvas/Panel", "component": "ClickTarget", "method": "Hit"}],
      "on_pointer_down": [{"target": "Canvas/Panel", "component": "ClickTarget", "method": "Hit"}]})"),
             ctx);
  // The read calls above come first and Finish second, as a loader would do it; the tap has to
  // come after both for the bindings to be in place.
  ctx.Finish();

  Tap(Vec2(540.f, 960.f));
  Frames(2);
  // The press gives the first Hit; the click then runs its bindings in the order listed, with the
  // argument 3 passed to Pick.
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Hit", "Pick 3", "Hit"}));

  // A copy of the panel binds to its own target, and is drawn over the original.
  GameObject* copy = Instantiate(panel, canvas_object->transform());
  auto* copy_target = copy->GetComponent<ClickTarget>();
  ASSERT_NE(copy_target, nullptr);
  target->calls.clear();
  Tap(Vec2(540.f, 960.f));
  Frames(2);
  // The buttons overlap exactly, so only the copy is pressed. If its bindings still pointed at the
  // original panel, the calls would show up here.
  EXPECT_EQ(target->calls, std::vector<std::string>{});
  EXPECT_EQ(copy_target->calls, (std::vector<std::string>{"Hit", "Pick 3", "Hit"}));
}

// Each bad binding must raise a FieldError whose text names the problem, so that a mistake in
// scene data can be found from the message alone.
TEST_F(Ui, BadBindingsAreFieldErrors) {
  scene->CreateObject("Target", canvas_object->transform())->AddComponent<ClickTarget>();
  auto* button = Element("B", Vec2(1.f), Vec2(1.f))->AddComponent<Button>();
  const TypeInfo* info = TypeRegistry::Find("Button");
  const FieldInfo* on_click = info->FindField("on_click");
  struct Case {
    const char* binding;
    const char* says;
  };
  const Case cases[] = {
      {R"({"target": "Canvas/Nowhere", "component": "ClickTarget", "method": "Hit"})",
       "no object at path Canvas/Nowhere"},
      {R"({"target": "Canvas/Target", "component": "ClickTarget", "method": "Fly"})",
       "has no bindable method Fly"},
      {R"({"target": "Canvas/Target", "component": "Button", "method": "Hit"})",
       "has no bindable method Hit"},
      {R"({"target": "Canvas/Target", "component": "ClickTarget"})", "needs \"method\""},
      {R"({"target": "Canvas/Target", "component": "ClickTarget", "method": "Hit", "args": 1})",
       "unknown binding key \"args\""},
  };
  for (const Case& c : cases) {
    SceneReadContext ctx(scene);
    try {
      on_click->read(*button, Json::array({Json::parse(c.binding)}), ctx);
      // Kept inside the try, since an error may come while reading the field or only once the
      // deferred part runs. Reaching the next line means neither step objected.
      ctx.Finish();
      ADD_FAILURE() << "accepted " << c.binding;
    } catch (const FieldError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

// One listener throws between two that don't. The error must be logged exactly once, and the
// listener after it must still run.
TEST_F(Ui, FaultInAClickHandlerIsLoggedAndTheRestRun) {
  Button* button = MakeButton("Go", Vec2(540.f, 960.f), Vec2(200.f));
  button->on_click.AddListener([] { throw std::runtime_error("empty slot"); });
  button->on_click.AddListener([this] { log.push_back("after"); });
  // Has to exist before the tap, as it counts the messages logged while the frames run.
  LogCapture capture;
  Tap(Vec2(540.f, 960.f));
  Frames(2);
  EXPECT_EQ(Log(), "Go down, Go up, Go click, after");
  EXPECT_EQ(capture.Count(LogLevel::kError, "empty slot"), 1);
}

TEST_F(Ui, VerticalLayoutPlacesActiveChildrenTopToBottom) {
  GameObject* shelf = Element("Shelf", Vec2(540.f, 960.f), Vec2(400.f, 1000.f));
  auto* layout = shelf->AddComponent<VerticalLayoutGroup>();
  layout->spacing = 10.f;
  // The left padding moves rows from x 340 to 360, and the top padding lowers the start from y
  // 1460 to 1430.
  layout->padding = Vec4(20.f, 0.f, 30.f, 0.f);  // left, right, top, bottom
  GameObject* rows[3];
  for (int i = 0; i < 3; ++i)
    rows[i] = Element("Row", Vec2(0.f), Vec2(100.f, 100.f + 50.f * i), shelf);
  Frames();
  // Shelf spans x 340..740, y 460..1460; rows hang from y 1430 at x 360.
  auto rect = [&](int i) { return rows[i]->GetComponent<RectTransform>()->GetScreenRect(); };
  // Each row hangs below the one before with a gap of 10: 1430 - 100 = 1330, then 1330 - 10 - 150
  // = 1170, then 1170 - 10 - 200 = 960.
  EXPECT_EQ(rect(0), (Rect{360, 1330, 100, 100}));
  EXPECT_EQ(rect(1), (Rect{360, 1170, 100, 150}));
  EXPECT_EQ(rect(2), (Rect{360, 960, 100, 200}));

  // Hiding a row closes the gap on the next refresh; negative spacing overlaps.
  rows[1]->SetActive(false);
  layout->spacing = -50.f;
  Frames();
  EXPECT_EQ(rect(0), (Rect{360, 1330, 100, 100}));
  // With the middle row hidden, the last one follows the first directly: its top is 1330 + 50 =
  // 1380, overlapping by 50, and its bottom is 1380 - 200 = 1180.
  EXPECT_EQ(rect(2), (Rect{360, 1180, 100, 200}));

  // A tween moving a row is not undone while the layout stays the same.
  rows[0]->transform()->set_position(Vec3(0.f, 0.f, 0.f));
  Frames(2);
  // A layout that placed its rows afresh every frame would pull this one back, so placement may
  // happen only when something in the layout has changed.
  EXPECT_EQ(rows[0]->transform()->position(), Vec3(0.f, 0.f, 0.f));
}

// The two children are centred as one block: 100 high about y 960, so from 910 to 1010, with the
// first in the upper half. Across, each is centred by its own width, giving x 490 for the narrow
// one and 440 for the wide one.
TEST_F(Ui, VerticalLayoutAlignsTheRunOfChildren) {
  GameObject* panel = Element("Panel", Vec2(540.f, 960.f), Vec2(400.f, 400.f));
  auto* layout = panel->AddComponent<VerticalLayoutGroup>();
  layout->child_alignment = Alignment::kMiddleCenter;
  GameObject* a = Element("A", Vec2(0.f), Vec2(100.f, 50.f), panel);
  GameObject* b = Element("B", Vec2(0.f), Vec2(200.f, 50.f), panel);
  Frames();
  EXPECT_EQ(a->GetComponent<RectTransform>()->GetScreenRect(), (Rect{490, 960, 100, 50}));
  EXPECT_EQ(b->GetComponent<RectTransform>()->GetScreenRect(), (Rect{440, 910, 200, 50}));
}

TEST_F(Ui, HorizontalLayoutFollowsChildrenAddedAndDestroyed) {
  GameObject* shelf = Element("Shelf", Vec2(540.f, 960.f), Vec2(1000.f, 200.f));
  auto* layout = shelf->AddComponent<HorizontalLayoutGroup>();
  layout->spacing = 20.f;
  layout->child_alignment = Alignment::kMiddleLeft;
  GameObject* first = Element("Cup", Vec2(0.f), Vec2(100.f, 100.f), shelf);
  Frames();
  auto x_of = [](GameObject* go) { return go->GetComponent<RectTransform>()->GetScreenRect().x; };
  // The shelf starts at x 40, and its middle line is y 960, so a child 100 high starts at y 910.
  EXPECT_EQ(first->GetComponent<RectTransform>()->GetScreenRect(), (Rect{40, 910, 100, 100}));

  GameObject* second = Instantiate(first, shelf->transform());
  GameObject* third = Instantiate(first, shelf->transform());
  Frames();
  // Each copy starts one width and one gap after its neighbour: 40 + 100 + 20 = 160, then 280. The
  // copies carry the first child's position until the frame lays them out.
  EXPECT_FLOAT_EQ(x_of(second), 160.f);
  EXPECT_FLOAT_EQ(x_of(third), 280.f);

  Destroy(first);
  // Leaves time for the object to be destroyed and for the layout to close the gap, after which
  // the two copies each move up one place.
  Frames(2);
  EXPECT_FLOAT_EQ(x_of(second), 40.f);
  EXPECT_FLOAT_EQ(x_of(third), 160.f);
}

TEST_F(Ui, DebugButtonClicksOnReleaseInsideItsTopLeftRect) {
  // 225 x 30 at x 10, y 50 from the top: pixels y 1840..1870 from the bottom.
  const Rect rect{10, 50, 225, 30};
  // Runs the frame first and then asks, so each call reports on the input that frame has just
  // handled.
  auto frame_clicked = [&] {
    world.Frame(kDt);
    return UiSystem::DebugButton(rect, "Lerp");
  };
  Tap(Vec2(100.f, 1850.f));
  EXPECT_FALSE(frame_clicked());
  // The click shows up after the second frame and for one call only; the next call must return
  // false again.
  EXPECT_TRUE(frame_clicked());
  EXPECT_FALSE(frame_clicked());
  // The button has been asked for three times by now, yet just one is listed, so the list holds
  // the latest frame's buttons and doesn't grow.
  ASSERT_EQ(world.ui().debug_buttons().size(), 1u);
  EXPECT_EQ(world.ui().debug_buttons()[0].label, "Lerp");

  Push(PointerKind::kDown, Vec2(100.f, 1850.f));
  EXPECT_FALSE(frame_clicked());
  EXPECT_TRUE(world.ui().debug_buttons()[0].pressed);
  Push(PointerKind::kUp, Vec2(100.f, 1000.f));  // released below it
  EXPECT_FALSE(frame_clicked());
  // Asked a second time because a tap's click also arrived one frame late. A release outside must
  // not give a click then either.
  EXPECT_FALSE(frame_clicked());
  EXPECT_FALSE(UiSystem::pointer_over_ui());
}

TEST_F(Ui, JoystickAppearsUnderTheFingerAndReportsUnitAxes) {
  GameObject* area = Element("Stick", Vec2(540.f, 960.f), Vec2(1080.f, 1920.f));
  // Zero alpha draws nothing but must not stop the area from catching the pointer, which is how
  // the stick can appear wherever the finger lands.
  area->GetComponent<Image>()->color.a = 0.f;  // invisible, still catching
  auto* ring = scene->CreateObject("Ring", area->transform())->AddComponent<RectTransform>();
  // A child of the ring, so it moves along when the ring jumps to the finger.
  auto* knob = scene->CreateObject("Knob", ring->transform())->AddComponent<RectTransform>();
  Screen::SetSize(540, 960);  // half scale: the 100-unit radius is 50 pixels
  auto* stick = area->AddComponent<FloatingJoystick>();
  stick->background = ring;
  stick->handle = knob;
  stick->dead_zone = 0.1f;
  Frames();
  // The ring stays hidden until a finger is down.
  EXPECT_FALSE(ring->game_object()->active_self());

  struct Step {
    Vec2 finger;
    Vec2 axes;
  };
  // Axes are the finger's offset from the press divided by 50 pixels. (203, 300) gives 0.06, under
  // the dead zone of 0.1, so zero. (225, 270) gives 25 / 50 and -30 / 50, not rescaled for the
  // dead zone. (300, 300) gives 2 and is cut to 1.
  const Step steps[] = {
      {{200, 300}, {0, 0}},  // centred
      {{203, 300}, {0, 0}},  // inside the dead zone
      {{225, 270}, {0.5f, -0.6f}},
      {{300, 300}, {1, 0}},  // beyond the radius: limited to the unit circle
      {{170, 340}, {-0.6f, 0.8f}},
  };
  // The finger goes down once, and the loop then only moves it, so all steps are measured from
  // (200, 300).
  Push(PointerKind::kDown, steps[0].finger);
  for (const Step& s : steps) {
    Push(PointerKind::kMove, s.finger);
    Frames();
    EXPECT_NEAR(stick->horizontal(), s.axes.x, 1e-5f) << s.finger.x << "," << s.finger.y;
    EXPECT_NEAR(stick->vertical(), s.axes.y, 1e-5f) << s.finger.x << "," << s.finger.y;
  }
  EXPECT_TRUE(ring->game_object()->active_self());
  // The ring stays where the finger first landed, even though one of the steps went beyond its
  // radius.
  EXPECT_EQ(Vec2(ring->transform()->position()), Vec2(200.f, 300.f));
  // The knob follows the reported axes: 0.6 of the 50-pixel radius to the left of the ring, at x
  // 170.
  EXPECT_NEAR(knob->transform()->position().x, 200.f - 0.6f * 50.f, 1e-3f);
  EXPECT_TRUE(Input::pointer_held());  // raw input still sees the finger

  Push(PointerKind::kUp, Vec2(170.f, 340.f));
  Frames();
  EXPECT_EQ(stick->direction(), Vec2(0.f));
  EXPECT_FALSE(ring->game_object()->active_self());

  // Hiding the joystick while held releases it.
  Push(PointerKind::kDown, Vec2(100.f, 100.f));
  Push(PointerKind::kMove, Vec2(150.f, 100.f));
  Frames();
  // A move of 50 pixels is exactly the radius at this scale, so the axis is full and the check
  // after hiding has something to clear.
  EXPECT_FLOAT_EQ(stick->horizontal(), 1.f);
  area->SetActive(false);
  // No frame runs in between, so the stick must let go as soon as it is deactivated and can't
  // leave a direction behind for code that reads it later.
  EXPECT_EQ(stick->direction(), Vec2(0.f));
}

}  // namespace
}  // namespace eng
