// A fixture for GPU tests: a fresh world and scene, a SceneRenderer on the shared headless
// context, a small framebuffer, and helpers that place a camera and meshes in a line or two.
// Skips (with the reason) only when no EGL context can be made at all. Any error logged while a
// test runs (GL errors included) fails it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/gpu/scene_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "engine/world/world.h"
#include "tests/engine/gpu/gpu_test_util.h"

namespace eng::test {

class GpuFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 64;

  void SetUp() override {
    std::string why;
    gl_ = SharedHeadlessGl(&why);
    if (!gl_) GTEST_SKIP() << "no EGL context can be made on this machine: " << why;
    ASSERT_TRUE(gl_->Resize(kWidth, kHeight));
    gl_->Bind();
    RenderSettings::Reset();
    Screen::SetSize(kWidth, kHeight);
    scene = world.scenes().CreateEmpty();
    std::string error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
  }
  void TearDown() override {
    RenderSettings::Reset();
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(log.Count(LogLevel::kError), 0) << FirstError();
  }

  GameObject* AddCamera(Vec3 position, Vec3 euler, Color background = Color(1.f),
                        float fov = 60.f) {
    GameObject* go = scene->CreateObject("Camera");
    go->transform()->set_position(position);
    go->transform()->set_rotation(math::Euler(euler));
    auto* cam = go->AddComponent<Camera>();
    cam->background_color = background;
    cam->field_of_view = fov;
    return go;
  }
  // A material of one colour; "Unlit" keeps the colour exact on screen.
  static std::shared_ptr<Material> Flat(Color c, const char* shader = "Unlit") {
    auto m = std::make_shared<Material>(shader);
    m->set_color(c);
    return m;
  }
  MeshRenderer* AddMesh(const char* name, std::shared_ptr<Mesh> mesh,
                        std::shared_ptr<Material> material, Vec3 position, Vec3 scale = Vec3(1.f)) {
    GameObject* go = scene->CreateObject(name);
    go->transform()->set_position(position);
    go->transform()->set_local_scale(scale);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shared_materials = {std::move(material)};
    return r;
  }

  // Renders one frame and reads it back (top row first).
  std::vector<uint8_t> Frame() {
    renderer.Render(*scene, kWidth, kHeight);
    std::vector<uint8_t> px;
    EXPECT_TRUE(gl_->ReadPixels(&px));
    return px;
  }
  static Rgba At(const std::vector<uint8_t>& px, int x, int y) { return PixelAt(px, kWidth, x, y); }
  static bool Near(Rgba p, int r, int g, int b, int tolerance = 12) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance &&
           std::abs(p.b - b) <= tolerance;
  }
  std::string FirstError() const {
    for (const LogEntry& e : log.entries())
      if (e.level == LogLevel::kError) return e.text;
    return {};
  }

  LogCapture log;
  World world;
  Scene* scene = nullptr;
  SceneRenderer renderer;
  HeadlessGl* gl_ = nullptr;
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

}  // namespace eng::test
