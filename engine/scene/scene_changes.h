// SceneChanges: a process-wide count of the changes that decide which components run and how
// objects relate: activation, enabling, destroy requests, components added or removed,
// re-parenting, layers and layer matrices, and whatever a module reports through Note (physics:
// collider fields). A reader that derives data from those (physics: who takes part, layers)
// keeps it while the count stands still. Poses are not counted: each Transform has its own pose
// version.
//
// The few that can change which component an object's ancestors offer to it (a parent changed, a
// component enabled or disabled, a component's own destroy requested) are counted again on
// their own: physics keeps each collider's body while that count stands still. Components added
// and removed are left to their owners (a body joining or leaving tells its world).
#pragma once

#include <cstdint>

namespace eng {

class SceneChanges {
 public:
  static uint64_t count() { return count_; }
  static void Note() { ++count_; }
  static uint64_t relations() { return relations_; }
  static void NoteRelations() {
    ++relations_;
    ++count_;
  }

 private:
  static inline uint64_t count_ = 0;
  static inline uint64_t relations_ = 0;
};

}  // namespace eng
