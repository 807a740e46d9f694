// Scene-data registration of the UI components. Enumerations are written by name in scene data
// ("middle_center", "radial"); their index is accepted too.
#include "engine/ui/ui_types.h"

#include <string>

#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/joystick.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

// A name's place in this array is its enum value, so "radial" is 3. The assertion below catches a
// missing or extra name while kRadial stays the last value, but not two names in the wrong order.
constexpr std::string_view kFillMethodNames[] = {"none", "horizontal", "vertical", "radial"};
static_assert(std::size(kFillMethodNames) == size_t(Image::FillMethod::kRadial) + 1);

}  // namespace

// Stands outside the unnamed namespaces because a specialization must belong to the namespace of
// its template, and ahead of RegisterUiTypes because it must be declared before the Image
// registration first uses it.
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
      .Field(ENG_MEMBER(spacing))
      .Field(ENG_MEMBER(padding))
      .Field(ENG_MEMBER(child_alignment));
}

}  // namespace

// The strings are the component names scene data is written with, so changing one breaks the data
// that uses it.
void RegisterUiTypes() {
  RegisterType<Canvas>("Canvas")
      .Field(ENG_MEMBER(reference_resolution))
      .Field(ENG_MEMBER(match_width_or_height))
      .Field(ENG_MEMBER(sort_order))
      .Field(ENG_MEMBER(world_space))
      .Field(ENG_MEMBER(portrait_column));

  // Added by hand rather than through RegisterType, because the TypeInfo is needed again below:
  // anchored_position has its own read and copy functions and is appended to the field list
  // directly, after the four plain members.
  TypeInfo& rect_info = TypeRegistry::Add("RectTransform", typeid(RectTransform),
                                          [] { return std::make_unique<RectTransform>(); });
  TypeBuilder<RectTransform>(rect_info)
      .Field(ENG_MEMBER(anchor_min))
      .Field(ENG_MEMBER(anchor_max))
      .Field(ENG_MEMBER(pivot))
      .Field(ENG_MEMBER(size_delta));
  // anchored_position is a view of the Transform: data is held until it can be applied, and a
  // copy gets its pose from the copied Transform.
  rect_info.fields.push_back(
      FieldInfo{"anchored_position",
                [](Component& c, const Json& j, ReadContext& ctx) {
                  // Read into a local first, so pending_anchored_ is assigned only after the read
                  // returns.
                  Vec2 v;
                  FieldTraits<Vec2>::Read(v, j, ctx);
                  static_cast<RectTransform&>(c).pending_anchored_ = v;
                },
                [](Component& dst, const Component& src, const CloneContext&) {
                  // Copies the waiting position as well, so a clone made before it is applied does
                  // not lose it.
                  static_cast<RectTransform&>(dst).pending_anchored_ =
                      static_cast<const RectTransform&>(src).pending_anchored_;
                }});

  RegisterType<Image>("Image")
      .Field(ENG_MEMBER(color))
      .Field(ENG_MEMBER(raycast_target))
      .Field(ENG_MEMBER(texture))
      .Field(ENG_MEMBER(fill_method))
      .Field(ENG_MEMBER(fill_origin))
      .Field(ENG_MEMBER(fill_clockwise))
      .Field(ENG_MEMBER(corner_radius))
      .Field(ENG_MEMBER(outline_width))
      .Field(ENG_MEMBER(outline_color))
      .Field(ENG_MEMBER(fill_amount_));

  RegisterType<Text>("Text")
      .Field(ENG_MEMBER(text))
      .Field(ENG_MEMBER(font_size))
      .Field(ENG_MEMBER(color))
      .Field(ENG_MEMBER(alignment))
      .Field(ENG_MEMBER(raycast_target))
      .Field(ENG_MEMBER(font))
      .Field(ENG_MEMBER(outline_width))
      .Field(ENG_MEMBER(outline_color));

  // The three event fields go through FieldTraits<UiEvent>, so their targets are resolved while
  // the button's data is read, and a cloned button keeps its bindings but not its C++ listeners.
  RegisterType<Button>("Button")
      .Field(ENG_MEMBER(interactable))
      .Field(ENG_MEMBER(on_click))
      .Field(ENG_MEMBER(on_pointer_down))
      .Field(ENG_MEMBER(on_pointer_up))
      .Field(ENG_MEMBER(normal_color))
      .Field(ENG_MEMBER(pressed_color))
      .Field(ENG_MEMBER(disabled_color))
      .Field(ENG_MEMBER(pressed_scale));

  RegisterType<FloatingJoystick>("FloatingJoystick")
      .Field(ENG_MEMBER(radius))
      .Field(ENG_MEMBER(dead_zone))
      .Field(ENG_MEMBER(background))
      .Field(ENG_MEMBER(handle));

  RegisterLayout<VerticalLayoutGroup>("VerticalLayoutGroup");
  RegisterLayout<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}

}  // namespace eng
