// GPU renderer on llvmpipe: the screen-space UI pass, world-space text and particles.
#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/gpu/gpu_fixture.h"

namespace eng::test {
namespace {

class GpuSprites : public GpuFixture {};

// The pass maps pixels with the origin at the bottom left: an image pinned to the top of the
// canvas shows in the top rows, and half filled covers the left half of its rect.
TEST_F(GpuSprites, UiImageFilledHalfwayCoversHalfItsRect) {
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* bar = scene->CreateObject("Bar", canvas->transform());
  auto* rt = bar->AddComponent<RectTransform>();
  rt->anchor_min = Vec2(0.f, 1.f);
  rt->anchor_max = Vec2(1.f, 1.f);
  rt->pivot = Vec2(0.5f, 1.f);
  rt->size_delta = Vec2(0.f, 270.f);  // the top quarter of the (square) canvas
  rt->set_anchored_position(Vec2(0.f));
  auto* image = bar->AddComponent<Image>();
  image->color = Color(1, 0, 1, 1);
  image->fill_method = Image::FillMethod::kHorizontal;
  image->set_fill_amount(0.5f);

  auto px = Frame();  // no camera: the screen is cleared to black, the UI drawn over it
  EXPECT_TRUE(Near(At(px, kWidth / 4, 4), 255, 0, 255, 1)) << At(px, kWidth / 4, 4);
  EXPECT_TRUE(Near(At(px, kWidth * 3 / 4, 4), 0, 0, 0, 1)) << At(px, kWidth * 3 / 4, 4);
  EXPECT_TRUE(Near(At(px, kWidth / 4, kHeight - 4), 0, 0, 0, 1));
  EXPECT_GT(renderer.stats().ui_vertices, 0);

  image->set_fill_amount(1.f);
  px = Frame();
  EXPECT_TRUE(Near(At(px, kWidth * 3 / 4, 4), 255, 0, 255, 1));
}

// Screen text from the font atlas: glyph pixels take the text colour, antialiased at the edges.
TEST_F(GpuSprites, UiTextDrawsItsGlyphsInItsColour) {
  std::string error;
  ASSERT_TRUE(LoadDefaultFont(&error)) << error;
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* label = scene->CreateObject("Label", canvas->transform());
  auto* rt = label->AddComponent<RectTransform>();
  rt->anchor_min = Vec2(0.f);
  rt->anchor_max = Vec2(1.f);
  rt->size_delta = Vec2(0.f);
  auto* text = label->AddComponent<Text>();
  text->text = "I";
  text->font_size = 900.f;  // canvas units: most of the 64-pixel screen
  text->alignment = Alignment::kMiddleCenter;
  text->color = Color(1, 1, 0, 1);
  auto px = Frame();
  EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 255, 255, 0, 2))
      << At(px, kWidth / 2, kHeight / 2);
  EXPECT_TRUE(Near(At(px, 3, kHeight / 2), 0, 0, 0, 0));
  bool soft_edge = false;
  for (int x = 0; x < kWidth; ++x) {
    Rgba p = At(px, x, kHeight / 2);
    soft_edge |= p.r > 20 && p.r < 235;
  }
  EXPECT_TRUE(soft_edge);
}

