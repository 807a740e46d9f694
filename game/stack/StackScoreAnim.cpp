// StackScoreAnim: the board tipping over.
#include "game/stack/StackScoreAnim.h"

void StackScoreAnim::OnTriggerEnter(eng::Collider*) {}
