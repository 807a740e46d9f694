// Palette: the colours of the game's look (one per fruit kind, with the details that make each
// silhouette readable) and the shared materials built from them.
//
// Shaders the art relies on:
//  - "Toon": banded sun light over "_Color" x vertex colour x "_MainTex" (when set). Most models
//    are vertex-coloured and share the white toon material; a material per colour exists for
//    parts whose colour the game changes at run time.
//  - "Liquid": juice inside a cup, glass or blender. Liquid where the fragment's mesh-space
//    height, tilted by "_WobbleX" (per unit of x) and "_WobbleZ" (per unit of z), is below
//    "_FillAmount"; "_Colour" is the body, "_TopColor" the surface seen from above, "_FoamColor"
//    a thin band just under the surface. Cup liquids span mesh heights -0.5 (empty at or below)
//    to 0.5 (full), so the game's fill values apply unchanged; -0.6 is the empty default.
//    Drawn with the opaques (alpha-tested at the level), so a glass around it blends over it.
#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "game/core/Fruits.h"

namespace art {

using eng::Color;

constexpr Color Rgb(int r, int g, int b, float a = 1.f) {
  return Color(float(r) / 255.f, float(g) / 255.f, float(b) / 255.f, a);
}

namespace colors {
inline constexpr Color kWhite = Rgb(255, 255, 255);
inline constexpr Color kInk = Rgb(58, 40, 52);  // eyes and mouths: soft dark plum, never black
inline constexpr Color kBlush = Rgb(255, 128, 140);
inline constexpr Color kLeaf = Rgb(92, 190, 74);
inline constexpr Color kLeafDark = Rgb(52, 140, 60);
inline constexpr Color kStem = Rgb(128, 84, 52);
inline constexpr Color kCream = Rgb(255, 246, 228);
inline constexpr Color kEnemy = Rgb(132, 64, 214);  // stick-men: one strong contrasting colour
inline constexpr Color kEnemyDark = Rgb(84, 36, 150);
inline constexpr Color kRoad = Rgb(246, 226, 196);      // warm sand
inline constexpr Color kRoadEdge = Rgb(255, 150, 120);  // coral curb
inline constexpr Color kRoadStripe = Rgb(255, 255, 255);
inline constexpr Color kGateFrame = Rgb(255, 255, 255);
inline constexpr Color kGlass = Rgb(210, 240, 255, 0.35f);
inline constexpr Color kJuice = Rgb(255, 150, 40);
inline constexpr Color kJuiceTop = Rgb(255, 196, 96);
inline constexpr Color kFoam = Rgb(255, 244, 220);
}  // namespace colors

// What makes a kind recognisable: its body colour, the colour of its details (leaf, crown,
// stripes, tips), an accent (seeds, blush, pattern) and the colour inside when cut.
struct FruitLook {
  Color body;
  Color detail;
  Color accent;
  Color inside;
};

const FruitLook& LookOf(Fruits kind);
inline Color FruitColor(Fruits kind) { return LookOf(kind).body; }

// Shared opaque toon material of that colour (the same object for the same 8-bit colour).
// Callers that want to change one renderer's colour go through Renderer::material(i).
std::shared_ptr<eng::Material> ToonMaterial(const Color& color);
// The white toon material that vertex-coloured models share.
inline std::shared_ptr<eng::Material> VertexColorMaterial() { return ToonMaterial(colors::kWhite); }
// Shared transparent toon material (glass, gate panels); alpha from the colour.
std::shared_ptr<eng::Material> GlassMaterial(const Color& tint = colors::kGlass);
// A new opaque toon material showing `texture` as "_MainTex" (cup designs).
std::shared_ptr<eng::Material> TexturedMaterial(std::shared_ptr<eng::Texture> texture);
// The shared liquid material: empty (-0.6), orange juice, no wobble.
std::shared_ptr<eng::Material> LiquidMaterial();
// A new liquid material of that juice colour and fill.
std::shared_ptr<eng::Material> NewLiquidMaterial(const Color& juice, float fill);

// Liquid property names.
inline constexpr const char* kLiquidColour = "_Colour";
inline constexpr const char* kLiquidTop = "_TopColor";
inline constexpr const char* kLiquidFoam = "_FoamColor";
inline constexpr const char* kLiquidFill = "_FillAmount";
inline constexpr const char* kLiquidWobbleX = "_WobbleX";
inline constexpr const char* kLiquidWobbleZ = "_WobbleZ";
inline constexpr float kLiquidEmpty = -0.6f;
inline constexpr float kLiquidFull = 0.5f;

// Lighter (t > 0, towards white) or darker (t < 0, towards a warm dark) shade; alpha kept.
Color Shade(const Color& c, float t);

}  // namespace art
