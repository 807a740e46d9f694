// Component queries: answers kept per component type (and per sequence of types an object has)
// must follow the objects as their components come, go and wait to be destroyed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/scene_manager.h"
#include "engine/world/world.h"

namespace eng {
namespace {

class Part : public Component {
 public:
  int id = 0;
};
class BigPart : public Part {};
class Other : public Component {};

std::vector<int> Ids(const std::vector<Part*>& parts) {
  std::vector<int> ids;
  for (Part* p : parts) ids.push_back(p->id);
  return ids;
}

TEST(Queries, FollowComponentsAddedRemovedAndWaitingToBeDestroyed) {
  World world;
  Scene* scene = world.scenes().CreateEmpty();
  auto numbered = [](Part* p, int id) { p->id = id; };
  // Two objects with the same types in the same order, one with a subtype, one with more
  // components than are kept beside the object.
  GameObject* a = scene->CreateObject("A");
  GameObject* b = scene->CreateObject("B");
  GameObject* sub = scene->CreateObject("Sub");
  GameObject* many = scene->CreateObject("Many");
  for (GameObject* go : {a, b}) {
    go->AddComponent<Other>();
    numbered(go->AddComponent<Part>(), go == a ? 1 : 2);
    numbered(go->AddComponent<Part>(), go == a ? 10 : 20);
  }
  numbered(sub->AddComponent<BigPart>(), 3);
  for (int i = 0; i < 9; ++i) many->AddComponent<Other>();
  numbered(many->AddComponent<Part>(), 4);

  EXPECT_EQ(a->GetComponent<Part>()->id, 1);
  EXPECT_EQ(b->GetComponent<Part>()->id, 2);
  EXPECT_EQ(Ids(b->GetComponents<Part>()), (std::vector<int>{2, 20}));
  EXPECT_EQ(sub->GetComponent<Part>()->id, 3);
  EXPECT_EQ(sub->GetComponent<Other>(), nullptr);
  EXPECT_EQ(many->GetComponent<Part>()->id, 4);
  EXPECT_EQ(Ids(scene->FindObjectsOfType<Part>()), (std::vector<int>{1, 10, 2, 20, 3, 4}));

  // A component waiting to be destroyed is passed over at once; after the frame it is gone and
  // the object's types are another sequence.
  Destroy(a->GetComponent<Part>());
  EXPECT_EQ(a->GetComponent<Part>()->id, 10);
  EXPECT_EQ(b->GetComponent<Part>()->id, 2);
  world.Frame(1.f / 60);
  EXPECT_EQ(Ids(a->GetComponents<Part>()), (std::vector<int>{10}));
  Destroy(a->GetComponent<Part>());
  world.Frame(1.f / 60);
  EXPECT_EQ(a->GetComponent<Part>(), nullptr);
  EXPECT_NE(a->GetComponent<Other>(), nullptr);
  // Growing back to the first sequence of types finds the newcomer.
  numbered(a->AddComponent<Part>(), 5);
  numbered(a->AddComponent<Part>(), 50);
  EXPECT_EQ(Ids(a->GetComponents<Part>()), (std::vector<int>{5, 50}));
  EXPECT_EQ(Ids(scene->FindObjectsOfType<Part>()), (std::vector<int>{5, 50, 2, 20, 3, 4}));
}

}  // namespace
}  // namespace eng
