// Cup, road piece and gate models.
#include "game/art/prop_models.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/render/text_mesh.h"
#include "engine/resources/asset.h"
#include "game/art/model_builder.h"
#include "game/art/palette.h"
#include "game/art/primitives.h"
#include "game/art/textures.h"

namespace art {
namespace {

// Where the liquid sits in a cup's mesh space (the game's fill values: -0.5 empty, 0.5 full).
constexpr float kCavityBottom = -0.5f;
constexpr float kCavityTop = 0.5f;
// The liquid stays this far inside the walls, so the two never fight for the same pixels.
constexpr float kLiquidGap = 0.008f;

constexpr float kCupFoot = -0.56f;
constexpr float kGlassFoot = -0.64f;

// Outer wall prints the design from foot (v 0) to rim (v 0.94); the inside, rim and bottom take
// the designs' white band at the top.
void CupSleeveUv(Geometry& g, float foot, float rim) {
  for (size_t i = 0; i < g.positions.size(); ++i) {
    const Vec3& p = g.positions[i];
    const Vec3& n = g.normals[i];
    bool outside = n.x * p.x + n.z * p.z > 1e-4f;
    g.uvs[i].y = outside && p.y <= rim ? 0.94f * (p.y - foot) / (rim - foot) : 0.97f;
  }
}

Geometry CupLiquid(float bottom_radius, float top_radius, int segments = 32) {
  return Lathe({{0.f, kCavityBottom + kLiquidGap},
                {bottom_radius - kLiquidGap, kCavityBottom + kLiquidGap},
                {top_radius - kLiquidGap, kCavityTop},
                {0.f, kCavityTop}},
               {segments, 50.f, true});
}

// One side's curb along z from 0 to `length`: a rounded section swept in `blocks` blocks of
// alternating colour, each with its own rings so the colours meet on a hard line, closed at
// both ends. One sweep instead of a closed piece per block leaves out the faces between blocks.
// `rounding` steps per corner of the section; 0 gives square corners.
Geometry CurbRun(float length, int blocks, const Color& first, const Color& second, int rounding) {
  const std::vector<Vec2> outline =
      RoundedRectOutline({0.5f, 0.36f}, rounding > 0 ? 0.14f : 0.f, std::max(rounding, 1));
  const size_t n = outline.size();
  std::vector<Vec3> normals(n);
  for (size_t i = 0; i < n; ++i) {
    auto edge = [&](size_t a) {
      Vec2 d = outline[(a + 1) % n] - outline[a];
      return glm::normalize(Vec2(d.y, -d.x));
    };
    Vec2 nrm = glm::normalize(edge((i + n - 1) % n) + edge(i));
    normals[i] = Vec3(nrm, 0.f);
  }
  // Outward for a counter-clockwise outline; flipped when the outline runs the other way.
  float area = 0.f;
  for (size_t i = 0; i < n; ++i)
    area += outline[i].x * outline[(i + 1) % n].y - outline[(i + 1) % n].x * outline[i].y;
  if (area < 0.f)
    for (Vec3& nrm : normals) nrm = -nrm;
  Geometry g;
  for (int k = 0; k < blocks; ++k) {
    const Color c = k % 2 ? second : first;
    const uint32_t base = uint32_t(g.vertex_count());
    for (float z : {length * float(k) / float(blocks), length * float(k + 1) / float(blocks)})
      for (size_t i = 0; i < n; ++i)
        g.AddVertex(Vec3(outline[i], z), normals[i], {float(i) / float(n), z / length}, c);
    for (uint32_t i = 0; i < uint32_t(n); ++i) {
      uint32_t j = (i + 1) % uint32_t(n);
      g.AddQuad(base + i, base + j, base + uint32_t(n) + j, base + uint32_t(n) + i);
    }
  }
  const std::vector<uint32_t> cap = Triangulate(outline);
  for (int end = 0; end < 2; ++end) {
    const float z = end ? length : 0.f;
    const Vec3 out(0.f, 0.f, end ? 1.f : -1.f);
    const Color c = end ? ((blocks - 1) % 2 ? second : first) : first;
    const uint32_t base = uint32_t(g.vertex_count());
    for (const Vec2& p : outline) g.AddVertex(Vec3(p, z), out, {0.5f, 0.5f}, c);
    for (size_t t = 0; t + 2 < cap.size(); t += 3)
      g.AddTriangleFacing(base + cap[t], base + cap[t + 1], base + cap[t + 2], out);
  }
  return g;
}

}  // namespace

// The paper cup with `segments` round it.
std::shared_ptr<eng::Mesh> BuildPlainCup(int segments, const std::string& name) {
  {
    // A paper cup: tapered wall, rolled rim, the inside bottom where the liquid starts.
    constexpr float kInnerBottom = 0.325f, kInnerTop = 0.465f;
    Geometry cup = Lathe({{0.f, kCupFoot},
                          {0.34f, kCupFoot},
                          {0.352f, kCupFoot + 0.02f},
                          {0.5f, 0.5f},
                          {0.514f, 0.522f},
                          {0.52f, 0.545f},
                          {0.51f, 0.566f},
                          {0.49f, 0.566f},
                          {0.476f, 0.548f},
                          {kInnerTop, kCavityTop},
                          {kInnerBottom, kCavityBottom},
                          {0.f, kCavityBottom}},
                         {segments, 50.f, false});
    CupSleeveUv(cup, kCupFoot, 0.5f);
    MeshBuilder b;
    b.Add(cup, glm::mat4(1.f), colors::kWhite, 0);
    b.Add(CupLiquid(kInnerBottom, kInnerTop, std::max(8, segments * 4 / 5)), glm::mat4(1.f),
          colors::kWhite, 1);
    return b.Build(name);
  }
}

std::shared_ptr<eng::Mesh> PlainCupMesh() {
  return SharedMesh("Art/Meshes/PlainCup", [] {
    // A chain of cups runs far down the road: the far ones draw coarser cuts.
    auto cup = BuildPlainCup(40, "Art/Meshes/PlainCup");
    cup->set_lods({{BuildPlainCup(16, "Art/Meshes/PlainCup/Lod1"), 110.f},
                   {BuildPlainCup(10, "Art/Meshes/PlainCup/Lod2"), 45.f}});
    return cup;
  });
}

std::shared_ptr<eng::Mesh> GlassMesh() {
  return SharedMesh("Art/Meshes/Glass", [] {
    // A tumbler with a thick base and a thin wall.
    constexpr float kInnerBottom = 0.385f, kInnerTop = 0.49f;
    Geometry glass = Lathe({{0.f, kGlassFoot},
                            {0.4f, kGlassFoot},
                            {0.42f, kGlassFoot + 0.03f},
                            {0.52f, 0.56f},
                            {0.516f, 0.585f},
                            {0.5f, 0.585f},
                            {kInnerTop, kCavityTop},
                            {kInnerBottom, kCavityBottom},
                            {0.f, kCavityBottom}},
                           {40, 50.f, true});
    MeshBuilder b;
    b.Add(glass, glm::mat4(1.f), colors::kWhite, 0);
    b.Add(CupLiquid(kInnerBottom, kInnerTop), glm::mat4(1.f), colors::kWhite, 1);
    return b.Build();
  });
}

// A road piece whose curbs round their corners in `rounding` steps.
std::shared_ptr<eng::Mesh> RoadPiece(int rounding, const std::string& name) {
  MeshBuilder b;
  // Curbs and lane marks first, the slab under them last: drawn in that order, the slab's
  // pixels under them fail the depth test instead of being shaded and then covered.
  // Curbs in alternating coral and white blocks, one unit each.
  const int blocks = int(std::lround(kRoadLength));
  for (float side : {-1.f, 1.f})
    b.Add(CurbRun(kRoadLength, blocks, colors::kRoadEdge, colors::kWhite, rounding),
          Place({side * (0.5f * kRoadWidth - 0.2f), 0.08f, 0.f}));
  // Two dashed lane lines: flat strips just above the surface.
  for (float x : {-kRoadWidth / 6.f, kRoadWidth / 6.f})
    for (float z = 1.25f; z < kRoadLength; z += 2.5f)
      b.Add(Box({0.16f, 0.02f, 1.2f}), Place({x, 0.01f, z}), colors::kRoadStripe);
  // The slab; its sides a shade darker than the top so the edge reads.
  Geometry slab = Box({kRoadWidth, 0.6f, kRoadLength});
  ColorBy(slab, [](const Vec3&, const Vec3& n, const Vec2&) {
    return n.y > 0.5f ? colors::kRoad : Shade(colors::kRoad, -0.18f);
  });
  b.Add(slab, Place({0.f, -0.3f, 0.5f * kRoadLength}));
  return b.Build(name);
}

std::shared_ptr<eng::Mesh> RoadMesh() {
  return SharedMesh("Art/Meshes/Road", [] {
    // Most pieces in view are far down the road: their curbs need fewer corners.
    auto road = RoadPiece(2, "Art/Meshes/Road");
    road->set_lods({{RoadPiece(1, "Art/Meshes/Road/Lod1"), 500.f},
                    {RoadPiece(0, "Art/Meshes/Road/Lod2"), 160.f}});
    return road;
  });
}

std::shared_ptr<eng::Mesh> GateMesh() {
  return SharedMesh("Art/Meshes/Gate", [] {
    constexpr float kW = kGateWidth, kH = kGateHeight, kPost = 0.24f, kBar = 0.28f;
    MeshBuilder b;
    // 0: frame: two round posts on little feet, a bar across the top.
    for (float side : {-1.f, 1.f}) {
      float x = side * (0.5f * kW - 0.23f);  // the feet reach the gate's full width
      b.Add(RoundedBox({kPost, kH, kPost}, 0.1f, 2), Place({x, 0.5f * kH, 0.f}), colors::kGateFrame,
            0);
      b.Add(RoundedBox({0.46f, 0.14f, 0.52f}, 0.06f, 1), Place({x, 0.07f, 0.f}),
            Shade(colors::kGateFrame, -0.12f), 0);
    }
    b.Add(RoundedBox({kW, kBar, kBar + 0.04f}, 0.12f, 2), Place({0.f, kH - 0.5f * kBar, 0.f}),
          colors::kGateFrame, 0);
    // 1: the glass panel between the posts, soft-edged.
    const float panel_h = kH - kBar - 0.34f;
    b.Add(Extrude(RoundedRectOutline({kW - 0.46f - kPost, panel_h}, 0.16f, 3), 0.07f, {0.03f, 1}),
          Place({0.f, 0.3f + 0.5f * panel_h, 0.f}), colors::kWhite, 1);
    // 2: a round juice badge on the front of the top bar.
    b.Add(Extrude(CircleOutline(0.24f, 24), 0.1f, {0.04f, 2}),
          Place({0.f, kH - 0.5f * kBar, -0.5f * kBar - 0.05f}), colors::kWhite, 2);
    return b.Build();
  });
}

void RegisterPropModels() {
  auto plain = PlainCupMesh(), glass = GlassMesh(), road = RoadMesh(), gate = GateMesh();
  RegisterModel("Art/Cup", "Cup", [plain, glass](ModelBuilder& b) {
    // Copies share the template's design material until the game picks a design through a
    // renderer's own copy.
    auto design =
        TexturedMaterial(eng::AssetRegistry::Find<eng::Texture>("Bardaklar/CupTextures/0"));
    eng::GameObject* g = b.Part("Glass", glass, {GlassMaterial(), LiquidMaterial()}, nullptr,
                                {0.f, -kGlassFoot * kCupScale, 0.f}, Vec3(0.f), Vec3(kCupScale));
    g->SetActive(false);
    b.Part("PlainCup", plain, {design, LiquidMaterial()}, nullptr,
           {0.f, -kCupFoot * kCupScale, 0.f}, Vec3(0.f), Vec3(kCupScale));
  });
  RegisterModel("Art/Road", "Road",
                [road](ModelBuilder& b) { b.Draw(b.root(), road, {VertexColorMaterial()}); });
  RegisterModel("Art/Gate", "Gate", [gate](ModelBuilder& b) {
    b.Draw(b.root(), gate,
           {VertexColorMaterial(), GlassMaterial(Rgb(70, 180, 255, 0.55f)),
            NewLiquidMaterial(colors::kJuice, 10.f)});
    eng::GameObject* label = b.Pivot("Label", nullptr, {0.f, 0.5f * kGateHeight, -0.12f});
    auto* text = label->AddComponent<eng::TextMesh>();
    text->character_size = 0.8f;
    text->color = colors::kWhite;
  });
}

}  // namespace art
