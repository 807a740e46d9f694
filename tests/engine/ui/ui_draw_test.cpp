// UI draw lists: images in their screen rects, fills, rounded shapes, draw order, what emits
// nothing, the pressed look of buttons, text, textures, debug buttons, world-space canvases and
// world text. Lists are checked by where their triangles lie and what colour covers a point.
#include "engine/ui/ui_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/render/font.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// The tests here build a small scene, turn it into triangles with BuildUiDrawList and ask
// geometric questions of the result, so they don't depend on how a shape is cut into triangles.
// The UiDraw fixture supplies the world, a canvas and element factories; the free helpers reduce a
// list to bounds, areas or the colours over one point. A test may change a component and build
// again at once, but pointer input and Update calls take effect only through world.Frame. The
// screen size is shared state outside the world, so the fixture sets it before a test and puts it
// back afterwards.
constexpr float kDt = 1.f / 60;

// Starts inside out, so the first point folded in sets both corners. With no points it stays that
// way: the centre is then infinity minus infinity, which is NaN, and an EXPECT_NEAR on it fails
// instead of passing by chance.
struct Bounds {
  Vec2 lo{INFINITY};
  Vec2 hi{-INFINITY};
  Vec2 size() const { return hi - lo; }
  Vec2 center() const { return (lo + hi) * 0.5f; }
};

// Goes through the indices, not the vertex array, so a vertex that no triangle uses can't widen
// the box.
Bounds BoundsOf(const UiDrawList& list) {
  Bounds b;
  for (uint32_t i : list.indices) {
    b.lo = glm::min(b.lo, list.vertices[i].position);
    b.hi = glm::max(b.hi, list.vertices[i].position);
  }
  return b;
}

// Sums half the cross product of two edges per triangle: (0,0), (2,0), (0,2) gives 0.5 * (2 * 2 -
// 0) = 2. Opposite windings cancel and overlapping triangles count twice, so comparing with the
// expected area also checks winding and overdraw.
float Area(const UiDrawList& list) {
  float area = 0.f;
  // Adding 2 to i, instead of taking 2 from the unsigned size, keeps an empty list from wrapping
  // round to a huge bound.
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const Vec2 a = list.vertices[list.indices[i]].position;
    const Vec2 b = list.vertices[list.indices[i + 1]].position;
    const Vec2 c = list.vertices[list.indices[i + 2]].position;
    area += 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  return area;  // signed: counter-clockwise triangles count positive
}

// Area weighted by alpha, exact for triangles that do not overlap (alpha is linear across each).
float CoveredArea(const UiDrawList& list) {
  float area = 0.f;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const UiVertex* v[3] = {&list.vertices[list.indices[i]], &list.vertices[list.indices[i + 1]],
                            &list.vertices[list.indices[i + 2]]};
    const Vec2 a = v[0]->position, b = v[1]->position, c = v[2]->position;
    // The mean of a linear function over a triangle is the mean of its corner values, so no
    // sampling is needed. Corners with alpha 255, 255 and 0 weigh the triangle by 510 / 765, or
    // two thirds.
    const float alpha = (v[0]->color[3] + v[1]->color[3] + v[2]->color[3]) / (3.f * 255.f);
    // Unlike Area, this takes the absolute value, so winding plays no part in the result.
    area += 0.5f * std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * alpha;
  }
  return area;
}

// The interpolated colour of every triangle covering a point, in draw order.
std::vector<Color> ColorsAt(const UiDrawList& list, Vec2 p) {
  std::vector<Color> out;
  for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
    const UiVertex* v[3] = {&list.vertices[list.indices[i]], &list.vertices[list.indices[i + 1]],
                            &list.vertices[list.indices[i + 2]]};
    const Vec2 a = v[0]->position, b = v[1]->position, c = v[2]->position;
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    // This is twice the signed area and the divisor of the weights below. Triangles squashed to a
    // line are skipped, since dividing by almost nothing would give meaningless weights.
    if (std::fabs(area) < 1e-6f) continue;
    // Each weight is the share of the triangle lying opposite one corner. Dividing by the signed
    // area makes the weights of an inside point positive for either winding.
    const float w0 = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
    const float w1 = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
    const float w2 = 1.f - w0 - w1;
    // A weight of exactly zero counts as inside, so a point on the diagonal shared by a quad's two
    // triangles can be reported twice. Callers that count entries have to allow for that.
    if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
    Color col(0.f);
    for (int k = 0; k < 4; ++k)
      col[k] = (w0 * v[0]->color[k] + w1 * v[1]->color[k] + w2 * v[2]->color[k]) / 255.f;
    out.push_back(col);
  }
  return out;
}

