// StackFinish: the finish line, the door and the call for the result screen.
#include "game/stack/StackFinish.h"

void StackFinish::OnTriggerEnter(eng::Collider*) {}
void StackFinish::KapiKapanma() {}
void StackFinish::FinishUIOpen() {}
eng::Animator* StackFinish::Door() const { return nullptr; }
