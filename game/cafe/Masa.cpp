#include "game/cafe/Masa.h"

void Masa::OnTriggerEnter(eng::Collider*) {}
void Masa::OnTriggerExit(eng::Collider*) {}
void Masa::SitCustomer(eng::Transform*) {}
eng::Routine Masa::SellCorotine() { co_return; }
eng::Routine Masa::MasadakilerinBitmesi() { co_return; }
void Masa::ParaAcilma() {}
int Masa::ParseSign(const std::string&) { return 0; }
void Masa::EnableCollider(bool) {}
void Masa::CallSeated() {}
