#include "game/cafe/BeachChar.h"

void BeachChar::Start() {}
eng::Routine BeachChar::MoveToQueue(eng::Transform*) { co_return; }
eng::Routine BeachChar::MoveTo(eng::Transform*) { co_return; }
void BeachChar::MasaBardakVer() {}
void BeachChar::IcmeyeBasla() {}
void BeachChar::BardakBaloncuk() {}
void BeachChar::Fetch() {}
