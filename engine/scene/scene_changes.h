// SceneChanges: a process-wide count of the changes that decide which components run and how
// objects relate: activation, enabling, destroy requests, components added or removed,
// re-parenting, layers and layer matrices, and whatever a module reports through Note (physics:
// collider fields). A reader that derives data from those (physics: who takes part, bodies,
// layers) keeps it while the count stands still. Poses are not counted: each Transform has its
// own pose version.
#pragma once

#include <cstdint>

namespace eng {

class SceneChanges {
 public:
  static uint64_t count() { return count_; }
  static void Note() { ++count_; }

 private:
  static inline uint64_t count_ = 0;
};

}  // namespace eng
