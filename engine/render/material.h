// Material: a shader name plus named properties (colours, floats, textures), by the names the
// game's shaders use ("_Colour", "_TopColor", "_FoamColor", "_FillAmount", "_WobbleX",
// "_WobbleZ", "_MainTex"). The main colour is the property "_Color" and the main texture
// "_MainTex".
//
// Reading a property that was never set gives zero: transparent black, 0, or no texture.
// Names are exact (case and spelling): "_Colour" and "_Color" are two properties.
//
// Batching: materials with the same shader, render queue and textures draw in one instanced
// draw, each instance with its own colours and floats, so hundreds of per-renderer copies that
// differ only in colour or fill still cost one draw per mesh.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/resources/asset.h"

namespace eng {

class Material : public Asset {
 public:
  static constexpr int kOpaqueQueue = 2000;
  static constexpr int kTransparentQueue = 3000;
  static constexpr const char* kMainColor = "_Color";
  static constexpr const char* kMainTexture = "_MainTex";

  template <class V>
  struct Property {
    std::string name;
    V value;
  };

  explicit Material(std::string shader = "Toon");

  const std::string& shader() const { return shader_; }
  void set_shader(std::string shader);
  // Opaque below 2500; transparent (drawn after, far to near) from 2500 on.
  int render_queue() const { return render_queue_; }
  void set_render_queue(int queue);
  bool transparent() const { return render_queue_ >= 2500; }

  Color color() const { return GetColor(kMainColor); }
  void set_color(const Color& c) { SetColor(kMainColor, c); }
  std::shared_ptr<Texture> main_texture() const { return GetTexture(kMainTexture); }
  void set_main_texture(std::shared_ptr<Texture> t) { SetTexture(kMainTexture, std::move(t)); }

  void SetColor(std::string_view name, const Color& value);
  Color GetColor(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value);
  std::shared_ptr<Texture> GetTexture(std::string_view name) const;
  // Of any kind.
  bool HasProperty(std::string_view name) const;

  // Every property, sorted by name (what a renderer uploads).
  const std::vector<Property<Color>>& color_properties() const { return colors_; }
  const std::vector<Property<float>>& float_properties() const { return floats_; }
  const std::vector<Property<std::shared_ptr<Texture>>>& texture_properties() const {
    return textures_;
  }

  bool SharesBatchWith(const Material& other) const;
  // Equal for materials that share a batch (unequal ones may collide; check SharesBatchWith).
  size_t batch_hash() const;
  // Moves on with every change.
  uint64_t version() const { return version_; }

 private:
  std::string shader_;
  int render_queue_ = kOpaqueQueue;
  std::vector<Property<Color>> colors_;
  std::vector<Property<float>> floats_;
  std::vector<Property<std::shared_ptr<Texture>>> textures_;
  uint64_t version_ = 0;
  mutable size_t batch_hash_ = 0;
  mutable bool batch_hash_dirty_ = true;
};

}  // namespace eng
