// GPU frame cost on the headless context (Mesa llvmpipe without a GPU): a 300-figure stress scene
// (six parts each, every part with its own material copy), a road, cups of liquid, blob shadows
// and a sky, drawn at phone sizes. Each iteration renders one frame and waits for it (glFinish).
// Run with LP_NUM_THREADS=2 for the reference figures; the context sets it to 2 when unset.
// BEACHBLEND_BENCH_SHOT=FILE.png writes the last frame of each run there, to look at the scene.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/gpu/gl/gl_api.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/platform/headless_gl.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "tests/engine/gpu/gpu_test_util.h"

namespace eng {
namespace {

// One context per sample count, made on first use and kept for the process.
HeadlessGl* Context(int samples, std::string* error) {
  static std::map<int, std::unique_ptr<HeadlessGl>> contexts;
  auto& gl = contexts[samples];
  if (!gl) gl = HeadlessGl::Create(64, 64, error, samples);
  if (gl) gl->Bind();
  return gl.get();
}

struct StressScene {
  std::vector<Transform*> figures;

  GameObject* Part(Scene* s, const char* name, Transform* parent, const std::shared_ptr<Mesh>& mesh,
                   const std::shared_ptr<Material>& shared, Color color, Vec3 pos, Vec3 scale) {
    GameObject* go = s->CreateObject(name, parent);
    go->transform()->set_local_position(pos);
    go->transform()->set_local_scale(scale);
    go->AddComponent<MeshFilter>()->mesh = mesh;
    auto* r = go->AddComponent<MeshRenderer>();
    r->shared_materials = {shared};
    r->material()->set_color(color);  // the renderer's own copy, as the game's figures have
    return go;
  }

  // Figure parts are spheres of `rings` rings (and 1.5 times as many segments) and boxes.
  void Build(Scene* s, int count, int rings) {
    auto box = test::BoxMesh();
    auto sphere = test::SphereMesh(rings, rings * 3 / 2);
    auto cylinder = test::CylinderMesh();
    auto toon = std::make_shared<Material>();

    Part(s, "Ground", nullptr, test::GroundMesh(1.f), toon, Color(0.98f, 0.88f, 0.62f, 1),
         Vec3(0, -0.02f, 60), Vec3(80, 1, 200));
    Part(s, "Road", nullptr, box, toon, Color(0.55f, 0.78f, 0.95f, 1), Vec3(0, -0.1f, 60),
         Vec3(7, 0.2f, 200));
    for (int i = 0; i < 40; ++i)
      Part(s, "Stripe", nullptr, box, toon, Color(1.f), Vec3(0, 0.005f, float(i) * 5.f),
           Vec3(0.25f, 0.02f, 2.f));

    const Color kinds[] = {
        {1.f, 0.82f, 0.15f, 1}, {0.66f, 0.88f, 0.35f, 1}, {0.95f, 0.2f, 0.25f, 1},
        {1.f, 0.48f, 0.18f, 1}, {0.3f, 0.72f, 0.32f, 1},  {1.f, 0.93f, 0.2f, 1},
        {1.f, 0.62f, 0.15f, 1}, {1.f, 0.7f, 0.62f, 1},    {0.6f, 0.4f, 0.25f, 1}};
    const Color limbs(0.35f, 0.22f, 0.16f, 1);
    int per_row = 15;
    for (int i = 0; i < count; ++i) {
      GameObject* fig = s->CreateObject("Figure");
      float x = (float(i % per_row) - (per_row - 1) * 0.5f) * 0.42f;
      float z = 2.f + float(i / per_row) * 0.5f;
      fig->transform()->set_position(Vec3(x, 0, z));
      Transform* t = fig->transform();
      Color c = kinds[i % 9];
      Part(s, "Body", t, sphere, toon, c, Vec3(0, 0.42f, 0), Vec3(0.34f, 0.4f, 0.34f))
          ->GetComponent<MeshRenderer>()
          ->cast_shadows = true;
      Part(s, "Head", t, sphere, toon, c, Vec3(0, 0.72f, 0), Vec3(0.22f));
      Part(s, "LegL", t, box, toon, limbs, Vec3(-0.07f, 0.12f, 0), Vec3(0.07f, 0.24f, 0.07f));
      Part(s, "LegR", t, box, toon, limbs, Vec3(0.07f, 0.12f, 0), Vec3(0.07f, 0.24f, 0.07f));
      Part(s, "ArmL", t, box, toon, limbs, Vec3(-0.2f, 0.45f, 0), Vec3(0.06f, 0.2f, 0.06f));
      Part(s, "ArmR", t, box, toon, limbs, Vec3(0.2f, 0.45f, 0), Vec3(-0.06f, 0.2f, 0.06f));
      figures.push_back(t);
    }

    auto liquid = std::make_shared<Material>("Liquid");
    liquid->set_render_queue(Material::kTransparentQueue);
    auto glass = std::make_shared<Material>();
    glass->set_render_queue(Material::kTransparentQueue);
    for (int i = 0; i < 20; ++i) {
      Vec3 at(float(i % 2) * 5.f - 2.5f, 0.4f, 4.f + float(i / 2) * 3.f);
      GameObject* cup =
          Part(s, "Liquid", nullptr, cylinder, liquid, Color(1.f), at, Vec3(0.5f, 0.7f, 0.5f));
      auto m = cup->GetComponent<MeshRenderer>()->material();
      m->SetColor("_Colour", kinds[i % 9]);
      m->SetColor("_TopColor", kinds[i % 9] * 1.15f);
      m->SetColor("_FoamColor", Color(1.f));
      m->SetFloat("_FillAmount", -0.4f + 0.04f * float(i));
      Part(s, "Glass", nullptr, cylinder, glass, Color(0.85f, 0.95f, 1.f, 0.3f),
           at + Vec3(0, 0.02f, 0), Vec3(0.56f, 0.74f, 0.56f))
          ->GetComponent<MeshRenderer>()
          ->cast_shadows = true;
    }

    auto sky = std::make_shared<Material>("Sky");
    sky->SetColor("_TopColor", Color(0.3f, 0.6f, 0.98f, 1));
    sky->SetColor("_HorizonColor", Color(0.8f, 0.93f, 1.f, 1));
    sky->SetColor("_BottomColor", Color(0.95f, 0.9f, 0.8f, 1));
    RenderSettings::set_skybox(sky);
    GameObject* sun = s->CreateObject("Sun");
    sun->transform()->set_rotation(math::Euler(50, 160, 0));
    sun->AddComponent<Light>();
    GameObject* cam = s->CreateObject("Main Camera");
    cam->set_tag("MainCamera");
    cam->transform()->set_position(Vec3(0, 7, -5));
    cam->transform()->set_rotation(math::Euler(32, 0, 0));
    cam->AddComponent<Camera>()->field_of_view = 60.f;
  }

