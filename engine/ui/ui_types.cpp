// Scene-data registration of the UI components. Enumerations are written by name in scene data
// ("middle_center", "radial"); their index is accepted too.
#include <string>

#include "engine/ui/ui_types.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

constexpr std::string_view kFillMethodNames[] = {"none", "horizontal", "vertical", "radial"};
static_assert(std::size(kFillMethodNames) == size_t(Image::FillMethod::kRadial) + 1);

}  // namespace

template <>
struct FieldTraits<Image::FillMethod> {
  static void Read(Image::FillMethod& out, const Json& j, ReadContext&) {
    ReadEnumByName(out, j, kFillMethodNames);
  }
  static void Copy(Image::FillMethod& dst, const Image::FillMethod& src, const CloneContext&) {
    dst = src;
  }
};

namespace {
template <class T>
void RegisterLayout(const char* name) {
  RegisterType<T>(name)
      .template Field<float>("spacing", &T::spacing)
      .template Field<Vec4>("padding", &T::padding)
      .template Field<Alignment>("child_alignment", &T::child_alignment);
}

}  // namespace

void RegisterUiTypes() {
  RegisterType<Canvas>("Canvas")
      .Field("reference_resolution", &Canvas::reference_resolution)
      .Field("match_width_or_height", &Canvas::match_width_or_height)
      .Field("sort_order", &Canvas::sort_order)
      .Field("world_space", &Canvas::world_space);

  TypeInfo& rect_info = TypeRegistry::Add("RectTransform", typeid(RectTransform),
                                          [] { return std::make_unique<RectTransform>(); });
  TypeBuilder<RectTransform>(rect_info)
      .Field("anchor_min", &RectTransform::anchor_min)
      .Field("anchor_max", &RectTransform::anchor_max)
      .Field("pivot", &RectTransform::pivot)
      .Field("size_delta", &RectTransform::size_delta);
  // anchored_position is a view of the Transform: data is held until it can be applied, and a
  // copy gets its pose from the copied Transform.
  rect_info.fields.push_back(
      FieldInfo{"anchored_position",
                [](Component& c, const Json& j, ReadContext& ctx) {
                  Vec2 v;
                  FieldTraits<Vec2>::Read(v, j, ctx);
                  static_cast<RectTransform&>(c).pending_anchored_ = v;
                },
                [](Component& dst, const Component& src, const CloneContext&) {
                  static_cast<RectTransform&>(dst).pending_anchored_ =
                      static_cast<const RectTransform&>(src).pending_anchored_;
                }});

  RegisterType<Image>("Image")
      .Field<Color>("color", &Image::color)
      .Field<bool>("raycast_target", &Image::raycast_target)
      .Field("texture", &Image::texture)
      .Field("fill_method", &Image::fill_method)
      .Field("fill_origin", &Image::fill_origin)
      .Field("fill_clockwise", &Image::fill_clockwise)
      .Field("corner_radius", &Image::corner_radius)
      .Field("outline_width", &Image::outline_width)
      .Field("outline_color", &Image::outline_color)
      .Field("fill_amount", &Image::fill_amount_);

  RegisterType<Text>("Text")
      .Field("text", &Text::text)
      .Field("font_size", &Text::font_size)
      .Field<Color>("color", &Text::color)
      .Field("alignment", &Text::alignment)
      .Field<bool>("raycast_target", &Text::raycast_target)
      .Field("font", &Text::font)
      .Field("outline_width", &Text::outline_width)
      .Field("outline_color", &Text::outline_color);

  RegisterType<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("on_click", &Button::on_click)
      .Field("on_pointer_down", &Button::on_pointer_down)
      .Field("on_pointer_up", &Button::on_pointer_up)
      .Field("normal_color", &Button::normal_color)
      .Field("pressed_color", &Button::pressed_color)
      .Field("disabled_color", &Button::disabled_color)
      .Field("pressed_scale", &Button::pressed_scale);

  RegisterType<FloatingJoystick>("FloatingJoystick")
      .Field("radius", &FloatingJoystick::radius)
      .Field("dead_zone", &FloatingJoystick::dead_zone)
      .Field("background", &FloatingJoystick::background)
      .Field("handle", &FloatingJoystick::handle);

  RegisterLayout<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterLayout<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}

}  // namespace eng
