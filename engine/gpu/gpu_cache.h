// Internal to engine/gpu: GPU copies of meshes and textures, keyed by the asset's address
// and uploaded again when its version() moves on. Versions are unique across assets, so a new
// asset at a dead one's address is never taken for it. Entries unused for a while are freed
// (Evict), which is how copies of destroyed assets go away.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/gpu/gl/gl_api.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

namespace eng::gpu {

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertex_buffer = 0;
  GLuint index_buffer = 0;
  uint64_t version = 0;
  // Per submesh: first index and index count in the one index buffer.
  std::vector<uint32_t> first_index;
  std::vector<uint32_t> index_count;
  // Bounds of the positions (the mesh's own bounds may be stale), as a box and a sphere.
  Vec3 box_center{0.f};
  Vec3 box_extents{0.f};
  float radius = 0.f;
  uint64_t last_used = 0;
};

class MeshCache {
 public:
  // The mesh's GPU copy, made or refreshed as needed. Its vertex array has the per-instance
  // attributes enabled with divisor 1; their pointers are set per draw (no base instance in
  // GLES 3.0), so bind an instance buffer and set them before drawing.
  const GpuMesh& Get(const Mesh& mesh, uint64_t frame);
  // Frees copies unused for more than max_unused_frames frames.
  void Evict(uint64_t frame, uint64_t max_unused_frames);
  void Clear();
  int uploads() const { return uploads_; }
  void reset_uploads() { uploads_ = 0; }
  int size() const { return int(meshes_.size()); }

 private:
  void Upload(const Mesh& mesh, GpuMesh& out);
  static void Free(GpuMesh& m);
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::vector<uint8_t> scratch_;
  std::vector<uint32_t> index_scratch_;
  int uploads_ = 0;
};

class TextureCache {
 public:
  // The texture's GL name, uploaded (with mipmaps) on first use and after every change; a null
  // or empty texture gives `fallback`.
  GLuint Get(const Texture* texture, GLuint fallback, uint64_t frame);
  void Evict(uint64_t frame, uint64_t max_unused_frames);
  void Clear();
  int uploads() const { return uploads_; }
  void reset_uploads() { uploads_ = 0; }
  int size() const { return int(textures_.size()); }

 private:
  struct Entry {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t last_used = 0;
  };
  std::unordered_map<const Texture*, Entry> textures_;
  int uploads_ = 0;
};

// Uploads RGBA8 pixels (row 0 at the bottom) into a new texture with mipmaps.
// The next smaller mipmap level of a width x height RGBA picture: each texel the rounded mean of
// a 2x2 block; an odd last row or column is left out, a single one is used twice.
void HalveRgba(const uint8_t* src, int width, int height, std::vector<uint8_t>& out);
GLuint MakeTexture(int width, int height, const uint8_t* rgba);

}  // namespace eng::gpu