// Panels and text laid over each other share one draw, each keeping its own look and its place
// in paint order: a later panel covers the text under it, text over a panel shows on it, and an
// image with a texture of its own still shows that texture.
TEST_F(GpuSprites, UiPanelsAndTextShareADrawAndKeepTheirOrder) {
  std::string error;
  ASSERT_TRUE(LoadDefaultFont(&error)) << error;
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  // In canvas units (the 64-pixel screen spans 1080): left and right halves.
  auto element = [&](const char* name, float x0, float x1) {
    GameObject* go = scene->CreateObject(name, canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchor_min = Vec2(x0, 0.f);
    rt->anchor_max = Vec2(x1, 1.f);
    rt->size_delta = Vec2(0.f);
    rt->set_anchored_position(Vec2(0.f));
    return go;
  };
  auto panel = [&](const char* name, float x0, float x1, Color c) {
    element(name, x0, x1)->AddComponent<Image>()->color = c;
  };
  auto text = [&](const char* name, float x0, float x1, Color c) {
    auto* t = element(name, x0, x1)->AddComponent<Text>();
    t->text = "I";
    t->font_size = 900.f;
    t->alignment = Alignment::kMiddleCenter;
    t->color = c;
  };
  panel("BlueLeft", 0.f, 0.5f, Color(0, 0, 1, 1));
  text("YellowOnBlue", 0.f, 0.5f, Color(1, 1, 0, 1));
  text("GreenRight", 0.5f, 1.f, Color(0, 1, 0, 1));
  panel("RedOverGreen", 0.5f, 1.f, Color(1, 0, 0, 1));
  auto checker = std::make_shared<Texture>(2, 2, Color(1.f));
  checker->SetPixel(0, 0, Color(0, 1, 1, 1));
  checker->SetPixel(1, 1, Color(0, 1, 1, 1));
  GameObject* pictured = element("Picture", 0.f, 0.1f);
  pictured->GetComponent<RectTransform>()->anchor_max = Vec2(0.1f, 0.1f);
  auto* picture = pictured->AddComponent<Image>();
  AssetRegistry::Register("Tests/Checker", checker);
  picture->texture = "Tests/Checker";

  auto px = Frame();
  const int mid = kHeight / 2;
  EXPECT_TRUE(Near(At(px, kWidth / 4, mid), 255, 255, 0, 2)) << At(px, kWidth / 4, mid);
  EXPECT_TRUE(Near(At(px, 3, mid), 0, 0, 255, 0)) << At(px, 3, mid);
  EXPECT_TRUE(Near(At(px, kWidth * 3 / 4, mid), 255, 0, 0, 0)) << At(px, kWidth * 3 / 4, mid);
  Rgba corner = At(px, 1, kHeight - 2);  // the picture's texels, not its plain colour
  EXPECT_FALSE(Near(corner, 255, 255, 255, 8)) << corner;
  EXPECT_FALSE(Near(corner, 0, 0, 255, 8)) << corner;
  // Text, plain panels and the picture: the font atlas and the picture's texture, two draws.
  EXPECT_EQ(renderer.stats().draw_calls, 2);
}

// World text and a world-space canvas stand where their objects are, seen through the camera.
TEST_F(GpuSprites, WorldTextAndCanvasesDrawWhereTheirObjectsStand) {
  std::string error;
  ASSERT_TRUE(LoadDefaultFont(&error)) << error;
  AddCamera(Vec3(0, 0, -3), Vec3(0.f), Color(0, 0, 0, 1));
  GameObject* label = scene->CreateObject("Count");
  label->transform()->set_position(Vec3(0.8f, 0, 0));
  auto* text = label->AddComponent<TextMesh>();
  text->text = "I";
  text->color = Color(0, 1, 0, 1);
  text->character_size = 1.2f;

  GameObject* bar_root = scene->CreateObject("TableBar");
  bar_root->AddComponent<Canvas>()->world_space = true;
  bar_root->transform()->set_position(Vec3(-0.8f, 0, 0));
  bar_root->transform()->set_local_scale(Vec3(0.01f));
  RectTransform::Of(bar_root)->size_delta = Vec2(60.f, 60.f);
  GameObject* fill = scene->CreateObject("Fill", bar_root->transform());
  auto* rt = fill->AddComponent<RectTransform>();
  rt->anchor_min = Vec2(0.f);
  rt->anchor_max = Vec2(1.f);
  rt->size_delta = Vec2(0.f);
  fill->AddComponent<Image>()->color = Color(0, 0, 1, 1);

  auto px = Frame();
  int offset = int(0.8f / 1.732f * kWidth / 2);  // 0.8 units at 3 units from a 60-degree camera
  EXPECT_TRUE(Near(At(px, kWidth / 2 + offset, kHeight / 2), 0, 255, 0, 2))
      << At(px, kWidth / 2 + offset, kHeight / 2);
  EXPECT_TRUE(Near(At(px, kWidth / 2 - offset, kHeight / 2), 0, 0, 255, 2))
      << At(px, kWidth / 2 - offset, kHeight / 2);
  EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 0, 0, 0, 0));
  EXPECT_EQ(renderer.stats().texts, 1);
  EXPECT_EQ(renderer.stats().world_canvases, 1);
}

// Quads facing the camera and mesh copies both take the particles' start colour.
TEST_F(GpuSprites, LiveParticlesDrawInTheirStartColour) {
  AddCamera(Vec3(0, 0, -3), Vec3(0.f), Color(0, 0, 0, 1));
  for (bool with_mesh : {false, true}) {
    SCOPED_TRACE(with_mesh ? "mesh particles" : "quad particles");
    GameObject* fx = scene->CreateObject("Splash");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->Stop(true);  // drop what play-on-awake sent
    ps->start_speed = 0.f;
    ps->start_size = 1.f;
    ps->start_color = Color(1, 0, 1, 1);
    ps->material = Flat(Color(1.f));
    if (with_mesh) ps->render_mesh = BoxMesh();
    ps->Emit(3);
    auto px = Frame();
    EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 255, 0, 255, 2))
        << At(px, kWidth / 2, kHeight / 2);
    EXPECT_EQ(renderer.stats().particles, 3);
    ps->Clear();
    px = Frame();
    EXPECT_TRUE(Near(At(px, kWidth / 2, kHeight / 2), 0, 0, 0, 0));
    fx->SetActive(false);
  }
}

}  // namespace
}  // namespace eng::test
