/*
 * Gives each object a slot index plus generation, and resolves that pair back to a pointer.
 * Destruction empties the slot and queues its index for reuse; the next construction there raises
 * the generation, so older ids stop matching.
 */
#include "engine/core/object.h"

namespace eng {
namespace {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 0;
};
std::vector<Slot>& Slots() {
  // A default ObjectId is index 0, generation 0, so it matches this slot and resolves to null.
  static std::vector<Slot> slots(1);  // index 0 stays empty
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free_list;
  return free_list;
}
std::size_t g_live = 0;
uint64_t g_destroyed = 0;
}  // namespace

Object::Object() {
  auto& slots = Slots();
  auto& free_list = FreeList();
  uint32_t index;
  if (!free_list.empty()) {
    index = free_list.back();
    free_list.pop_back();
  } else {
    index = uint32_t(slots.size());
    slots.push_back({});
  }
  Slot& s = slots[index];
  s.object = this;
  // On wrap-around the generation skips 0, which is reserved for no object.
  s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
  id_ = {index, s.generation};
  ++g_live;
}

Object::~Object() {
  Slot& s = Slots()[id_.index];
  s.object = nullptr;
  FreeList().push_back(id_.index);
  --g_live;
  ++g_destroyed;
}

namespace registry {
Object* Resolve(ObjectId id) {
  auto& slots = Slots();
  if (id.index >= slots.size()) return nullptr;
  const Slot& s = slots[id.index];
  return s.generation == id.generation ? s.object : nullptr;
}
size_t LiveCount() { return g_live; }
uint64_t DestroyedCount() { return g_destroyed; }
}  // namespace registry

}  // namespace eng
