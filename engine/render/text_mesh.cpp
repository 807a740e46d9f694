// World-space text: the list of enabled texts the renderer draws.
#include "engine/render/text_mesh.h"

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

}  // namespace eng
