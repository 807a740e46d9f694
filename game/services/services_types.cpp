// Registration of the services components for scene data and copies.
#include "game/services/services_types.h"

#include "engine/scene/type_registry.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "game/services/TelemoManager.h"

void RegisterServicesTypes() {
  eng::RegisterType<AdManager>("AdManager").Field(ENG_MEMBER(test));
  eng::RegisterType<TelemoManager>("TelemoManager");
  eng::RegisterType<SoundManager>("SoundManager").Field(ENG_MEMBER(Sesler));
}
