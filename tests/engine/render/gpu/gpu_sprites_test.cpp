// GPU renderer on llvmpipe: the screen-space UI pass, world-space text and particles.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/render/gpu/gpu_fixture.h"

namespace eng::test {
namespace {

class GpuSprites : public GpuFixture {};

// A stand-in for the UI builder: every Image as a rectangle of its colour, horizontal fills cut
// from the left.
void DrawImages(Scene& scene, int, int, SpriteList* out) {
  for (Image* image : scene.FindObjectsOfType<Image>()) {
    Rect r = RectTransform::Of(image->game_object())->GetScreenRect();
    float fill = image->fill_method == Image::FillMethod::kHorizontal ? image->fill_amount() : 1.f;
    out->AddRect(nullptr, r.min(), Vec2(r.x + r.width * fill, r.y + r.height), image->color);
  }
}

// The pass maps pixels with the origin at the bottom left: an image pinned to the top of the
// canvas shows in the top rows, and half filled covers the left half of its rect.
TEST_F(GpuSprites, UiImageFilledHalfwayCoversHalfItsRect) {
  GameObject* canvas = scene->CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->Refresh();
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
  renderer.set_ui_source(&DrawImages);

  auto px = Frame();  // no camera: the screen is cleared to black, the UI drawn over it
  EXPECT_TRUE(Near(At(px, kWidth / 4, 4), 255, 0, 255, 1)) << At(px, kWidth / 4, 4);
  EXPECT_TRUE(Near(At(px, kWidth * 3 / 4, 4), 0, 0, 0, 1)) << At(px, kWidth * 3 / 4, 4);
  EXPECT_TRUE(Near(At(px, kWidth / 4, kHeight - 4), 0, 0, 0, 1));
  EXPECT_GT(renderer.stats().ui_vertices, 0);

  image->set_fill_amount(1.f);
  px = Frame();
  EXPECT_TRUE(Near(At(px, kWidth * 3 / 4, 4), 255, 0, 255, 1));
}

// A font stand-in: the whole text is one glyph, a box one line tall centred on the anchor.
const Texture* OneBoxLayout(const std::string&, float line_height, Alignment,
                            std::vector<GlyphQuad>* quads) {
  static Texture atlas(1, 1, Color(1.f));
  float h = line_height * 0.5f;
  quads->push_back(GlyphQuad{Vec2(-h), Vec2(h), Vec2(0.f), Vec2(1.f)});
  return &atlas;
}

TEST_F(GpuSprites, WorldTextDrawsItsGlyphsInItsColourWhereItStands) {
  AddCamera(Vec3(0, 0, -3), Vec3(0.f), Color(0, 0, 0, 1));
  GameObject* label = scene->CreateObject("Count");
  label->transform()->set_position(Vec3(0.8f, 0, 0));
  auto* text = label->AddComponent<TextMesh>();
  text->text = "+25";
  text->color = Color(0, 1, 0, 1);
  text->character_size = 0.8f;
  renderer.set_text_layout(&OneBoxLayout);
  auto px = Frame();
  int x = kWidth / 2 + int(0.8f / 1.732f * kWidth / 2);
  EXPECT_TRUE(Near(At(px, x, kHeight / 2), 0, 255, 0, 1)) << At(px, x, kHeight / 2);
  EXPECT_TRUE(Near(At(px, kWidth / 2 - 8, kHeight / 2), 0, 0, 0, 0));
  EXPECT_EQ(renderer.stats().texts, 1);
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
