// AdOverlay: draws the stand-in adverts over everything and owns the pointer while a full-screen
// advert shows. The world owns one; its elements live in a scene of their own (never the game's),
// on a screen-space canvas that the UI draw list appends after the game's canvases.
//
//  - Banner: the strip at the bottom, the standard 320 x 50 proportions scaled to the screen
//    width, while AdNetwork::shown_banner() is set.
//  - Full-screen (AdNetwork::top_overlay()): a dimmed screen and a card with a countdown; the
//    close button appears once the advert can close, and a tap on it (down and up inside) closes
//    the advert. A rewarded card says it pays once watched.
//  - While any full-screen advert is open, the game's pointer is held (InputState::HoldPointer):
//    nothing down, held or up reaches game code or the game's UI. The game's frames still run.
//
// Frame runs right after input is folded, before the game's UI dispatch. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace eng {

class Scene;
class InputState;
class GameObject;
class Text;
class FullScreenAd;

class AdOverlay {
 public:
  // Needs a current World (the canvas registers with its UI).
  AdOverlay();
  ~AdOverlay();
  AdOverlay(const AdOverlay&) = delete;
  AdOverlay& operator=(const AdOverlay&) = delete;

  void Frame(InputState& input);

  Scene& scene() { return *scene_; }

  // What is on screen after the last Frame.
  bool banner_visible() const;
  bool full_screen_visible() const;
  bool close_visible() const;
  // Screen pixels, origin bottom-left.
  Rect banner_rect() const;
  Rect close_rect() const;
  const std::string& card_title() const;
  const std::string& card_status() const;

 private:
  void Build();
  void ShowFullScreen(FullScreenAd* ad);

  std::unique_ptr<Scene> scene_;
  Handle<GameObject> banner_;
  Handle<GameObject> full_screen_;
  Handle<GameObject> close_;
  Handle<Text> title_;
  Handle<Text> body_;
  Handle<Text> status_;
  const FullScreenAd* shown_ad_ = nullptr;
  int shown_count_ = 0;
};

}  // namespace eng
