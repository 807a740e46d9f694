// Material properties, kept sorted by name for lookups and batch comparison.
#include "engine/render/material.h"

#include <algorithm>
#include <functional>

namespace eng {
namespace {

// Keeps each kind of material property in its own vector sorted by name, so setters and getters
// find entries by binary search. Changes move the version on, but only shader, queue and texture
// changes also mark the batch hash stale, because colours and floats may differ within a batch.
// The hash is rebuilt when next asked for, and SharesBatchWith uses it as a quick rejection before
// comparing the real fields.
struct ByName {
  template <class P>
  bool operator()(const P& p, std::string_view n) const {
    return p.name < n;
  }
};

// lower_bound gives the first name not less than the wanted one, so equality must still be
// checked. The pointer lasts only until the list next changes.
template <class V>
const Material::Property<V>* FindProperty(const std::vector<Material::Property<V>>& list,
                                          std::string_view name) {
  auto it = std::lower_bound(list.begin(), list.end(), name, ByName());
  return it != list.end() && it->name == name ? &*it : nullptr;
}

// Inserting at the search position keeps the list sorted: "_FoamColor" lands between "_Color" and
// "_TopColor".
template <class V>
void Store(std::vector<Material::Property<V>>& list, std::string_view name, V value) {
  auto it = std::lower_bound(list.begin(), list.end(), name, ByName());
  if (it != list.end() && it->name == name) {
    it->value = std::move(value);
  } else {
    list.insert(it, Material::Property<V>{std::string(name), std::move(value)});
  }
}

}  // namespace

Material::Material(std::string shader) : shader_(std::move(shader)) {
  colors_.push_back({kMainColor, Color(1.f)});
}

void Material::set_shader(std::string shader) {
  shader_ = std::move(shader);
  batch_hash_dirty_ = true;
  ++version_;
}

void Material::set_render_queue(int queue) {
  render_queue_ = queue;
  batch_hash_dirty_ = true;
  ++version_;
}

void Material::SetColor(std::string_view name, const Color& value) {
  Store(colors_, name, value);
  ++version_;
}

Color Material::GetColor(std::string_view name) const {
  const auto* p = FindProperty(colors_, name);
  return p ? p->value : Color(0.f);
}

void Material::SetFloat(std::string_view name, float value) {
  Store(floats_, name, value);
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  const auto* p = FindProperty(floats_, name);
  return p ? p->value : 0.f;
}

// A null texture is stored as an entry: HasProperty then reports it, and the material no longer
// batches with one that lacks the name.
void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
  Store(textures_, name, std::move(value));
  batch_hash_dirty_ = true;
  ++version_;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
  const auto* p = FindProperty(textures_, name);
  return p ? p->value : nullptr;
}

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(colors_, name) || FindProperty(floats_, name) ||
         FindProperty(textures_, name);
}

bool Material::SharesBatchWith(const Material& other) const {
  if (this == &other) return true;
  if (batch_hash() != other.batch_hash()) return false;
  if (shader_ != other.shader_ || render_queue_ != other.render_queue_ ||
      textures_.size() != other.textures_.size())
    return false;
  // Comparing position by position is enough because both lists are sorted by name.
  for (size_t i = 0; i < textures_.size(); ++i)
    if (textures_[i].name != other.textures_[i].name ||
        textures_[i].value != other.textures_[i].value)
      return false;
  return true;
}

size_t Material::batch_hash() const {
  if (!batch_hash_dirty_) return batch_hash_;
  size_t h = std::hash<std::string>()(shader_);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(size_t(render_queue_));
  for (const auto& t : textures_) {
    mix(std::hash<std::string>()(t.name));
    // Textures count by identity, so two objects with equal pixels hash apart.
    mix(std::hash<const void*>()(t.value.get()));
  }
  batch_hash_ = h;
  batch_hash_dirty_ = false;
  return h;
}

}  // namespace eng
