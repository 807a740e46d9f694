// AdManager: advert requests at start and the two calls the game makes.
#include "game/services/AdManager.h"

#include "engine/time/time.h"

// Null before Awake and after the current manager is destroyed, so callers test it before each
// use.
AdManager* AdManager::Instance = nullptr;

namespace {
void Note(const char* format, const char* event) {
  if (AdManager::observer) AdManager::observer(format, event);
}
}  // namespace

void AdManager::Awake() { Instance = this; }

void AdManager::OnDestroy() {
  // Clears the pointer only if it is still this object. If another manager woke before this one
  // was destroyed, its pointer survives.
  if (Instance == this) Instance = nullptr;
}

// All three formats are requested up front, so that an advert can be loaded before the game asks
// for it. The test flag changes only which unit ids are used.
void AdManager::Start() {
  const eng::AdNetworkSettings& s = eng::AdNetwork::settings();
  if (test) {
    RequestBanner(s.test_banner_unit_id);
    RequestInterstitial(s.test_interstitial_unit_id);
    RequestRewarded(s.test_rewarded_unit_id);
  } else {
    RequestBanner(s.banner_unit_id);
    RequestInterstitial(s.interstitial_unit_id);
    RequestRewarded(s.rewarded_unit_id);
  }
}

void AdManager::Update() {
  const float dt = eng::Time::delta_time();
  if (interstitial_) interstitial_->Poll(dt);
  if (rewarded_) rewarded_->Poll(dt);
}

void AdManager::RequestBanner(const std::string& unit_id) {
  banner_ =
      std::make_unique<eng::BannerView>(unit_id, eng::AdSize::kBanner, eng::AdPosition::kBottom);
  Note("banner", "requested");
  banner_->LoadAd(eng::AdRequest{});
  if (banner_->is_showing()) Note("banner", "shown");
}

void AdManager::RequestInterstitial(const std::string& unit_id) {
  interstitial_ = std::make_unique<eng::InterstitialAd>(unit_id);
  interstitial_->LoadAd(eng::AdRequest{});
  // Capturing this works because the manager owns the advert through a unique_ptr.
  interstitial_->on_ad_closed = [this] {
    Note("interstitial", "closed");
    HandleInterstitialClosed();
  };
}

void AdManager::RequestRewarded(const std::string& unit_id) {
  rewarded_ = std::make_unique<eng::RewardedAd>(unit_id);
  rewarded_->LoadAd(eng::AdRequest{});
  rewarded_->on_user_earned_reward = [this] {
    Note("rewarded", "rewarded");
    HandleUserEarnedReward();
  };
  // Closing early gives no reward, so the closed event has nothing to do.
  rewarded_->on_ad_closed = [] { Note("rewarded", "closed"); };
}

void AdManager::GecisReklamiCagir(std::function<void()> c) {
  Note("interstitial", "requested");
  // Stored before Show, because the closed event takes its callback from here. With no advert
  // loaded, the same handler runs at once, so the caller's next step still happens.
  Gecis = std::move(c);
  if (interstitial_ && interstitial_->IsLoaded()) {
    interstitial_->Show();
    Note("interstitial", "shown");
    return;
  }
  HandleInterstitialClosed();
}

void AdManager::HandleInterstitialClosed() {
  // Cleared before running: the callback may ask for another interstitial.
  std::function<void()> c = std::move(Gecis);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly.
  Gecis = nullptr;
  if (c) c();
}

void AdManager::OdulluReklamiCagir(std::function<void()> c) {
  Note("rewarded", "requested");
  // With nothing loaded the callback is dropped and the caller gets no signal. Odul keeps its
  // earlier value.
  if (!rewarded_ || !rewarded_->IsLoaded()) return;
  Odul = std::move(c);
  rewarded_->Show();
  Note("rewarded", "shown");
}

void AdManager::HandleUserEarnedReward() {
  // Odul stays stored after paying.
  if (Odul) {
    // Runs a copy, so a callback that asks for another rewarded advert can replace Odul without
    // destroying the function being run.
    std::function<void()> c = Odul;
    c();
  }
}
