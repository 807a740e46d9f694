// The beach café's models: the beach and the sea, the booth, tables, chairs and parasols, the
// customers and the barista with the tray, order bubbles, the money on the tables.
#include "game/art/cafe_models.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/asset.h"
#include "game/art/figure_models.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"
#include "game/art/prop_models.h"
#include "game/art/recipe_pictures.h"

namespace art {
namespace {

// Builds the meshes of a beach café from simple shapes and registers the models that use them
// under "Art/Cafe/" paths. The mesh functions hand SharedMesh a path and a lambda that fills a
// MeshBuilder, with most colours given per piece or painted by position, so one vertex-colour
// material can draw the greater part of the scene. RegisterCafeModels then pairs each model path
// with a callback that draws meshes on the root or hangs them on named children. Those child
// names, and the counts from the header, are what the game relies on to find labels, places and
// tray slots. Customers and the barista go through RegisterRig, whose callbacks add the cup,
// apron, cap and tray to a figure.
constexpr float kPi = 3.14159265f;

inline constexpr Color kSand = Rgb(250, 228, 178);
inline constexpr Color kWetSand = Rgb(226, 196, 146);
inline constexpr Color kShallow = Rgb(92, 226, 222);
inline constexpr Color kDeep = Rgb(36, 150, 226);
inline constexpr Color kWood = Rgb(214, 150, 96);
inline constexpr Color kWoodDark = Rgb(168, 108, 70);
inline constexpr Color kCoral = Rgb(255, 120, 110);
inline constexpr Color kTeal = Rgb(60, 200, 200);
inline constexpr Color kSun = Rgb(255, 206, 64);
inline constexpr Color kGold = Rgb(255, 200, 48);
inline constexpr Color kNote = Rgb(110, 206, 120);

// A cone of flat panels from the apex down to a rim (a parasol's canopy), each panel its own
// colour: two alternating colours make crisp stripes where one lathe would blur them.
Geometry Canopy(float radius, float height, int panels, const Color& a, const Color& b) {
  // Every face gets its own three vertices, so neighbouring panels share neither normal nor colour
  // and the folds stay sharp. A panel is two triangles outside and two inside: the parasol's 10
  // panels make 40 triangles and 120 vertices. The rim's ribs lie at y = 0 and the apex at y =
  // height.
  Geometry g;
  const Vec3 apex(0.f, height, 0.f);
  for (int i = 0; i < panels; ++i) {
    const float a0 = 2.f * kPi * float(i) / float(panels);
    const float a1 = 2.f * kPi * float(i + 1) / float(panels);
    const Vec3 p0(radius * std::cos(a0), 0.f, radius * std::sin(a0));
    const Vec3 p1(radius * std::cos(a1), 0.f, radius * std::sin(a1));
    // The scalloped rim: each panel sags a little between its ribs.
    const float am = 0.5f * (a0 + a1);
    // The middle of the rim is pulled in to 93% of the radius and 0.06 below the ribs. For the
    // parasol's radius of 1.3 that is about 1.21 out at y = -0.06, so the canopy reaches slightly
    // lower than its nominal base.
    const Vec3 pm(0.93f * radius * std::cos(am), -0.06f, 0.93f * radius * std::sin(am));
    // The panel count should be even: with 10, panel 9 takes b and meets panel 0 in a, while an
    // odd count would put two panels of colour a side by side.
    const Color c = i % 2 ? b : a;
    for (const auto& [q0, q1] : {std::pair{p0, pm}, std::pair{pm, p1}}) {
      const Vec3 n = glm::normalize(glm::cross(q1 - apex, q0 - apex));
      // The outer side of a canopy slopes upwards, so a normal with negative y is turned round.
      // Both the lighting and the facing of the triangles below follow this one vector, and the
      // underside uses its exact opposite.
      const Vec3 out = n.y < 0.f ? -n : n;
      uint32_t i0 = g.AddVertex(apex, out, {0.5f, 1.f}, c);
      uint32_t i1 = g.AddVertex(q0, out, {0.f, 0.f}, c);
      uint32_t i2 = g.AddVertex(q1, out, {1.f, 0.f}, c);
      g.AddTriangleFacing(i0, i1, i2, out);
      // The underside, a shade darker, so the canopy reads from below too.
      uint32_t j0 = g.AddVertex(apex, -out, {0.5f, 1.f}, Shade(c, -0.25f));
      uint32_t j1 = g.AddVertex(q0, -out, {0.f, 0.f}, Shade(c, -0.25f));
      uint32_t j2 = g.AddVertex(q1, -out, {1.f, 0.f}, Shade(c, -0.25f));
      g.AddTriangleFacing(j0, j1, j2, -out);
    }
  }
  return g;
}

// Colour banded by angle about y (a life ring, a beach ball): `bands` bands of the colours.
void BandByAngle(Geometry& g, const std::vector<Color>& colours, int bands) {
  // The angle is mapped from -pi..pi to 0..1 and cut into equal bands. With 8 bands, a point on +x
  // gives 0.5 and falls in band 4, which takes colour 0 of two. The modulo folds the value 1.0,
  // met exactly on the -x seam, back to band 0. The colour list must not be empty and bands must
  // be above zero; a band count that is a multiple of the colour count keeps the pattern unbroken
  // across the seam.
  ColorBy(g, [&](const Vec3& p, const Vec3&, const Vec2&) {
    float a = std::atan2(p.z, p.x) / (2.f * kPi) + 0.5f;
    int band = int(std::floor(a * float(bands))) % bands;
    return colours[size_t(band) % colours.size()];
  });
}

std::shared_ptr<eng::Mesh> SandMesh() {
  return SharedMesh("Art/Meshes/Cafe/Sand", [] {
    Geometry sand = Plane({70.f, 60.f}, 10);
    ColorBy(sand, [](const Vec3& p, const Vec3&, const Vec2&) {
      // Soft ripples of lighter sand; wetter towards the sea at +z.
      float ripple = 0.04f * std::sin(0.7f * p.x + 0.3f * p.z) + 0.03f * std::sin(0.45f * p.z);
      // The sand is dry up to z = 24 and fully wet at the edge, z = 30; z = 27 gives 0.5, an even
      // mix. The clamp keeps the dry side from running past kSand.
      float wet = std::clamp((p.z - 24.f) / 6.f, 0.f, 1.f);
      Color c = glm::mix(kSand, kWetSand, wet);
      return Shade(c, ripple);
    });
    MeshBuilder b;
    b.Add(sand);
    // A few shells and pebbles, so the sand is not a blank sheet.
    const Vec3 shells[] = {{-6.f, 0.f, -3.f}, {7.5f, 0.f, -1.f}, {-9.f, 0.f, 7.f},
                           {10.f, 0.f, 9.f},  {-3.f, 0.f, 12.f}, {4.f, 0.f, -8.f}};
    // The spheres are centred on the ground and flattened to 35% height, so the lower half is
    // buried and about 0.06 shows. The turn of 30 degrees per index keeps them from lying all the
    // same way.
    for (size_t i = 0; i < std::size(shells); ++i) {
      Color c = i % 2 ? Rgb(255, 190, 200) : Rgb(255, 250, 240);
      b.Add(Sphere(0.18f, 8, 4), Place(shells[i], {0.f, 30.f * float(i), 0.f}, {1.f, 0.35f, 0.8f}),
            c);
    }
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> SeaMesh() {
  return SharedMesh("Art/Meshes/Cafe/Sea", [] {
    Geometry sea = Plane({200.f, 80.f}, 8);
    ColorBy(sea, [](const Vec3& p, const Vec3&, const Vec2&) {
      // The plane is centred on its origin, so z runs from -40 at the shore to 40. The blend
      // reaches the deep colour at z = 0, halfway out, and the clamp holds it from there on. The
      // "Sea" model later moves the mesh by 40 so that the shore lies at its z = 0.
      float t = std::clamp((p.z + 40.f) / 40.f, 0.f, 1.f);
      return glm::mix(kShallow, kDeep, t);
    });
    MeshBuilder b;
    // Foam along the shore: a wavy white strip just above the water.
    std::vector<Vec2> foam;
    // The 41 points run from x = -60 to 60 in steps of 3 and give 40 strips. The y of these 2D
    // points is an offset along the ground's z, not a height.
    for (int i = 0; i <= 40; ++i) {
      float x = -60.f + 3.f * float(i);
      foam.push_back({x, 0.35f * std::sin(0.8f * x)});
    }
    for (size_t i = 0; i + 1 < foam.size(); ++i) {
      Vec2 a = foam[i], c = foam[i + 1];
      Vec2 mid = 0.5f * (a + c);
      float len = glm::length(c - a);
      // Place takes degrees, hence the conversion. The angle is negated when used because a
      // positive turn about y swings +x towards -z, while a rising foam line needs +x to swing
      // towards +z. The extra 0.1 on the box length closes the gaps where strips meet at an angle.
      float ang = std::atan2(c.y - a.y, c.x - a.x) * 180.f / kPi;
      b.Add(Box({len + 0.1f, 0.02f, 0.5f}), Place({mid.x, 0.02f, -39.6f + mid.y}, {0.f, -ang, 0.f}),
            Rgb(255, 255, 255));
    }
    b.Add(sea, Place({0.f, 0.f, 0.f}));
    return b.Build();
  });
}

// The number is part of the mesh name, so the three shapes do not share one entry. Any number
// other than 0 or 1 builds the duck, so raising kCafeFloatCount needs a new branch here to give a
// new shape.
std::shared_ptr<eng::Mesh> FloatMesh(int which) {
  return SharedMesh("Art/Meshes/Cafe/Float" + std::to_string(which), [which] {
    MeshBuilder b;
    if (which == 0) {  // a life ring, red and white
      Geometry ring = Torus(0.45f, 0.15f, 20, 8);
      BandByAngle(ring, {kCoral, colors::kWhite}, 8);
      b.Add(ring, Place({0.f, 0.05f, 0.f}));
    } else if (which == 1) {  // a beach ball
      Geometry ball = Sphere(0.4f, 16, 10);
      // White is listed between the colours, so six bands use the list once round and no two
      // coloured bands touch.
      BandByAngle(ball, {kCoral, colors::kWhite, kSun, colors::kWhite, kTeal, colors::kWhite}, 6);
      b.Add(ball, Place({0.f, 0.25f, 0.f}));
    } else {  // a rubber duck
      b.Add(Sphere(0.4f, 14, 8), Place({0.f, 0.2f, 0.f}, Vec3(0.f), {1.f, 0.75f, 1.25f}), kSun);
      b.Add(Sphere(0.26f, 12, 8), Place({0.f, 0.6f, 0.3f}), kSun);
      b.Add(Cone(0.1f, 0.22f, 8), Place({0.f, 0.58f, 0.58f}, {90.f, 0.f, 0.f}), Rgb(255, 140, 40));
      for (float s : {-1.f, 1.f})
        b.Add(Sphere(0.04f, 6, 4), Place({s * 0.12f, 0.68f, 0.52f}), colors::kInk);
    }
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CounterMesh() {
  return SharedMesh("Art/Meshes/Cafe/Counter", [] {
    MeshBuilder b;
    // The bar: planks in two woods, a white top, a coral kick strip.
    b.Add(RoundedBox({5.f, 1.0f, 1.5f}, 0.1f, 2), Place({0.f, 0.5f, 0.f}), kWood);
    // The strips are centred at z = -0.76 and are 0.02 thick, so their backs meet the bar's front
    // at z = -0.75 and they stand just proud of it. Sunk flush, they would flicker against the
    // wood.
    for (int i = 0; i < 6; ++i)
      b.Add(Box({0.06f, 0.9f, 0.02f}), Place({-2.1f + 0.84f * float(i), 0.5f, -0.76f}), kWoodDark);
    b.Add(RoundedBox({5.3f, 0.12f, 1.8f}, 0.05f, 1), Place({0.f, 1.06f, 0.f}), colors::kWhite);
    // This box is 0.01 larger than the bar on each side, which is enough for the coral to cover
    // the wood along the bottom.
    b.Add(Box({5.02f, 0.14f, 1.52f}), Place({0.f, 0.07f, 0.f}), kCoral);
    // Posts and the striped awning.
    for (float x : {-2.4f, 2.4f})
      for (float z : {-0.7f, 0.7f})
        b.Add(Cylinder(0.07f, 1.6f, 8), Place({x, 1.9f, z}), colors::kWhite);
    // Nine stripes share the 5.4 width at 0.6 each, with centres from x = -2.4 to 2.4. The odd
    // count puts teal at both ends. The valance discs have radius 0.3, half a stripe, so they
    // touch edge to edge; changing the count means changing that radius too.
    constexpr int kStripes = 9;
    for (int i = 0; i < kStripes; ++i) {
      float x = -2.7f + 5.4f / float(kStripes) * (float(i) + 0.5f);
      b.Add(Box({5.4f / float(kStripes), 0.08f, 2.1f}), Place({x, 2.78f, -0.1f}, {-12.f, 0.f, 0.f}),
            i % 2 ? colors::kWhite : kTeal);
      // The scalloped valance hanging at the front.
      b.Add(Cylinder(0.3f, 0.06f, 10), Place({x, 2.86f, -1.14f}, {90.f, 0.f, 0.f}, {1.f, 1.f, 1.f}),
            i % 2 ? colors::kWhite : kTeal);
    }
    // The board over the awning (the label sits in front of it).
    b.Add(RoundedBox({3.2f, 0.7f, 0.12f}, 0.12f, 2), Place({0.f, 3.35f, -0.55f}), kSun);
    // Juice jars and cups on the bar.
    const Color juices[] = {Rgb(255, 150, 40), Rgb(240, 80, 110), Rgb(150, 220, 90)};
    // Heights here follow from the bar's top at 1.06 + 0.06 = 1.12. A jar 0.42 tall is centred at
    // 1.12 + 0.21 = 1.33 and its lid starts where it ends, at 1.54. The cups below, 0.26 tall, are
    // centred at 1.25 by the same sum.
    for (int i = 0; i < 3; ++i) {
      float x = -1.6f + 0.55f * float(i);
      b.Add(Cylinder(0.2f, 0.42f, 12), Place({x, 1.33f, 0.2f}), Shade(juices[i], 0.1f));
      b.Add(Cylinder(0.21f, 0.06f, 12), Place({x, 1.57f, 0.2f}), colors::kWhite);
    }
    for (int i = 0; i < 3; ++i)
      b.Add(Cylinder(0.11f, 0.26f, 10), Place({1.2f + 0.32f * float(i), 1.25f, 0.3f}),
            colors::kWhite);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> MarkerMesh() {
  return SharedMesh("Art/Meshes/Cafe/Marker", [] {
    MeshBuilder b;
    // No colour is given here, unlike the arrow's pieces, because the tint comes from the marker's
    // own material. The disc has radius 1 and rests on y = 0.
    b.Add(Cylinder(1.f, 0.04f, 32), Place({0.f, 0.02f, 0.f}));
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> ArrowMesh() {
  return SharedMesh("Art/Meshes/Cafe/Arrow", [] {
    MeshBuilder b;
    // A fat arrow pointing down at the marker.
    b.Add(Cone(0.34f, 0.45f, 12), Place({0.f, 0.f, 0.f}, {180.f, 0.f, 0.f}), kSun);
    b.Add(Cylinder(0.15f, 0.4f, 12), Place({0.f, 0.42f, 0.f}), kSun);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> TableMesh() {
  return SharedMesh("Art/Meshes/Cafe/Table", [] {
    MeshBuilder b;
    // The top spans y = 0.54 to 0.62, and 0.62 is also the height of the "Place" children in the
    // model, so the two must change together. The leg ends at 0.56, a little inside the top, which
    // hides the joint.
    b.Add(Cylinder(0.78f, 0.08f, 24), Place({0.f, 0.58f, 0.f}), colors::kWhite);
    b.Add(Torus(0.78f, 0.04f, 24, 5), Place({0.f, 0.58f, 0.f}), kTeal);
    b.Add(Cylinder(0.07f, 0.56f, 8), Place({0.f, 0.28f, 0.f}), kWoodDark);
    b.Add(Cylinder(0.32f, 0.05f, 16), Place({0.f, 0.025f, 0.f}), kWoodDark);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> SignMesh() {
  return SharedMesh("Art/Meshes/Cafe/Sign", [] {
    MeshBuilder b;
    // A round white board with a coral rim, the cup count written on its front.
    b.Add(Extrude(CircleOutline(0.3f, 20), 0.06f, {0.02f, 1}), Place(Vec3(0.f)), colors::kWhite);
    // A torus lies flat about y, as on the table's edge, so the quarter turn about x stands it
    // upright round the board.
    b.Add(Torus(0.3f, 0.035f, 20, 5), Place(Vec3(0.f), {90.f, 0.f, 0.f}), kCoral);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> ChairMesh() {
  return SharedMesh("Art/Meshes/Cafe/Chair", [] {
    MeshBuilder b;
    // Striped canvas on a wooden frame; the back leans away from the table (+z is the front).
    for (int i = 0; i < 3; ++i) {
      Color c = i % 2 ? colors::kWhite : kCoral;
      float x = -0.2f + 0.2f * float(i);
      b.Add(Box({0.2f, 0.05f, 0.5f}), Place({x, 0.3f, 0.f}), c);
      // The canvas and the two rear posts below share the same -14 degree lean, which tips their
      // tops towards -z. Change one without the other and the cloth leaves its frame.
      b.Add(Box({0.2f, 0.55f, 0.05f}), Place({x, 0.55f, -0.3f}, {-14.f, 0.f, 0.f}), c);
    }
    for (float x : {-0.3f, 0.3f}) {
      b.Add(Box({0.05f, 0.05f, 0.6f}), Place({x, 0.3f, 0.f}), kWood);
      b.Add(Box({0.05f, 0.3f, 0.05f}), Place({x, 0.15f, 0.25f}), kWood);
      b.Add(Box({0.05f, 0.85f, 0.05f}), Place({x, 0.42f, -0.3f}, {-14.f, 0.f, 0.f}), kWood);
    }
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> ParasolMesh() {
  return SharedMesh("Art/Meshes/Cafe/Parasol", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.04f, 2.3f, 6), Place({0.f, 1.15f, 0.f}), colors::kWhite);
    // The rim sits at 1.95 and the apex at 1.95 + 0.45 = 2.4. The pole stops at 2.3, inside the
    // canopy, and the ball at 2.42 covers the point where the panels meet.
    b.Add(Canopy(1.3f, 0.45f, 10, kCoral, colors::kWhite), Place({0.f, 1.95f, 0.f}));
    b.Add(Sphere(0.07f, 8, 4), Place({0.f, 2.42f, 0.f}), kSun);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> BubbleMesh() {
  return SharedMesh("Art/Meshes/Cafe/Bubble", [] {
    MeshBuilder b;
    // A round speech bubble with its tail pointing down at the customer.
    b.Add(Extrude(CircleOutline(0.38f, 24), 0.06f, {0.025f, 1}), Place(Vec3(0.f)), colors::kWhite);
    // The tail's upper corners lie at y = -0.3, inside the disc of radius 0.38, so the two shapes
    // overlap without a gap; its tip hangs at y = -0.52.
    b.Add(Extrude({{-0.1f, -0.3f}, {0.08f, -0.3f}, {-0.02f, -0.52f}}, 0.05f), Place(Vec3(0.f)),
          colors::kWhite);
    b.Add(Torus(0.38f, 0.03f, 24, 4), Place(Vec3(0.f), {90.f, 0.f, 0.f}), kTeal);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> PictureMesh() {
  return SharedMesh("Art/Meshes/Cafe/Picture", [] {
    MeshBuilder b;
    // Half the diagonal of this square is about 0.4, slightly more than the bubble's radius of
    // 0.38, so the corners reach past the board and depend on the picture being transparent there.
    b.Add(Quad({0.56f, 0.56f}));
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CoinMesh() {
  return SharedMesh("Art/Meshes/Cafe/Coin", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.12f, 0.035f, 12), Place(Vec3(0.f)), kGold);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> MoneyMesh() {
  return SharedMesh("Art/Meshes/Cafe/Money", [] {
    MeshBuilder b;
    // The coins are 0.045 thick and rise by 0.05, which leaves a thin gap between them. Together
    // with the small sideways shift and the alternating shade, this lets the stack read as
    // separate coins.
    for (int i = 0; i < 4; ++i)
      b.Add(Cylinder(0.13f, 0.045f, 14), Place({-0.12f + 0.01f * float(i), 0.03f + 0.05f * i, 0.f}),
            Shade(kGold, i % 2 ? -0.08f : 0.05f));
    b.Add(RoundedBox({0.36f, 0.02f, 0.2f}, 0.01f, 1),
          Place({0.14f, 0.02f, 0.02f}, {0.f, 20.f, 0.f}), kNote);
    b.Add(Box({0.1f, 0.025f, 0.1f}), Place({0.14f, 0.025f, 0.02f}, {0.f, 20.f, 0.f}),
          Shade(kNote, 0.3f));
    // A floating "$" coin over the stack, big enough to spot from the camera.
    b.Add(Cylinder(0.22f, 0.06f, 16), Place({0.f, 0.75f, 0.f}, {90.f, 0.f, 0.f}), kGold);
    // The bar is 0.08 deep against the coin's 0.06, so it stands out by 0.01 on both faces and can
    // be seen from the front and the back.
    b.Add(Box({0.06f, 0.24f, 0.08f}), Place({0.f, 0.75f, 0.f}), Shade(kGold, -0.3f));
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> TrayMesh() {
  return SharedMesh("Art/Meshes/Cafe/Tray", [] {
    MeshBuilder b;
    b.Add(Cylinder(0.34f, 0.03f, 20), Place(Vec3(0.f)), Rgb(200, 210, 220));
    b.Add(Torus(0.34f, 0.025f, 20, 4), Place({0.f, 0.02f, 0.f}), Rgb(170, 180, 196));
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> ApronMesh() {
  return SharedMesh("Art/Meshes/Cafe/Apron", [] {
    MeshBuilder b;
    b.Add(RoundedBox({0.36f, 0.34f, 0.04f}, 0.05f, 1), Place(Vec3(0.f)), kTeal);
    b.Add(Box({0.22f, 0.06f, 0.045f}), Place({0.f, -0.06f, 0.f}), colors::kWhite);
    return b.Build();
  });
}

std::shared_ptr<eng::Mesh> CapMesh() {
  return SharedMesh("Art/Meshes/Cafe/Cap", [] {
    MeshBuilder b;
    b.Add(Sphere(0.2f, 12, 5), Place(Vec3(0.f), Vec3(0.f), {1.f, 0.5f, 1.f}), kCoral);
    b.Add(Cylinder(0.16f, 0.025f, 12), Place({0.f, 0.f, 0.16f}, Vec3(0.f), {1.f, 1.f, 0.8f}),
          colors::kWhite);
    return b.Build();
  });
}

std::shared_ptr<eng::Material> PictureMaterial(const std::string& texture) {
  auto m = TexturedMaterial(eng::AssetRegistry::Find<eng::Texture>(texture));
  m->set_render_queue(3000);  // the badges are round: the corners are see-through
  return m;
}

std::string CupPicture(int kind) {
  // Kind 0 is the plain cup, so recipe numbers are one behind: kind 1 asks for recipe 0 and kind 3
  // for recipe 2.
  return kind == 0 ? std::string("Art/Icons/Cup") : RecipePicturePath(kind - 1);
}

// The cup held in a hand or set on the tray.
void AddHeldCup(ModelBuilder& b, eng::GameObject* under, const std::string& name) {
  static std::shared_ptr<eng::Material> design, juice;
  design = TexturedMaterial(eng::AssetRegistry::Find<eng::Texture>("Bardaklar/CupTextures/3"));
  juice = NewLiquidMaterial(Rgb(255, 150, 40), 0.3f);
  eng::GameObject* cup = b.Pivot(name, under);
  // The lift of 0.56 * 0.32, about 0.18, is scaled along with the mesh so that the cup stands on
  // the pivot instead of being centred on it. The scale sits on this child, which leaves the named
  // pivot unscaled for whoever moves the cup.
  b.Part("PlainCup", PlainCupMesh(), {design, juice}, cup, {0.f, 0.56f * 0.32f, 0.f}, Vec3(0.f),
         Vec3(0.32f));
}

}  // namespace

// Numbered models are registered in loops, and their lambdas capture the number by value so that
// each callback keeps its own after the loop has moved on. The paths and child names are looked up
// as strings elsewhere, so renaming one breaks its users without a compile error.
void RegisterCafeModels() {
  RegisterModel("Art/Cafe/Sand", "Sand",
                [](ModelBuilder& b) { b.Draw(b.root(), SandMesh(), {VertexColorMaterial()}); });
  RegisterModel("Art/Cafe/Sea", "Sea", [](ModelBuilder& b) {
    // Moving the mesh by 40 brings its shore edge to z = 0, and the drop of 0.05 keeps the water
    // below the sand's level where the two meet.
    b.Part("Water", SeaMesh(), {VertexColorMaterial()}, nullptr, {0.f, -0.05f, 40.f});
  });
  for (int i = 0; i < kCafeFloatCount; ++i)
    RegisterModel(
        "Art/Cafe/Float/" + std::to_string(i), "Float" + std::to_string(i),
        [i](ModelBuilder& b) { b.Draw(b.root(), FloatMesh(i), {VertexColorMaterial()}); });
  RegisterModel("Art/Cafe/Counter", "Counter", [](ModelBuilder& b) {
    b.Draw(b.root(), CounterMesh(), {VertexColorMaterial()});
    // The board's front face is at z = -0.55 - 0.06 = -0.61, so the text floats 0.02 in front of
    // it.
    eng::GameObject* label = b.Pivot("Label", nullptr, {0.f, 3.35f, -0.63f});
    auto* text = label->AddComponent<eng::TextMesh>();
    text->text = "BEACH CAFE";
    text->character_size = 0.42f;
    text->color = colors::kWhite;
    text->outline_width = 0.06f;
    text->outline_color = Rgb(200, 110, 40);
  });
  RegisterModel("Art/Cafe/Pickup", "Pickup", [](ModelBuilder& b) {
    // The marker has a material of its own: the game blends its colour every frame.
    auto glow = std::make_shared<eng::Material>("Toon");
    glow->name = "Art/Cafe/Pickup/Marker";
    glow->set_color(Rgb(120, 255, 170));
    b.Part("Marker", MarkerMesh(), {glow});
    b.Part("Arrow", ArrowMesh(), {VertexColorMaterial()}, nullptr, {0.f, 1.9f, 0.f});
  });
  RegisterModel("Art/Cafe/Table", "Table", [](ModelBuilder& b) {
    b.Draw(b.root(), TableMesh(), {VertexColorMaterial()});
    // The sign shows only once customers sit down and order.
    eng::GameObject* sign = b.Pivot("Sign", nullptr, {0.f, 1.75f, 0.f});
    sign->SetActive(false);
    b.Part("Board", SignMesh(), {VertexColorMaterial()}, sign);
    eng::GameObject* label = b.Pivot("Label", sign, {0.f, 0.f, -0.06f});
    auto* text = label->AddComponent<eng::TextMesh>();
    text->text = "0";
    text->character_size = 0.36f;
    text->color = kCoral;
    // The half step keeps the places off the axes: Place0 stands at 22.5 degrees, radius 0.32,
    // about (0.30, 0.12), and Place1 at 67.5 degrees, radius 0.5, about (0.19, 0.46). Alternating
    // the radius sets neighbours about 0.36 apart, where a single ring of 0.32 would leave about
    // 0.24.
    for (int i = 0; i < kTablePlaces; ++i) {
      float a = 2.f * kPi * (float(i) + 0.5f) / float(kTablePlaces);
      float r = i % 2 ? 0.5f : 0.32f;
      b.Pivot("Place" + std::to_string(i), nullptr, {r * std::cos(a), 0.62f, r * std::sin(a)});
    }
  });
  RegisterModel("Art/Cafe/Chair", "Chair",
                [](ModelBuilder& b) { b.Draw(b.root(), ChairMesh(), {VertexColorMaterial()}); });
  RegisterModel("Art/Cafe/Parasol", "Parasol",
                [](ModelBuilder& b) { b.Draw(b.root(), ParasolMesh(), {VertexColorMaterial()}); });
  for (int k = 0; k < kCafeCupKinds; ++k)
    RegisterModel("Art/Cafe/Bubble/" + std::to_string(k), "Bubble" + std::to_string(k),
                  [k](ModelBuilder& b) {
                    b.Draw(b.root(), BubbleMesh(), {VertexColorMaterial()});
                    b.Part("Picture", PictureMesh(), {PictureMaterial(CupPicture(k))}, nullptr,
                           {0.f, 0.f, -0.07f});
                  });
  RegisterModel("Art/Cafe/Money", "Money",
                [](ModelBuilder& b) { b.Draw(b.root(), MoneyMesh(), {VertexColorMaterial()}); });
  RegisterModel("Art/Cafe/CoinBurst", "CoinBurst", [](ModelBuilder& b) {
    // The emitter is turned by -90 degrees about x so that its forward axis points up and the
    // coins fly upwards.
    eng::GameObject* coins = b.Pivot("Coins", nullptr, {0.f, 0.5f, 0.f}, {-90.f, 0.f, 0.f});
    auto* ps = coins->AddComponent<eng::ParticleSystem>();
    ps->duration = 0.1f;
    ps->looping = false;
    ps->burst_count = 14;
    ps->start_speed = 4.f;
    ps->start_size = 1.f;
    ps->lifetime = 0.9f;
    ps->gravity_modifier = 1.2f;
    ps->emit_angle = 35.f;
    ps->start_color = colors::kWhite;
    // Nothing is done to the object when the burst ends, so the same one can be switched off and
    // on to play again.
    ps->stop_action = eng::ParticleStopAction::kNone;
    ps->render_mesh = CoinMesh();
    ps->material = VertexColorMaterial();
  });
  RegisterModel("Art/Cafe/Cup", "Cup", [](ModelBuilder& b) { AddHeldCup(b, nullptr, "Held"); });
  for (const char* kind : kCustomerKinds) {
    const Fruits f = FruitsFromName(kind);
    RegisterRig(std::string("Art/Cafe/Customer/") + kind, kind, FigurePartsOf(f), true,
                [](ModelBuilder& b, eng::GameObject* hand) {
                  AddHeldCup(b, hand, "Cup");
                  // This hides the hand's first child, which must be the cup added on the line
                  // above. Anything placed under the hand before it would be hidden instead, and
                  // the cup would show from the start.
                  hand->transform()->GetChild(0)->game_object()->SetActive(false);
                });
  }
  RegisterRig("Art/Cafe/Barista", "Barista", FigurePartsOf(Fruits::limon), true,
              [](ModelBuilder& b, eng::GameObject*) {
                // The rig's parts must exist by the time this callback runs, under exactly these
                // names, because both lookups are used straight away. Hanging the apron and tray
                // on the body and the cap on the head makes them follow the figure's movement.
                eng::GameObject* body = b.root()->transform()->Find("Body")->game_object();
                eng::GameObject* head = body->transform()->Find("Head")->game_object();
                b.Part("Apron", ApronMesh(), {VertexColorMaterial()}, body, {0.f, 0.05f, 0.3f});
                b.Part("Cap", CapMesh(), {VertexColorMaterial()}, head, {0.f, 0.26f, 0.f},
                       {-8.f, 0.f, 0.f});
                eng::GameObject* tray =
                    b.Part("Tray", TrayMesh(), {VertexColorMaterial()}, body, {0.f, 0.2f, 0.5f});
                for (int i = 0; i < kTraySlots; ++i) {
                  // The slots form two rows of two: 0 and 1 at z = -0.11, 2 and 3 at z = 0.11,
                  // left one first. The formula covers four; a slot 4 would land on top of slot 2.
                  float x = (i % 2 ? 0.12f : -0.12f), z = (i < 2 ? -0.11f : 0.11f);
                  b.Pivot("Slot" + std::to_string(i), tray, {x, 0.02f, z});
                }
              });
}

}  // namespace art
