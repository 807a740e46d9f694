// GlassThief: the body's physics settings and the theft.
#include "game/stack/GlassThief.h"

void GlassThief::OnValidate() {}
void GlassThief::OnTriggerEnter(eng::Collider*) {}
