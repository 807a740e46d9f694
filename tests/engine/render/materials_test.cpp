// Materials: per-renderer copies, named properties, scene data and instanced batches.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Checks how a renderer hands out shared and own materials, and how those materials fare in scene
// loading, instantiation and draw batching. Tests build objects through MakeRenderer in the
// fixture's empty scene, change materials through the renderer, then compare pointers and colours
// or inspect what DrawList::Build collected. Two further tests use a bare Material without the
// fixture. Assets are registered through static calls, so TearDown empties the registry to keep
// one test's paths out of the next.
struct Materials : ::testing::Test {
  static void SetUpTestSuite() { RegisterRenderTypes(); }
  void TearDown() override { AssetRegistry::Clear(); }

  // An object with a filter and a renderer drawing `mesh` with `materials`.
  MeshRenderer* MakeRenderer(const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::vector<std::shared_ptr<Material>> materials,
                             Vec3 position = Vec3(0.f)) {
    GameObject* go = scene->CreateObject(name);
    go->transform()->set_position(position);
    go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->shared_materials = std::move(materials);
    return r;
  }

  // Each call builds a new mesh, so tests that need several renderers on the same geometry call it
  // once and pass the pointer around.
  static std::shared_ptr<Mesh> Triangle() {
    auto mesh = std::make_shared<Mesh>();
    mesh->set_positions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    mesh->set_indices({0, 1, 2});
    return mesh;
  }

  World world;
  // Must stay below world: members initialise in declaration order, and this initialiser already
  // calls into it.
  Scene* scene = world.scenes().CreateEmpty();
};

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

TEST_F(Materials, FirstMaterialCallMakesTheRenderersOwnCopyAndLeavesOthersShared) {
  auto shared = std::make_shared<Material>();
  shared->SetColor("_Colour", kBlue);
  MeshRenderer* a = MakeRenderer("A", Triangle(), {shared});
  MeshRenderer* b = MakeRenderer("B", Triangle(), {shared});

  EXPECT_EQ(a->shared_material(0), shared);  // reading shared does not copy
  EXPECT_FALSE(a->has_own_material(0));

  // The copy is made by this call, so the red written next lands in the copy and b still sees
  // blue.
  std::shared_ptr<Material> own = a->material(0);
  own->SetColor("_Colour", kRed);
  EXPECT_NE(own, shared);
  EXPECT_EQ(a->material(0), own);  // one copy, kept
  // Once a copy exists, shared_material reports the copy instead of the asset it came from.
  EXPECT_EQ(a->shared_material(0), own);
  EXPECT_EQ(b->shared_material(0), shared);
  EXPECT_EQ(shared->GetColor("_Colour"), kBlue);
  EXPECT_EQ(b->shared_material(0)->GetColor("_Colour"), kBlue);
  EXPECT_EQ(a->shared_material(0)->GetColor("_Colour"), kRed);
}

TEST_F(Materials, MaterialsListCopiesEverySlotOnce) {
  auto design = std::make_shared<Material>();
  auto liquid = std::make_shared<Material>();
  MeshRenderer* r = MakeRenderer("Cup", Triangle(), {design, liquid});
  // Copies both slots in one call. The checks below compare shared_ptr addresses, so a second
  // round of copying would fail them even with equal contents.
  std::vector<std::shared_ptr<Material>> own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], design);
  EXPECT_NE(own[1], liquid);
  EXPECT_EQ(r->material(1), own[1]);
  EXPECT_EQ(r->materials(), own);
}

TEST_F(Materials, AssigningASlotDropsItsOwnCopy) {
  auto first = std::make_shared<Material>();
  auto second = std::make_shared<Material>();
  auto third = std::make_shared<Material>();
  MeshRenderer* r = MakeRenderer("A", Triangle(), {first});
  // Puts an own copy in the slot first, so that the assignment below has one to drop.
  r->material(0)->SetFloat("_FillAmount", 0.3f);
  r->set_shared_material(second, 0);
  EXPECT_EQ(r->shared_material(0), second);
  EXPECT_FALSE(r->has_own_material(0));

  // Makes an own copy of second; the result is ignored because only its presence in the slot
  // matters for the direct write that follows.
  r->material(0);
  r->shared_materials[0] = third;  // a direct write counts as assigning
  EXPECT_EQ(r->shared_material(0), third);
  // Asking again after the direct write makes a new copy, so the pointer differs from third
  // itself.
  EXPECT_NE(r->material(0), third);
}

