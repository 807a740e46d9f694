// The renderer's shaders.
//
// Look: soft toon. The sun gives two soft-edged steps over a hemisphere ambient taken from the
// sky, so the darkest band is the ambient colour and never black; a faint rim keeps silhouettes
// round. Colours are in display space (no sRGB conversion) and the light is scaled so a face
// lit by sun and sky shows about its own colour: material colours read as picked.
#include "engine/gpu/shaders.h"

namespace eng::gpu {

// Lighting per pixel, put in front of the liquid's fragment body.
const char* const kMeshFragmentCommon = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
in vec3 v_local;
flat in vec4 v_data0;
flat in vec4 v_data1;
flat in vec4 v_data2;
flat in vec4 v_data3;

uniform vec3 u_sun_to;      // unit vector toward the sun
uniform vec3 u_sun_color;   // what the sun adds on a fully lit face (see SetUpLight)
uniform vec3 u_ambient_up;
uniform vec3 u_ambient_down;
uniform vec3 u_eye;
uniform float u_lit;        // 0: unlit (colour as is)
uniform float u_opaque;     // 1: write alpha 1

layout(location = 0) out vec4 o_color;

vec3 Shade(vec3 albedo, vec3 n) {
  if (u_lit < 0.5) return albedo;
  float ndl = dot(n, u_sun_to);
  float band = 0.55 * smoothstep(-0.08, 0.06, ndl) + 0.45 * smoothstep(0.42, 0.56, ndl);
  vec3 ambient = mix(u_ambient_down, u_ambient_up, 0.5 + 0.5 * n.y);
  vec3 view = normalize(u_eye - v_world);
  float edge = 1.0 - clamp(dot(n, view), 0.0, 1.0);
  edge *= edge;
  float rim = edge * edge * (1.0 - abs(n.y)) * (0.08 + 0.12 * band);
  return albedo * (ambient + u_sun_color * band) + rim * (0.4 + 0.6 * albedo);
}
)";

const char* const kMeshVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_data0;
layout(location = 9) in vec4 i_data1;
layout(location = 10) in vec4 i_data2;
layout(location = 11) in vec4 i_data3;

uniform mat4 u_view_proj;

out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_local;
flat out vec4 v_data0;
flat out vec4 v_data1;
flat out vec4 v_data2;
flat out vec4 v_data3;

void main() {
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
  vec4 world = model * vec4(a_position, 1.0);
  // Cofactor matrix = det x inverse transpose: right for non-uniform scale; the sign of det
  // turns normals back out on mirrored objects.
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cof[0]);
  v_normal = cof * a_normal * (det < 0.0 ? -1.0 : 1.0);
  v_world = world.xyz;
  v_uv = a_uv;
  v_color = a_color;
  v_local = a_position;
  v_data0 = i_data0;
  v_data1 = i_data1;
  v_data2 = i_data2;
  v_data3 = i_data3;
  gl_Position = u_view_proj * world;
}
)";

// The toon program lights per vertex and keeps only the bands per pixel: on a software
// rasteriser the fragment work is most of a frame, and flat or finely tessellated shapes look the
// same either way. The vertex stage folds colour, sky light and rim into two colours (lit by the
// sky alone, and what full sun adds), so a pixel reads few varyings and blends them by its band.
// data0: the material's main colour. Its fragment shader is built twice, with TEXTURED defined
// for materials that have a "_MainTex" (the texture then tints all but the rim). With POSED
// defined each vertex takes its bone's matrix from u_bones instead of the instance's model matrix
// (see kBonesPerRow).
const char* const kToonVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec4 i_data0;
#ifdef POSED
layout(location = 9) in vec4 i_data1;
layout(location = 12) in float a_bone;
uniform highp sampler2D u_bones;

mat4 BoneMatrix() {
  int bone = int(i_data1.x + 0.5) + int(a_bone + 0.5);
  ivec2 at = ivec2((bone % BONES_PER_ROW) * 3, bone / BONES_PER_ROW);
  vec4 r0 = texelFetch(u_bones, at, 0);
  vec4 r1 = texelFetch(u_bones, at + ivec2(1, 0), 0);
  vec4 r2 = texelFetch(u_bones, at + ivec2(2, 0), 0);
  return transpose(mat4(r0, r1, r2, vec4(0.0, 0.0, 0.0, 1.0)));
}
#endif

uniform mat4 u_view_proj;
uniform vec3 u_sun_to;
uniform vec3 u_sun_color;
uniform vec3 u_ambient_up;
uniform vec3 u_ambient_down;
uniform vec3 u_eye;
uniform float u_lit;

