// AdManager: the game's one way to adverts. One banner, one interstitial and one rewarded advert
// are requested when the manager starts; none is requested again, so each scene load gives one
// of each. Advert events are delivered in this component's Update (main thread, one fixed point
// of the frame, each through the callback boundary).
#pragma once

#include <functional>
#include <memory>

#include "engine/scene/component.h"
#include "engine/services/ads.h"

class AdManager : public eng::Component {
 public:
  static AdManager* Instance;

  // Scene setting; the default comes from the advert settings file.
  bool test = eng::AdNetwork::settings().test;

  std::function<void()> Odul;
  std::function<void()> Gecis;

  // Shows an interstitial when one is loaded and runs c when it closes; otherwise runs c before
  // returning.
  void GecisReklamiCagir(std::function<void()> c);
  // Shows a rewarded advert when one is loaded and pays c when the reward is earned; otherwise
  // drops c.
  void OdulluReklamiCagir(std::function<void()> c);

  // Sees the adverts' course (an event trace); null in play. Format "banner", "interstitial" or
  // "rewarded"; event "requested" (the game asks for one), "shown", "closed" or "rewarded".
  static inline void (*observer)(const char* format, const char* event) = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  eng::BannerView* banner() const { return banner_.get(); }
  eng::InterstitialAd* interstitial() const { return interstitial_.get(); }
  eng::RewardedAd* rewarded() const { return rewarded_.get(); }

 private:
  void RequestBanner(const std::string& unit_id);
  void RequestInterstitial(const std::string& unit_id);
  void RequestRewarded(const std::string& unit_id);
  void HandleInterstitialClosed();
  void HandleUserEarnedReward();

  std::unique_ptr<eng::BannerView> banner_;
  std::unique_ptr<eng::InterstitialAd> interstitial_;
  std::unique_ptr<eng::RewardedAd> rewarded_;
};
