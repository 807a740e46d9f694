// UI refresh, hit testing, pointer routing and debug buttons.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"

namespace eng {
namespace {

// World::Step flushes destroyed objects only near its end, so an object already marked for
// destruction can still be in the tree here and must be passed over like an inactive one.
bool Visible(const GameObject* go) { return go->active_in_hierarchy() && !go->destroy_pending(); }

template <class T>
bool Is(const Component* c) {
  // typeid on the dereferenced pointer gives the exact dynamic type, so a class derived from T
  // does not match.
  return typeid(*c) == typeid(T);
}

// What the UI walks need of one object, found in one pass over its components (every UI class
// involved is final, so exact type tests suffice).
struct Parts {
  RectTransform* rect = nullptr;
  LayoutGroup* layout = nullptr;
  bool canvas = false;
  bool catches = false;  // an enabled graphic with raycast_target
};

// The first live RectTransform and the first enabled layout win; later ones are ignored.
Parts PartsOf(const GameObject* go) {
  Parts p;
  for (const auto& owned : go->components()) {
    Component* c = owned.get();
    if (c == go->transform() || c->destroy_pending()) continue;
    if (Is<RectTransform>(c)) {
      if (!p.rect) p.rect = static_cast<RectTransform*>(c);
    } else if (Is<Image>(c) || Is<Text>(c)) {
      p.catches =
          p.catches || (static_cast<Graphic*>(c)->raycast_target && c->is_active_and_enabled());
    } else if (Is<VerticalLayoutGroup>(c) || Is<HorizontalLayoutGroup>(c)) {
      if (!p.layout && c->is_active_and_enabled()) p.layout = static_cast<LayoutGroup*>(c);
    } else if (Is<Canvas>(c)) {
      // Set even for a disabled canvas. The walks stop at it and SortedCanvases leaves it out, so
      // everything under a disabled nested canvas is neither laid out nor hit.
      p.canvas = true;
    }
  }
  return p;
}

// Sizes flow down the walk, so no element looks up its parents.
void Lay(Transform* t, const Parts& parts, const Rect& parent_rect) {
  Rect own;  // children of an object without a rect see a zero rect at its origin
  if (parts.rect) {
    if (!parts.canvas) parts.rect->SyncIn(parent_rect);  // a canvas places itself
    own = parts.rect->LocalRectIn(parent_rect.size());
  }
  std::vector<std::pair<Transform*, Parts>> children;
  children.reserve(t->children().size());
  // Parts are gathered here and handed down, so the recursion does not scan a child's components
  // again.
  for (Transform* child : t->children()) children.push_back({child, PartsOf(child->game_object())});
  if (parts.layout) {
    // The children's rects must be synced to this object's size before the layout arranges them.
    // Hidden children are synced too; only the recursion below skips them.
    for (auto& [child, child_parts] : children)
      if (child_parts.rect) child_parts.rect->SyncIn(own);
    parts.layout->ApplyIn(own);
  }
  // A nested canvas is left out because SortedCanvases lists it as a root of its own, when
  // enabled.
  for (auto& [child, child_parts] : children)
    if (Visible(child->game_object()) && !child_parts.canvas) Lay(child, child_parts, own);
}

// Reverse draw order: later children first, then the object itself.
GameObject* Hit(Transform* t, const Parts& parts, const Rect& parent_rect, Vec2 p) {
  const Rect own = parts.rect ? parts.rect->LocalRectIn(parent_rect.size()) : Rect{};
  const auto& children = t->children();
  // The object's own rect is not tested before descending, so a child that sticks out of its
  // parent can still be hit there.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!Visible((*it)->game_object())) continue;
    Parts child_parts = PartsOf((*it)->game_object());
    if (child_parts.canvas) continue;
    if (GameObject* hit = Hit(*it, child_parts, own, p)) return hit;
  }
  return parts.catches && parts.rect && parts.rect->ContainsWorldPoint(p, own) ? t->game_object()
                                                                               : nullptr;
}

bool IsPointerTarget(const Component* c) {
  return c->is_active_and_enabled() &&
         (dynamic_cast<const Button*>(c) || dynamic_cast<const PointerHandler*>(c));
}

// Climbs from the hit object itself towards the root and returns the first object with a live,
// enabled receiver. The canvas test comes after the component test, so the canvas object can still
// be the target but nothing above it can.
GameObject* PointerTarget(GameObject* hit) {
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->game_object()->components())
      if (!c->destroy_pending() && IsPointerTarget(c.get())) return t->game_object();
    if (PartsOf(t->game_object()).canvas) break;
  }
  return nullptr;
}

