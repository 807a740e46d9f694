#include "game/cafe/yer_belli_eden.h"

void yer_belli_eden::Update() {}
void yer_belli_eden::OnTriggerEnter(eng::Collider*) {}
void yer_belli_eden::OnTriggerExit(eng::Collider*) {}
eng::Routine yer_belli_eden::BardaklarTepsiye() { co_return; }
