// GateController: everything lives in the header and FillGateSlots; this unit keeps the
// one-file-per-class layout.
#include "game/fruit/GateController.h"
