// Registration of the café's crowd, barista, pick-up area and tables. Only scene data is
// registered; run-time state starts from its defaults.
#include "game/cafe/cafe_types.h"

#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "game/cafe/BeachChar.h"
#include "game/cafe/Masa.h"
#include "game/cafe/character_manager.h"
#include "game/cafe/character_mov.h"
#include "game/cafe/yer_belli_eden.h"

void RegisterCafeTypes() {
  // Customers and the free chairs are left out because Start builds them. Siradakiler is replaced
  // in Start as well, by a fresh draw or by the saved queue. The order of Cameras matters: 0 is
  // the one that travels, 1 the café view and 2 the store view.
  eng::RegisterType<character_manager>("character_manager")
      .Field(ENG_MEMBER(CustomerTransforms))
      .Field(ENG_MEMBER(Characters))
      .Field(ENG_MEMBER(Siradakiler))
      .Field(ENG_MEMBER(SiradakiSayilari))
      .Field(ENG_MEMBER(Masalar))
      .Field(ENG_MEMBER(Cameras))
      .Field(ENG_MEMBER(ease))
      .Field(ENG_MEMBER(MainCharacter))
      .Field(ENG_MEMBER(SellingGlasses))
      .Method("WantToPosses", &character_manager::WantToPosses);
  // hand is where a sold cup is spawned; left empty, the customer walks off without one.
  eng::RegisterType<BeachChar>("BeachChar")
      .Field(ENG_MEMBER(characterspeed))
      .Field(ENG_MEMBER(rotateSpeed))
      .Field(ENG_MEMBER(OturmaSpeed))
      .Field(ENG_MEMBER(hand))
      .Field(ENG_MEMBER(BardakBalonlar));
  eng::RegisterType<character_mov>("character_mov")
      .Field(ENG_MEMBER(_joystick))
      .Field(ENG_MEMBER(_rotateSpeed))
      .Field(ENG_MEMBER(Barista))
      .Field(ENG_MEMBER(TepsiTransforms))
      .Field(ENG_MEMBER(_speed));
  eng::RegisterType<yer_belli_eden>("yer_belli_eden")
      .Field(ENG_MEMBER(lerpTime))
      .Field(ENG_MEMBER(myColor))
      .Field(ENG_MEMBER(yerbelliedici))
      .Field(ENG_MEMBER(DefBardak))
      .Field(ENG_MEMBER(Spawnpoint));
  // The order, the delivered cups and the payment flag are left out, so a table starts with none
  // of them. CollisionEnabled is included, so a scene can hold a table that accepts no deliveries.
  eng::RegisterType<Masa>("Masa")
      .Field(ENG_MEMBER(Chairs))
      .Field(ENG_MEMBER(text))
      .Field(ENG_MEMBER(GlassYerleri))
      .Field(ENG_MEMBER(Proggress))
      .Field(ENG_MEMBER(para))
      .Field(ENG_MEMBER(paraPart))
      .Field(ENG_MEMBER(CollisionEnabled));
}
