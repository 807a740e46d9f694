// Internal to engine/gpu: the renderer's GLSL sources (GLSL ES 3.00 bodies, no #version
// line; see gpu_program.h) and the attribute locations they share with the C++ side.
#pragma once

namespace eng::gpu {

// Mesh vertex attributes, then the per-instance ones (divisor 1): a model matrix in four columns
// and four vec4 of material data whose meaning depends on the shader (see InstanceData).
enum MeshAttribute : int {
  kAttrPosition = 0,
  kAttrNormal = 1,
  kAttrUv = 2,
  kAttrColor = 3,
  kAttrModel0 = 4,  // .. 7
  kAttrData0 = 8,   // .. 11
  kInstanceVec4s = 8,
  kAttrBone = 12,  // a posed mesh's bone index per vertex (0 for the others)
};
// Posed instances' bone matrices live in a float texture, three texels (the rows of the 3x4
// affine matrix) per bone, this many bones to a row; an instance's data1.x is its first bone.
inline constexpr int kBonesPerRow = 512;

// Sprite vertices: position, uv, colour, and how the pixel reads the texture (kSpriteImage,
// kSpritePlain, or a font atlas's distance-field edge, 0..1), so texts, plain shapes and images
// on one texture share a draw.
enum SpriteAttribute : int {
  kSpritePosition = 0,
  kSpriteUv = 1,
  kSpriteColor = 2,
  kSpriteMode = 3
};
inline constexpr float kSpriteImage = -2.f;  // colour x texture
inline constexpr float kSpritePlain = -1.f;  // the colour alone

extern const char* const kToonVertexShader;
extern const char* const kToonFragmentShader;
// The liquid's fragment shader is kMeshFragmentCommon followed by its body.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentCommon;
extern const char* const kLiquidFragmentShader;
extern const char* const kFullscreenVertexShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;
extern const char* const kSunVertexShader;
extern const char* const kSunFragmentShader;
// Cells of the sky's grid across and down the screen.
inline constexpr int kSkyColumns = 8;
inline constexpr int kSkyRows = 32;
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
extern const char* const kBlobFragmentShader;
extern const char* const kShadowCompositeFragmentShader;

}  // namespace eng::gpu
