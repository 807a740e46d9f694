// TextMesh: text placed in the world (crowd counts, gate numbers, table signs), facing along its
// object's forward. character_size is the height of one line in world units at unit scale; the
// anchor says which point of the text block sits at the object's position.
#pragma once

#include <string>
#include <vector>

#include "engine/core/alignment.h"
#include "engine/core/math.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

class TextMesh : public Component {
 public:
  std::string text;
  Color color{1.f};
  float character_size = 1.f;
  Alignment anchor = Alignment::kMiddleCenter;
  // A band around the glyphs, in world units at unit scale; 0 draws none.
  float outline_width = 0.f;
  Color outline_color{0.f, 0.f, 0.f, 1.f};

  // Enabled texts on active objects, in no particular order.
  static const std::vector<TextMesh*>& enabled_texts();

  ~TextMesh() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class>
  friend class render_internal::UnorderedLiveList;
  int live_slot = -1;
};

}  // namespace eng
