// Bardak: the cup's recipe states and garnishes.
#include "game/stack/Bardak.h"

void Bardak::Awake() {}
void Bardak::ChangeRecipe(CoctailGateInfo) {}
bool Bardak::HasGarnishEntry(DecorType) const { return false; }
eng::Routine Bardak::Fill() { co_return; }
