// World-space text and its anchor names in scene data.
#include "engine/render/text_mesh.h"

#include "engine/render/enum_names.h"

namespace eng {
namespace {
render_internal::UnorderedLiveList<TextMesh>& Live() {
  static render_internal::UnorderedLiveList<TextMesh> list;
  return list;
}
}  // namespace

const std::vector<TextMesh*>& TextMesh::enabled_texts() { return Live().items(); }

TextMesh::~TextMesh() { Live().Remove(this); }
void TextMesh::OnEnable() { Live().Add(this); }
void TextMesh::OnDisable() { Live().Remove(this); }

void FieldTraits<TextAnchor>::Read(TextAnchor& out, const Json& j, ReadContext&) {
  static const render_internal::EnumName<TextAnchor> kNames[] = {
      {"upper_left", TextAnchor::kUpperLeft},       {"upper_center", TextAnchor::kUpperCenter},
      {"upper_right", TextAnchor::kUpperRight},     {"middle_left", TextAnchor::kMiddleLeft},
      {"middle_center", TextAnchor::kMiddleCenter}, {"middle_right", TextAnchor::kMiddleRight},
      {"lower_left", TextAnchor::kLowerLeft},       {"lower_center", TextAnchor::kLowerCenter},
      {"lower_right", TextAnchor::kLowerRight}};
  out = render_internal::ReadEnumName(j, kNames, "text anchor");
}

}  // namespace eng
