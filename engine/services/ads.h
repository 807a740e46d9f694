// Stand-in advert network: the banner, interstitial and rewarded formats the game calls. This is
// the adverts' state; AdOverlay (ad_overlay.h) draws it and owns the close button. Nothing leaves
// the machine.
//
//  - A banner shows at the bottom as soon as it is loaded, until Hide (Show brings it back) or
//    until it is destroyed.
//  - LoadAd completes at once, unless the network is set to have no fill: then the advert never
//    becomes loaded. An advert stays loaded while its overlay is open (showing it again then does
//    nothing) and stops being loaded when it closes; nothing reloads it.
//  - Show opens a full-screen overlay with a countdown (AdNetworkSettings::countdown_seconds).
//    A rewarded advert earns its reward when the countdown runs out; closing is possible from
//    then on (Close), and with auto_close the overlay closes itself at that moment.
//  - Events are never raised inside the call that caused them: they are queued and delivered by
//    Poll, which the owner calls once per frame on the main thread, each through the callback
//    boundary. So advert callbacks always arrive at one fixed point of the frame.
// Threading: main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class FullScreenAd;
class BannerView;

struct AdNetworkSettings {
  std::string banner_unit_id;
  std::string interstitial_unit_id;
  std::string rewarded_unit_id;
  std::string test_banner_unit_id;
  std::string test_interstitial_unit_id;
  std::string test_rewarded_unit_id;
  bool test = false;        // use the test unit identifiers
  bool none_ready = false;  // no fill: no advert ever becomes loaded
  float countdown_seconds = 5.f;
  // Overlays close themselves when the countdown runs out. On for headless runs and tests, where
  // nobody taps the close button; the interactive apps turn it off.
  bool auto_close = true;
};

// Parses settings JSON; missing keys keep their defaults. Throws std::runtime_error naming the
// file on bad JSON or a value of the wrong kind.
AdNetworkSettings ParseAdNetworkSettings(const std::string& text, const std::string& file);
// Reads <assets>/settings/ads.json; on any fault logs one error and returns the defaults.
AdNetworkSettings LoadAdNetworkSettings();

class AdNetwork {
 public:
  static const AdNetworkSettings& settings();
  static void Configure(AdNetworkSettings settings);
  static void set_none_ready(bool none_ready);
  static void set_auto_close(bool auto_close);
  // Overlays currently open (interstitial or rewarded); game pointer input is held while > 0.
  static int open_overlays();

  // What the overlay draws: the full-screen advert opened last among those still showing, and the
  // banner created last among those showing (null when none).
  static FullScreenAd* top_overlay();
  static BannerView* shown_banner();

 private:
  friend class FullScreenAd;
  friend class BannerView;
  static int open_overlays_;
  static std::vector<FullScreenAd*> showing_;  // in the order they were opened
  static std::vector<BannerView*> banners_;    // in creation order
};

struct AdRequest {};  // the game builds every request with no options

enum class AdSize { kBanner };  // the standard 320x50 strip
enum class AdPosition { kBottom };

class BannerView {
 public:
  BannerView(std::string unit_id, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  void LoadAd(const AdRequest& request);
  void Show() { hidden_ = false; }
  void Hide() { hidden_ = true; }
  bool is_loaded() const { return loaded_; }
  // On screen: loaded and not hidden.
  bool is_showing() const { return loaded_ && !hidden_; }
  const std::string& unit_id() const { return unit_id_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }

 private:
  std::string unit_id_;
  AdSize size_;
  AdPosition position_;
  bool loaded_ = false;
  bool hidden_ = false;
};

// Shared state of the two overlay formats.
class FullScreenAd {
 public:
  explicit FullScreenAd(std::string unit_id);
  virtual ~FullScreenAd();
  FullScreenAd(const FullScreenAd&) = delete;
  FullScreenAd& operator=(const FullScreenAd&) = delete;

  void LoadAd(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  // Opens the overlay; does nothing (and logs a warning) when not loaded.
  void Show();
  bool is_showing() const { return showing_; }
  float countdown_left() const { return countdown_left_; }
  bool can_close() const { return showing_ && countdown_done_; }
  // The user's close button: only once the countdown has run out.
  void Close();
  // Advances the countdown by dt and delivers queued events (main thread, once per frame).
  void Poll(float dt);
  const std::string& unit_id() const { return unit_id_; }
  virtual bool rewarded() const { return false; }

  std::function<void()> on_ad_closed;

 protected:
  virtual void OnCountdownDone() {}
  void Queue(std::function<void()>* event, const char* name);

 private:
  struct Pending {
    std::function<void()>* event;
    const char* name;
  };
  std::string unit_id_;
  bool loaded_ = false;
  bool showing_ = false;
  float countdown_left_ = 0.f;
  bool countdown_done_ = false;
  std::vector<Pending> pending_;
};

class InterstitialAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
 public:
  using FullScreenAd::FullScreenAd;
  std::function<void()> on_user_earned_reward;
  bool rewarded() const override { return true; }

 protected:
  void OnCountdownDone() override;
};

}  // namespace eng
