// Renderer material slots and the list of enabled renderers.
#include "engine/render/renderer.h"

#include <stdexcept>
#include <string>

#include "engine/scene/game_object.h"

namespace eng {
namespace {
// Resolves which material each renderer slot draws and tracks the enabled renderers. A slot holds
// a shared material and, once material() is called, a private copy that remembers its source.
// Readers go through LiveCopy, which prefers the copy while the slot still holds that source and
// otherwise falls back to the shared material. OnEnable, OnDisable and the destructor maintain the
// list.
render_internal::UnorderedLiveList<Renderer>& Live() {
  static render_internal::UnorderedLiveList<Renderer> list;
  return list;
}
}  // namespace

void Renderer::CheckSlot(int index) const {
  if (index >= 0 && index < material_count()) return;
  std::string where = game_object() ? " on '" + game_object()->Path() + "'" : std::string();
  throw std::out_of_range("renderer" + where + " has no material " + std::to_string(index) +
                          " (it has " + std::to_string(material_count()) + ")");
}

const Renderer::OwnCopy* Renderer::LiveCopy(int index) const {
  // The copies array grows only in material(), so it can be shorter than the slot list.
  if (size_t(index) >= own_.size()) return nullptr;
  const OwnCopy& own = own_[size_t(index)];
  // A slot written directly since the copy was made draws its new material.
  if (!own.copy || own.source != shared_materials[size_t(index)]) return nullptr;
  return &own;
}

std::shared_ptr<Material> Renderer::shared_material(int index) const {
  CheckSlot(index);
  if (const OwnCopy* own = LiveCopy(index)) return own->copy;
  return shared_materials[size_t(index)];
}

// Returns null for a bad index where shared_material throws.
const Material* Renderer::drawn_material(int index) const {
  if (index < 0 || index >= material_count()) return nullptr;
  if (const OwnCopy* own = LiveCopy(index)) return own->copy.get();
  return shared_materials[size_t(index)].get();
}

void Renderer::set_shared_material(std::shared_ptr<Material> material, int index) {
  // An index one past the end appends a slot; anything further fails the check below.
  if (index == material_count()) shared_materials.emplace_back();
  CheckSlot(index);
  shared_materials[size_t(index)] = std::move(material);
  // Drops the private copy even when the same material is set again, which LiveCopy alone would
  // not notice.
  if (size_t(index) < own_.size()) own_[size_t(index)] = OwnCopy{};
}

std::shared_ptr<Material> Renderer::material(int index) {
  CheckSlot(index);
  if (const OwnCopy* own = LiveCopy(index)) return own->copy;
  if (own_.size() < shared_materials.size()) own_.resize(shared_materials.size());
  const std::shared_ptr<Material>& source = shared_materials[size_t(index)];
  // An empty slot gets a default material, so callers receive something they can edit.
  auto copy = source ? std::make_shared<Material>(*source) : std::make_shared<Material>();
  copy->name = (source ? source->name : std::string("Default")) + " (Instance)";
  // Keeping the source, null included, lets LiveCopy tell when the slot has been reassigned.
  own_[size_t(index)] = OwnCopy{copy, source};
  return copy;
}

// Makes a private copy for each slot that lacks one, so even reading the list stops those slots
// following later edits to the shared materials.
std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(shared_materials.size());
  for (int i = 0; i < material_count(); ++i) out.push_back(material(i));
  return out;
}

bool Renderer::has_own_material(int index) const {
  return index >= 0 && index < material_count() && LiveCopy(index) != nullptr;
}

const std::vector<Renderer*>& Renderer::enabled_renderers() { return Live().items(); }

// Removal does nothing if OnDisable already took the renderer off the list.
Renderer::~Renderer() { Live().Remove(this); }

void Renderer::OnEnable() { Live().Add(this); }
void Renderer::OnDisable() { Live().Remove(this); }

const Mesh* MeshRenderer::render_mesh() const {
  MeshFilter* filter = game_object() ? game_object()->GetComponent<MeshFilter>() : nullptr;
  return filter ? filter->mesh.get() : nullptr;
}

}  // namespace eng