// Converts a debug button's rect to the pointer's bottom-left origin. On a screen 720 high, y 10
// and height 50 become y 660, so the button spans 660 to 710.
Rect FromTopLeft(const Rect& r) {
  return Rect{r.x, float(Screen::height()) - r.y - r.height, r.width, r.height};
}

}  // namespace

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

void UiSystem::AddCanvas(Canvas* canvas) {
  Handle<Canvas> h(canvas);
  if (std::find(canvases_.begin(), canvases_.end(), h) == canvases_.end()) canvases_.push_back(h);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  Handle<Canvas> h(canvas);
  std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return c == h || !c; });
}

// Returns the canvases bottom to top: by sort_order, then by the position of their root in the
// scene, then, under one root, in the order they registered, which the stable sort keeps. Dead
// handles are erased first, so the loop can use h.get() without a null test.
std::vector<Canvas*> UiSystem::SortedCanvases(Scene& scene, bool for_hits) {
  std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c; });
  const auto& roots = scene.roots();
  auto root_index = [&](const Canvas* c) {
    auto it = std::find(roots.begin(), roots.end(), c->transform()->root()->game_object());
    return it - roots.begin();
  };
  std::vector<Canvas*> out;
  for (const Handle<Canvas>& h : canvases_) {
    Canvas* c = h.get();
    if (c->game_object()->scene() != &scene || !c->is_active_and_enabled()) continue;
    if (for_hits && c->world_space) continue;
    out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [&](const Canvas* a, const Canvas* b) {
    if (a->sort_order != b->sort_order) return a->sort_order < b->sort_order;
    return root_index(a) < root_index(b);
  });
  return out;
}

void UiSystem::Refresh(Scene& scene) {
  for (Canvas* canvas : SortedCanvases(scene, /*for_hits=*/false)) {
    // Must run before Lay, which never syncs the canvas's own rect but passes its size on to the
    // children.
    canvas->Refresh();
    Lay(canvas->transform(), PartsOf(canvas->game_object()), Rect{});
  }
}

GameObject* UiSystem::HitTest(Scene& scene, Vec2 screen_point) {
  std::vector<Canvas*> canvases = SortedCanvases(scene, /*for_hits=*/true);
  // Walks the sorted list backwards, so the canvas drawn last answers first and one hit hides
  // everything below it.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (GameObject* hit =
            Hit((*it)->transform(), PartsOf((*it)->game_object()), Rect{}, screen_point))
      return hit;
  return nullptr;
}

void UiSystem::Send(GameObject* target, Event event) {
  // Receivers are collected before any handler runs, because a handler may add or remove
  // components and upset a loop over the live list. Whether a click is allowed is settled here
  // too, so a handler that turns interactable off does not cut short the click in progress.
  std::vector<Handle<Component>> receivers;
  bool clickable = true;
  for (const auto& c : target->components()) {
    if (c->destroy_pending() || !IsPointerTarget(c.get())) continue;
    receivers.push_back(Handle<Component>(c.get()));
    // With several enabled buttons on one object, all must be interactable. A single one that is
    // not stops the click for the whole object, PointerHandlers included, while down and up still
    // go out.
    if (auto* b = dynamic_cast<Button*>(c.get())) clickable = clickable && b->interactable;
  }
  if (event == Event::kClick && !clickable) return;
  std::string where;
  for (const Handle<Component>& h : receivers) {
    Component* c = h.get();
    // Checked again for each receiver, since an earlier one may have hidden the object or disabled
    // this component.
    if (!c || !Visible(target) || !c->is_active_and_enabled()) continue;
    if (auto* b = dynamic_cast<Button*>(c)) {
      if (where.empty()) where = target->Path();
      switch (event) {
        case Event::kDown:
          b->on_pointer_down.Invoke("on_pointer_down of " + where);
          break;
        case Event::kUp:
          b->on_pointer_up.Invoke("on_pointer_up of " + where);
          break;
        case Event::kClick:
          b->on_click.Invoke("on_click of " + where);
          break;
      }
    } else if (auto* p = dynamic_cast<PointerHandler*>(c)) {
      switch (event) {
        case Event::kDown:
          CallHook(c, "OnPointerDown", [p] { p->OnPointerDown(); });
          break;
        case Event::kUp:
          CallHook(c, "OnPointerUp", [p] { p->OnPointerUp(); });
          break;
        case Event::kClick:
          CallHook(c, "OnPointerClick", [p] { p->OnPointerClick(); });
          break;
      }
    }
  }
}

