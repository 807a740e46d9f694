// Registration of the input helpers. The button listeners' events are written like a Button's:
// "onLongPress": [{"target": "Canvas/Count", "component": "LabCounter", "method": "Count"}].
#include "game/input/input_types.h"

#include "engine/scene/type_registry.h"
#include "game/input/ButtonListeners.h"
#include "game/input/Swerve.h"
#include "game/input/TovelUtils.h"

// Describes the input components to the type registry, listing their tuning values, events and
// references but none of the per-touch state their Update and pointer methods rewrite.
// RegisterGameTypes runs it once per process.
void RegisterInputTypes() {
  eng::RegisterType<ButtonLongPressListener>("ButtonLongPressListener")
      .Field(ENG_MEMBER(holdDuration))
      .Field(ENG_MEMBER(onLongPress));
  eng::RegisterType<ButtonPointerUpListener>("ButtonPointerUpListener")
      .Field(ENG_MEMBER(onPointerUp));
  // No fields: both public members are recomputed from the touch.
  eng::RegisterType<SwerveInputSystem>("SwerveInputSystem");
  eng::RegisterType<SwerveMovement>("SwerveMovement")
      .Field(ENG_MEMBER(Speed))
      .Field(ENG_MEMBER(Max))
      .Field(ENG_MEMBER(Center));
  using namespace TovelUtils;
  // The registered name carries no TovelUtils prefix, so it must stay unique among all registered
  // types.
  eng::RegisterType<InputTopDownMobile>("InputTopDownMobile");
  eng::RegisterType<RotateWithDrag>("RotateWithDrag")
      .Field(ENG_MEMBER(targetLayer))
      .Field(ENG_MEMBER(rotationRate))
      .Field(ENG_MEMBER(xRotation))
      .Field(ENG_MEMBER(yRotation))
      .Field(ENG_MEMBER(invertX))
      .Field(ENG_MEMBER(invertY))
      .Field(ENG_MEMBER(touchAnywhere));
  // ResetThrow is registered by name as well, besides being called directly on the R key.
  eng::RegisterType<SwipeToThrow>("SwipeToThrow")
      .Field(ENG_MEMBER(throwForceInXAndY))
      .Field(ENG_MEMBER(throwForceInZ))
      .Method("ResetThrow", &SwipeToThrow::ResetThrow);
}