out vec4 v_lo;  // rgb: lit by the sky alone; a: alpha
out vec4 v_hi;  // rgb: what full sun adds; a: how much the face turns to the sun
#ifdef TEXTURED
out vec2 v_rim;  // the rim's share of v_lo and v_hi, which the texture does not tint
out vec2 v_uv;
#endif

void main() {
#ifdef POSED
  mat4 model = BoneMatrix();
#else
  mat4 model = mat4(i_model0, i_model1, i_model2, i_model3);
#endif
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  float det = dot(m[0], cof[0]);
  vec3 n = normalize(cof * a_normal * (det < 0.0 ? -1.0 : 1.0));
  vec4 albedo = a_color * i_data0;
  vec3 lo = albedo.rgb, hi = vec3(0.0);
  float ndl = -1.0, rim = 0.0;
  if (u_lit > 0.5) {
    ndl = dot(n, u_sun_to);
    vec3 ambient = mix(u_ambient_down, u_ambient_up, 0.5 + 0.5 * n.y);
    // Rim on the sides only, so wide floors seen at a grazing angle are not washed out.
    float edge = 1.0 - clamp(dot(n, normalize(u_eye - world.xyz)), 0.0, 1.0);
    edge *= edge;
    rim = edge * edge * (1.0 - abs(n.y));
    // The rim adds rim * (0.08 + 0.12 band) * (0.4 + 0.6 albedo), split into its shade and sun
    // shares and into the part the albedo tints and the part it does not.
    lo = albedo.rgb * (ambient + 0.048 * rim);
    hi = albedo.rgb * (u_sun_color + 0.072 * rim);
  }
#ifdef TEXTURED
  v_rim = vec2(0.032, 0.048) * rim;
  v_uv = a_uv;
#else
  lo += 0.032 * rim;
  hi += 0.048 * rim;
#endif
  v_lo = vec4(lo, albedo.a);
  v_hi = vec4(hi, ndl);
  gl_Position = u_view_proj * world;
}
)";

const char* const kToonFragmentShader = R"(
in vec4 v_lo;
in vec4 v_hi;
#ifdef TEXTURED
in vec2 v_rim;
in vec2 v_uv;
uniform sampler2D u_main_tex;
#endif

uniform float u_opaque;

layout(location = 0) out vec4 o_color;

void main() {
  float ndl = v_hi.a;
  float band = 0.55 * smoothstep(-0.08, 0.06, ndl) + 0.45 * smoothstep(0.42, 0.56, ndl);
#ifdef TEXTURED
  vec4 t = texture(u_main_tex, v_uv);
  vec3 c = t.rgb * (v_lo.rgb + band * v_hi.rgb) + v_rim.x + band * v_rim.y;
  float alpha = v_lo.a * t.a;
#else
  vec3 c = v_lo.rgb + band * v_hi.rgb;
  float alpha = v_lo.a;
#endif
  o_color = vec4(c, u_opaque > 0.5 ? 1.0 : alpha);
}
)";

// data0 liquid colour, data1 top surface colour, data2 foam colour,
// data3 = (fill level, slope along x, slope along z, foam band height), all in object space.
// Drawn with both faces: front faces are the liquid's sides (foam just under the surface), back
// faces seen through the cut-away top read as the flat surface.
const char* const kLiquidFragmentShader = R"(
void main() {
  float fill = v_data3.x;
  if (fill <= -0.5) discard;
  float surface = fill + v_data3.y * v_local.x + v_data3.z * v_local.z;
  float below = surface - v_local.y;
  if (below < 0.0) discard;
  vec4 c;
  vec3 n;
  if (gl_FrontFacing) {
    c = below < v_data3.w ? v_data2 : v_data0;
    n = normalize(v_normal);
  } else {
    c = v_data1;
    n = vec3(0.0, 1.0, 0.0);
  }
  c *= v_color;
  o_color = vec4(Shade(c.rgb, n), u_opaque > 0.5 ? 1.0 : c.a);
}
)";

// The sky: a grid over the screen at the far plane, coloured per vertex by the gradient from the
// horizon to the top and bottom colours (smooth enough that a pixel only passes the colour on),
// drawn only where nothing covers it. SKY_COLUMNS x SKY_ROWS cells, two triangles each.
const char* const kSkyVertexShader = R"(
uniform mat4 u_inverse_view_proj;  // of the view without translation (sky directions)
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_bottom;
out vec3 v_color;

const vec2 kCorner[6] = vec2[6](vec2(0.0, 0.0), vec2(1.0, 0.0), vec2(1.0, 1.0), vec2(0.0, 0.0),
                                vec2(1.0, 1.0), vec2(0.0, 1.0));

