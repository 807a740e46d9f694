// Raod: an empty marker on road pieces; it has no behaviour.
#pragma once

#include "engine/scene/component.h"

class Raod : public eng::Component {};