// Vertex colours are bytes, so the tolerance is one byte step. A half may be stored as 127 or 128,
// which read back as 0.498 and 0.502, and both pass.
void ExpectColorNear(const Color& actual, const Color& expected) {
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(actual[k], expected[k], 1.f / 255.f) << "channel " << k;
}

// Gives each test its own world with one screen canvas at 1080 x 1920, where a canvas unit is one
// pixel.
class UiDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1080, 1920);
    std::string error;
    // Text and debug button labels need a font. A fatal failure in SetUp makes gtest skip the test
    // body, so no test goes on to use the scene pointers while they are still null.
    ASSERT_TRUE(LoadDefaultFont(&error)) << error;
    scene = world.scenes().CreateEmpty();
    canvas_object = scene->CreateObject("Canvas");
    canvas = canvas_object->AddComponent<Canvas>();
  }
  // Needed because a test may leave another size behind, as the plain image test does with 540 x
  // 960.
  void TearDown() override { Screen::SetSize(1080, 1920); }

  // A fixed-size element whose centre sits at `center`, measured from the parent's bottom-left
  // corner (screen pixels directly under the canvas at the reference size).
  GameObject* Element(const char* name, Vec2 center, Vec2 size, GameObject* parent = nullptr) {
    GameObject* go = scene->CreateObject(name, (parent ? parent : canvas_object)->transform());
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on one point the parent's size adds nothing, so size_delta is the
    // element's whole size. The position is set last, after the anchors it is measured from.
    rt->anchor_min = rt->anchor_max = Vec2(0.f);
    rt->size_delta = size;
    rt->set_anchored_position(center);
    return go;
  }
  Image* ImageAt(const char* name, Vec2 center, Vec2 size, Color color = Color(1.f),
                 GameObject* parent = nullptr) {
    Image* image = Element(name, center, size, parent)->AddComponent<Image>();
    image->color = color;
    return image;
  }

  // Runs no frame, so the tests that change a colour, a fill or the screen size and then call this
  // also require the builder to read the current state.
  UiDrawList Build() { return BuildUiDrawList(*scene); }

  World world;
  // These raw pointers refer to objects that live in the world above, and are good only for the
  // one test the fixture was made for.
  Scene* scene = nullptr;
  GameObject* canvas_object = nullptr;
  Canvas* canvas = nullptr;
};

// The same element is built at full and at half screen size. Its centre should be (540, 960) +
// (-240, 160) = (300, 1120) at first, then (270, 480) + (-120, 80) = (150, 560), with its sides
// halved to 100 x 50.
TEST_F(UiDraw, PlainImageIsItsScreenRectInItsColour) {
  struct Case {
    int width, height;
    float scale;  // screen pixels per canvas unit
  };
  // Made by hand instead of with ImageAt, because this test relies on the default anchors, which
  // measure the position from the middle of the canvas.
  GameObject* go = scene->CreateObject("Red", canvas_object->transform());
  auto* rt = go->AddComponent<RectTransform>();
  rt->size_delta = Vec2(200.f, 100.f);
  rt->set_anchored_position(Vec2(-240.f, 160.f));  // from the screen centre
  go->AddComponent<Image>()->color = Color(1.f, 0.f, 0.f, 1.f);
  for (const Case& c : {Case{1080, 1920, 1.f}, Case{540, 960, 0.5f}}) {
    SCOPED_TRACE(c.width);
    Screen::SetSize(c.width, c.height);
    const UiDrawList list = Build();
    // Stops the test here if nothing was drawn, as the next line indexes the first batch.
    ASSERT_FALSE(list.batches.empty());
    EXPECT_EQ(list.batches[0].texture, nullptr);
    const Vec2 center = Vec2(c.width, c.height) * 0.5f + Vec2(-240.f, 160.f) * c.scale;
    const Bounds b = BoundsOf(list);
    EXPECT_NEAR(b.center().x, center.x, 1e-3f);
    EXPECT_NEAR(b.center().y, center.y, 1e-3f);
    EXPECT_NEAR(b.size().x, 200.f * c.scale, 1e-3f);
    EXPECT_NEAR(b.size().y, 100.f * c.scale, 1e-3f);
    // Bounds alone would accept a rect with a hole or one drawn twice. Together with the signed
    // area they require it to be filled once: 20000 square pixels at full size, 5000 at half.
    EXPECT_NEAR(Area(list), 200.f * 100.f * c.scale * c.scale, 1e-2f);
    for (const UiVertex& v : list.vertices) {
      EXPECT_EQ(v.color[0], 255);
      EXPECT_EQ(v.color[1], 0);
      EXPECT_EQ(v.color[3], 255);
      // uv runs 0..1 across the rect, v up.
      EXPECT_NEAR(v.uv.x, (v.position.x - b.lo.x) / b.size().x, 1e-5f);
      EXPECT_NEAR(v.uv.y, (v.position.y - b.lo.y) / b.size().y, 1e-5f);
    }
  }
}

