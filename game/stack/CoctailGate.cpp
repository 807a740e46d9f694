// CoctailGate: set-up draws and the cup contact.
#include "game/stack/CoctailGate.h"

void CoctailGate::Awake() {}
eng::Routine CoctailGate::SetupGate() { co_return; }
void CoctailGate::OnTriggerEnter(eng::Collider*) {}
void CoctailGate::Mirror() {}
void CoctailGate::MaybeMirror() {}
