// CupButton: one cup image on a store shelf. Tapping it sells that cup through the hub's
// OnBardakSell and shrinks the image away.
#pragma once

#include "engine/scene/component.h"

class CupButton : public eng::Component {
 public:
  int Typee = 0;  // cup kind: 0 plain, r + 1 complete cup of recipe r

  // Bound to the image's button.
  void CupButtonF();
};
