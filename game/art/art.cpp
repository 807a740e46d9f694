// Start-up registration of the art.
#include "game/art/art.h"

#include "game/art/figure_models.h"
#include "game/art/fruit_models.h"
#include "game/art/pickup_models.h"
#include "game/art/prop_models.h"
#include "game/art/seed_models.h"
#include "game/art/textures.h"

void RegisterArt() {
  art::RegisterTextures();
  art::RegisterFruitModels();
  art::RegisterFigureModels();
  art::RegisterPropModels();
  art::RegisterSeedModels();
  art::RegisterPickupModels();
}
