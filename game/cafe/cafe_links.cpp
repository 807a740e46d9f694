/*
 * Shares one cup counter by reference, passes sounds to the hook if one is set, and takes departed
 * cups off the shelf counts.
 */
#include "game/cafe/cafe_links.h"

namespace {
int g_stock = 0;
}  // namespace

int& CafeStock() { return g_stock; }

void CafeSound(int index) {
  if (CafeSoundHook) CafeSoundHook(index, true);
}

int TakeCupsOffShelves(std::vector<int>& Raftakiler, int cups) {
  int left = cups;
  while (left > 0) {
    bool taken = false;
    // Each cup searches from the front again: {1, 2} less 2 becomes {0, 1}.
    for (int& n : Raftakiler) {
      if (n >= 1) {
        --n;
        taken = true;
        break;
      }
    }
    if (!taken) break;
    --left;
  }
  return left < 0 ? 0 : left;
}
