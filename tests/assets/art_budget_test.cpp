// The art's triangle and draw budgets (game/art/README.md): every prefab within its budget,
// counted from the draw list the renderer draws from; the busiest views of every scene within
// the frame's budget, counted by the renderer itself at the reference size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <glm/geometric.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/world/engine_types.h"
#include "engine/world/world.h"
#include "game/art/model_builder.h"
#include "game/autoplay/Autoplay.h"
#include "game/core/Common.h"
#include "game/core/GameManager.h"
#include "game/core/SavedProgress.h"
#include "game/fruit/PlayerController.h"
#include "game/game_types.h"
#include "game/stack/Bardak.h"
#include "game/stack/CoctailGate.h"
#include "support/fresh_game.h"
#include "support/game_views.h"
#include "tests/engine/gpu/gpu_test_util.h"

namespace {

constexpr long long kFigureTriangles = 300;    // a crowd figure at the size a crowd is seen at
constexpr long long kCloseUpTriangles = 4000;  // any figure from close up
constexpr long long kPropTriangles = 2000;     // anything else, at full detail
constexpr long long kViewTriangles = 150000;
constexpr int kViewDrawCalls = 60;
constexpr int kWidth = 1080, kHeight = 1920;  // the reference canvas: the most detail drawn
// The largest a crowd figure's bounding sphere spans in the busiest fight at the reference size
// (85 to 120 pixels measured), with a little room.
constexpr float kCrowdPixels = 128.f;

// Figures: posed characters seen in crowds. The seed figure and the café's few customers and its
// barista are only ever seen close up.
bool IsFigure(const std::string& path) {
  for (const char* prefix : {"Art/Figure", "Art/Enemy", "Crowd/", "Enemies/"})
    if (path.rfind(prefix, 0) == 0) return true;
  return false;
}
bool IsCloseUpFigure(const std::string& path) {
  return path == "Art/SeedFigure" || path.rfind("Art/Cafe/Customer/", 0) == 0 ||
         path == "Art/Cafe/Barista";
}

// Every prefab: those the art registers, then the prefab files except the road sections (whole
// stretches of level, covered by the views below).
std::vector<std::string> AllPrefabs() {
  std::vector<std::string> out = art::RegisteredModelPaths();
  const std::filesystem::path root = std::filesystem::path(BEACHBLEND_SOURCE_DIR) / "assets";
  const std::filesystem::path resources = root / "Resources";
  for (const auto& e : std::filesystem::recursive_directory_iterator(resources)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::string path = std::filesystem::relative(e.path(), resources).replace_extension().string();
    if (path.rfind("Roads/", 0) == 0) continue;
    out.push_back(path);
  }
  return out;
}

struct Count {
  long long triangles = 0;
  int batches = 0;
  const eng::Mesh* first_mesh = nullptr;
};

// What the draw list gives for the renderers under `root`, seen from `view`.
Count Drawn(const eng::DrawView& view, const eng::Transform* root) {
  eng::DrawList list;
  list.Build(view);
  Count c;
  for (const auto* batches : {&list.opaque(), &list.transparent()})
    for (const eng::DrawBatch& b : *batches) {
      long long n = 0;
      for (size_t i = b.first; i < b.first + b.count; ++i) {
        const eng::Transform* t = list.instances()[i].renderer->transform();
        n += t == root || t->IsChildOf(root);
      }
      if (n == 0) continue;
      c.triangles += n * (long long)(b.mesh->indices(b.submesh).size() / 3);
      ++c.batches;
      if (!c.first_mesh) c.first_mesh = b.mesh;
    }
  return c;
}

// A view down +z onto a model at the origin whose renderers' bounding spheres span `pixels`
// (the first renderer's, for a model of several).
eng::DrawView ViewSpanning(eng::GameObject* model, float pixels) {
  constexpr float kDistance = 20.f;
  float radius = 0.f;
  for (const eng::Renderer* r : model->GetComponentsInChildren<eng::Renderer>()) {
    const eng::Mesh* m = r->render_mesh();
    if (!m) continue;
    const glm::mat4& w = r->transform()->local_to_world();
    float scale = std::max(
        {glm::length(eng::Vec3(w[0])), glm::length(eng::Vec3(w[1])), glm::length(eng::Vec3(w[2]))});
    radius = glm::length(m->bounds().extents()) * scale;
    break;
  }
  return eng::DrawView{eng::Vec3(0.f, 0.f, -kDistance), eng::Vec3(0.f, 0.f, 1.f),
                       radius > 0.f ? pixels * kDistance / (2.f * radius) : 0.f};
}

class ArtBudget : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    eng::RegisterEngineTypes();
    RegisterGameTypes();
    // Text is drawn only with a font: the views count it as the game shows it.
    std::string error;
    ASSERT_TRUE(eng::LoadDefaultFont(&error)) << error;
  }
};

