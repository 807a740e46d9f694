// Start-up registration of the art.
#include "game/art/art.h"

#include "game/art/figure_models.h"
#include "game/art/fruit_models.h"
#include "game/art/prop_models.h"
#include "game/art/runner_sounds.h"
#include "game/art/textures.h"

void RegisterArt() {
  art::RegisterTextures();
  art::RegisterFruitModels();
  art::RegisterFigureModels();
  art::RegisterPropModels();
  RegisterRunnerSounds();
}
