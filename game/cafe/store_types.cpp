// Registration of the store menu, the café camera, sky, sound and water components.
#include "game/cafe/store_types.h"

#include "engine/scene/type_registry.h"
#include "game/cafe/BeachSky.h"
#include "game/cafe/CameraDepthTextureMode.h"
#include "game/cafe/CameraFollowBeach.h"
#include "game/cafe/CupButton.h"
#include "game/cafe/Look.h"
#include "game/cafe/Menu.h"
#include "game/cafe/SoundManager2.h"
#include "game/cafe/WaterBob.h"

// Gives the engine's type registry one entry per component, each built in a single chained
// statement: the type's name as a string, then its data members, then, for some types, methods
// paired with a name. The function keeps no state, and no statement uses the result of another, so
// a further component needs just its header and its own chain.
void RegisterStoreTypes() {
  // A method is given twice, as a string and as a member pointer, and the compiler checks only the
  // pointer. Renaming MenuClose in C++ stops the build here, while the string stays as it was and
  // has to be kept in step by hand with whatever uses that name.
  eng::RegisterType<Menu>("Menu")
      .Field(ENG_MEMBER(MenuUI))
      .Field(ENG_MEMBER(SellButton))
      .Field(ENG_MEMBER(GameButton))
      .Field(ENG_MEMBER(Buyutec))
      .Field(ENG_MEMBER(ParaText))
      .Field(ENG_MEMBER(Paralar))
      .Field(ENG_MEMBER(Para))
      .Field(ENG_MEMBER(CenterPos))
      .Field(ENG_MEMBER(Raflar))
      .Field(ENG_MEMBER(RafReklam))
      .Field(ENG_MEMBER(InStore))
      .Field(ENG_MEMBER(Cups))
      .Field(ENG_MEMBER(Raftakiler))
      .Method("MenuClose", &Menu::MenuClose)
      .Method("GameOpen", &Menu::GameOpen)
      .Method("RafButtonF", &Menu::RafButtonF)
      .Method("ButtonVisibility", &Menu::ButtonVisibility);
  eng::RegisterType<CupButton>("CupButton")
      .Field(ENG_MEMBER(Typee))
      .Method("CupButtonF", &CupButton::CupButtonF);
  eng::RegisterType<CameraFollowBeach>("CameraFollowBeach")
      .Field(ENG_MEMBER(updateSpeed))
      .Field(ENG_MEMBER(LookSensitive))
      .Field(ENG_MEMBER(owner))
      .Field(ENG_MEMBER(Camera3DDistance))
      .Field(ENG_MEMBER(NearCamera3DDistance))
      .Method("CameraToggle", &CameraFollowBeach::CameraToggle);
  // From here on the chains hold fields only: a method of these types has no registered name until
  // a Method call is added.
  eng::RegisterType<BeachSky>("BeachSky")
      .Field(ENG_MEMBER(materials))
      .Field(ENG_MEMBER(gunBatimi))
      .Field(ENG_MEMBER(gunBatimindanOnce))
      .Field(ENG_MEMBER(gunBatimindanOnceDenOnce))
      .Field(ENG_MEMBER(Sun));
  eng::RegisterType<SoundManager2>("SoundManager2").Field(ENG_MEMBER(Sesler));
  eng::RegisterType<WaterBob>("WaterBob").Field(ENG_MEMBER(height)).Field(ENG_MEMBER(period));
  eng::RegisterType<CameraDepthTextureMode>("CameraDepthTextureMode")
      .Field(ENG_MEMBER(depthTextureMode));
  eng::RegisterType<Look>("Look")
      .Field(ENG_MEMBER(target))
      .Field(ENG_MEMBER(camera))
      .Field(ENG_MEMBER(blend))
      .Field(ENG_MEMBER(animator))
      .Field(ENG_MEMBER(distance))
      .Field(ENG_MEMBER(upDistance))
      .Field(ENG_MEMBER(smoothUp))
      .Field(ENG_MEMBER(cycleDirection));
  // No include carries this type's name; its declaration arrives through one of the headers above
  // and must stay reachable if they are split.
  eng::RegisterType<LookBlend>("LookBlend").Field(ENG_MEMBER(animator));
}