// Clears the flag on the buttons marked last time before marking the new ones, so calling it with
// null releases them all. Handles let it skip buttons destroyed in between.
void UiSystem::ShowPressed(GameObject* target) {
  for (const Handle<Button>& h : shown_pressed_)
    if (Button* b = h.get()) b->pressed_ = false;
  shown_pressed_.clear();
  if (!target) return;
  for (Button* b : target->GetComponents<Button>()) {
    b->pressed_ = true;
    shown_pressed_.push_back(Handle<Button>(b));
  }
}

void UiSystem::Dispatch(Scene& scene, const InputState& input) {
  Refresh(scene);
  const Vec2 p = input.pointer_position();

  // The list still holds the buttons drawn in the previous frame; it is tested first, then emptied
  // for this frame's DebugButton calls.
  bool over_debug = false;
  for (const DebugButtonDraw& d : debug_buttons_)
    over_debug = over_debug || FromTopLeft(d.rect).Contains(p);
  debug_buttons_.clear();

  GameObject* hit = HitTest(scene, p);
  pointer_over_ui_ = hit || over_debug;
  Handle<GameObject> under(PointerTarget(hit));

  // Up is handled before down, so when both arrive in one frame the old target gets its release
  // before the new press replaces it. Pressing A, sliding to B and releasing sends up to A and no
  // click to either.
  if (input.pointer_up()) {
    Handle<GameObject> pressed = pressed_target_;
    pressed_target_.reset();
    if (pressed && Visible(pressed.get())) {
      Send(pressed.get(), Event::kUp);
      // The up handler may have hidden or destroyed the object, so it is checked again before the
      // click.
      if (pressed && Visible(pressed.get()) && pressed == under) Send(pressed.get(), Event::kClick);
    }
  }
  if (input.pointer_down()) {
    pressed_target_ = under;
    if (under) Send(under.get(), Event::kDown);
  }
  // Sliding off the pressed object ends the pressed look, and sliding back restores it, because
  // pressed_target_ stays set until the release.
  const bool show = input.pointer_held() && pressed_target_ && pressed_target_ == under &&
                    Visible(pressed_target_.get());
  ShowPressed(show ? pressed_target_.get() : nullptr);
}

void UiSystem::AddOverlay(Scene* scene) { overlays_.push_back(scene); }

void UiSystem::RemoveOverlay(Scene* scene) {
  // AddOverlay does not check for duplicates, so this drops every entry of the scene.
  overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), scene), overlays_.end());
}

bool UiSystem::pointer_over_ui() { return Ctx().ui->pointer_over_ui_; }

bool UiSystem::DebugButton(const Rect& rect, std::string_view label) {
  Context& context = Ctx();
  const InputState& in = *context.input;
  const Rect screen = FromTopLeft(rect);
  // Press and current positions both come from the input state, so a button needs no memory of its
  // own between frames.
  const bool began_inside = screen.Contains(in.pointer_press_position());
  const bool inside = screen.Contains(in.pointer_position());
  context.ui->debug_buttons_.push_back(
      {rect, std::string(label), in.pointer_held() && began_inside && inside});
  return in.pointer_up() && began_inside && inside;
}

}  // namespace eng
