// UiSystem: keeps the scene's canvases laid out and routes the primary pointer to UI elements.
// The world calls Dispatch once per frame, after input is folded and before Start/Update, so
// button events run before this frame's Update.
//
// Hit testing: canvases in sort order, and within one canvas the tree in draw order (a parent is
// drawn before its children, siblings in order), so the topmost element is the last one drawn.
// Only active objects whose enabled Image or Text has raycast_target catch the pointer; other
// graphics let it through to what is below. World-space canvases never catch it.
//
// Routing: the target under the pointer is the nearest object, from the caught element up its
// parents, that carries an enabled Button or PointerHandler. Pointer down goes to the target under
// the pointer; pointer up goes to the object that got the down, if it is still alive and active;
// a click follows the up when the pointer is over that same object and, if the object has a
// Button, the button is interactable. Up comes before click; within one object, components get the
// event in component order. A handler may deactivate or destroy objects; later handlers of an
// object that went inactive are skipped.
//
// Raw input is never consumed: game code reads the same pointer through Input, and asks
// pointer_over_ui() to ignore touches that landed on the UI.
//
// Immediate-mode debug buttons: DebugButton(rect, label), called from game code during the frame,
// returns true in the frame the pointer is released inside rect after going down inside it. Its
// rect is in pixels with the origin at the top-left corner and y down. The buttons called this
// frame are kept for the renderer in debug_buttons(); they also count for pointer_over_ui() in the
// next frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Scene;
class InputState;
class Canvas;
class GameObject;
class Button;

class UiSystem {
 public:
  struct DebugButtonDraw {
    Rect rect;  // top-left origin, y down
    std::string label;
    bool pressed;
  };

  UiSystem();
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void Dispatch(Scene& scene, const InputState& input);
  // Canvas sizes, pending positions and layouts of the scene's active canvases. Dispatch runs it
  // first; a renderer runs it again before drawing to show changes made during the frame.
  void Refresh(Scene& scene);
  // The object of the topmost element catching a screen point (pixels, origin bottom-left).
  GameObject* HitTest(Scene& scene, Vec2 screen_point);

  const std::vector<DebugButtonDraw>& debug_buttons() const { return debug_buttons_; }

  // Canvases register themselves while enabled.
  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);

  // Scenes whose screen canvases are drawn over the game's, in the order added (the engine's
  // advert overlay). Their owner removes them before they go.
  void AddOverlay(Scene* scene);
  void RemoveOverlay(Scene* scene);
  const std::vector<Scene*>& overlays() const { return overlays_; }

  // The current world's UI.
  static bool pointer_over_ui();
  static bool DebugButton(const Rect& rect, std::string_view label);

 private:
  enum class Event { kDown, kUp, kClick };
  std::vector<Canvas*> SortedCanvases(Scene& scene, bool for_hits);
  void Send(GameObject* target, Event event);
  void ShowPressed(GameObject* target);

  std::vector<Handle<Canvas>> canvases_;
  Handle<GameObject> pressed_target_;
  std::vector<Handle<Button>> shown_pressed_;
  bool pointer_over_ui_ = false;
  std::vector<DebugButtonDraw> debug_buttons_;
  std::vector<Scene*> overlays_;
};

}  // namespace eng
