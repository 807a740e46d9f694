// Menu: the café's store menu. The cups earned in runner levels stand on up to three shelves, one
// image per cup, plain cups first; tapping one sells it for 20, 40 or 60 with a coin animation.
// The second and third shelves unlock through rewarded adverts, and the play button leaves for
// the runner level.
#pragma once

#include <vector>

#include "engine/core/handle.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/cafe/cafe_links.h"

class Menu : public eng::Component {
 public:
  static constexpr int kCupKinds = 4;
  static constexpr float kCupWidth = 233.f;  // one image's share of a shelf's width
  static constexpr float kLockedRowHeight = 500.f;
  static constexpr float kOneShelfSpacing = -150.f;
  static constexpr int kMaxStock = 100;
  static constexpr int kBasePrice = 20;

  // The café's cup stock during a visit: the shelf total at the last set-up, lowered by one per
  // cup that leaves the store (a shelf sale or a cup served from the tray).
  // The same counter as the barista's tray reads (CafeStock).
  static inline int& DefBardakSayisi = CafeStock();

  eng::Handle<eng::GameObject> MenuUI;
  eng::Handle<eng::GameObject> SellButton;
  eng::Handle<eng::GameObject> GameButton;
  eng::Handle<eng::GameObject> Buyutec;
  eng::Handle<eng::Text> ParaText;
  std::vector<eng::Handle<eng::GameObject>> Paralar;
  eng::Handle<eng::Transform> Para;
  eng::Handle<eng::Transform> CenterPos;
  std::vector<eng::Handle<eng::RectTransform>> Raflar;
  eng::Handle<eng::VerticalLayoutGroup> RafReklam;
  bool InStore = false;
  std::vector<eng::Handle<eng::GameObject>> Cups;
  std::vector<int> Raftakiler{0, 0, 0, 0};
  int intitBardakSayisi = 0;
  bool MenuFirstOpen = true;
  int RafHangisi = 0;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnApplicationQuit() override;

  // Reconcile the stored counts with the cups that left, count, and spawn the images.
  void Setup();

  // Hub handlers.
  void MenuOpen();
  void SellCupButton(int kind, eng::Transform* shelf);
  void ParaAnim();

  // Button operations.
  void MenuClose();
  void GameOpen();
  void RafButtonF(int which);
  void ButtonVisibility();

  // The rewarded advert's reward for the shelf in RafHangisi.
  void RafOdul();
  void UnlockPanelCheck();

 private:
  void SpawnImages();
  void ClearImages();
  eng::Vec3 RandomCoinPoint() const;
  void GatherCoins();
  void CoinArrived(eng::GameObject* coin);
};
