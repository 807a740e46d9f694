// TextMesh: text placed in the world (crowd counts, gate numbers, table signs), facing along its
// object's forward. character_size is the height of one line in world units at unit scale; the
// anchor says which point of the text block sits at the object's position.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/live_list.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace eng {

enum class TextAnchor {
  kUpperLeft,
  kUpperCenter,
  kUpperRight,
  kMiddleLeft,
  kMiddleCenter,
  kMiddleRight,
  kLowerLeft,
  kLowerCenter,
  kLowerRight
};

class TextMesh : public Component {
 public:
  std::string text;
  Color color{1.f};
  float character_size = 1.f;
  TextAnchor anchor = TextAnchor::kMiddleCenter;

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

// Scene data: "upper_left" ... "middle_center" ... "lower_right".
template <>
struct FieldTraits<TextAnchor> {
  static void Read(TextAnchor& out, const Json& j, ReadContext& ctx);
  static void Copy(TextAnchor& dst, const TextAnchor& src, const CloneContext&) { dst = src; }
};

}  // namespace eng
