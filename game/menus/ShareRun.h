// ShareRun: the "Share run" button of the result and game-over screens. The game only asks; the
// program that runs it decides what sharing is (the browser page makes a link of the run's
// replay, the desktop writes the replay to a file). With no handler (headless runs) a tap does
// nothing.
#pragma once

#include <functional>

#include "engine/scene/component.h"

class ShareRun : public eng::Component {
 public:
  // Set once by the program; lives for the process like the game's other statics.
  static inline std::function<void()> handler;

  // Bound to the button.
  void ShareF();
};
