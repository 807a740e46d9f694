// SceneRenderer: draws the enabled render components with OpenGL ES 3.0 / WebGL2 (or GL 3.3
// core) into the framebuffer bound when Render is called. Needs a current context with eng::gl
// loaded; Init, Render and Shutdown must run with that context current.
//
// One frame: opaque meshes (instanced by DrawList batch, near to far, floors and other very wide
// objects last) and mesh particles, the sky behind them, blob shadows, transparent meshes far to
// near, then camera-facing particles, world-space text and world-space canvases; last the
// screen-space UI. The camera's field of view and clip planes apply with the aspect of the
// width and height given to Render; its depth_texture_mode is ignored (no effect reads depth).
//
// Cameras: every camera clears the whole screen (there are no viewport rectangles or depth-only
// clears), so of the enabled cameras in Camera::RenderOrder() only the last is visible; it is the
// only one drawn (stats().cameras). Without any camera the screen is cleared and the UI drawn.
//
// Shaders by Material::shader(): "Liquid" (below), "Unlit" (colour x texture, no light), anything
// else the soft toon shader: vertex colour x "_Color" x "_MainTex", lit by RenderSettings::sun()
// (a default warm sun from above when there is none) and a hemisphere ambient blended from
// RenderSettings::ambient_light() and the sky's colours. Opaque materials write alpha 1.
//
// Liquid: "_Colour" (liquid), "_TopColor" (surface seen from above), "_FoamColor" (a band just
// under the surface; both are the liquid colour when the material lacks them), "_FillAmount"
// (surface height in object space: -0.5 or less draws nothing, 0.5 fills a mesh spanning
// -0.5..0.5), "_WobbleX" / "_WobbleZ" (the surface rises by that much per object unit along x / z).
// Both faces are drawn and liquids write depth even when transparent, so the surface reads right
// from above.
//
// Sky: RenderSettings::skybox() with shader "Sky": "_TopColor" straight up, "_HorizonColor" at
// the horizon (the mean of top and bottom when absent), "_BottomColor" straight down, a sun disc
// toward the sun ("_SunSize": angular radius in degrees, default 2.5). No sky (or another shader):
// the camera's background_color.
//
// Per-object material copies cost nothing extra: instances of one batch each carry their own
// colours and floats. Mirrored objects (negative scale) draw with reversed winding in a second
// draw of the same batch. Skinned renderers draw rigidly by submesh, or posed by vertex as one
// instance each (see draw_list.h; the bones' matrices go up in a float texture each frame).
// Meshes with levels of detail draw the stand-in for their size on screen at this frame's
// height and field of view. Instances outside the view are culled by their mesh's bounding
// sphere (a posed one's grown by half, for parts that swing out).
//
// Blob shadows: for each renderer with cast_shadows, a soft ellipse on y = 0 sized to its world
// bounds, fading as the bounds rise above the ground (gone at 3 units), hidden by whatever stands
// in front of it. Overlapping blobs of a figure's parts merge (maximum, not sum) when the target
// has an alpha channel, which then ends every frame at 1; without alpha (checked at Init) they
// multiply and overlaps darken more. Give the window or canvas 8 alpha bits for the first.
//
// Text and UI are built on the CPU by engine/ui/ui_draw.h: BuildUiDrawList for screen-space
// canvases (drawn last, in pixels), BuildWorldCanvasDraws and BuildTextMeshDraw for world-space
// canvases and TextMesh (placed by their objects' transforms, depth-tested, merged into as few
// draws as their textures allow). Text needs a font (LoadDefaultFont); without one it is not
// drawn. Distance-field text is antialiased with screen-space derivatives.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Scene;

struct RenderStats {
  int draw_calls = 0;       // every glDraw* of the frame
  long long triangles = 0;  // submitted by those draws (before clipping and culling)
  int cameras = 0;          // cameras drawn (0 or 1)
  int batches = 0;          // instanced mesh draws prepared (before the mirrored split)
  int instances = 0;        // mesh instances drawn
  int culled = 0;           // mesh instances outside the view
  int particles = 0;        // live particles drawn
  int texts = 0;            // world-space texts drawn
  int world_canvases = 0;   // world-space canvases drawn
  int shadows = 0;          // blob shadows drawn
  int ui_vertices = 0;      // screen-space UI vertices
  int mesh_uploads = 0;     // meshes sent to the GPU this frame (first use or changed)
  int texture_uploads = 0;  // likewise textures
  // GPU copies held; a copy unused for 300 frames (its asset gone or out of view) is freed.
  int cached_meshes = 0;
  int cached_textures = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();  // calls Shutdown: the context must still be current
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds shaders and fixed GPU objects; false with *error when the context cannot run them.
  // Call with the target framebuffer bound (it checks whether the target has alpha).
  bool Init(std::string* error);
  // Draws one frame at width x height pixels into the bound framebuffer. Does nothing before a
  // successful Init.
  void Render(Scene& scene, int width_px, int height_px);
  // Counts of the last Render.
  RenderStats stats() const { return stats_; }
  // Frees every GPU object; Init may be called again afterwards.
  void Shutdown();

  // Whether the target had an alpha channel at Init (see blob shadows).
  bool target_has_alpha() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  RenderStats stats_;
};

}  // namespace eng