TEST_F(ArtBudget, EveryPrefabKeepsToItsTriangles) {
  FreshGame game(1);
  eng::Scene* scene = game.world().scenes().CreateEmpty("Budget");
  ASSERT_NE(scene, nullptr);
  const std::vector<std::string> paths = AllPrefabs();
  ASSERT_GT(paths.size(), 50u);
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    eng::GameObject* tmpl = eng::Resources::Load(path);
    ASSERT_NE(tmpl, nullptr);
    eng::GameObject* model = eng::Instantiate(tmpl);
    model->transform()->set_position(eng::Vec3(0.f));
    const eng::Transform* root = model->transform();
    Count full = Drawn(eng::DrawView{eng::Vec3(0.f, 0.f, -20.f)}, root);
    if (IsFigure(path)) {
      Count crowd = Drawn(ViewSpanning(model, kCrowdPixels), root);
      EXPECT_LE(crowd.triangles, kFigureTriangles);
      EXPECT_LE(full.triangles, kCloseUpTriangles);
      // One instance per figure: every part posed in the one draw of its mesh's submeshes.
      EXPECT_LE(crowd.batches, 2);
    } else if (IsCloseUpFigure(path)) {
      EXPECT_LE(full.triangles, kCloseUpTriangles);
    } else {
      EXPECT_LE(full.triangles, kPropTriangles);
    }
    eng::Destroy(model);
    game.world().Frame(1.f / 60.f);
  }
}

// The most the renderer submitted in one frame of a view.
struct Peak {
  long long triangles = 0;
  int draw_calls = 0;
  int triangles_frame = 0, draw_calls_frame = 0;
  void Take(const eng::RenderStats& s, int frame) {
    if (s.triangles > triangles) triangles = s.triangles, triangles_frame = frame;
    if (s.draw_calls > draw_calls) draw_calls = s.draw_calls, draw_calls_frame = frame;
  }
};

class ViewBudget : public ArtBudget {
 protected:
  void SetUp() override {
    std::string why;
    gl_ = eng::test::SharedHeadlessGl(&why);
    if (!gl_) GTEST_SKIP() << "no EGL context can be made on this machine: " << why;
    ASSERT_TRUE(gl_->Resize(kWidth, kHeight));
    gl_->Bind();
    eng::Screen::SetSize(kWidth, kHeight);
  }
  void TearDown() override {
    eng::RenderSettings::Reset();
    eng::Screen::SetSize(1080, 1920);
  }

  void Draw(eng::World& world, int frame, Peak* peak) {
    renderer_.Render(*world.scenes().active(), kWidth, kHeight);
    peak->Take(renderer_.stats(), frame);
  }

  void ExpectWithin(const std::string& view, const Peak& p) {
    EXPECT_LE(p.triangles, kViewTriangles) << view << ", frame " << p.triangles_frame;
    EXPECT_LE(p.draw_calls, kViewDrawCalls) << view << ", frame " << p.draw_calls_frame;
    EXPECT_GT(p.triangles, 0) << view;
  }

  eng::HeadlessGl* gl_ = nullptr;
  eng::SceneRenderer renderer_;
};

// Game Map played by the bot: the start screen, then every 15th frame of the run up to the
// busiest fight and the blender, and each of those two views for half a second once reached.
TEST_F(ViewBudget, GameMapViewsKeepToTheFrameBudget) {
  constexpr int kEvery = 15, kHold = 30;
  std::map<GameView, Peak> peaks;
  {
    FreshGame game(3, /*drawn=*/true);
    ASSERT_TRUE(game.Load());
    ASSERT_TRUE(renderer_.Init(nullptr));
    Autoplay bot;
    Peak& start = peaks[GameView::kStartScreen];
    GameViewFound found = PlayToView(game.world(), bot, GameView::kStartScreen, [&](int frame) {
      if (frame % kEvery == 0) Draw(game.world(), frame, &start);
    });
    ASSERT_TRUE(found.reached) << found.why;
    Draw(game.world(), found.frame, &start);
  }
  FreshGame game(3, /*drawn=*/true);
  ASSERT_TRUE(game.Load());
  Autoplay bot;
  int frames = 0;
  for (GameView view : {GameView::kBusiestFight, GameView::kBlender}) {
    Peak& peak = peaks[view];
    GameViewFound found = PlayToView(game.world(), bot, view, [&](int frame) {
      if (frame % kEvery == 0) Draw(game.world(), frames + frame, &peak);
    });
    ASSERT_TRUE(found.reached) << found.why;
    frames += found.frame;
    if (view == GameView::kBusiestFight) {
      EXPECT_GT(found.figures, 200);
    }
    for (int i = 0; i < kHold; ++i) {
      StepView(game.world(), bot, view);
      Draw(game.world(), ++frames, &peak);
    }
  }
  for (const auto& [view, peak] : peaks) ExpectWithin(GameViewName(view), peak);
}