TEST_F(UiDraw, FillKeepsTheFilledPartOfTheRect) {
  // A 200 x 100 rect from (400, 500) to (600, 600); its centre is (500, 550).
  using M = Image::FillMethod;
  struct Case {
    const char* what;
    M method;
    // What the number means depends on the method. In the cases below, 0 is the left and 1 the
    // right for horizontal, 0 the bottom and 1 the top for vertical, and for radial 0 is the
    // bottom and 2 the top.
    int origin;
    bool clockwise;
    float amount;
    float area_fraction;
    Vec2 lo, hi;  // bounds of what is drawn
  };
  // A radial fill sweeps as if the rect were square, so equal amounts cover equal areas even at
  // 200 x 100. An eighth from the bottom ends exactly at the corner (400, 500): the triangle from
  // there to (500, 500) and the centre (500, 550) is 100 * 50 / 2 = 2500, an eighth of 20000. A
  // sweep by true angle would stop short, since that corner lies about 63 degrees round, not 45.
  const Case cases[] = {
      {"horizontal from the left", M::kHorizontal, 0, true, 0.5f, 0.5f, {400, 500}, {500, 600}},
      {"horizontal from the right", M::kHorizontal, 1, true, 0.5f, 0.5f, {500, 500}, {600, 600}},
      {"horizontal a quarter", M::kHorizontal, 0, true, 0.25f, 0.25f, {400, 500}, {450, 600}},
      {"vertical from the bottom", M::kVertical, 0, true, 0.5f, 0.5f, {400, 500}, {600, 550}},
      {"vertical from the top", M::kVertical, 1, true, 0.5f, 0.5f, {400, 550}, {600, 600}},
      {"radial quarter clockwise from the bottom",
       M::kRadial,
       0,
       true,
       0.25f,
       0.25f,
       {400, 500},
       {500, 550}},
      {"radial quarter anticlockwise from the bottom",
       M::kRadial,
       0,
       false,
       0.25f,
       0.25f,
       {500, 500},
       {600, 550}},
      {"radial half clockwise from the top",
       M::kRadial,
       2,
       true,
       0.5f,
       0.5f,
       {500, 500},
       {600, 600}},
      {"radial to the corner", M::kRadial, 0, true, 0.125f, 0.125f, {400, 500}, {500, 550}},
      {"radial three quarters", M::kRadial, 3, true, 0.75f, 0.75f, {400, 500}, {600, 600}},
      {"full", M::kRadial, 0, true, 1.f, 1.f, {400, 500}, {600, 600}},
  };
  // One image serves all the cases, so the loop sets all four fill fields each time and nothing
  // carries over from the case before.
  Image* image = ImageAt("Fill", {500.f, 550.f}, {200.f, 100.f});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image->fill_method = c.method;
    image->fill_origin = c.origin;
    image->fill_clockwise = c.clockwise;
    image->set_fill_amount(c.amount);
    const UiDrawList list = Build();
    EXPECT_NEAR(Area(list), 200.f * 100.f * c.area_fraction, 0.5f);
    const Bounds b = BoundsOf(list);
    EXPECT_NEAR(b.lo.x, c.lo.x, 1e-2f);
    EXPECT_NEAR(b.lo.y, c.lo.y, 1e-2f);
    EXPECT_NEAR(b.hi.x, c.hi.x, 1e-2f);
    EXPECT_NEAR(b.hi.y, c.hi.y, 1e-2f);
  }
  image->fill_method = M::kHorizontal;
  // An amount of zero must give no triangles at all, not a strip of zero width.
  image->set_fill_amount(0.f);
  EXPECT_TRUE(Build().empty());
}

