// Stand-in advert network: settings, load state, overlay countdowns and queued events.
#include "engine/services/ads.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/core/boundary.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace eng {
namespace {

// Holds the network's state and runs each advert from load to close. Settings are read from disk
// on first use and then shared by all adverts. Banners list themselves for their whole lifetime,
// full-screen adverts only between Show and Close or destruction, and the overlay picks what to
// draw from the ends of those lists. Poll drives the rest: it runs the countdown, queues the
// reward and closing events, and then calls the game's callbacks.
AdNetworkSettings& Current() {
  static AdNetworkSettings settings = LoadAdNetworkSettings();
  return settings;
}

}  // namespace

AdNetworkSettings ParseAdNetworkSettings(const std::string& text, const std::string& file) {
  AdNetworkSettings s;
  // With exceptions turned off, the parser returns a discarded value on bad JSON, which the next
  // line turns into an error that names the file.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw std::runtime_error(file + ": not a JSON object");
  auto str = [&](const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_string()) throw std::runtime_error(file + ": " + key + " must be a string");
    out = j[key].get<std::string>();
  };
  auto flag = [&](const char* key, bool& out) {
    if (!j.contains(key)) return;
    if (!j[key].is_boolean())
      throw std::runtime_error(file + ": " + key + " must be true or false");
    out = j[key].get<bool>();
  };
  str("banner_unit_id", s.banner_unit_id);
  str("interstitial_unit_id", s.interstitial_unit_id);
  str("rewarded_unit_id", s.rewarded_unit_id);
  str("test_banner_unit_id", s.test_banner_unit_id);
  str("test_interstitial_unit_id", s.test_interstitial_unit_id);
  str("test_rewarded_unit_id", s.test_rewarded_unit_id);
  flag("test", s.test);
  flag("none_ready", s.none_ready);
  flag("auto_close", s.auto_close);
  if (j.contains("countdown_seconds")) {
    // The type test must come first, since get on a non-number would throw the library's own
    // error. Zero is accepted and ends the countdown at the first Poll.
    if (!j["countdown_seconds"].is_number() || j["countdown_seconds"].get<double>() < 0.0)
      throw std::runtime_error(file + ": countdown_seconds must be a number >= 0");
    s.countdown_seconds = j["countdown_seconds"].get<float>();
  }
  return s;
}

AdNetworkSettings LoadAdNetworkSettings() {
  const std::string file = Resources::root() + "/settings/ads.json";
  std::ifstream in(file);
  if (!in) {
    Log::Error("advert settings missing: " + file);
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  // Parsing fills a local object, so one bad value discards the whole file: the result is either
  // fully parsed or all defaults, never a mix.
  try {
    return ParseAdNetworkSettings(text.str(), file);
  } catch (const std::exception& e) {
    Log::Error(std::string("advert settings unusable: ") + e.what());
    return {};
  }
}

// Moves in step with the length of showing_: Show, Close and the advert's destructor change both
// together.
int AdNetwork::open_overlays_ = 0;
std::vector<FullScreenAd*> AdNetwork::showing_;
std::vector<BannerView*> AdNetwork::banners_;

const AdNetworkSettings& AdNetwork::settings() { return Current(); }
// If this is the first use, Current reads the file before the given settings replace it.
void AdNetwork::Configure(AdNetworkSettings settings) { Current() = std::move(settings); }
void AdNetwork::set_none_ready(bool none_ready) { Current().none_ready = none_ready; }
void AdNetwork::set_auto_close(bool auto_close) { Current().auto_close = auto_close; }
int AdNetwork::open_overlays() { return open_overlays_; }

FullScreenAd* AdNetwork::top_overlay() { return showing_.empty() ? nullptr : showing_.back(); }

BannerView* AdNetwork::shown_banner() {
  // Searched from the newest, so hiding or destroying the latest banner brings back an older one
  // that is still showing.
  for (auto it = banners_.rbegin(); it != banners_.rend(); ++it)
    if ((*it)->is_showing()) return *it;
  return nullptr;
}

BannerView::BannerView(std::string unit_id, AdSize size, AdPosition position)
    : unit_id_(std::move(unit_id)), size_(size), position_(position) {
  // The list holds bare pointers, so the destructor has to take this one out again.
  AdNetwork::banners_.push_back(this);
}

BannerView::~BannerView() { std::erase(AdNetwork::banners_, this); }

void BannerView::LoadAd(const AdRequest&) {
  // With no fill, an earlier successful load is left as it was.
  if (!AdNetwork::settings().none_ready) loaded_ = true;
}

FullScreenAd::FullScreenAd(std::string unit_id) : unit_id_(std::move(unit_id)) {}

FullScreenAd::~FullScreenAd() {
  // An advert that is not showing has already left the list and the count, so lowering the count
  // again would put it out of step. Destruction while showing raises no closed event.
  if (!showing_) return;
  --AdNetwork::open_overlays_;
  std::erase(AdNetwork::showing_, this);
}

void FullScreenAd::LoadAd(const AdRequest&) {
  if (!AdNetwork::settings().none_ready) loaded_ = true;
}

void FullScreenAd::Show() {
  if (showing_) return;  // already on screen
  if (!loaded_) {
    Log::Warning("advert " + unit_id_ + " shown while not loaded");
    return;
  }
  showing_ = true;
  ++AdNetwork::open_overlays_;
  AdNetwork::showing_.push_back(this);
  // Clamped because settings passed to Configure do not go through the parser's range check.
  countdown_left_ = std::max(0.f, AdNetwork::settings().countdown_seconds);
  countdown_done_ = false;
}

void FullScreenAd::Close() {
  if (!can_close()) return;
  countdown_done_ = false;
  showing_ = false;
  loaded_ = false;  // one showing per load; nothing reloads it
  --AdNetwork::open_overlays_;
  std::erase(AdNetwork::showing_, this);
  Queue(&on_ad_closed, "advert closed");
}

// Keeps the address of the callback member, not a copy, so a handler assigned before delivery is
// the one that runs. The name is not copied either and must outlive the queue; callers pass
// literals.
void FullScreenAd::Queue(std::function<void()>* event, const char* name) {
  pending_.push_back({event, name});
}

void FullScreenAd::Poll(float dt) {
  if (showing_ && !countdown_done_) {
    countdown_left_ -= dt;
    // With 5 seconds and steps of 2 the time goes 3, 1, -1: the third Poll finishes it and sets it
    // to 0.
    if (countdown_left_ <= 0.f) {
      countdown_done_ = true;
      countdown_left_ = 0.f;
      // Queued before Close, so under auto_close the reward callback runs ahead of the closed one,
      // both in this same Poll.
      OnCountdownDone();
      if (AdNetwork::settings().auto_close) Close();
    }
  }
  // Callbacks may show or close adverts again; their events wait for the next Poll.
  std::vector<Pending> due;
  // Emptying pending_ first means events queued by a callback land in a fresh list and do not
  // disturb the loop.
  due.swap(pending_);
  for (const Pending& p : due) {
    // Runs a copy, so a callback may replace its own handler while it is running. An unset handler
    // is skipped.
    std::function<void()> fn = *p.event;
    if (fn) Guarded(p.name, fn);
  }
}

// The base version does nothing, so an interstitial finishes its countdown without a reward event.
void RewardedAd::OnCountdownDone() { Queue(&on_user_earned_reward, "advert reward"); }

}  // namespace eng