TEST_F(Materials, MissingSlotThrowsAndAHookLogsOneError) {
  // One slot, so index 0 is the only valid one: 2 lies past the end and -1 before the start.
  MeshRenderer* r = MakeRenderer("A", Triangle(), {std::make_shared<Material>()});
  EXPECT_THROW(r->material(2), std::out_of_range);
  EXPECT_THROW(r->shared_material(-1), std::out_of_range);
  LogCapture log;
  // The exception must end inside CallHook and turn into one logged error; material(2) throws
  // before set_color can run.
  CallHook(r, "Update", [&] { r->material(2)->set_color(kRed); });
  EXPECT_EQ(log.Count(LogLevel::kError), 1);
  EXPECT_TRUE(log.Contains("no material 2"));
}

TEST_F(Materials, InstantiateCopiesTheSharedMaterialsNotTheOwnCopies) {
  auto shared = std::make_shared<Material>();
  shared->SetColor("_Colour", kBlue);
  MeshRenderer* original = MakeRenderer("Cup", Triangle(), {shared});
  // Gives the original a red own copy, so a red result below would show that Instantiate had taken
  // the wrong material.
  original->material(0)->SetColor("_Colour", kRed);

  GameObject* copy = Instantiate(original->game_object());
  auto* r = copy->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->shared_material(0), shared);
  EXPECT_EQ(r->shared_material(0)->GetColor("_Colour"), kBlue);
  // The mesh is compared by pointer: both objects refer to one mesh, with no duplicate made.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh,
            original->game_object()->GetComponent<MeshFilter>()->mesh);
}

TEST(MaterialProperties, NamedPropertiesRoundTripAndMissingOnesReadAsZero) {
  Material m;
  struct ColorCase {
    const char* name;
    Color value;
  };
  for (const ColorCase& c :
       {ColorCase{"_Colour", {1, 0.5f, 0, 1}}, ColorCase{"_TopColor", {0.2f, 0.4f, 0.6f, 0.8f}},
        ColorCase{"_FoamColor", {1, 1, 1, 0.5f}}}) {
    m.SetColor(c.name, c.value);
    EXPECT_EQ(m.GetColor(c.name), c.value) << c.name;
    EXPECT_TRUE(m.HasProperty(c.name)) << c.name;
  }
  struct FloatCase {
    const char* name;
    float value;
  };
  // -0.5 and 3 lie outside 0..1, so a float has to come back unclamped.
  for (const FloatCase& c :
       {FloatCase{"_FillAmount", -0.5f}, FloatCase{"_WobbleX", 0.25f}, FloatCase{"_WobbleZ", 3}}) {
    m.SetFloat(c.name, c.value);
    EXPECT_EQ(m.GetFloat(c.name), c.value) << c.name;
  }
  auto tex = std::make_shared<Texture>(2, 2);
  m.SetTexture("_MainTex", tex);
  EXPECT_EQ(m.GetTexture("_MainTex"), tex);
  // main_texture() reads the property named _MainTex, so setting by name is enough.
  EXPECT_EQ(m.main_texture(), tex);
  // Setting again overwrites in place.
  m.SetFloat("_FillAmount", 0.5f);
  EXPECT_EQ(m.GetFloat("_FillAmount"), 0.5f);

  // Reading an unknown name is not an error and gives zero or null, so a caller that must tell
  // absent from zero has to ask HasProperty.
  EXPECT_FALSE(m.HasProperty("_Nope"));
  EXPECT_EQ(m.GetColor("_Nope"), Color(0.f));
  EXPECT_EQ(m.GetFloat("_Nope"), 0.f);
  EXPECT_EQ(m.GetTexture("_Nope"), nullptr);
  EXPECT_EQ(m.GetFloat("_Colour"), 0.f);  // kinds are separate
}

TEST(MaterialProperties, MainColorIsItsOwnPropertyBesideColour) {
  Material m;
  // A new material starts out white, unlike an unset named colour, which reads as zero.
  EXPECT_EQ(m.color(), Color(1.f));
  m.set_color(kRed);
  m.SetColor("_Colour", kBlue);
  EXPECT_EQ(m.color(), kRed);
  // color() and set_color() work on _Color. The spelling with a u is a separate name, so the blue
  // written there leaves the main colour red.
  EXPECT_EQ(m.GetColor("_Color"), kRed);
  EXPECT_EQ(m.GetColor("_Colour"), kBlue);
}