  // The crowd bobs as it runs, so every frame has moved transforms.
  void Animate(float t) {
    for (size_t i = 0; i < figures.size(); ++i) {
      Vec3 p = figures[i]->position();
      p.y = 0.05f * std::fabs(std::sin(t * 9.f + float(i) * 0.7f));
      figures[i]->set_position(p);
    }
  }
};

void BM_GpuStressFrame(benchmark::State& state) {
  int width = int(state.range(0)), height = int(state.range(1)), samples = int(state.range(2));
  int rings = int(state.range(3));
  std::string error;
  HeadlessGl* gl = Context(samples, &error);
  if (!gl || !gl->Resize(width, height)) {
    state.SkipWithError(("no headless GL context: " + error).c_str());
    return;
  }
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  Screen::SetSize(width, height);
  StressScene stress;
  stress.Build(scene, 300, rings);
  SceneRenderer renderer;
  if (!renderer.Init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  renderer.Render(*scene, width, height);  // first uploads and shader compiles out of the timing
  gl::Finish();
  float t = 0.f;
  for (auto _ : state) {
    t += 1.f / 60.f;
    stress.Animate(t);
    renderer.Render(*scene, width, height);
    gl::Finish();
  }
  RenderStats s = renderer.stats();
  state.counters["fps"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draw_calls"] = s.draw_calls;
  state.counters["instances"] = s.instances;
  state.counters["shadows"] = s.shadows;
  state.counters["triangles"] = double(s.triangles);
  if (const char* shot = std::getenv("BEACHBLEND_BENCH_SHOT")) {
    std::vector<uint8_t> px;
    if (gl->ReadPixels(&px)) WritePng(shot, width, height, px);
  }
  RenderSettings::Reset();
  Screen::SetSize(1080, 1920);
}
// Sphere rings 8 (170 triangles) suit figures a few dozen pixels tall; 12 (440) is the finer
// mesh of the tests.
BENCHMARK(BM_GpuStressFrame)
    ->ArgNames({"w", "h", "msaa", "rings"})
    ->Args({540, 960, 0, 8})
    ->Args({1080, 1920, 0, 8})
    ->Args({540, 960, 0, 12})
    ->Args({1080, 1920, 0, 12})
    ->Args({540, 960, 4, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace eng