// The stack chapter at its busiest: the recipe with the most garnishes, a chain of 100 cups in
// front of the runner on the stack road, every one a glass carrying all that recipe's garnishes.
// Drawn for two seconds.
TEST_F(ViewBudget, FullStackChainKeepsToTheFrameBudget) {
  constexpr int kCups = 100;
  SavedProgress::WriteInt(SavedProgress::kSonSecilenRecipes, 0);
  FreshGame game(5, /*drawn=*/true);
  ASSERT_TRUE(game.Load());
  ASSERT_TRUE(renderer_.Init(nullptr));
  game.world().Run(120);  // the manager has loaded the stack road
  auto* manager = game.world().scenes().active()->FindObjectOfType<GameManager>();
  ASSERT_NE(manager, nullptr);
  eng::GameObject* cup_model = Common::OnGetBardak(0);
  ASSERT_NE(cup_model, nullptr);
  for (int i = 0; i < kCups; ++i) {
    eng::GameObject* cup =
        eng::Instantiate(cup_model, eng::Vec3(0.f, 0.f, 1.2f * float(i)), eng::Quat(1, 0, 0, 0));
    auto* b = cup->GetComponent<Bardak>();
    ASSERT_NE(b, nullptr);
    b->ChangeRecipe({CoctailGateType::Glass, DecorType::None});
    for (DecorType d : {DecorType::Krema, DecorType::Bon, DecorType::Nane, DecorType::Kiraz,
                        DecorType::Cikolata, DecorType::CutFruit, DecorType::Pipe})
      b->ChangeRecipe({CoctailGateType::Decor, d});
    // Handed over already strung out, as a chain that has grown on the road.
    cup->transform()->SetParent(manager->transform(), true);
  }
  if (eng::GameObject* start = game.world().scenes().active()->Find("Canvas/StartScreen"))
    start->SetActive(false);
  Common::OnChapterCompleted(ChapterInfo(2, nullptr, nullptr));
  Common::IgnoreImputs = false;
  Peak peak;
  for (int frame = 1; frame <= 120; ++frame) {
    game.world().Frame(1.f / 60.f);
    if (frame % 10 == 0) Draw(game.world(), frame, &peak);
  }
  ExpectWithin("full stack chain", peak);
}

// The café: the customers seated at their tables and the queue walking up, the camera trailing
// the barista, for four seconds from the scene's start.
TEST_F(ViewBudget, CafeKeepsToTheFrameBudget) {
  FreshGame game(2, /*drawn=*/true);
  ASSERT_TRUE(game.world().scenes().LoadSceneNow("Beach"));
  ASSERT_TRUE(renderer_.Init(nullptr));
  Peak peak;
  for (int frame = 1; frame <= 240; ++frame) {
    game.world().Frame(1.f / 60.f);
    if (frame % 10 == 0) Draw(game.world(), frame, &peak);
  }
  ExpectWithin("café", peak);
}

TEST_F(ViewBudget, ShowroomAndDemoKeepToTheFrameBudget) {
  for (const char* name : {"Showroom", "Stack Showroom", "Demo"}) {
    FreshGame game(1, /*drawn=*/true);
    ASSERT_TRUE(game.world().scenes().LoadSceneNow(name)) << name;
    ASSERT_TRUE(renderer_.Init(nullptr));
    Peak peak;
    for (int frame = 1; frame <= 120; ++frame) {
      game.world().Frame(1.f / 60.f);
      if (frame % 10 == 0) Draw(game.world(), frame, &peak);
    }
    // The demo draws only what its scene holds; it may hold nothing to draw.
    EXPECT_LE(peak.triangles, kViewTriangles) << name << ", frame " << peak.triangles_frame;
    EXPECT_LE(peak.draw_calls, kViewDrawCalls) << name << ", frame " << peak.draw_calls_frame;
  }
}

}  // namespace
