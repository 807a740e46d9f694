// What the café's crowd, barista and tables need of their neighbours in the café scene: the cup
// stock of the visit (the store menu's DefBardakSayisi), the café's sound slots (the café sound
// player's hook), and the store menu's reconciliation of the stored shelf counts with the cups
// that left the store. One place, so that these components name no store-menu type.
#pragma once

#include <functional>
#include <vector>

// The café's cup stock during a visit: the cups standing on the shelves.
int& CafeStock();

// Raises café sound slot `index` (play = true) through the café's sound player; nothing plays
// while no player has set the hook.
void CafeSound(int index);
// The café sound player's hook: sound index and play flag. Empty until a player starts.
inline std::function<void(int, bool)> CafeSoundHook;

// Takes `cups` cups that left the store off the stored shelf counts, plain cups first, then each
// recipe in turn; every entry from 0 to 3 can give a cup, so no cup that left is kept. Returns
// how many could not be taken (all entries were 0).
int TakeCupsOffShelves(std::vector<int>& Raftakiler, int cups);
