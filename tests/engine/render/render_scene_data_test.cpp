// Render components in scene data: names for enums, and copies that keep their fields.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

// Loads small JSON scenes, instantiates objects from them and checks that references and enum
// values arrive intact in the copies. Each test goes from LoadSceneJson through Instantiate to the
// fields of the copied component, and one also checks the errors logged for a bad enum name.
// Render types have to be registered before loading, as the JSON names components by type, and the
// asset registry is emptied after each test.
struct RenderSceneData : ::testing::Test {
  static void SetUpTestSuite() { RegisterRenderTypes(); }
  void TearDown() override { AssetRegistry::Clear(); }
  World world;
  Scene* scene = world.scenes().CreateEmpty();
};

TEST_F(RenderSceneData, SkinnedCopyBendsItsOwnBonesAndSwapsMeshesKeepingThem) {
  // Two empty meshes are enough: the test tells them apart by address only.
  AssetRegistry::Register("Fruit/Head/0", std::make_shared<Mesh>());
  AssetRegistry::Register("Fruit/Head/1", std::make_shared<Mesh>());
  constexpr const char* kScene = R"({"objects": [{"name": "Figure", "children": [
      {"name": "Hips", "children": [{"name": "Neck"}]},
      {"name": "Head", "components": [{"type": "SkinnedMeshRenderer",
        "shared_mesh": "Fruit/Head/0", "bones": ["Figure/Hips", "Figure/Hips/Neck"],
        "root_bone": "Figure/Hips", "shared_materials": [null]}]}]}]})";
  ASSERT_TRUE(LoadSceneJson(kScene, "figure.json", *scene));
  GameObject* copy = Instantiate(scene->Find("Figure"));
  auto* skin = copy->transform()->Find("Head")->game_object()->GetComponent<SkinnedMeshRenderer>();
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->bones.size(), 2u);
  // Original and copy both exist now, so this shows the bone handles were redirected into the
  // copy's own hierarchy. Find takes a path relative to the figure, while the JSON paths start at
  // the root object.
  EXPECT_EQ(skin->bones[1].get(), copy->transform()->Find("Hips/Neck"));
  EXPECT_EQ(skin->root_bone.get(), copy->transform()->Find("Hips"));

  // Only the mesh field changes; the bones are held separately, so the handles must survive the
  // swap.
  skin->shared_mesh = AssetRegistry::Find<Mesh>("Fruit/Head/1");
  EXPECT_EQ(skin->render_mesh(), AssetRegistry::Find("Fruit/Head/1").get());
  EXPECT_EQ(skin->bones[1].get(), copy->transform()->Find("Hips/Neck"));
}

TEST_F(RenderSceneData, EnumsAreWrittenByNameAndCopiesKeepThem) {
  constexpr const char* kScene = R"({"objects": [
    {"name": "Count", "components": [{"type": "TextMesh", "text": "+4",
      "color": [1, 1, 0, 1], "character_size": 0.2, "anchor": "lower_center"}]},
    {"name": "Puff", "active": false, "components": [{"type": "ParticleSystem",
      "stop_action": "disable", "burst_count": 4, "start_color": [1, 0, 0, 1]}]}]})";
  ASSERT_TRUE(LoadSceneJson(kScene, "road.json", *scene));
  auto* text = Instantiate(scene->Find("Count"))->GetComponent<TextMesh>();
  EXPECT_EQ(text->text, "+4");
  EXPECT_EQ(text->anchor, Alignment::kLowerCenter);
  EXPECT_FLOAT_EQ(text->character_size, 0.2f);
  // The object is inactive in the scene data, yet its component is still loaded and copied with
  // its fields.
  auto* puff = Instantiate(scene->Find("Puff"))->GetComponent<ParticleSystem>();
  EXPECT_EQ(puff->stop_action, ParticleStopAction::kDisable);
  EXPECT_EQ(puff->burst_count, 4);
  EXPECT_EQ(puff->start_color, Color(1, 0, 0, 1));

  LogCapture log;
  // The spelling matches no alignment name, so the load fails, and the log has to name the file,
  // the field and the accepted names.
  EXPECT_FALSE(LoadSceneJson(R"({"objects": [{"name": "Sign", "components": [
      {"type": "TextMesh", "anchor": "centre"}]}]})",
                             "sign.json", *scene));
  EXPECT_TRUE(log.Contains("sign.json"));
  EXPECT_TRUE(log.Contains("TextMesh.anchor"));
  EXPECT_TRUE(log.Contains("middle_center"));  // the choices are listed
}

}  // namespace
}  // namespace eng