TEST_F(UiDraw, RoundedImageHasSoftEdgesAndAnOutlineInsideItsRect) {
  // 300 x 200 from (300, 400) to (600, 600).
  Image* image = ImageAt("Panel", {450.f, 500.f}, {300.f, 200.f}, Color(1.f, 1.f, 0.f, 1.f));
  // The radius puts the arc centres 40 in from the sides, the lower left one at (340, 440). The
  // sample points below follow from that.
  image->corner_radius = 40.f;
  image->outline_width = 8.f;
  image->outline_color = Color(0.f, 0.f, 1.f, 1.f);
  const UiDrawList list = Build();
  const Bounds b = BoundsOf(list);
  // The soft rim fades inwards: the bounds stay on the rect itself and don't grow by the width of
  // the fade.
  EXPECT_NEAR(b.lo.x, 300.f, 1e-3f);
  EXPECT_NEAR(b.hi.y, 600.f, 1e-3f);

  // From the arc centre (340, 440) this point is 38 away on both axes, about 53.7 in all, which is
  // beyond the radius of 40.
  EXPECT_TRUE(ColorsAt(list, {302.f, 402.f}).empty());  // the cut-off corner
  ExpectColorNear(ColorsAt(list, {450.f, 500.f}).back(), image->color);
  // Four pixels in from the left side, within the outline's 8. The last entry is the one drawn on
  // top.
  ExpectColorNear(ColorsAt(list, {304.f, 500.f}).back(), image->outline_color);
  // The outermost pixel fades out.
  const std::vector<Color> edge = ColorsAt(list, {300.2f, 500.f});
  // Guards the back() below, which is undefined on an empty vector. The sample lies 0.2 pixels
  // inside the left side.
  ASSERT_FALSE(edge.empty());
  EXPECT_LT(edge.back().a, 0.5f);
  // The shape covers the rect less the four corners, less half a pixel along its soft rim.
  const float perimeter = 2.f * (300.f + 200.f) - 8.f * 40.f + 2.f * math::kPi * 40.f;
  // The perimeter comes to 1000 - 320 + 251.3 = 931.3, so the result is 60000 - 1373.5 - 465.7,
  // about 58161. The tolerance of 0.2 percent is about 116 square pixels, less than the rim's
  // share, so a shape with hard edges would fail.
  const float expected = 300.f * 200.f - (4.f - math::kPi) * 40.f * 40.f - 0.5f * perimeter;
  EXPECT_NEAR(CoveredArea(list), expected, expected * 0.002f);
}

TEST_F(UiDraw, FillCutsRoundedShapesToo) {
  Image* image = ImageAt("Bar", {450.f, 500.f}, {300.f, 100.f}, Color(1.f, 1.f, 0.f, 1.f));
  image->corner_radius = 30.f;
  image->outline_width = 6.f;
  // The full shape is measured, not calculated, so the cases below test only the cut and don't
  // rest on a formula for the rim.
  const float whole = CoveredArea(Build());
  struct Case {
    Image::FillMethod method;
    float amount;
    float fraction;  // of the whole shape, which is symmetric about its centre lines
  };
  for (const Case& c : {Case{Image::FillMethod::kHorizontal, 0.5f, 0.5f},
                        Case{Image::FillMethod::kVertical, 0.5f, 0.5f},
                        Case{Image::FillMethod::kRadial, 0.5f, 0.5f}}) {
    SCOPED_TRACE(int(c.method));
    image->fill_method = c.method;
    image->set_fill_amount(c.amount);
    const UiDrawList list = Build();
    EXPECT_NEAR(CoveredArea(list), whole * c.fraction, whole * 0.002f);
  }
  // The fill amount is still 0.5 from the last case of the loop, so this keeps the left half, from
  // x 300 to 450.
  image->fill_method = Image::FillMethod::kHorizontal;
  const UiDrawList half = Build();
  EXPECT_NEAR(BoundsOf(half).hi.x, 450.f, 1e-3f);
  // Three pixels in from the left side, inside the 6-wide outline. The next point is well within
  // the face, so both colours must survive the cut.
  ExpectColorNear(ColorsAt(half, {303.f, 500.f}).back(), image->outline_color);
  ExpectColorNear(ColorsAt(half, {400.f, 500.f}).back(), image->color);
}

// A radius of 500 on a 300 x 100 rect must act as 50. That leaves a 200 x 100 middle with a half
// disc at either end.
TEST_F(UiDraw, PillRadiusIsLimitedToHalfTheShorterSide) {
  Image* image = ImageAt("Pill", {450.f, 500.f}, {300.f, 100.f});
  image->corner_radius = 500.f;
  const UiDrawList list = Build();
  // The left arc centre is (350, 500), so this point is 45 away on both axes, about 63.6, and
  // falls outside the radius of 50.
  EXPECT_TRUE(ColorsAt(list, {305.f, 455.f}).empty());
  EXPECT_FALSE(ColorsAt(list, {305.f, 500.f}).empty());  // the round end reaches the side
  // Area ignores alpha, so the soft rim counts in full and no half pixel is taken off here: 20000
  // + 7854 = 27854, within 300.
  EXPECT_NEAR(Area(list), 200.f * 100.f + math::kPi * 50.f * 50.f, 300.f * 100.f * 0.01f);
}

