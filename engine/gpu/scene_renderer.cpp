// The forward renderer: GPU set-up, one frame's passes and the per-instance data they draw.
//
// [SECTION] constants and helpers
// [SECTION] set-up and shutdown
// [SECTION] frame
// [SECTION] mesh instances (gathering, culling, drawing)
// [SECTION] sky
// [SECTION] blob shadows
// [SECTION] sprites (particles, world text, canvases, UI)
#include "engine/gpu/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/gpu/gl/gl_api.h"
#include "engine/gpu/gpu_cache.h"
#include "engine/gpu/gpu_program.h"
#include "engine/gpu/shaders.h"
#include "engine/gpu/sprite_list.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_draw.h"

namespace eng {

// [SECTION] constants and helpers
namespace {

using gpu::GpuMesh;
using gpu::kBonesPerRow;
using gpu::Program;
using gpu::SpriteList;
using gpu::SpriteVertex;

constexpr float kFoamBand = 0.06f;  // object units under the liquid surface
// The sweep runs on every 60th frame, so a copy is freed between 301 and 360 frames after its last
// use.
constexpr uint64_t kEvictAfterFrames = 300;
constexpr uint64_t kEvictEveryFrames = 60;
constexpr Color kNoCameraColor{0.f, 0.f, 0.f, 1.f};
constexpr Color kDefaultSunColor{1.f, 0.96f, 0.84f, 1.f};
constexpr float kDefaultSunSizeDegrees = 2.5f;
constexpr float kSunWeight = 0.55f;  // of the light's colour x intensity, on a fully lit face
constexpr float kFullyLit = 1.f;     // most light (luminance) a face facing sun and sky gets
constexpr float kBlobStrength = 0.42f;
constexpr float kBlobFadeHeight = 3.f;
constexpr float kBlobLift = 0.02f;  // above y = 0, against depth fighting with the ground
constexpr float kBlobSpread = 1.15f;
// Opaque instances whose bounding sphere is wider than this (floors, roads) draw after the
// others: drawn first they would be shaded in full and then mostly covered.
constexpr float kBackdropRadius = 6.f;
// A posed instance is culled by its mesh's sphere at rest grown by this much: its parts swing
// out a little as they move.
constexpr float kPosedReach = 1.5f;
constexpr int kBoneTextures = 3;  // used in turn, so a frame's upload never waits on the last
constexpr float kParticleFadeFrom = 0.7f;  // of the lifetime
constexpr GLenum kGlBackLeft = 0x0402;     // desktop GL's default back buffer

// Per instance: model matrix, then four vec4 whose meaning depends on the shader (see
// shaders.cpp).
struct InstanceData {
  // Column-major as glm stores it, so AddBatch can copy the matrix in with one memcpy.
  float model[16];
  Vec4 data[4];
};
// 128 bytes, eight vec4: the matrix at offsets 0 to 48 and the data at 64 to 112. DrawMeshes has
// these offsets written out as numbers.
static_assert(sizeof(InstanceData) == 16 * 4 + 4 * 16);

// A UI vertex as the sprite program reads it: the builder's, with its batch's sprite mode.
struct UiDrawVertex {
  Vec2 position;
  Vec2 uv;
  uint8_t color[4];
  float mode;
};
// 8 + 8 + 4 + 4 bytes; the attribute pointers of ui_vao rely on this layout.
static_assert(sizeof(UiDrawVertex) == 24);

// One draw of the UI: an index range and the texture it needs (null: none).
struct UiRun {
  const Texture* texture = nullptr;
  uint32_t first_index = 0;
  uint32_t index_count = 0;
};

enum class MeshShader { kToon, kUnlit, kLiquid };

// A missing material or an unknown shader name falls back to toon. Unlit has no program of its
// own: DrawMeshes runs it through the toon programs with u_lit at 0.
MeshShader ShaderOf(const Material* m) {
  if (!m) return MeshShader::kToon;
  const std::string& s = m->shader();
  if (s == "Liquid") return MeshShader::kLiquid;
  if (s == "Unlit") return MeshShader::kUnlit;
  return MeshShader::kToon;
}

Vec3 Rgb(const Color& c) { return Vec3(c.r, c.g, c.b); }

// Halfway to grey of the same luminance.
Vec3 Desaturate(const Vec3& c) {
  // Pure red has a luminance of 0.299 and comes out as about (0.65, 0.15, 0.15).
  float luminance = glm::dot(c, Vec3(0.299f, 0.587f, 0.114f));
  return glm::mix(c, Vec3(luminance), 0.5f);
}

// Fills the four per-instance vectors. Shaders other than liquid get the colour in data[0] alone,
// which leaves data[1].x free for AddBatch to put a posed instance's first bone in. Entries not
// written keep what the caller put there, so pass zeroed data.
void FillMaterialData(MeshShader shader, const Material* m, Vec4* data) {
  if (!m) {
    data[0] = Color(1.f);
    return;
  }
  if (shader != MeshShader::kLiquid) {
    data[0] = m->color();
    return;
  }
  data[0] = m->GetColor("_Colour");
  // A liquid without its own surface or foam colour uses the body colour for it.
  data[1] = m->HasProperty("_TopColor") ? m->GetColor("_TopColor") : data[0];
  data[2] = m->HasProperty("_FoamColor") ? m->GetColor("_FoamColor") : data[0];
  data[3] =
      Vec4(m->GetFloat("_FillAmount"), m->GetFloat("_WobbleX"), m->GetFloat("_WobbleZ"), kFoamBand);
}

// Six planes taken from a view-projection matrix, facing inwards, with unit normals so that plane
// distances are in world units and can be compared with a sphere's radius.
struct Frustum {
  Vec4 planes[6];
  static Frustum Of(const glm::mat4& vp) {
    Frustum f;
    // glm indexes by column first, so a row has to be picked out of the four columns.
    auto row = [&vp](int i) { return Vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z. The left side,
    // w + x >= 0, is row 3 plus row 0 applied to the point; the others follow the same way.
    Vec4 p[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (int i = 0; i < 6; ++i) {
      float len = glm::length(Vec3(p[i]));
      // A degenerate matrix can give a plane without a direction; it is left as it is instead of
      // being divided by zero.
      f.planes[i] = len > 0.f ? p[i] / len : p[i];
    }
    return f;
  }
  // Rejects a sphere lying wholly outside one plane: with its centre 2 units out, radius 3 is kept
  // and radius 1 is culled. A sphere near a corner may pass though it is out of view, which costs
  // a draw but loses nothing visible.
  bool Visible(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// The columns are the images of the axes, so the longest one is the largest stretch along an axis:
// a scale of (1, 2, 3) gives 3. The squares are compared first, which leaves one square root.
float MaxScale(const glm::mat4& m) {
  float sx = glm::dot(Vec3(m[0]), Vec3(m[0]));
  float sy = glm::dot(Vec3(m[1]), Vec3(m[1]));
  float sz = glm::dot(Vec3(m[2]), Vec3(m[2]));
  return std::sqrt(std::max(sx, std::max(sy, sz)));
}

// The sign is what matters to AddBatch: below zero the transform mirrors, as a scale of (-1, 1, 1)
// does, and triangle winding flips.
float Determinant3(const glm::mat4& m) { return glm::determinant(glm::mat3(m)); }

struct MeshUniforms {
  GLint view_proj = -1, sun_to = -1, sun_color = -1, ambient_up = -1, ambient_down = -1, eye = -1,
        lit = -1, opaque = -1, main_tex = -1, bones = -1;
  void Find(const Program& p) {
    view_proj = p.Uniform("u_view_proj");
    sun_to = p.Uniform("u_sun_to");
    sun_color = p.Uniform("u_sun_color");
    ambient_up = p.Uniform("u_ambient_up");
    ambient_down = p.Uniform("u_ambient_down");
    eye = p.Uniform("u_eye");
    lit = p.Uniform("u_lit");
    opaque = p.Uniform("u_opaque");
    main_tex = p.Uniform("u_main_tex");
    bones = p.Uniform("u_bones");
  }
};

// A soft white disc: what a particle without a texture looks like.
std::unique_ptr<Texture> MakeParticleDisc() {
  constexpr int kSize = 64;
  auto t = std::make_unique<Texture>(kSize, kSize, Color(1.f, 1.f, 1.f, 0.f));
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Texel centres mapped to -1..1 across the disc: x = 0 gives 0.5 / 64 * 2 - 1, about -0.98.
      Vec2 d = (Vec2(float(x), float(y)) + 0.5f) / float(kSize) * 2.f - 1.f;
      float r = glm::length(d);
      // Solid out to radius 0.55, then falling to nothing at 1. The cubic below smooths both ends
      // of the fall; halfway, at 0.775, alpha is 0.5.
      float a = 1.f - math::Clamp01((r - 0.55f) / 0.45f);
      // The colour stays white even where alpha is 0, so filtering at the rim does not mix in
      // black.
      t->SetPixel(x, y, Color(1.f, 1.f, 1.f, a * a * (3.f - 2.f * a)));
    }
  t->name = "Particle disc";
  return t;
}

// Straight alpha over, keeping the target's alpha at 1 where it was 1.
void BlendOver() {
  gl::Enable(GL_BLEND);
  gl::BlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors: 0.4 drawn over 1 gives 0.4 + 1 * 0.6 = 1. With the colour's factors
  // it would drop to 0.4 * 0.4 + 0.6 = 0.76.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

// Holds the GL objects and the scratch data of one frame. Render sets the camera and light, the
// gather steps fill `instances` and the PreparedDraw lists, the uploads send them to the GPU, and
// the draw steps read them back. The vectors are cleared, not freed, so their capacity serves
// later frames.
struct SceneRenderer::Impl {
  // One mesh range with its instances, which lie in `instances` from first_instance on: the
  // unmirrored ones, then straight after them the mirrored ones. Each part that has instances
  // becomes one GL draw.
  struct PreparedDraw {
    // Points into the mesh cache, so nothing may be evicted between gathering and drawing.
    const GpuMesh* mesh = nullptr;
    uint32_t first_index = 0;
    uint32_t index_count = 0;
    MeshShader shader = MeshShader::kToon;
    const Texture* texture = nullptr;
    bool transparent = false;
    bool posed = false;
    size_t first_instance = 0;
    int positive = 0;  // instances with positive determinant, then mirrored ones
    int negative = 0;
  };

  gpu::GlslTarget target = gpu::GlslTarget::kEs300;
  Program toon, toon_textured, toon_posed, toon_textured_posed, liquid, sky, sun, sprite, blob,
      composite;
  MeshUniforms toon_u, toon_textured_u, toon_posed_u, toon_textured_posed_u, liquid_u;
  GLint sky_inverse = -1, sky_top = -1, sky_horizon = -1, sky_bottom = -1;
  GLint sun_view_proj = -1, sun_to_u = -1, sun_color_u = -1, sun_cos_u = -1, sun_reach = -1;
  GLint composite_inverse = -1, composite_alpha = -1;
  GLint sprite_matrix = -1, blob_matrix = -1;
  GLuint empty_vao = 0, sprite_vao = 0, sprite_buffer = 0, instance_buffer = 0;
  GLuint ui_vao = 0, ui_vertex_buffer = 0, ui_index_buffer = 0;
  GLuint white_tex = 0;
  GLuint bone_textures[kBoneTextures] = {};
  std::vector<Vec4> bone_rows;
  GLuint repeat_sampler = 0, clamp_sampler = 0;
  // Whether the framebuffer bound during Init stores at least 8 bits of alpha; it picks the method
  // DrawBlobShadows uses.
  bool has_alpha = false;
  std::unique_ptr<Texture> particle_disc;

  gpu::MeshCache meshes;
  gpu::TextureCache textures;
  DrawList draw_list;
  std::vector<InstanceData> instances;
  // What gets sorted in place of the 128-byte instances; `index` is a position in `staged`.
  struct DepthKey {
    float depth;
    uint32_t index;
  };
  std::vector<InstanceData> staged;
  // Mesh particles gathered into draws (see GatherMeshParticles).
  struct ParticleBucket {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const ParticleSystem* owner = nullptr;  // transparent ones only
    std::vector<InstanceData> items;
  };
  std::vector<ParticleBucket> particle_buckets;
  // Indexed by 2 for a backdrop plus 1 for a mirrored transform, so a mirrored floor goes to
  // bucket 3.
  std::array<std::vector<DepthKey>, 4> buckets;
  std::vector<PreparedDraw> backdrop_draws;  // opaque instances too big to hide anything behind
  std::vector<PreparedDraw> opaque_draws;
  std::vector<PreparedDraw> transparent_draws;
  SpriteList world_sprites;
  SpriteList blobs;
  UiDrawList ui_list;
  std::vector<UiDrawVertex> ui_vertices;
  std::vector<UiRun> ui_runs;
  std::vector<std::pair<float, const ParticleSystem*>> systems;
  // Goes up by one for each frame drawn. It stamps cache entries, times eviction and picks the
  // bone texture.
  uint64_t frame = 0;

  // Of the frame's camera.
  glm::mat4 view_proj{1.f};
  glm::mat4 sky_inverse_matrix{1.f};
  glm::mat4 sky_view_proj{1.f};  // the view without translation
  Vec3 eye{0.f};
  Vec3 cam_right{1, 0, 0};
  Vec3 cam_up{0, 1, 0};
  Vec3 cam_forward{0, 0, 1};
  float pixels_per_unit = 0.f;
  Frustum frustum{};
  Vec3 sun_to{0, 1, 0};
  Vec3 sun_color{1.f};       // what the sun adds to a fully lit face
  Vec3 sun_disc_color{1.f};  // the light's own colour x intensity
  Vec3 ambient_up{0.5f};
  Vec3 ambient_down{0.4f};
  // Not owned: SetUpLight lets its shared_ptr go, so the skybox has to stay alive elsewhere until
  // the frame is drawn.
  const Material* sky_material = nullptr;

  RenderStats* stats = nullptr;

  bool Init(std::string* error);
  void Shutdown();
  // A null or empty texture gives the white one. This may upload, which binds the new texture to
  // the active unit, so call it before binding and not between a bind and its draw.
  GLuint TextureId(const Texture* t) { return textures.Get(t, white_tex, frame); }

  void SetUpCamera(const Camera& camera, int width, int height);
  void SetUpLight();
  void GatherMeshes();
  void AddBatch(const GpuMesh& mesh, const DrawBatch& batch, const DrawInstance* first,
                bool transparent);
  void GatherMeshParticles();
  void UploadInstances();
  void UploadBones();
  void DrawMeshes(const std::vector<PreparedDraw>& draws, bool transparent);
  void DrawSky();
  void DrawBlobShadows(int width, int height);
  void GatherWorldSprites(Scene& scene);
  void AppendUiList(const UiDrawList& list, const glm::mat4& local_to_world);
  void DrawSprites(const SpriteList& list, const glm::mat4& matrix);
  void DrawUi(const UiDrawList& list, int width, int height);
  void UseSpriteProgram(const glm::mat4& matrix);
  // Needs `stats` set. A triangle strip counts as a draw call but adds nothing to the triangle
  // count, so the sun is missing from it.
  void Draw(GLenum mode, GLint first, GLsizei count) {
    gl::DrawArrays(mode, first, count);
    ++stats->draw_calls;
    if (mode == GL_TRIANGLES) stats->triangles += count / 3;
  }
};

// [SECTION] set-up and shutdown

SceneRenderer::SceneRenderer() = default;
// Shutdown deletes GL objects, so the context must still be current unless Shutdown has already
// run.
SceneRenderer::~SceneRenderer() { Shutdown(); }

bool SceneRenderer::target_has_alpha() const { return impl_ && impl_->has_alpha; }

bool SceneRenderer::Init(std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  // Calling Init again frees the previous set-up first; if the new one then fails, the renderer is
  // left shut down.
  Shutdown();
  if (!gl::loaded()) {
    *error = "SceneRenderer::Init: GL functions are not loaded (call gl::Load first)";
    return false;
  }
  // Built in a local and moved into impl_ on success, so Render finds either a complete renderer
  // or none, in which case it draws nothing.
  auto impl = std::make_unique<Impl>();
  impl->stats = &stats_;
  if (!impl->Init(error)) {
    // A half-built set-up is freed here: names still at 0 are ignored by the GL delete calls. Impl
    // has no destructor that would do it.
    impl->Shutdown();
    return false;
  }
  impl_ = std::move(impl);
  return true;
}

void SceneRenderer::Shutdown() {
  if (!impl_) return;
  impl_->Shutdown();
  impl_.reset();
}

bool SceneRenderer::Impl::Init(std::string* error) {
  target = gpu::DetectGlslTarget();
  using namespace gpu;
  std::string liquid_fs = std::string(kMeshFragmentCommon) + kLiquidFragmentShader;
  // TEXTURED changes what the stages pass between them: both get it.
  const std::string textured = "#define TEXTURED 1\n";
  // Posing changes the vertex stage alone, so the fragment source goes without it. BONES_PER_ROW
  // has to agree with the row length UploadBones writes.
  const std::string posed =
      "#define POSED 1\n#define BONES_PER_ROW " + std::to_string(kBonesPerRow) + "\n";
  const std::string toon_fs = kToonFragmentShader, toon_vs = kToonVertexShader;
  // The chain stops at the first program that fails, so *error describes that one. The programs
  // built before it are deleted by the caller's Shutdown.
  if (!toon.Build("toon", toon_vs, toon_fs, target, error) ||
      !toon_textured.Build("toon textured", textured + toon_vs, textured + toon_fs, target,
                           error) ||
      !toon_posed.Build("toon posed", posed + toon_vs, toon_fs, target, error) ||
      !toon_textured_posed.Build("toon textured posed", textured + posed + toon_vs,
                                 textured + toon_fs, target, error) ||
      !liquid.Build("liquid", kMeshVertexShader, liquid_fs, target, error) ||
      !sky.Build("sky",
                 "#define SKY_COLUMNS " + std::to_string(kSkyColumns) + "\n#define SKY_ROWS " +
                     std::to_string(kSkyRows) + "\n" + kSkyVertexShader,
                 kSkyFragmentShader, target, error) ||
      !sun.Build("sun", kSunVertexShader, kSunFragmentShader, target, error) ||
      !sprite.Build("sprite", kSpriteVertexShader, kSpriteFragmentShader, target, error) ||
      !blob.Build("blob", kSpriteVertexShader, kBlobFragmentShader, target, error) ||
      !composite.Build("shadow composite", kFullscreenVertexShader, kShadowCompositeFragmentShader,
                       target, error))
    return false;
  toon_u.Find(toon);
  toon_textured_u.Find(toon_textured);
  toon_posed_u.Find(toon_posed);
  toon_textured_posed_u.Find(toon_textured_posed);
  liquid_u.Find(liquid);
  sky_inverse = sky.Uniform("u_inverse_view_proj");
  sky_top = sky.Uniform("u_top");
  sky_horizon = sky.Uniform("u_horizon");
  sky_bottom = sky.Uniform("u_bottom");
  sun_view_proj = sun.Uniform("u_sky_view_proj");
  sun_to_u = sun.Uniform("u_sun_to");
  sun_color_u = sun.Uniform("u_sun_color");
  sun_cos_u = sun.Uniform("u_sun_cos");
  sun_reach = sun.Uniform("u_reach");
  composite_inverse = composite.Uniform("u_inverse_view_proj");
  composite_alpha = composite.Uniform("u_alpha");
  sprite_matrix = sprite.Uniform("u_matrix");
  blob_matrix = blob.Uniform("u_matrix");
  // A sampler's unit is stored in the program, so setting it once here is enough. Unit 0 takes the
  // colour texture and unit 1 the bones, matching where DrawMeshes and UploadBones bind them.
  for (auto [p, u] : {std::pair{&toon_textured, &toon_textured_u},
                      std::pair{&toon_textured_posed, &toon_textured_posed_u}}) {
    gl::UseProgram(p->id());
    gl::Uniform1i(u->main_tex, 0);
  }
  for (auto [p, u] : {std::pair{&toon_posed, &toon_posed_u},
                      std::pair{&toon_textured_posed, &toon_textured_posed_u}}) {
    gl::UseProgram(p->id());
    gl::Uniform1i(u->bones, 1);
  }
  gl::UseProgram(sprite.id());
  gl::Uniform1i(sprite.Uniform("u_tex"), 0);
  gl::UseProgram(0);

  // Has no attributes at all. The core profile refuses to draw without a vertex array, even for
  // the sky, sun and composite shaders that are drawn with no vertex data.
  gl::GenVertexArrays(1, &empty_vao);
  gl::GenBuffers(1, &instance_buffer);
  gl::GenBuffers(1, &sprite_buffer);
  gl::GenVertexArrays(1, &sprite_vao);
  // This layout serves both the blob shadows and the world sprites, which refill sprite_buffer in
  // turn, each just before drawing.
  gl::BindVertexArray(sprite_vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, sprite_buffer);
  const GLsizei stride = sizeof(SpriteVertex);
  gl::EnableVertexAttribArray(kSpritePosition);
  gl::VertexAttribPointer(kSpritePosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  gl::EnableVertexAttribArray(kSpriteUv);
  gl::VertexAttribPointer(kSpriteUv, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  gl::EnableVertexAttribArray(kSpriteColor);
  gl::VertexAttribPointer(kSpriteColor, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  gl::EnableVertexAttribArray(kSpriteMode);
  gl::VertexAttribPointer(kSpriteMode, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, mode)));

  // The UI builder's vertices with their batch's sprite mode (see DrawUi); indexed.
  gl::GenVertexArrays(1, &ui_vao);
  gl::GenBuffers(1, &ui_vertex_buffer);
  gl::GenBuffers(1, &ui_index_buffer);
  gl::BindVertexArray(ui_vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, ui_vertex_buffer);
  // This binding is stored in ui_vao, so DrawUi can fill and use the index buffer by binding the
  // vertex array alone.
  gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_index_buffer);
  const GLsizei ui_stride = sizeof(UiDrawVertex);
  gl::EnableVertexAttribArray(kSpritePosition);
  // The position has two components here against three in SpriteVertex; GL supplies 0 for the
  // missing z, so one sprite program reads both layouts.
  gl::VertexAttribPointer(kSpritePosition, 2, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<void*>(offsetof(UiDrawVertex, position)));
  gl::EnableVertexAttribArray(kSpriteUv);
  gl::VertexAttribPointer(kSpriteUv, 2, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<void*>(offsetof(UiDrawVertex, uv)));
  gl::EnableVertexAttribArray(kSpriteColor);
  // Normalised, so byte 255 arrives as 1.0, like the float colours of SpriteVertex.
  gl::VertexAttribPointer(kSpriteColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, ui_stride,
                          reinterpret_cast<void*>(offsetof(UiDrawVertex, color)));
  gl::EnableVertexAttribArray(kSpriteMode);
  gl::VertexAttribPointer(kSpriteMode, 1, GL_FLOAT, GL_FALSE, ui_stride,
                          reinterpret_cast<void*>(offsetof(UiDrawVertex, mode)));
  gl::BindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  white_tex = MakeTexture(1, 1, white);
  // Bone matrices: fetched texel by texel, never filtered.
  gl::GenTextures(kBoneTextures, bone_textures);
  for (GLuint t : bone_textures) {
    gl::BindTexture(GL_TEXTURE_2D, t);
    // The default minifying filter wants mipmaps. These textures have a single level and would be
    // incomplete, reading as black.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Starts at the size of one bone, three texels for three matrix rows; UploadBones gives it its
    // real size.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, 3, 1, 0, GL_RGBA, GL_FLOAT, nullptr);
  }
  gl::BindTexture(GL_TEXTURE_2D, 0);
  particle_disc = MakeParticleDisc();

  gl::GenSamplers(1, &repeat_sampler);
  gl::GenSamplers(1, &clamp_sampler);
  // A bound sampler overrides the texture's own settings, and MakeTexture sets none, so filtering
  // comes from here. Meshes repeat their textures and sprites clamp them.
  for (GLuint s : {repeat_sampler, clamp_sampler}) {
    GLint wrap = s == repeat_sampler ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl::SamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
    gl::SamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
    gl::SamplerParameteri(s, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl::SamplerParameteri(s, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  }

  // Does the target keep alpha? The blob shadows merge through it.
  while (gl::GetError() != GL_NO_ERROR) {
  }
  GLint fbo = 0;
  gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &fbo);
  GLint alpha_bits = 0;
  // The colour buffer's name depends on what is bound: the first attachment of a framebuffer
  // object, or for the default framebuffer GL_BACK in GLES and the left back buffer on desktop GL.
  GLenum attachment =
      fbo != 0 ? GL_COLOR_ATTACHMENT0 : (target == GlslTarget::kEs300 ? GL_BACK : kGlBackLeft);
  gl::GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha_bits);
  // A target that rejects the query counts as having no alpha. Reading the error here also takes
  // it off the queue, so the check below does not fail Init over it.
  has_alpha = gl::GetError() == GL_NO_ERROR && alpha_bits >= 8;

  if (!gl::CheckErrors("SceneRenderer::Init")) {
    *error = "SceneRenderer::Init: GL errors during set-up (see the log)";
    return false;
  }
  return true;
}

// Names are zeroed after deletion, so running this again deletes nothing, and it also works on a
// set-up that stopped partway.
void SceneRenderer::Impl::Shutdown() {
  for (Program* p : {&toon, &toon_textured, &toon_posed, &toon_textured_posed, &liquid, &sky, &sun,
                     &sprite, &blob, &composite})
    p->Destroy();
  meshes.Clear();
  textures.Clear();
  GLuint vaos[] = {empty_vao, sprite_vao, ui_vao};
  gl::DeleteVertexArrays(3, vaos);
  GLuint buffers[] = {instance_buffer, sprite_buffer, ui_vertex_buffer, ui_index_buffer};
  gl::DeleteBuffers(4, buffers);
  gl::DeleteTextures(1, &white_tex);
  gl::DeleteTextures(kBoneTextures, bone_textures);
  for (GLuint& t : bone_textures) t = 0;
  GLuint samplers[] = {repeat_sampler, clamp_sampler};
  gl::DeleteSamplers(2, samplers);
  empty_vao = sprite_vao = ui_vao = instance_buffer = sprite_buffer = white_tex = 0;
  ui_vertex_buffer = ui_index_buffer = 0;
  repeat_sampler = clamp_sampler = 0;
}

// [SECTION] frame

void SceneRenderer::Render(Scene& scene, int width_px, int height_px) {
  stats_ = RenderStats{};
  // The statistics are already reset at this point, so a skipped frame reports zeros and not the
  // previous frame's numbers.
  if (!impl_ || width_px <= 0 || height_px <= 0) return;
  Impl& r = *impl_;
  ++r.frame;
  r.meshes.reset_uploads();
  r.textures.reset_uploads();

  gl::BindVertexArray(0);
  gl::Viewport(0, 0, width_px, height_px);
  // GL clears obey the scissor, the colour mask and the depth mask. Whatever the caller left in
  // them has to be undone before the clear below, or parts of the target would keep old contents.
  gl::Disable(GL_SCISSOR_TEST);
  gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl::DepthMask(GL_TRUE);
  gl::BindSampler(0, r.repeat_sampler);
  gl::ActiveTexture(GL_TEXTURE0);

  std::vector<Camera*> cameras = Camera::RenderOrder();
  // One camera is drawn, the last in render order; the others are ignored.
  Camera* camera = cameras.empty() ? nullptr : cameras.back();
  if (camera) {
    stats_.cameras = 1;
    // Gathering needs the eye, the frustum and pixels_per_unit from here, and the clear needs to
    // know from SetUpLight whether there is a sky.
    r.SetUpCamera(*camera, width_px, height_px);
    r.SetUpLight();
    Color bg = camera->background_color;
    gl::ClearColor(bg.r, bg.g, bg.b, 1.f);
    // With a sky every pixel is drawn over (by what covers it or by the sky), so only depth needs
    // clearing.
    gl::Clear((r.sky_material ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT |
              GL_STENCIL_BUFFER_BIT);
    // Both gather steps append to the same instance array and store offsets into it, so the upload
    // waits until they are done.
    r.GatherMeshes();
    r.GatherMeshParticles();
    r.UploadInstances();
    r.UploadBones();

    gl::Enable(GL_DEPTH_TEST);
    // The sky lies at the far plane, with the same depth the clear left behind. A strict "less"
    // test would reject it everywhere.
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    // Blob shadows need the finished depth of the opaque scene and sky colours to darken.
    // Transparent meshes blend over the result, and world sprites come last, tested against depth
    // but not writing it.
    r.DrawMeshes(r.opaque_draws, false);
    r.DrawMeshes(r.backdrop_draws, false);
    r.DrawSky();
    r.DrawBlobShadows(width_px, height_px);
    r.DrawMeshes(r.transparent_draws, true);
    r.GatherWorldSprites(scene);
    gl::Disable(GL_CULL_FACE);
    gl::DepthMask(GL_FALSE);
    BlendOver();
    r.DrawSprites(r.world_sprites, r.view_proj);
  } else {
    gl::ClearColor(kNoCameraColor.r, kNoCameraColor.g, kNoCameraColor.b, 1.f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  // Screen-space UI over everything.
  BuildUiDrawList(scene, r.ui_list);
  // Counts vertices as the UI builder made them, before DrawUi joins batches.
  stats_.ui_vertices = int(r.ui_list.vertices.size());
  gl::Disable(GL_DEPTH_TEST);
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  BlendOver();
  r.DrawUi(r.ui_list, width_px, height_px);

  // Leave the state the way a caller drawing after us would expect it.
  gl::Disable(GL_BLEND);
  // With depth writes left off, a later depth clear by the caller would do nothing.
  gl::DepthMask(GL_TRUE);
  gl::BindVertexArray(0);
  gl::BindSampler(0, 0);
  gl::UseProgram(0);

  stats_.mesh_uploads = r.meshes.uploads();
  stats_.texture_uploads = r.textures.uploads();
  // Done after the last draw because PreparedDraw points into the mesh cache. Entries used in this
  // frame have an age of 0 and stay.
  if (r.frame % kEvictEveryFrames == 0) {
    r.meshes.Evict(r.frame, kEvictAfterFrames);
    r.textures.Evict(r.frame, kEvictAfterFrames);
  }
  stats_.cached_meshes = r.meshes.size();
  stats_.cached_textures = r.textures.size();
#ifndef NDEBUG
  gl::CheckErrors("SceneRenderer::Render");
#endif
}

void SceneRenderer::Impl::SetUpCamera(const Camera& camera, int width, int height) {
  float aspect = float(width) / float(height);
  // Left-handed with depth from -1 to 1, which is GL's clip range; the camera looks along +z. The
  // field of view is the vertical one, with the width following from the aspect.
  glm::mat4 projection = glm::perspectiveLH_NO(camera.field_of_view * math::kDeg2Rad, aspect,
                                               camera.near_clip_plane, camera.far_clip_plane);
  glm::mat4 view = camera.world_to_camera_matrix();
  view_proj = projection * view;
  Quat rotation = camera.transform()->rotation();
  // Uses the inverse rotation without the position, so the sky and sun turn with the camera but do
  // not shift as it moves.
  sky_view_proj = projection * glm::mat4_cast(glm::inverse(rotation));
  sky_inverse_matrix = glm::inverse(sky_view_proj);
  eye = camera.transform()->position();
  cam_right = rotation * Vec3(1, 0, 0);
  cam_up = rotation * Vec3(0, 1, 0);
  cam_forward = rotation * Vec3(0, 0, 1);
  // Pixels covered by one unit at distance 1. At height 1920 and 60 degrees this is 1920 / (2 *
  // 0.577), about 1663; dividing by a depth gives the size there.
  pixels_per_unit = float(height) / (2.f * std::tan(0.5f * camera.field_of_view * math::kDeg2Rad));
  frustum = Frustum::Of(view_proj);
}

void SceneRenderer::Impl::SetUpLight() {
  Light* sun = RenderSettings::sun();
  // Without a sun light, a fixed direction down and to the side is used. Lights store where the
  // light travels, while the shaders get the opposite, the direction towards the sun.
  Vec3 travel = sun ? sun->direction() : glm::normalize(Vec3(0.35f, -0.8f, 0.45f));
  sun_to = -glm::normalize(travel);
  sun_disc_color = sun ? Rgb(sun->color) * sun->intensity : Rgb(kDefaultSunColor);

  std::shared_ptr<Material> skybox = RenderSettings::skybox();
  // A skybox with any other shader is treated as none: the background colour is cleared and the
  // ambient light stays untinted.
  sky_material = skybox && skybox->shader() == "Sky" ? skybox.get() : nullptr;
  Vec3 ambient = Rgb(RenderSettings::ambient_light());
  if (sky_material) {
    // A hint of the sky's hue, not all of it: a deep blue sky would turn every white blue.
    ambient_up = Desaturate(glm::mix(ambient, Rgb(sky_material->GetColor("_TopColor")), 0.4f));
    ambient_down =
        Desaturate(glm::mix(ambient, Rgb(sky_material->GetColor("_BottomColor")), 0.4f)) * 0.85f;
  } else {
    ambient_up = ambient;
    ambient_down = ambient * 0.8f;
  }
  // Exposure: a face lit by the full sun and the sky above shows its own colour at most, so bright
  // settings (ambient 0.6 and a sun of 1.1, say) do not wash pale colours out to white; dimmer
  // ones stay dim.
  sun_color = sun_disc_color * kSunWeight;
  // White ambient of 0.6 without a sky and a white sun of 1.1 give 0.6 + 1.1 * 0.55 = 1.205, so
  // exposure is about 0.83; ambient_up becomes 0.498, the sun 0.502, and together they make 1.
  float lit = glm::dot(ambient_up + sun_color, Vec3(0.299f, 0.587f, 0.114f));
  if (lit > kFullyLit) {
    float exposure = kFullyLit / lit;
    // The three are scaled alike to keep the contrast between sun, upper and lower ambient.
    // sun_disc_color is left out, so the disc in the sky does not dim.
    sun_color *= exposure;
    ambient_up *= exposure;
    ambient_down *= exposure;
  }
}

// [SECTION] mesh instances (gathering, culling, drawing)

void SceneRenderer::Impl::GatherMeshes() {
  instances.clear();
  opaque_draws.clear();
  backdrop_draws.clear();
  transparent_draws.clear();
  // Needs this frame's camera values, so SetUpCamera must have run.
  draw_list.Build(DrawView{eye, cam_forward, pixels_per_unit});
  const auto& all = draw_list.instances();
  for (int pass = 0; pass < 2; ++pass) {
    bool transparent = pass == 1;
    for (const DrawBatch& b : transparent ? draw_list.transparent() : draw_list.opaque()) {
      const GpuMesh& mesh = meshes.Get(*b.mesh, frame);
      // b.first is where the batch starts in the draw list's shared instance array; b.count, read
      // in AddBatch, says how many follow.
      AddBatch(mesh, b, &all[b.first], transparent);
    }
  }
}

void SceneRenderer::Impl::AddBatch(const GpuMesh& mesh, const DrawBatch& batch,
                                   const DrawInstance* first, bool transparent) {
  const size_t submesh = size_t(batch.submesh), count = batch.count;
  // A batch may name a submesh the mesh does not have, or one without indices; neither has
  // anything to draw, and the first would read past the arrays below.
  if (submesh >= mesh.index_count.size() || mesh.index_count[submesh] == 0) return;
  PreparedDraw d;
  d.mesh = &mesh;
  d.first_index = mesh.first_index[submesh];
  d.index_count = mesh.index_count[submesh];
  d.shader = ShaderOf(batch.material);
  // Held as a plain pointer, so the material has to keep its texture until the frame's draws are
  // done.
  d.texture = batch.material ? batch.material->main_texture().get() : nullptr;
  d.transparent = transparent;
  // Liquids have no posed program: they draw at the renderer's transform.
  d.posed = batch.posed && d.shader != MeshShader::kLiquid;
  const float reach = d.posed ? kPosedReach : 1.f;

  // Buckets: [normal, backdrop] x [front faces clockwise, mirrored].
  staged.clear();
  for (auto& bucket : buckets) bucket.clear();
  for (size_t i = 0; i < count; ++i) {
    const DrawInstance& inst = first[i];
    const glm::mat4& m = inst.local_to_world;
    Vec3 center = Vec3(m * Vec4(mesh.box_center, 1.f));
    // The sphere grows by the largest axis scale, so a stretched object is not culled too early,
    // at the price of a loose fit.
    float radius = mesh.radius * MaxScale(m);
    if (!frustum.Visible(center, radius * reach)) {
      ++stats->culled;
      continue;
    }
    InstanceData data{};
    std::memcpy(data.model, glm::value_ptr(m), sizeof data.model);
    FillMaterialData(d.shader, inst.material, data.data);
    // Safe to overwrite because liquids are excluded from posing, and the other shaders leave
    // data[1] unused.
    if (d.posed) data.data[1].x = float(inst.first_bone);
    // A 10 x 10 floor has extents of (5, 0, 5) and a radius of 7.07, so it counts as a backdrop.
    // Transparent instances stay out of this split, which would break up their order.
    bool backdrop = !transparent && radius > kBackdropRadius;
    bool mirrored = Determinant3(m) < 0.f;
    // Depth is measured along the view direction, not as a straight-line distance, and
    // `staged.size()` is the index the push below will fill.
    buckets[(backdrop ? 2 : 0) + (mirrored ? 1 : 0)].push_back(
        DepthKey{glm::dot(center - eye, cam_forward), uint32_t(staged.size())});
    staged.push_back(data);
  }
  // Opaque instances near to far, so the depth test spares the shading of what they hide;
  // transparent ones keep the draw list's far-to-near order.
  if (!transparent)
    for (auto& bucket : buckets)
      std::sort(bucket.begin(), bucket.end(),
                [](const DepthKey& a, const DepthKey& b) { return a.depth < b.depth; });
  // At most two draws per batch: group 0 for ordinary instances and group 1 for backdrops. For a
  // transparent batch the second group is empty.
  for (int group = 0; group < 2; ++group) {
    const auto& front = buckets[size_t(group * 2)];
    const auto& back = buckets[size_t(group * 2 + 1)];
    if (front.empty() && back.empty()) continue;
    // With 10 instances already stored, 3 unmirrored and 2 mirrored ones take slots 10 to 12 and
    // 13 to 14; DrawMeshes finds the second part at first_instance + positive.
    d.first_instance = instances.size();
    d.positive = int(front.size());
    d.negative = int(back.size());
    for (const DepthKey& k : front) instances.push_back(staged[k.index]);
    for (const DepthKey& k : back) instances.push_back(staged[k.index]);
    stats->instances += d.positive + d.negative;
    ++stats->batches;
    if (transparent)
      transparent_draws.push_back(d);
    else
      (group == 0 ? opaque_draws : backdrop_draws).push_back(d);
  }
}

void SceneRenderer::Impl::GatherMeshParticles() {
  // Opaque particles of every system share a draw per mesh drawn (the mesh or one of its
  // stand-ins, by each particle's size on screen) and batch-compatible material; transparent
  // ones keep a draw per system and level, in the systems' order.
  for (auto& b : particle_buckets) b.items.clear();
  // Slots from `used` on are left over from busier frames: their lists are empty, their capacity
  // is reused, and their other fields are stale until a slot is taken.
  size_t used = 0;
  // Finds the open bucket these particles can join, or takes the next slot. The pointer is good
  // until another bucket is added, as that may move the vector, so it is used at once.
  auto bucket = [&](const Mesh* mesh, const Material* mat, const ParticleSystem* owner) {
    for (size_t i = 0; i < used; ++i) {
      ParticleBucket& b = particle_buckets[i];
      // Opaque particles pass a null owner, so different systems can share a bucket; a transparent
      // system matches itself alone.
      if (b.mesh == mesh && b.owner == owner &&
          (b.material == mat || (b.material && mat && b.material->SharesBatchWith(*mat))))
        return &b;
    }
    if (used == particle_buckets.size()) particle_buckets.emplace_back();
    ParticleBucket& b = particle_buckets[used++];
    b.mesh = mesh;
    b.material = mat;
    b.owner = owner;
    return &b;
  };
  const DrawView view{eye, cam_forward, pixels_per_unit};
  for (const ParticleSystem* ps : ParticleSystem::enabled_systems()) {
    const Mesh* base = ps->render_mesh.get();
    if (!base || ps->particles().empty() || base->vertex_count() == 0 || base->submesh_count() == 0)
      continue;
    const Material* mat = ps->material.get();
    const bool transparent = mat && mat->transparent();
    const MeshShader shader = ShaderOf(mat);
    // Taken from the full mesh, so the choice of level does not depend on the level drawn before.
    const float base_radius = glm::length(base->bounds().extents());
    for (const Particle& p : ps->particles()) {
      const Mesh* drawn =
          &base->LodFor(DrawList::ProjectedPixels(view, p.position, base_radius * p.size));
      // Asked for per particle because neighbours may use different levels; once the mesh is
      // uploaded this is just a lookup.
      const GpuMesh& mesh = meshes.Get(*drawn, frame);
      // Read from the right: scale, then turn, then move. In another order the position would be
      // scaled or turned as well.
      glm::mat4 m = glm::translate(glm::mat4(1.f), p.position) * glm::mat4_cast(p.rotation) *
                    glm::scale(glm::mat4(1.f), Vec3(p.size));
      // The scale is the same on all axes, so the radius needs a plain multiplication and no
      // MaxScale.
      if (!frustum.Visible(Vec3(m * Vec4(mesh.box_center, 1.f)), mesh.radius * p.size)) continue;
      InstanceData data{};
      std::memcpy(data.model, glm::value_ptr(m), sizeof data.model);
      FillMaterialData(shader, mat, data.data);
      // Tints the main colour alone; a liquid's surface and foam colours stay as the material has
      // them.
      data.data[0] *= p.color;
      bucket(drawn, mat, transparent ? ps : nullptr)->items.push_back(data);
    }
  }
  for (size_t i = 0; i < used; ++i) {
    const ParticleBucket& b = particle_buckets[i];
    const GpuMesh& mesh = meshes.Get(*b.mesh, frame);
    if (b.items.empty() || mesh.index_count.empty() || mesh.index_count[0] == 0) continue;
    PreparedDraw d;
    d.mesh = &mesh;
    // Particles draw the first submesh; a mesh with more shows just that part.
    d.first_index = mesh.first_index[0];
    d.index_count = mesh.index_count[0];
    d.shader = ShaderOf(b.material);
    d.texture = b.material ? b.material->main_texture().get() : nullptr;
    d.transparent = b.material && b.material->transparent();
    d.first_instance = instances.size();
    // `negative` stays 0, so all particles are drawn with clockwise front faces.
    d.positive = int(b.items.size());
    instances.insert(instances.end(), b.items.begin(), b.items.end());
    stats->particles += d.positive;
    (d.transparent ? transparent_draws : opaque_draws).push_back(d);
  }
}

// DrawMeshes refers to this buffer by byte offset, so the upload has to follow both gather steps
// and precede the first mesh draw.
void SceneRenderer::Impl::UploadInstances() {
  gl::BindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  // Orphaning: a fresh store each frame, so the driver never waits on last frame's draws.
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceData)),
                 instances.empty() ? nullptr : instances.data(), GL_STREAM_DRAW);
}

void SceneRenderer::Impl::UploadBones() {
  const auto& bones = draw_list.bone_matrices();
  if (bones.empty()) return;
  // Rounds up: one bone more than kBonesPerRow makes two rows. A single row is made just wide
  // enough, so n bones give a texture 3n texels wide, while two or more rows have the full width.
  const int rows = int((bones.size() + kBonesPerRow - 1) / kBonesPerRow);
  const int width = 3 * (rows > 1 ? kBonesPerRow : int(bones.size()));
  // Zeroes fill the unused end of the last row, since the upload reads the whole rectangle.
  bone_rows.assign(size_t(width) * size_t(rows), Vec4(0.f));
  for (size_t i = 0; i < bones.size(); ++i) {
    const glm::mat4& m = bones[i];
    // Bone kBonesPerRow + 2 lands in row 1 at texel 6. Three of the matrix's four rows are stored,
    // as the last is (0, 0, 0, 1) for an affine transform.
    size_t at = ((i / kBonesPerRow) * size_t(width) + (i % kBonesPerRow) * 3);
    for (int r = 0; r < 3; ++r) bone_rows[at + size_t(r)] = glm::row(m, r);
  }
  gl::ActiveTexture(GL_TEXTURE1);
  gl::BindTexture(GL_TEXTURE_2D, bone_textures[frame % kBoneTextures]);
  gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
  gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, rows, 0, GL_RGBA, GL_FLOAT, bone_rows.data());
  // Later BindTexture calls in this renderer do not choose a unit, so unit 0 must be active again.
  gl::ActiveTexture(GL_TEXTURE0);
}

void SceneRenderer::Impl::DrawMeshes(const std::vector<PreparedDraw>& draws, bool transparent) {
  if (draws.empty()) return;
  if (transparent) {
    BlendOver();
  } else {
    gl::Disable(GL_BLEND);
  }
  gl::BindSampler(0, repeat_sampler);
  const Program* current = nullptr;
  const MeshUniforms* u = nullptr;
  // Switches program when it differs from the last one and then sends the values that stay the
  // same for the whole call. `current` starts as null, so the first draw sends them too.
  auto use = [&](const Program& p, const MeshUniforms& uniforms) {
    if (current == &p) return;
    current = &p;
    u = &uniforms;
    gl::UseProgram(p.id());
    gl::UniformMatrix4fv(u->view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    gl::Uniform3f(u->sun_to, sun_to.x, sun_to.y, sun_to.z);
    gl::Uniform3f(u->sun_color, sun_color.x, sun_color.y, sun_color.z);
    gl::Uniform3f(u->ambient_up, ambient_up.x, ambient_up.y, ambient_up.z);
    gl::Uniform3f(u->ambient_down, ambient_down.x, ambient_down.y, ambient_down.z);
    gl::Uniform3f(u->eye, eye.x, eye.y, eye.z);
    gl::Uniform1f(u->opaque, transparent ? 0.f : 1.f);
  };
  // The pointers set in `draw` record this buffer. Binding a vertex array in between does not
  // change the GL_ARRAY_BUFFER binding, so once is enough for the loop.
  gl::BindBuffer(GL_ARRAY_BUFFER, instance_buffer);
  for (const PreparedDraw& d : draws) {
    bool is_liquid = d.shader == MeshShader::kLiquid;
    // A texture without pixels counts as no texture, so the plain program is used instead of
    // sampling the white fallback.
    bool textured = !is_liquid && d.texture && d.texture->width() > 0 && d.texture->height() > 0;
    if (is_liquid)
      use(liquid, liquid_u);
    else if (d.posed)
      textured ? use(toon_textured_posed, toon_textured_posed_u) : use(toon_posed, toon_posed_u);
    else if (textured)
      use(toon_textured, toon_textured_u);
    else
      use(toon, toon_u);
    // Set for each draw, outside `use`, because toon and unlit draws share a program and may
    // follow each other without a switch.
    gl::Uniform1f(u->lit, d.shader == MeshShader::kUnlit ? 0.f : 1.f);
    if (textured) gl::BindTexture(GL_TEXTURE_2D, TextureId(d.texture));
    // Liquids show their back faces as the surface and write depth so it sorts within the cup.
    if (is_liquid) {
      gl::Disable(GL_CULL_FACE);
    } else {
      gl::Enable(GL_CULL_FACE);
      gl::CullFace(GL_BACK);
    }
    gl::DepthMask(!transparent || is_liquid ? GL_TRUE : GL_FALSE);
    gl::BindVertexArray(d.mesh->vao);
    // GL takes a byte offset into the bound index buffer here: first index 6 with 4-byte indices
    // is 24.
    const void* indices = reinterpret_cast<const void*>(uintptr_t(d.first_index) * 4);
    auto draw = [&](size_t first, int count, GLenum front) {
      if (count == 0) return;
      // There is no base instance to pass, so the attributes are pointed at the first instance
      // itself: instance 10 starts at byte 1280.
      uintptr_t base = first * sizeof(InstanceData);
      for (int i = 0; i < 4; ++i)
        gl::VertexAttribPointer(GLuint(gpu::kAttrModel0 + i), 4, GL_FLOAT, GL_FALSE,
                                sizeof(InstanceData), reinterpret_cast<void*>(base + 16u * i));
      for (int i = 0; i < 4; ++i)
        gl::VertexAttribPointer(GLuint(gpu::kAttrData0 + i), 4, GL_FLOAT, GL_FALSE,
                                sizeof(InstanceData),
                                reinterpret_cast<void*>(base + 64u + 16u * i));
      // Front faces wind clockwise; a mirrored transform turns them round.
      gl::FrontFace(front);
      gl::DrawElementsInstanced(GL_TRIANGLES, GLsizei(d.index_count), GL_UNSIGNED_INT, indices,
                                count);
      ++stats->draw_calls;
      // Widened before multiplying, so many instances of a dense mesh do not overflow an int.
      stats->triangles += (long long)(d.index_count / 3) * count;
    };
    draw(d.first_instance, d.positive, GL_CW);
    // Skipped inside `draw` when nothing is mirrored, so most of the cost of this second call is a
    // comparison with zero.
    draw(d.first_instance + size_t(d.positive), d.negative, GL_CCW);
  }
  // Puts back the clockwise setting and depth writes, which a mirrored or transparent draw may
  // have changed.
  gl::FrontFace(GL_CW);
  gl::BindVertexArray(0);
  gl::DepthMask(GL_TRUE);
}

// [SECTION] sky

void SceneRenderer::Impl::DrawSky() {
  // Without a sky the colour clear in Render has already filled the background.
  if (!sky_material) return;
  const Material& m = *sky_material;
  Vec3 top = Rgb(m.GetColor("_TopColor"));
  Vec3 bottom = Rgb(m.GetColor("_BottomColor"));
  // A sky without its own horizon colour gets the average of top and bottom there.
  Vec3 horizon =
      m.HasProperty("_HorizonColor") ? Rgb(m.GetColor("_HorizonColor")) : (top + bottom) * 0.5f;
  float size = m.HasProperty("_SunSize") ? m.GetFloat("_SunSize") : kDefaultSunSizeDegrees;
  // At the far plane behind everything already drawn: only uncovered pixels are shaded.
  gl::Disable(GL_CULL_FACE);
  gl::Disable(GL_BLEND);
  // The sky leaves the depth buffer as it is, so what is drawn later can still appear in front of
  // it.
  gl::DepthMask(GL_FALSE);
  gl::BindVertexArray(empty_vao);
  gl::UseProgram(sky.id());
  gl::UniformMatrix4fv(sky_inverse, 1, GL_FALSE, glm::value_ptr(sky_inverse_matrix));
  gl::Uniform3f(sky_top, top.x, top.y, top.z);
  gl::Uniform3f(sky_horizon, horizon.x, horizon.y, horizon.z);
  gl::Uniform3f(sky_bottom, bottom.x, bottom.y, bottom.z);
  // Two triangles for each cell of the grid. With empty_vao bound there are no attributes, so the
  // shader has to build positions from the vertex number.
  Draw(GL_TRIANGLES, 0, 6 * gpu::kSkyColumns * gpu::kSkyRows);

  // The sun disc and its glow, over the sky alone, on a square that reaches as far as the glow
  // shows (its 48th power falls under a level of 255 at about 25 degrees) or the disc, if wider.
  size = math::Clamp(size, 0.f, 45.f);
  // The default size of 2.5 gives 4.125, so the 25 degrees of the glow win. The clamp to 45 keeps
  // the result at 57.25 or less, well short of 90, where the tangent used below blows up.
  const float reach_degrees = std::max(25.f, size * 1.25f + 1.f);
  // Lifted a little and capped at white: the default sun colour of (1, 0.96, 0.84) becomes (1, 1,
  // 1).
  Vec3 disc = glm::min(sun_disc_color * 1.1f + 0.15f, Vec3(1.f));
  gl::Enable(GL_BLEND);
  gl::BlendEquation(GL_FUNC_ADD);
  // The alpha factors keep the target's alpha as it was, so the glow does not leave a see-through
  // patch in it.
  gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  gl::UseProgram(sun.id());
  gl::UniformMatrix4fv(sun_view_proj, 1, GL_FALSE, glm::value_ptr(sky_view_proj));
  gl::Uniform3f(sun_to_u, sun_to.x, sun_to.y, sun_to.z);
  gl::Uniform3f(sun_color_u, disc.x, disc.y, disc.z);
  gl::Uniform1f(sun_cos_u, std::cos(size * math::kDeg2Rad));
  gl::Uniform1f(sun_reach, std::tan(reach_degrees * math::kDeg2Rad));
  Draw(GL_TRIANGLE_STRIP, 0, 4);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
}

// [SECTION] blob shadows

void SceneRenderer::Impl::DrawBlobShadows(int width, int height) {
  blobs.Clear();
  // An inside-out rectangle to start with; each projected corner widens it. If it is still empty
  // after clipping to the screen, no blob can be seen.
  Vec2 lo{float(width), float(height)}, hi{0.f};
  bool whole_screen = false;
  for (const Renderer* r : Renderer::enabled_renderers()) {
    if (!r->cast_shadows) continue;
    const Mesh* mesh_data = r->render_mesh();
    if (!mesh_data || mesh_data->vertex_count() == 0) continue;
    const GpuMesh& mesh = meshes.Get(*mesh_data, frame);
    const glm::mat4& m = r->transform()->local_to_world();
    Vec3 center = Vec3(m * Vec4(mesh.box_center, 1.f));
    glm::mat3 a = glm::mat3(m);
    // With absolute values the matrix maps half-extents to those of the enclosing world box: a
    // unit cube's 1 and 1, turned 45 degrees about y, give 0.707 + 0.707 = 1.414 along x.
    for (int c = 0; c < 3; ++c) a[c] = glm::abs(a[c]);
    Vec3 extents = a * mesh.box_extents;
    float bottom = center.y - extents.y;
    // Full strength while the underside is at or below y = 0, fading with height: an underside at
    // 1.5 gives 0.5 and so an alpha of 0.21.
    float fade = 1.f - math::Clamp01(bottom / kBlobFadeHeight);
    // Drops objects at least 3 units up and those wholly below the ground plane.
    if (fade <= 0.f || center.y + extents.y < 0.f) continue;
    // The fixed 0.05 gives even an object with no width a small shadow.
    float rx = extents.x * kBlobSpread + 0.05f, rz = extents.z * kBlobSpread + 0.05f;
    Vec3 corners[4] = {{center.x - rx, kBlobLift, center.z - rz},
                       {center.x - rx, kBlobLift, center.z + rz},
                       {center.x + rx, kBlobLift, center.z + rz},
                       {center.x + rx, kBlobLift, center.z - rz}};
    // The corner of a square is 1.414 half-sides from its centre, so 1.5 covers it.
    if (!frustum.Visible(Vec3(center.x, kBlobLift, center.z), std::max(rx, rz) * 1.5f)) continue;
    Color color(0.f, 0.f, 0.f, kBlobStrength * fade);
    blobs.Use(nullptr);
    // The uv runs from -1 to 1 with 0 under the object's centre, so the distance from the centre
    // can be taken straight from it.
    blobs.Quad({corners[0], {-1, -1}, color}, {corners[1], {-1, 1}, color},
               {corners[2], {1, 1}, color}, {corners[3], {1, -1}, color});
    for (const Vec3& p : corners) {
      Vec4 clip = view_proj * Vec4(p, 1.f);
      // A corner level with or behind the eye has no usable screen position; dividing by its w
      // would put it on the wrong side. The rectangle cannot be trusted then, and the full screen
      // is used.
      if (clip.w <= 1e-4f) {
        whole_screen = true;
        continue;
      }
      // From -1..1 to pixels: the centre of a 1080 x 1920 target comes out as (540, 960).
      Vec2 px = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(float(width), float(height));
      lo = glm::min(lo, px);
      hi = glm::max(hi, px);
    }
    ++stats->shadows;
  }
  if (blobs.empty()) return;

  gl::BindBuffer(GL_ARRAY_BUFFER, sprite_buffer);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(blobs.vertices().size() * sizeof(SpriteVertex)),
                 blobs.vertices().data(), GL_STREAM_DRAW);
  gl::BindVertexArray(sprite_vao);
  gl::UseProgram(blob.id());
  gl::UniformMatrix4fv(blob_matrix, 1, GL_FALSE, glm::value_ptr(view_proj));
  gl::Disable(GL_CULL_FACE);
  gl::DepthMask(GL_FALSE);
  gl::Enable(GL_POLYGON_OFFSET_FILL);
  // Negative values pull the quads towards the viewer in depth, on top of kBlobLift, which alone
  // is too little at a distance.
  gl::PolygonOffset(-1.f, -2.f);
  GLsizei count = GLsizei(blobs.vertices().size());

  if (!has_alpha) {
    gl::Enable(GL_BLEND);
    gl::BlendEquation(GL_FUNC_ADD);
    // Each blob multiplies the colour by 1 - alpha, so overlaps get darker: two at 0.42 leave 0.58
    // * 0.58, about 0.34 of the light. The other branch would leave 0.58.
    gl::BlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    Draw(GL_TRIANGLES, 0, count);
  } else {
    // Darkening gathered as the maximum in the target's alpha (cleared to 0 over the blobs'
    // screen rectangle), then applied in one pass that also puts alpha back to 1.
    if (!whole_screen) {
      // Rounded outwards with one pixel to spare, then cut to the screen. The scissor must cover
      // all blob pixels in both full-screen passes, or their alpha would not be restored.
      int x0 = std::max(0, int(std::floor(lo.x)) - 1), y0 = std::max(0, int(std::floor(lo.y)) - 1);
      int x1 = std::min(width, int(std::ceil(hi.x)) + 1),
          y1 = std::min(height, int(std::ceil(hi.y)) + 1);
      // The early way out has to undo the polygon offset and the depth mask set above.
      if (x1 <= x0 || y1 <= y0) {
        gl::Disable(GL_POLYGON_OFFSET_FILL);
        gl::DepthMask(GL_TRUE);
        return;
      }
      gl::Enable(GL_SCISSOR_TEST);
      gl::Scissor(x0, y0, x1 - x0, y1 - y0);
    }
    // One triangle covers the screen, within the scissor if that is on. It leaves the composite
    // program and empty_vao bound, so the blobs need their own bound again before they draw.
    auto fullscreen = [&](float alpha) {
      gl::UseProgram(composite.id());
      gl::UniformMatrix4fv(composite_inverse, 1, GL_FALSE, glm::value_ptr(sky_inverse_matrix));
      gl::Uniform1f(composite_alpha, alpha);
      gl::BindVertexArray(empty_vao);
      Draw(GL_TRIANGLES, 0, 3);
    };
    // Colour writes are off for the first two steps: alpha alone serves as scratch space while the
    // image stays untouched.
    gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    fullscreen(0.f);

    // The blobs are tested against the scene's depth again, so objects standing in front of a
    // shadow do not receive it.
    gl::Enable(GL_DEPTH_TEST);
    gl::Enable(GL_POLYGON_OFFSET_FILL);
    gl::Enable(GL_BLEND);
    // Taking the maximum makes overlapping blobs merge: 0.42 and 0.3 leave 0.42. GL ignores the
    // blend factors for a maximum.
    gl::BlendEquationSeparate(GL_FUNC_ADD, GL_MAX);
    gl::BlendFunc(GL_ONE, GL_ONE);
    gl::UseProgram(blob.id());
    gl::BindVertexArray(sprite_vao);
    Draw(GL_TRIANGLES, 0, count);

    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::Disable(GL_POLYGON_OFFSET_FILL);
    gl::Disable(GL_DEPTH_TEST);
    gl::BlendEquation(GL_FUNC_ADD);
    // Colour is multiplied by 1 - stored alpha, so 0.42 leaves 58 percent, while alpha is replaced
    // by the shader's 1. Both happen in the same blend, which reads the old alpha before writing
    // it.
    gl::BlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_DST_ALPHA, GL_ONE, GL_ZERO);
    fullscreen(1.f);
    gl::Enable(GL_DEPTH_TEST);
    // Left on, the scissor would cut the transparent meshes and UI drawn afterwards.
    gl::Disable(GL_SCISSOR_TEST);
  }
  gl::Disable(GL_POLYGON_OFFSET_FILL);
  gl::Disable(GL_BLEND);
  gl::DepthMask(GL_TRUE);
  gl::BindVertexArray(0);
}

// [SECTION] sprites (particles, world text, canvases, UI)

void SceneRenderer::Impl::GatherWorldSprites(Scene& scene) {
  world_sprites.Clear();

  // Camera-facing particles, systems far to near.
  systems.clear();
  for (const ParticleSystem* ps : ParticleSystem::enabled_systems()) {
    // Systems with a mesh were handled by GatherMeshParticles.
    if (ps->render_mesh || ps->particles().empty()) continue;
    Vec3 d = ps->transform()->position() - eye;
    // The squared distance sorts the same way as the distance and needs no root.
    systems.emplace_back(glm::dot(d, d), ps);
  }
  // Order is kept between whole systems; the particles within one are drawn as the system lists
  // them.
  std::sort(systems.begin(), systems.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [distance, ps] : systems) {
    const Material* mat = ps->material.get();
    const Texture* tex =
        mat && mat->main_texture() ? mat->main_texture().get() : particle_disc.get();
    Color tint = mat ? mat->color() : Color(1.f);
    world_sprites.Use(tex);
    for (const Particle& p : ps->particles()) {
      float half = p.size * 0.5f;
      // Half a side times 1.5 exceeds the half-diagonal of 1.414, so a quad is not dropped while a
      // corner still shows.
      if (!frustum.Visible(p.position, half * 1.5f)) continue;
      Color c = p.color * tint;
      // A lifetime of zero or less counts as spent, which makes the particle fully transparent
      // instead of dividing by zero.
      float life = p.lifetime > 0.f ? p.age / p.lifetime : 1.f;
      // Opaque up to 70 percent of the lifetime, then a straight fade: at 85 percent, 0.15 / 0.3
      // leaves half the alpha.
      c.a *= 1.f - math::Clamp01((life - kParticleFadeFrom) / (1.f - kParticleFadeFrom));
      // The quad is spanned by the camera's own axes, so it faces the view whatever way the system
      // is turned.
      Vec3 r = cam_right * half, u = cam_up * half;
      world_sprites.Quad({p.position - r - u, {0, 0}, c}, {p.position - r + u, {0, 1}, c},
                         {p.position + r + u, {1, 1}, c}, {p.position + r - u, {1, 0}, c});
      ++stats->particles;
    }
  }

  // World-space text and canvases: their lists are in local units, placed here in the world.
  for (const TextMesh* t : TextMesh::enabled_texts()) {
    if (t->text.empty()) continue;
    const glm::mat4& m = t->transform()->local_to_world();
    // A loose sphere around the text's origin: 10 characters of size 0.5 at scale 2 give a radius
    // of 10. It assumes a character is no wider than character_size.
    if (!frustum.Visible(Vec3(m[3]), t->character_size * float(t->text.size()) * MaxScale(m)))
      continue;
    UiDrawList list = BuildTextMeshDraw(*t);
    if (list.empty()) continue;
    // Appended after the particles, and canvases after the texts, so each kind draws over the one
    // before, whatever their distances.
    AppendUiList(list, m);
    ++stats->texts;
  }
  for (const WorldCanvasDraw& draw : BuildWorldCanvasDraws(scene)) {
    AppendUiList(draw.list, draw.local_to_world);
    ++stats->world_canvases;
  }
}

void SceneRenderer::Impl::AppendUiList(const UiDrawList& list, const glm::mat4& local_to_world) {
  // Unpacks an indexed UI vertex into a sprite vertex: the flat position gets z = 0 and goes to
  // world space, and the colour bytes become 0..1 floats.
  auto convert = [&](uint32_t index) {
    const UiVertex& v = list.vertices[index];
    return SpriteVertex{Vec3(local_to_world * Vec4(v.position, 0.f, 1.f)), v.uv,
                        Color(v.color[0], v.color[1], v.color[2], v.color[3]) / 255.f};
  };
  for (const UiBatch& b : list.batches) {
    world_sprites.Use(b.texture, b.kind == UiBatchKind::kSdfText, b.sdf_edge);
    uint32_t end = b.first_index + b.index_count;
    // Sprites have no index buffer, so vertices are copied out three at a time. An incomplete last
    // triangle is dropped: 7 indices make two triangles.
    for (uint32_t i = b.first_index; i + 2 < end; i += 3)
      world_sprites.Triangle(convert(list.indices[i]), convert(list.indices[i + 1]),
                             convert(list.indices[i + 2]));
  }
}

void SceneRenderer::Impl::UseSpriteProgram(const glm::mat4& matrix) {
  gl::UseProgram(sprite.id());
  gl::UniformMatrix4fv(sprite_matrix, 1, GL_FALSE, glm::value_ptr(matrix));
}

// Blending, depth and culling are the caller's to set; this binds the buffer, program, sampler and
// textures.
void SceneRenderer::Impl::DrawSprites(const SpriteList& list, const glm::mat4& matrix) {
  if (list.empty()) return;
  gl::BindBuffer(GL_ARRAY_BUFFER, sprite_buffer);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices().size() * sizeof(SpriteVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
  gl::BindVertexArray(sprite_vao);
  // Clamped so that filtering at a sprite's edge does not pick up the opposite side of its
  // texture.
  gl::BindSampler(0, clamp_sampler);
  UseSpriteProgram(matrix);
  for (const gpu::SpriteBatch& b : list.batches()) {
    if (b.count == 0) continue;
    gl::BindTexture(GL_TEXTURE_2D, TextureId(b.texture));
    Draw(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
  }
  gl::BindSampler(0, repeat_sampler);
  gl::BindVertexArray(0);
}

// The builder's batches keep their order; neighbours join one draw unless they need two
// different textures (a plain shape needs none), each vertex carrying how it reads the texture.
void SceneRenderer::Impl::DrawUi(const UiDrawList& list, int width, int height) {
  if (list.empty()) return;
  // Vertices start as plain shapes and get their batch's mode below; those no batch refers to keep
  // the plain one.
  ui_vertices.resize(list.vertices.size());
  for (size_t i = 0; i < list.vertices.size(); ++i) {
    const UiVertex& v = list.vertices[i];
    ui_vertices[i] = UiDrawVertex{
        v.position, v.uv, {v.color[0], v.color[1], v.color[2], v.color[3]}, gpu::kSpritePlain};
  }
  ui_runs.clear();
  for (const UiBatch& b : list.batches) {
    if (b.index_count == 0) continue;
    const float mode = gpu::SpriteMode(b.texture, b.kind == UiBatchKind::kSdfText, b.sdf_edge);
    const Texture* needs = mode == gpu::kSpritePlain ? nullptr : b.texture;
    // Batches are ranges of indices, so the vertices are reached through them. A vertex shared by
    // two batches would keep the mode of the later one.
    for (uint32_t i = b.first_index; i < b.first_index + b.index_count; ++i)
      ui_vertices[list.indices[i]].mode = mode;
    // Shapes, text from one atlas and more shapes make a single run; a batch with a second texture
    // starts the next. The index ranges must also touch, since a run is drawn as one range.
    bool joins = !ui_runs.empty() &&
                 ui_runs.back().first_index + ui_runs.back().index_count == b.first_index &&
                 (!needs || !ui_runs.back().texture || ui_runs.back().texture == needs);
    if (joins) {
      // A run opened by plain shapes has no texture yet and takes on the first one that is needed;
      // the shapes' own mode keeps them plain.
      if (needs) ui_runs.back().texture = needs;
      ui_runs.back().index_count += b.index_count;
    } else {
      ui_runs.push_back(UiRun{needs, b.first_index, b.index_count});
    }
  }
  // Maps pixels to clip space with the origin at the bottom left and y upwards.
  glm::mat4 pixels = glm::ortho(0.f, float(width), 0.f, float(height), -1.f, 1.f);
  // Bound before the uploads because the element buffer filled below is the one stored in this
  // vertex array.
  gl::BindVertexArray(ui_vao);
  gl::BindBuffer(GL_ARRAY_BUFFER, ui_vertex_buffer);
  gl::BufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui_vertices.size() * sizeof(UiDrawVertex)),
                 ui_vertices.data(), GL_STREAM_DRAW);
  gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
  gl::BindSampler(0, clamp_sampler);
  UseSpriteProgram(pixels);
  for (const UiRun& run : ui_runs) {
    // A run of plain shapes has a null texture and gets the white one bound.
    gl::BindTexture(GL_TEXTURE_2D, TextureId(run.texture));
    gl::DrawElements(GL_TRIANGLES, GLsizei(run.index_count), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(uintptr_t(run.first_index) * 4));
    // Counted by hand, as the Draw helper handles non-indexed draws alone.
    ++stats->draw_calls;
    stats->triangles += run.index_count / 3;
  }
  gl::BindSampler(0, repeat_sampler);
  gl::BindVertexArray(0);
}

}  // namespace eng
