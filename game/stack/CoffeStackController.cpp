// CoffeStackController: steering, the chain follow, cups joining and leaving, the finishing run.
#include "game/stack/CoffeStackController.h"

void CoffeStackController::Awake() {}
void CoffeStackController::Update() {}
void CoffeStackController::AddGlass(eng::GameObject*) {}
void CoffeStackController::RemoveGlass(eng::Transform*) {}
void CoffeStackController::GlassesJump(eng::Transform*) {}
void CoffeStackController::GlassesJump1() {}
void CoffeStackController::StackFinish(ChapterInfo) {}
FinishBarSayisi CoffeStackController::BardakSayisi() { return finBars; }
eng::Routine CoffeStackController::MakeItBigger() { co_return; }
eng::Routine CoffeStackController::GlassesGoToEnd() { co_return; }
