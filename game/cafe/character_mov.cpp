#include "game/cafe/character_mov.h"

void character_mov::Awake() {}
void character_mov::Start() {}
void character_mov::OnDestroy() {}
void character_mov::Update() {}
void character_mov::Setup() {}
void character_mov::Move() {}
void character_mov::MoveHandle(bool) {}
eng::Transform* character_mov::GetTepsiTransform() { return nullptr; }
void character_mov::TepsiBardakAzalma() {}