TEST_F(UiDraw, CopiesKeepRoundedCornersAndOutlines) {
  // The fixture registers no types, and this is the one test here that copies components with
  // Instantiate.
  RegisterUiTypes();
  Image* image = ImageAt("Panel", {450.f, 500.f}, {300.f, 200.f});
  image->corner_radius = 24.f;
  image->outline_width = 6.f;
  image->outline_color = Color(0.2f, 0.1f, 0.f, 1.f);
  Text* text = image->game_object()->AddComponent<Text>();
  text->outline_width = 3.f;
  text->outline_color = Color(0.f, 0.3f, 0.f, 1.f);

  GameObject* copy = Instantiate(image->game_object(), canvas_object->transform());
  const Image* image_copy = copy->GetComponent<Image>();
  EXPECT_EQ(image_copy->corner_radius, 24.f);
  EXPECT_EQ(image_copy->outline_width, 6.f);
  EXPECT_EQ(image_copy->outline_color, image->outline_color);
  const Text* text_copy = copy->GetComponent<Text>();
  EXPECT_EQ(text_copy->outline_width, 3.f);
  EXPECT_EQ(text_copy->outline_color, text->outline_color);
}

// Four elements share the point (500, 500), and the order of the colours found there is the draw
// order: lower canvas first, then a parent, its child and the parent's later sibling.
TEST_F(UiDraw, DrawOrderFollowsTheHierarchyAndCanvasOrder) {
  const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1), grey(0.5f, 0.5f, 0.5f, 1);
  Image* parent = ImageAt("Parent", {500, 500}, {200, 200}, red);
  // Measured from the parent's lower left corner at (400, 400), so the child's centre also lands
  // on (500, 500).
  ImageAt("Child", {100, 100}, {100, 100}, green, parent->game_object());
  Image* later = ImageAt("Later", {500, 500}, {50, 50}, blue);
  // A canvas later in the scene but sorted below the first one.
  canvas->sort_order = 1;
  // Created after the first canvas, so scene order alone would draw it on top. Only the first
  // canvas's higher sort_order puts it underneath.
  GameObject* bottom_root = scene->CreateObject("Bottom");
  bottom_root->AddComponent<Canvas>();
  GameObject* under = scene->CreateObject("Under", bottom_root->transform());
  auto* rt = under->AddComponent<RectTransform>();
  rt->size_delta = Vec2(20.f, 20.f);
  // This element keeps the default centre anchors, so the screen centre is taken off to get an
  // offset: (-40, -460).
  rt->set_anchored_position(Vec2(500.f, 500.f) - Vec2(540.f, 960.f));
  under->AddComponent<Image>()->color = grey;

  const std::vector<Color> at = ColorsAt(Build(), {500.f, 500.f});
  // At least four, not exactly four, because a quad whose diagonal passes through the sample point
  // adds two entries.
  ASSERT_GE(at.size(), 4u);
  std::vector<Color> order;  // one entry per element, quads come as two triangles
  for (const Color& c : at)
    if (order.empty() || order.back() != c) order.push_back(c);
  ASSERT_EQ(order.size(), 4u);
  ExpectColorNear(order[0], grey);
  ExpectColorNear(order[1], red);
  ExpectColorNear(order[2], green);
  ExpectColorNear(order[3], blue);
  // The topmost drawn element is the one the pointer hits.
  EXPECT_EQ(world.ui().HitTest(*scene, {500.f, 500.f}), later->game_object());
}

