// Start-up registration of the art.
#include "game/art/art.h"

#include "game/art/blender_models.h"
#include "game/art/cafe_models.h"
#include "game/art/cafe_sounds.h"
#include "game/art/figure_models.h"
#include "game/art/fruit_models.h"
#include "game/art/fruit_pictures.h"
#include "game/art/fx_models.h"
#include "game/art/hazard_models.h"
#include "game/art/pickup_models.h"
#include "game/art/prop_models.h"
#include "game/art/recipe_pictures.h"
#include "game/art/runner_sounds.h"
#include "game/art/seed_models.h"
#include "game/art/shop_pictures.h"
#include "game/art/sky_models.h"
#include "game/art/stack_models.h"
#include "game/art/textures.h"

// Runs the registration of each art module in one fixed sequence: textures and pictures first,
// then the models, with the sky materials and the runner and cafe sounds among them. It keeps no
// state and passes nothing between the calls. Calling it again relies on every function listed
// here accepting a repeated call.
void RegisterArt() {
  art::RegisterTextures();
  art::RegisterFruitPictures();
  art::RegisterRecipePictures();
  art::RegisterShopPictures();
  art::RegisterFruitModels();
  art::RegisterFigureModels();
  art::RegisterPropModels();
  art::RegisterHazardModels();
  art::RegisterBlenderModels();
  art::RegisterFxModels();
  art::RegisterSkyMaterials();
  RegisterRunnerSounds();
  art::RegisterSeedModels();
  art::RegisterPickupModels();
  art::RegisterStackModels();
  art::RegisterCafeModels();
  RegisterCafeSounds();
}
