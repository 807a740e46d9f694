// Renderers: what draws a mesh with materials. MeshFilter holds the mesh of a MeshRenderer on the
// same object; a SkinnedMeshRenderer holds its own mesh and the bone transforms that bend it.
//
// Materials, per slot:
//  - shared_materials are the materials given by scene data or code, usually shared with other
//    renderers. Changing one of them changes every renderer that holds it.
//  - material(i) returns this renderer's own copy of slot i, made from the shared material on
//    its first call; from then on the slot draws with the copy. Reading a material for change
//    is therefore always safe: it never touches other renderers.
//  - shared_material(i) returns what slot i draws with (the own copy once made) and never copies.
//  - Assigning a slot (set_shared_material, or writing shared_materials) drops that slot's own
//    copy; the new material draws.
//  - Instantiate copies shared_materials only: a copy of a renderer starts from the shared
//    materials, without the changes the original made through material(i).
// A slot that does not exist throws std::out_of_range (one logged error at the hook boundary).
//
// cast_shadows asks for a soft round blob shadow on the ground (y = 0) under the renderer's
// bounds. Off by default: figures, cups and props turn it on; roads, floors and walls stay off.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/live_list.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace eng {

class MeshFilter : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
};

class Renderer : public Component {
 public:
  std::vector<std::shared_ptr<Material>> shared_materials;
  bool cast_shadows = false;

  int material_count() const { return int(shared_materials.size()); }
  std::shared_ptr<Material> shared_material(int index = 0) const;
  // Index may be one past the end to add a slot.
  void set_shared_material(std::shared_ptr<Material> material, int index = 0);
  // A slot whose shared material is empty gets a fresh default material as its own.
  std::shared_ptr<Material> material(int index = 0);
  // Own copies of every slot (made where missing).
  std::vector<std::shared_ptr<Material>> materials();
  bool has_own_material(int index) const;

  // The mesh this renderer draws (null when none).
  virtual const Mesh* render_mesh() const = 0;
  virtual bool skinned() const { return false; }
  // What slot `index` draws with, as shared_material does, without the checks or the reference
  // count (draw lists); null for a slot that does not exist.
  const Material* drawn_material(int index) const;

  // Enabled renderers on active objects, in no particular order.
  static const std::vector<Renderer*>& enabled_renderers();

  ~Renderer() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  template <class>
  friend class render_internal::UnorderedLiveList;
  struct OwnCopy {
    std::shared_ptr<Material> copy;
    std::shared_ptr<Material> source;  // the shared material it was made from
  };
  void CheckSlot(int index) const;
  const OwnCopy* LiveCopy(int index) const;

  std::vector<OwnCopy> own_;
  int live_slot = -1;
};

class MeshRenderer : public Renderer {
 public:
  // The mesh of the MeshFilter on the same object.
  const Mesh* render_mesh() const override;
};

// Swapping shared_mesh keeps the bones: a body part changes shape on the same skeleton.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<Mesh> shared_mesh;
  std::vector<Handle<Transform>> bones;
  Handle<Transform> root_bone;

  const Mesh* render_mesh() const override { return shared_mesh.get(); }
  bool skinned() const override { return true; }
};

}  // namespace eng