TEST_F(UiDraw, HiddenOrEmptyElementsEmitNothing) {
  struct Case {
    const char* what;
    // Takes both the object and its image, so a case can hide the element at whichever level it
    // needs.
    std::function<void(GameObject* go, Image* image)> hide;
  };
  const Case cases[] = {
      {"inactive object", [](GameObject* go, Image*) { go->SetActive(false); }},
      {"inactive parent",
       [](GameObject* go, Image*) { go->transform()->parent()->game_object()->SetActive(false); }},
      {"disabled image", [](GameObject*, Image* image) { image->set_enabled(false); }},
      {"being destroyed", [](GameObject* go, Image*) { go->scene()->Destroy(go); }},
      {"zero scale", [](GameObject* go, Image*) { go->transform()->set_local_scale(Vec3(0.f)); }},
      {"transparent", [](GameObject*, Image* image) { image->color.a = 0.f; }},
      {"disabled canvas", [this](GameObject*, Image*) { canvas->set_enabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The holder has no graphic and draws nothing itself, so any triangle in the list must come
    // from the image inside it.
    GameObject* holder = Element("Holder", {500, 500}, {300, 300});
    Image* image = ImageAt("Element", {150, 150}, {100, 100}, Color(1.f), holder);
    // Rounded, so the cases also cover the path that makes corners and a soft rim, where zero
    // scale and zero alpha could leave stray triangles.
    image->corner_radius = 10.f;
    // Shows that the element did draw before it was hidden. Without this check a broken setup
    // would pass every case.
    ASSERT_FALSE(Build().empty());
    c.hide(image->game_object(), image);
    EXPECT_TRUE(Build().empty());
    // Undoes the one change that outlives the holder, the disabled canvas. The frame after Destroy
    // lets the old holder go before the next case makes its own.
    canvas->set_enabled(true);
    scene->Destroy(holder);
    world.Frame(kDt);
  }
}

TEST_F(UiDraw, PressedButtonDrawsScaledAndTinted) {
  // A 200 x 100 button at (500, 500) with a 100 x 50 label child in its upper right quarter.
  Image* face = ImageAt("Play", {500, 500}, {200, 100}, Color(0.f, 1.f, 0.f, 1.f));
  Button* button = face->game_object()->AddComponent<Button>();
  // Scaling by 0.9 about the centre (500, 500) takes the face from 200 x 100 to 180 x 90, which
  // spans x 410 to 590 and y 455 to 545.
  button->pressed_scale = 0.9f;
  button->pressed_color = Color(0.5f, 0.5f, 0.5f, 1.f);
  ImageAt("Label", {150, 75}, {100, 50}, Color(1.f, 0.f, 0.f, 1.f), face->game_object());

  world.input().PushPointer(PointerKind::kDown, 500.f, 500.f);
  // The pushed event reaches the button only when a frame runs, so a build made before this would
  // still show the normal look.
  world.Frame(kDt);
  ASSERT_TRUE(button->pressed());
  UiDrawList list = Build();
  const Bounds b = BoundsOf(list);
  EXPECT_NEAR(b.size().x, 180.f, 1e-3f);
  EXPECT_NEAR(b.size().y, 90.f, 1e-3f);
  EXPECT_NEAR(b.center().x, 500.f, 1e-3f);
  // The label scales about the button's pivot: its centre (550, 525) moves to (545, 522.5).
  std::vector<Color> at = ColorsAt(list, {500.f, 460.f});
  // The tint multiplies the face colour: green 1 times 0.5 gives 0.5. The sample at y 460 lies
  // below the label, whose lower edge is at y 500, so the face is on top there.
  ExpectColorNear(at.back(), Color(0.f, 0.5f, 0.f, 1.f));  // the face, tinted
  at = ColorsAt(list, {596.f, 548.f});
  EXPECT_TRUE(at.empty());  // inside the unpressed label, outside the pressed one
  at = ColorsAt(list, {545.f, 522.5f});
  ExpectColorNear(at.back(), Color(1.f, 0.f, 0.f, 1.f));  // children keep their colour

  world.input().PushPointer(PointerKind::kUp, 500.f, 500.f);
  world.Frame(kDt);
  list = Build();
  EXPECT_NEAR(BoundsOf(list).size().x, 200.f, 1e-3f);
  ExpectColorNear(ColorsAt(list, {500.f, 460.f}).back(), Color(0.f, 1.f, 0.f, 1.f));
}

TEST_F(UiDraw, TextUsesTheFontAtlasWithItsOutlineUnderneath) {
  // Tests the text as two passes over one atlas. Both use the same glyph shapes, and only the
  // distance at which a pass starts to count as ink sets the outline apart from the glyphs.
  GameObject* go = Element("Level", {540, 900}, {600, 200});
  Text* text = go->AddComponent<Text>();
  text->text = "LEVEL 1";
  text->font_size = 100.f;
  text->alignment = Alignment::kMiddleCenter;
  text->color = Color(1.f, 1.f, 1.f, 1.f);
  text->outline_width = 6.f;
  text->outline_color = Color(0.f, 0.f, 0.f, 1.f);

  const UiDrawList list = Build();
  const std::shared_ptr<Font> font = FindFont("");
  ASSERT_EQ(list.batches.size(), 2u);  // outline pass, then glyph pass
  for (const UiBatch& batch : list.batches) {
    EXPECT_EQ(batch.kind, UiBatchKind::kSdfText);
    EXPECT_EQ(batch.texture, font->atlas().get());
  }
  // 6 units at 100 over a 48-pixel base is about 2.9 atlas pixels of distance.
  const float expected_edge =
      font->sdf_edge() - 6.f * font->base_size() / 100.f * font->sdf_alpha_per_pixel();
  // Distance values fall off away from a glyph, so a lower edge takes in more of its surroundings.
  // The outline pass therefore needs the smaller threshold of the two.
  EXPECT_NEAR(list.batches[0].sdf_edge, expected_edge, 1e-4f);
  EXPECT_EQ(list.batches[1].sdf_edge, font->sdf_edge());
  // A batch's first_index points into the index array, not the vertices, so finding its first
  // vertex takes two lookups.
  EXPECT_EQ(list.vertices[list.indices[list.batches[0].first_index]].color[0], 0);
  EXPECT_EQ(list.vertices[list.indices[list.batches[1].first_index]].color[0], 255);
  // Centred in its rect, give or take the distance range around the glyphs.
  const Bounds b = BoundsOf(list);
  EXPECT_NEAR(b.center().x, 540.f, 8.f);
  EXPECT_NEAR(b.center().y, 900.f, 8.f);
  // Rejects text that has collapsed to a point, which would still pass the two centre checks.
  EXPECT_GT(b.size().x, 300.f);
}

// Four images must give three batches. Plain and missing both have a null texture and are
// neighbours, so they merge; the second coin can't join the first without being drawn out of
// order.
TEST_F(UiDraw, ImageTexturesAreFoundByPathAndSplitBatches) {
  auto coin = std::make_shared<Texture>(4, 4);
  AssetRegistry::Register("Icons/Coin", coin);
  ImageAt("Coin", {100, 100}, {50, 50})->texture = "Icons/Coin";
  ImageAt("Plain", {200, 100}, {50, 50});
  ImageAt("Missing", {300, 100}, {50, 50})->texture = "Icons/NoSuchPicture";
  ImageAt("Coin2", {400, 100}, {50, 50})->texture = "Icons/Coin";

  const UiDrawList list = Build();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].texture, coin.get());
  EXPECT_EQ(list.batches[1].texture, nullptr);  // plain and missing pictures draw plain colour
  EXPECT_EQ(list.batches[2].texture, coin.get());
  // Walks the batches end to end: each has to start where the one before stopped, and the last has
  // to end at the final index, so no triangle is lost or drawn twice.
  uint32_t next = 0;
  for (const UiBatch& batch : list.batches) {
    EXPECT_EQ(batch.first_index, next);
    next += batch.index_count;
  }
  EXPECT_EQ(next, list.indices.size());
  // The registry is static and outlives the world, so the coin would otherwise stay visible to
  // later tests.
  AssetRegistry::Clear();
}

