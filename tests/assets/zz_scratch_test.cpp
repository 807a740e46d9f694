/*
 * Prints triangle counts to be read by a person; the checks here cover set-up, not the counts. One
 * test plays the game up to the last frame listed in DUMP_FRAMES and, at the listed frames, prints
 * the heaviest meshes in view beside the renderer's own totals. The other adds up the triangles of
 * the registered model prefabs and prints the heavy ones. The first test sets g_w and g_h before
 * the frame loop, because the dump renders at that size.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <map>
#include <glm/geometric.hpp>
#include <glm/ext/matrix_clip_space.hpp>
#include "engine/render/draw_list.h"
#include "engine/render/renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/core/screen.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/render/font.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/scene/game_object.h"
#include "engine/world/world.h"
#include "engine/world/engine_types.h"
#include "game/game_types.h"
#include "game/autoplay/Autoplay.h"
#include "support/fresh_game.h"
#include "support/game_views.h"
#include "tests/engine/gpu/gpu_test_util.h"
static int g_w = 1080, g_h = 1920;
// Builds its own draw list for the current main camera to share triangles out by mesh, then
// renders the active scene for the totals. It needs a main camera and an initialised renderer.
static void Dump(eng::World& w, eng::SceneRenderer& r, int frame) {
  eng::Camera* cam = eng::Camera::main();
  float fov = cam->field_of_view;
  glm::mat4 proj = glm::perspectiveLH_NO(fov * 3.14159265f / 180.f, 1080.f / 1920.f, cam->near_clip_plane, cam->far_clip_plane);
  glm::mat4 vp = proj * cam->world_to_camera_matrix();
  // The last value is how many pixels one unit covers at distance 1 on a 1920-pixel-high view.
  // With a 60 degree field of view it is 1920 / (2 * 0.577), about 1663, so a unit-sized object 10
  // away covers about 166 pixels.
  eng::DrawView view{cam->transform()->position(), cam->transform()->rotation() * eng::Vec3(0,0,1), 1920.f / (2.f * std::tan(0.5f * fov * 3.14159f / 180.f))};
  eng::DrawList list; list.Build(view);
  std::map<std::string, std::pair<long long,int>> per;
  for (const auto* bs : {&list.opaque(), &list.transparent()}) for (auto& b : *bs) {
    for (size_t i = b.first; i < b.first + b.count; ++i) {
      glm::mat4 m = list.instances()[i].local_to_world;
      eng::Vec4 c = vp * m * eng::Vec4(b.mesh->bounds().center, 1);
      // The first matrix column gives the scale used for the whole mesh, and 1.5 widens the
      // result: extents of length 2 at scale 3 give 2 * 3 * 1.5 = 9.
      float rad = glm::length(b.mesh->bounds().extents()) * glm::length(eng::Vec3(m[0])) * 1.5f;
      // In clip space w is the depth in front of the camera, so this drops instances whose centre
      // lies more than rad behind it. The next test drops those well outside the sides, where
      // abs(x) or abs(y) exceeds w.
      if (c.w < -rad) continue;
      if (std::abs(c.x) > c.w + rad * 2 || std::abs(c.y) > c.w + rad * 2) continue;
      // Opaque and transparent uses of one mesh get separate rows. Submeshes of the same kind
      // share a row, so n counts submesh instances rather than objects.
      auto& e = per[b.mesh->name + (b.material->transparent() ? " [T]" : "")];
      e.first += b.mesh->indices(b.submesh).size() / 3; e.second++;
    }
  }
  r.Render(*w.scenes().active(), g_w, g_h);
  auto s = r.stats();
  printf("frame %d: tris %lld draws %d batches %d inst %d particles %d texts %d canvases %d shadows %d ui_vertices %d\n", frame, s.triangles, s.draw_calls, s.batches, s.instances, s.particles, s.texts, s.world_canvases, s.shadows, s.ui_vertices);
  std::vector<std::pair<long long, std::string>> v;
  for (auto& [n, e] : per) { char buf[200]; snprintf(buf, 200, "%-44s n=%3d", n.c_str(), e.second); v.push_back({e.first, buf}); }
  // Sorting through reverse iterators puts the largest triangle count first.
  std::sort(v.rbegin(), v.rend());
  for (size_t i = 0; i < v.size() && i < 25; ++i) printf("   %7lld %s\n", v[i].first, v[i].second.c_str());
}
TEST(Scratch, Views) {
  eng::RegisterEngineTypes(); RegisterGameTypes();
  { std::string e; eng::LoadDefaultFont(&e); }
  std::string why; auto* gl = eng::test::SharedHeadlessGl(&why); ASSERT_TRUE(gl); int W = getenv("W") ? atoi(getenv("W")) : 1080, H = getenv("H") ? atoi(getenv("H")) : 1920; gl->Resize(W, H); gl->Bind(); g_w = W; g_h = H;
  eng::Screen::SetSize(g_w, g_h);
  const char* env = getenv("DUMP_FRAMES");
  if (!env) GTEST_SKIP();
  // "60,300" gives 60, since atoi stops at the comma, then 300, where strchr finds no further
  // comma and the loop ends. List the frames in ascending order: the last one sets the length of
  // the run, so "300,60" would stop at 60 and not reach 300.
  std::vector<int> frames; for (const char* p = env; p && *p;) { frames.push_back(atoi(p)); p = strchr(p, ','); if (p) ++p; }
  FreshGame game(3, true); ASSERT_TRUE(game.Load());
  eng::SceneRenderer r; ASSERT_TRUE(r.Init(nullptr));
  Autoplay bot;
  bool use_bot = !getenv("NO_BOT");
  for (int f = 1; f <= frames.back(); ++f) {
    if (use_bot) bot.Step(game.world());
    game.world().Frame(1.f/60);
    if (std::find(frames.begin(), frames.end(), f) != frames.end()) Dump(game.world(), r, f);
  }
}
#include "engine/resources/resources.h"
#include "game/art/model_builder.h"
TEST(Scratch, PrefabMeshes) {
  eng::RegisterEngineTypes(); RegisterGameTypes();
  FreshGame game(1);
  game.world().scenes().CreateEmpty("x");
  // Keyed by mesh name, so a mesh shared by several prefabs is listed once below, while it still
  // counts towards the total of each prefab using it.
  std::map<std::string, size_t> meshes;
  for (const std::string& path : art::RegisteredModelPaths()) {
    eng::GameObject* t = eng::Resources::Load(path);
    if (!t) continue;
    long long total = 0;
    for (eng::Renderer* r : t->GetComponentsInChildren<eng::Renderer>(true)) {
      const eng::Mesh* m = r->render_mesh(); if (!m) continue;
      size_t tri = 0; for (int s = 0; s < m->submesh_count(); ++s) tri += m->indices(s).size() / 3;
      meshes[m->name] = tri; total += tri;
    }
    if (total > 1500) printf("%-36s %6lld\n", path.c_str(), total);
  }
  std::vector<std::pair<size_t, std::string>> v; for (auto& [n, t] : meshes) v.push_back({t, n});
  std::sort(v.rbegin(), v.rend());
  for (auto& [t, n] : v) if (t > 400) printf("   mesh %-40s %6zu\n", n.c_str(), t);
}
