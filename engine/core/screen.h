// The screen (window or canvas) size in pixels. Headless runs default to a portrait phone.
#pragma once

namespace eng {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  // Device pixels per CSS/logical pixel (touch targets are sized in logical pixels).
  static float pixel_ratio() { return pixel_ratio_; }
  static void SetSize(int width, int height, float pixel_ratio = 1.f) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    pixel_ratio_ = pixel_ratio > 0.f ? pixel_ratio : 1.f;
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline float pixel_ratio_ = 1.f;
};

}  // namespace eng