// Calls the debug buttons from Update, as the demo does.
class DebugPanel : public Component {
 public:
  // The rect is measured from the top left of the screen, while draw lists and the pointer count y
  // from the bottom. On a 1920-high screen this button covers y 1880 to 1910.
  void Update() override { UiSystem::DebugButton(Rect{10.f, 10.f, 225.f, 30.f}, "Linear"); }
};

TEST_F(UiDraw, DebugButtonsDrawOnTopFromTheTopLeft) {
  ImageAt("Background", {540, 960}, {1080, 1920});
  scene->CreateObject("Demo")->AddComponent<DebugPanel>();
  world.Frame(kDt);
  const UiDrawList list = Build();
  // The button's rect, 10 pixels from the left and from the top.
  const std::vector<Color> at = ColorsAt(list, {20.f, 1920.f - 20.f});
  ASSERT_GE(at.size(), 2u);
  EXPECT_LT(at.back().r, 0.5f);  // the dark button over the white background
  EXPECT_EQ(list.batches.back().kind, UiBatchKind::kSdfText);   // its label, last
  // This point, y 1875, is 5 pixels below the button. It lies off both diagonals of the
  // full-screen background, so exactly one triangle covers it.
  EXPECT_EQ(ColorsAt(list, {20.f, 1920.f - 45.f}).size(), 1u);  // below it: the background only

  world.input().PushPointer(PointerKind::kDown, 20.f, 1920.f - 20.f);
  world.Frame(kDt);
  const std::vector<Color> pressed = ColorsAt(Build(), {20.f, 1920.f - 20.f});
  // The same point must come out lighter while the pointer is held on the button.
  EXPECT_GT(pressed.back().r, at.back().r);
}

class LongLabelPanel : public Component {
 public:
  void Update() override {
    UiSystem::DebugButton(Rect{10.f, 10.f, 225.f, 30.f}, "Quaternion Lerp/Slerp Fixed Time");
  }
};

TEST_F(UiDraw, DebugButtonLabelsTooWideForTheirButtonAreSetSmaller) {
  scene->CreateObject("Demo")->AddComponent<LongLabelPanel>();
  world.Frame(kDt);
  const UiDrawList list = Build();
  ASSERT_FALSE(list.batches.empty());
  // Only the label's own batch is measured. The button's background spans the full 10 to 235 and
  // would hide how wide the text is.
  const UiBatch& label = list.batches.back();
  ASSERT_EQ(label.kind, UiBatchKind::kSdfText);
  float lo = 1e9f, hi = -1e9f;
  for (uint32_t i = label.first_index; i < label.first_index + label.index_count; ++i) {
    lo = std::min(lo, list.vertices[list.indices[i]].position.x);
    hi = std::max(hi, list.vertices[list.indices[i]].position.x);
  }
  // Glyph quads carry the distance field's margin beyond the ink; the ink stays on the button.
  EXPECT_GT(lo, 10.f - 8.f);
  // The right edge of the button is 10 + 225 = 235, and 8 pixels are allowed for the margin. The
  // width check that follows keeps a label from passing by being shrunk to nothing.
  EXPECT_LT(hi, 235.f + 8.f);
  EXPECT_GT(hi - lo, 150.f);  // still a readable label across most of the button
}

