// Mesh and texture uploads.
#include "engine/gpu/gpu_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/gpu/shaders.h"

namespace eng::gpu {
namespace {

// Interleaved vertex: position, normal, uv, colour as normalised bytes, bone index.
struct PackedVertex {
  // Upload hands these member offsets to GL, so a field may move or change type only together with
  // its attribute pointer there.
  float position[3];
  float normal[3];
  float uv[2];
  uint8_t color[4];
  uint8_t bone[4];  // [0] used; the rest keeps the stride a multiple of four
};
// 12 + 12 + 8 + 4 + 4 bytes: padding slipped in by a new field would show up here.
static_assert(sizeof(PackedVertex) == 40);

// Clamping comes first because a value over 1 would wrap in the cast; 0.5 gives 127.5, which
// rounds to 128.
uint8_t ToByte(float v) { return uint8_t(std::lround(math::Clamp01(v) * 255.f)); }

}  // namespace

// A 5 x 1 picture becomes 2 x 1: texel 0 averages columns 0 and 1, texel 1 averages 2 and 3, and
// both source rows clamp to row 0. `out` is resized before `src` is read, so `src` must not point
// into it.
void HalveRgba(const uint8_t* src, int width, int height, std::vector<uint8_t>& out) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  out.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row0 = src + size_t(std::min(2 * y, height - 1)) * size_t(width) * 4;
    const uint8_t* row1 = src + size_t(std::min(2 * y + 1, height - 1)) * size_t(width) * 4;
    uint8_t* dst = &out[size_t(y) * size_t(w) * 4];
    for (int x = 0; x < w; ++x) {
      const size_t a = size_t(std::min(2 * x, width - 1)) * 4;
      const size_t b = size_t(std::min(2 * x + 1, width - 1)) * 4;
      // The added 2 turns truncation into rounding: 1 + 2 + 2 + 2 = 7 gives 9 / 4 = 2, where 7 / 4
      // would give 1.
      for (size_t c = 0; c < 4; ++c)
        dst[size_t(x) * 4 + c] =
            uint8_t((unsigned(row0[a + c]) + row0[b + c] + row1[a + c] + row1[b + c] + 2) / 4);
    }
  }
}

// The caller owns the returned name. The texture stays bound to the active unit, replacing what
// was bound there.
GLuint MakeTexture(int width, int height, const uint8_t* rgba) {
  GLuint id = 0;
  gl::GenTextures(1, &id);
  gl::BindTexture(GL_TEXTURE_2D, id);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The smaller levels are averaged here rather than by glGenerateMipmap: software GL (Mesa's
  // llvmpipe, the browsers' fallbacks) spent over 100 ms on the font atlas alone that way.
  std::vector<uint8_t> level, next;
  const uint8_t* above = rgba;
  // Runs down to 1 x 1, as a mipmapping filter needs the full chain: 8 x 2 adds levels of 4 x 1, 2
  // x 1 and 1 x 1.
  for (int lod = 1; width > 1 || height > 1; ++lod) {
    HalveRgba(above, width, height, next);
    width = std::max(1, width / 2);
    height = std::max(1, height / 2);
    gl::TexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   next.data());
    // The swap keeps source and destination apart: the level just made is read next while the
    // older buffer is overwritten.
    level.swap(next);
    above = level.data();
  }
  return id;
}

// A new key yields a zeroed entry, and vao 0 marks it as not yet uploaded. The returned reference
// survives later insertions, since unordered_map does not move its elements, but ends with Evict
// or Clear.
const GpuMesh& MeshCache::Get(const Mesh& mesh, uint64_t frame) {
  GpuMesh& entry = meshes_[&mesh];
  if (entry.vao == 0 || entry.version != mesh.version()) Upload(mesh, entry);
  entry.last_used = frame;
  return entry;
}