TEST_F(Materials, SceneDataNamesMeshesAndMaterialsByPath) {
  auto mat = std::make_shared<Material>();
  AssetRegistry::Register("Mats/Cup", mat);
  AssetRegistry::Register("Meshes/Cup", Triangle());
  constexpr const char* kScene = R"({"name": "T", "objects": [
    {"name": "Cup", "components": [
      {"type": "MeshFilter", "mesh": "Meshes/Cup"},
      {"type": "MeshRenderer", "shared_materials": ["Mats/Cup", null]}]}]})";
  // The null entry still takes up a slot, which is why the count below is 2 and not 1.
  ASSERT_TRUE(LoadSceneJson(kScene, "cup.json", *scene));
  auto* r = scene->Find("Cup")->GetComponent<MeshRenderer>();
  ASSERT_EQ(r->material_count(), 2);
  EXPECT_EQ(r->shared_material(0), mat);
  EXPECT_EQ(r->render_mesh(), AssetRegistry::Find("Meshes/Cup").get());
  // An empty slot still gives a material to change.
  EXPECT_NE(r->material(1), nullptr);

  LogCapture log;
  // An unregistered path fails the load, and the log has to carry the file, the field and the path
  // so that the bad entry can be found.
  EXPECT_FALSE(LoadSceneJson(R"({"objects": [{"name": "Bad", "components": [
      {"type": "MeshRenderer", "shared_materials": ["Mats/None"]}]}]})",
                             "bad.json", *scene));
  EXPECT_TRUE(log.Contains("bad.json"));
  EXPECT_TRUE(log.Contains("MeshRenderer.shared_materials"));
  EXPECT_TRUE(log.Contains("Mats/None"));
}

TEST_F(Materials, CopiesDifferingInColourShareOneInstancedBatch) {
  auto mesh = Triangle();
  auto shared = std::make_shared<Material>();
  for (int i = 0; i < 5; ++i) {
    MeshRenderer* r = MakeRenderer("Cup" + std::to_string(i), mesh, {shared});
    // Gives each cup its own material, with fills 0, 0.1, 0.2, 0.3 and 0.4. Batching therefore
    // cannot depend on the material pointers being equal.
    r->material(0)->SetFloat("_FillAmount", 0.1f * float(i));
  }
  // Same mesh but with a texture, so it needs a batch of its own. The inactive object after it
  // uses the cups' shared material and would raise their count to 6 if it were drawn.
  auto textured = std::make_shared<Material>();
  textured->set_main_texture(std::make_shared<Texture>(1, 1));
  MakeRenderer("Odd", mesh, {textured});
  MeshRenderer* hidden = MakeRenderer("Hidden", mesh, {shared});
  hidden->game_object()->SetActive(false);

  DrawList list;
  list.Build(Vec3(0.f));
  ASSERT_EQ(list.opaque().size(), 2u);
  // Batch order is not assumed: the batch of five is taken as the cups, and 1 - cups then picks
  // the other of the two.
  size_t cups = list.opaque()[0].count == 5 ? 0 : 1;
  const DrawBatch& batch = list.opaque()[cups];
  EXPECT_EQ(batch.count, 5u);
  EXPECT_EQ(list.opaque()[1 - cups].count, 1u);
  // Each instance keeps its own material, so its own fill.
  float fills = 0.f;
  // first and count mark a range in the instance array that the batches of the list share.
  for (size_t i = batch.first; i < batch.first + batch.count; ++i)
    fills += list.instances()[i].material->GetFloat("_FillAmount");
  // 0 + 0.1 + 0.2 + 0.3 + 0.4 = 1; five instances pointing at one material would give a multiple
  // of five fills instead.
  EXPECT_NEAR(fills, 1.f, 1e-5f);
}

TEST_F(Materials, TransparentDrawsComeFarToNear) {
  auto mesh = Triangle();
  auto glass = std::make_shared<Material>();
  // The queue value sends these draws to the transparent list, leaving the opaque one empty.
  glass->set_render_queue(Material::kTransparentQueue);
  // Created as near, far, mid, so neither creation order nor its reverse matches the expected
  // result.
  MakeRenderer("Near", mesh, {glass}, Vec3(0, 0, 2));
  MakeRenderer("Far", mesh, {glass}, Vec3(0, 0, 9));
  MakeRenderer("Mid", mesh, {glass}, Vec3(0, 0, 5));
  DrawList list;
  list.Build(Vec3(0.f));
  std::vector<std::string> order;
  // Walks instances through their batches, so the check holds however the draws are grouped.
  // Depths from the origin passed to Build must run 9, 5, 2.
  for (const DrawBatch& b : list.transparent())
    for (size_t i = b.first; i < b.first + b.count; ++i)
      order.push_back(list.instances()[i].renderer->game_object()->name());
  EXPECT_EQ(order, (std::vector<std::string>{"Far", "Mid", "Near"}));
  EXPECT_TRUE(list.opaque().empty());
}

}  // namespace
}  // namespace eng