TEST_F(UiDraw, WorldSpaceCanvasIsDrawnInItsOwnUnitsNotOnTheScreen) {
  GameObject* bar_root = scene->CreateObject("TableBar");
  Canvas* world_canvas = bar_root->AddComponent<Canvas>();
  world_canvas->world_space = true;  // placed after this: a screen canvas takes its own place
  bar_root->transform()->set_local_position(Vec3(5.f, 2.f, 3.f));
  bar_root->transform()->set_local_scale(Vec3(0.01f));
  RectTransform::Of(bar_root)->size_delta = Vec2(200.f, 40.f);
  GameObject* fill = scene->CreateObject("Fill", bar_root->transform());
  auto* rt = fill->AddComponent<RectTransform>();
  // Anchors at opposite corners with a zero size_delta stretch the child over the whole canvas, so
  // it is 200 x 40 without naming that size.
  rt->anchor_min = Vec2(0.f);
  rt->anchor_max = Vec2(1.f);
  rt->size_delta = Vec2(0.f);
  Image* image = fill->AddComponent<Image>();
  image->fill_method = Image::FillMethod::kHorizontal;
  image->set_fill_amount(0.5f);

  // The screen list must leave world-space canvases out, or the bar would be drawn twice: once in
  // the world and once flat on the screen.
  EXPECT_TRUE(Build().empty());
  const std::vector<WorldCanvasDraw> draws = BuildWorldCanvasDraws(*scene);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].canvas, world_canvas);
  // The canvas's own origin must map to its position in the world, which shows that placement is
  // carried by the matrix and not by the vertices.
  const Vec4 origin = draws[0].local_to_world * Vec4(0.f, 0.f, 0.f, 1.f);
  EXPECT_NEAR(origin.x, 5.f, 1e-5f);
  EXPECT_NEAR(origin.z, 3.f, 1e-5f);
  const Bounds b = BoundsOf(draws[0].list);
  // Vertices stay in canvas units around the centre, without the 0.01 scale. The full width would
  // run from -100 to 100, and the half fill from the left stops at 0.
  EXPECT_NEAR(b.lo.x, -100.f, 1e-3f);
  EXPECT_NEAR(b.hi.x, 0.f, 1e-3f);
  EXPECT_NEAR(b.lo.y, -20.f, 1e-3f);
  EXPECT_NEAR(b.hi.y, 20.f, 1e-3f);
}

TEST_F(UiDraw, TextMeshGlyphsAreCentredInItsLocalUnits) {
  TextMesh* text = scene->CreateObject("Count")->AddComponent<TextMesh>();
  text->text = "+4";
  text->character_size = 2.f;
  text->anchor = Alignment::kMiddleCenter;
  // Built straight from the component, with no canvas or frame involved, so the vertices are
  // relative to the text's own origin.
  const UiDrawList list = BuildTextMeshDraw(*text);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list.batches[0].kind, UiBatchKind::kSdfText);
  const Bounds b = BoundsOf(list);
  EXPECT_NEAR(b.center().x, 0.f, 0.3f);
  EXPECT_NEAR(b.center().y, 0.f, 0.5f);
  EXPECT_LT(b.size().y, 2.f * 1.5f);  // about one line of 2 units, plus the distance range
  EXPECT_GT(b.size().y, 1.f);
}

TEST_F(UiDraw, TextMeshOutlineIsABolderPassInItsColourUnderTheGlyphs) {
  TextMesh* text = scene->CreateObject("Count")->AddComponent<TextMesh>();
  text->text = "75";
  text->color = Color(1.f);
  // Built before the outline is set, to give the glyph threshold that the second list is compared
  // with.
  const UiDrawList plain = BuildTextMeshDraw(*text);
  text->outline_width = 0.1f;
  text->outline_color = Color(0.2f, 0.25f, 0.45f, 1.f);
  const UiDrawList outlined = BuildTextMeshDraw(*text);
  ASSERT_EQ(plain.batches.size(), 1u);
  ASSERT_EQ(outlined.batches.size(), 2u);
  EXPECT_LT(outlined.batches[0].sdf_edge, plain.batches[0].sdf_edge);  // wider than the glyphs
  // Adding an outline must not change the glyph pass: its threshold stays exactly equal, so the
  // letters keep their weight.
  EXPECT_EQ(outlined.batches[1].sdf_edge, plain.batches[0].sdf_edge);
  // Outline vertices are the dark blue, the glyphs' the white.
  EXPECT_EQ(outlined.vertices.front().color[2], 115);
  EXPECT_EQ(outlined.vertices.front().color[0], 51);
  EXPECT_EQ(outlined.vertices.back().color[0], 255);
}

}  // namespace
}  // namespace eng