// The attribute layout is recorded once, when the vertex array is made; a later version refills
// the same buffers under the same names.
void MeshCache::Upload(const Mesh& mesh, GpuMesh& out) {
  ++uploads_;
  if (out.vao == 0) {
    gl::GenVertexArrays(1, &out.vao);
    gl::GenBuffers(1, &out.vertex_buffer);
    gl::GenBuffers(1, &out.index_buffer);
    gl::BindVertexArray(out.vao);
    // VertexAttribPointer records the buffer bound at the time of the call, so this must come
    // before the pointers below.
    gl::BindBuffer(GL_ARRAY_BUFFER, out.vertex_buffer);
    const GLsizei stride = sizeof(PackedVertex);
    gl::EnableVertexAttribArray(kAttrPosition);
    gl::VertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(PackedVertex, position)));
    gl::EnableVertexAttribArray(kAttrNormal);
    gl::VertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(PackedVertex, normal)));
    gl::EnableVertexAttribArray(kAttrUv);
    gl::VertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(PackedVertex, uv)));
    gl::EnableVertexAttribArray(kAttrColor);
    gl::VertexAttribPointer(kAttrColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(PackedVertex, color)));
    gl::EnableVertexAttribArray(kAttrBone);
    // Unlike the colour, the index is not normalised: bone 7 reaches the shader as 7.0, not 7 /
    // 255.
    gl::VertexAttribPointer(kAttrBone, 1, GL_UNSIGNED_BYTE, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(PackedVertex, bone)));
    for (int i = 0; i < kInstanceVec4s; ++i) {
      gl::EnableVertexAttribArray(GLuint(kAttrModel0 + i));
      gl::VertexAttribDivisor(GLuint(kAttrModel0 + i), 1);
    }
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, out.index_buffer);
  } else {
    gl::BindVertexArray(out.vao);
  }

  const auto& positions = mesh.positions();
  const auto& normals = mesh.normals();
  const auto& uvs = mesh.uvs();
  const auto& colors = mesh.colors();
  const auto& bones = mesh.bone_indices();
  size_t n = positions.size();
  scratch_.resize(n * sizeof(PackedVertex));
  auto* v = reinterpret_cast<PackedVertex*>(scratch_.data());
  // A mesh without vertices keeps a zero-size box at its origin.
  Vec3 lo(0.f), hi(0.f);
  for (size_t i = 0; i < n; ++i) {
    const Vec3& p = positions[i];
    // Missing streams get an upward normal, zero uv and white. A stream that is present is indexed
    // by vertex and must be at least as long as the positions.
    Vec3 nrm = normals.empty() ? Vec3(0, 1, 0) : normals[i];
    Vec2 uv = uvs.empty() ? Vec2(0.f) : uvs[i];
    Color c = colors.empty() ? Color(1.f) : colors[i];
    v[i] = PackedVertex{{p.x, p.y, p.z},
                        {nrm.x, nrm.y, nrm.z},
                        {uv.x, uv.y},
                        {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)},
                        {bones.empty() ? uint8_t(0) : bones[i], 0, 0, 0}};
    // The first vertex seeds the box; growing it from zero would drag in the origin for a mesh
    // that lies away from it.
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  gl::BindBuffer(GL_ARRAY_BUFFER, out.vertex_buffer);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size()), scratch_.data(), GL_STATIC_DRAW);

  index_scratch_.clear();
  out.first_index.clear();
  out.index_count.clear();
  for (int s = 0; s < mesh.submesh_count(); ++s) {
    const auto& idx = mesh.indices(s);
    // Submeshes lie end to end: sizes 6 and 9 give first indices 0 and 6.
    out.first_index.push_back(uint32_t(index_scratch_.size()));
    out.index_count.push_back(uint32_t(idx.size()));
    index_scratch_.insert(index_scratch_.end(), idx.begin(), idx.end());
  }
  // The element buffer binding is vertex-array state: the array is bound above.
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index_scratch_.size() * sizeof(uint32_t)),
                 index_scratch_.data(), GL_STATIC_DRAW);
  // Unbound so that a later element buffer binding does not land in this vertex array.
  gl::BindVertexArray(0);

  out.box_center = (lo + hi) * 0.5f;
  out.box_extents = (hi - lo) * 0.5f;
  // Half the box's diagonal: extents of (3, 4, 0) give 5.
  out.radius = glm::length(out.box_extents);
  out.version = mesh.version();
}

// The names in `m` are not zeroed, so the caller has to drop the entry afterwards.
void MeshCache::Free(GpuMesh& m) {
  gl::DeleteVertexArrays(1, &m.vao);
  GLuint buffers[] = {m.vertex_buffer, m.index_buffer};
  gl::DeleteBuffers(2, buffers);
}

void MeshCache::Evict(uint64_t frame, uint64_t max_unused_frames) {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    // With a limit of 300, an entry last used in frame 100 goes at frame 401 or later. The
    // subtraction is unsigned, so `frame` must not be behind last_used.
    if (frame - it->second.last_used > max_unused_frames) {
      Free(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

void MeshCache::Clear() {
  for (auto& [mesh, m] : meshes_) Free(m);
  meshes_.clear();
}

GLuint TextureCache::Get(const Texture* texture, GLuint fallback, uint64_t frame) {
  // Returns before the map is touched, so empty textures leave no entry behind.
  if (!texture || texture->width() == 0 || texture->height() == 0) return fallback;
  Entry& e = textures_[texture];
  e.last_used = frame;
  if (e.id != 0 && e.version == texture->version()) return e.id;
  ++uploads_;
  // A changed texture gets a new name, since its size and number of levels may differ; a name kept
  // from an earlier Get is then dead.
  if (e.id != 0) gl::DeleteTextures(1, &e.id);
  e.id = MakeTexture(texture->width(), texture->height(), texture->pixels().data());
  e.version = texture->version();
  return e.id;
}

void TextureCache::Evict(uint64_t frame, uint64_t max_unused_frames) {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame - it->second.last_used > max_unused_frames) {
      gl::DeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Clear() {
  for (auto& [texture, e] : textures_) gl::DeleteTextures(1, &e.id);
  textures_.clear();
}

}  // namespace eng::gpu