void main() {
  int cell = gl_VertexID / 6;
  vec2 at = vec2(float(cell % SKY_COLUMNS), float(cell / SKY_COLUMNS)) + kCorner[gl_VertexID % 6];
  vec2 p = at / vec2(float(SKY_COLUMNS), float(SKY_ROWS)) * 2.0 - 1.0;
  vec3 d = normalize((u_inverse_view_proj * vec4(p, 1.0, 1.0)).xyz);
  v_color = d.y >= 0.0 ? mix(u_horizon, u_top, pow(d.y, 0.7))
                       : mix(u_horizon, u_bottom, pow(-d.y, 0.5));
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragmentShader = R"(
in vec3 v_color;
layout(location = 0) out vec4 o_color;

void main() { o_color = vec4(v_color, 1.0); }
)";

// The sun: a square of sky around its direction, blended over the sky (alpha is how much of the
// sun's colour shows: the disc with a soft edge and a glow), at the far plane like the sky.
const char* const kSunVertexShader = R"(
uniform mat4 u_sky_view_proj;  // of the view without translation
uniform vec3 u_sun_to;
uniform float u_reach;  // tangent of the square's half angle
out vec3 v_dir;

void main() {
  vec3 side = normalize(abs(u_sun_to.y) < 0.99 ? cross(u_sun_to, vec3(0.0, 1.0, 0.0))
                                               : cross(u_sun_to, vec3(1.0, 0.0, 0.0)));
  vec3 up = cross(side, u_sun_to);
  vec2 c = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) - 1.0;  // a strip
  v_dir = u_sun_to + (side * c.x + up * c.y) * u_reach;
  vec4 clip = u_sky_view_proj * vec4(v_dir, 1.0);
  gl_Position = clip.xyww;
}
)";

const char* const kSunFragmentShader = R"(
in vec3 v_dir;
uniform vec3 u_sun_to;
uniform vec3 u_sun_color;
uniform float u_sun_cos;  // cosine of the disc's angular radius
layout(location = 0) out vec4 o_color;

void main() {
  float s = max(dot(normalize(v_dir), u_sun_to), 0.0);
  float edge = (1.0 - u_sun_cos) * 0.25;
  float disc = smoothstep(u_sun_cos - edge, u_sun_cos + edge, s);
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
  float glow = s16 * s16 * s16 * 0.35;  // s to the 48th
  o_color = vec4(u_sun_color, clamp(disc + glow, 0.0, 1.0));
}
)";

// One triangle over the screen at the far plane; v_dir for the fragment.
const char* const kFullscreenVertexShader = R"(
uniform mat4 u_inverse_view_proj;  // of the view without translation (sky directions)
out vec3 v_dir;

void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  v_dir = (u_inverse_view_proj * vec4(p, 1.0, 1.0)).xyz;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSpriteVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
flat out float v_mode;

void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_mode = a_mode;
  gl_Position = u_matrix * vec4(a_position, 1.0);
}
)";

// By v_mode (see kSpriteImage): colour x texture; the colour alone; or a font atlas, whose alpha
// is a distance to the glyph outline (v_mode on it), antialiased over about a pixel. The
// derivative is taken before the branch, where it is defined.
const char* const kSpriteFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
flat in float v_mode;
uniform sampler2D u_tex;
layout(location = 0) out vec4 o_color;

void main() {
  vec4 t = texture(u_tex, v_uv);
  float w = max(fwidth(t.a) * 0.7, 1.0 / 255.0);
  if (v_mode < -1.5)
    o_color = v_color * t;
  else if (v_mode < -0.5)
    o_color = v_color;
  else
    o_color = vec4(v_color.rgb, v_color.a * smoothstep(v_mode - w, v_mode + w, t.a));
}
)";

// uv runs -1..1 across the ellipse; alpha is the darkening (written with MAX into the target's
// alpha, or blended straight where the target has no alpha).
const char* const kBlobFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
layout(location = 0) out vec4 o_color;

void main() {
  float r = length(v_uv);
  float a = v_color.a * (1.0 - smoothstep(0.2, 1.0, r));
  o_color = vec4(0.0, 0.0, 0.0, a);
}
)";

// Writes alpha u_alpha: 0 to clear the target's alpha before the blobs (a scissored glClear
// misses samples on some multisampling drivers), 1 with a blend state that multiplies the target
// by (1 - its alpha) and puts alpha back to 1.
const char* const kShadowCompositeFragmentShader = R"(
in vec3 v_dir;
uniform float u_alpha;
layout(location = 0) out vec4 o_color;

void main() { o_color = vec4(0.0, 0.0, 0.0, u_alpha); }
)";

}  // namespace eng::gpu
