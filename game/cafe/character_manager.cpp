#include "game/cafe/character_manager.h"

#include "game/cafe/Masa.h"

void character_manager::Awake() {}
void character_manager::Start() {}
void character_manager::OnDestroy() {}
void character_manager::OnApplicationQuit() {}
void character_manager::SetCustomers() {}
void character_manager::MoveNextCustomer() {}
void character_manager::BardakSell(int, eng::Transform*) {}
eng::GameObject* character_manager::GetCharacter() { return nullptr; }
void character_manager::WantToPosses() {}
void character_manager::Possesed(int) {}
void character_manager::DrawQueue() {}
Masa* character_manager::TableOf(eng::Transform*) { return nullptr; }
int character_manager::RandomFreeChair() const { return -1; }
void character_manager::SeatAtStart(eng::GameObject*, int) {}
