// AdOverlay: the drawn banner and full-screen adverts, their close button and the held pointer.
#include "engine/services/ad_overlay.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/services/ads.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace eng {
namespace {

// Canvas units: the reference width 1080 is matched to the screen width, so the banner keeps the
// 320 x 50 proportions on every screen.
constexpr float kBannerHeight = 1080.f * 50.f / 320.f;
// Over any canvas a game would use.
constexpr int kSortOrder = 30000;

// Text for one made-up advert: name becomes the card's title and line its body. Both point at
// string literals, so a Product owns nothing.
struct Product {
  const char* name;
  const char* line;
};
// Made-up products; each full-screen showing takes the next one.
constexpr Product kProducts[] = {
    {"Sunny Socks", "Warm toes on cold sand. Now in mango!"},
    {"Pebble Phone Case", "Drops into the sea? It floats."},
    {"Gull-Proof Picnic", "The basket seagulls cannot open."},
    {"Wave Watch", "Tells the time and the tide."},
};
// Taken from the array itself, so adding or removing a product keeps the rotation in
// ShowFullScreen within range.
constexpr int kProductCount = int(sizeof(kProducts) / sizeof(kProducts[0]));

// Creates a child of parent and places it by anchors. Where the two anchors differ on an axis the
// element stretches with its parent, and size is then added to the stretched length: 0 fills the
// parent and a negative value insets it. Where they are equal, size is the plain length. The scene
// keeps the object; callers get a bare pointer to decorate or store in a handle.
GameObject* Element(Scene& scene, const char* name, GameObject* parent, Vec2 anchor_min,
                    Vec2 anchor_max, Vec2 pivot, Vec2 size, Vec2 position) {
  GameObject* go = scene.CreateObject(name, parent->transform());
  RectTransform* rt = go->AddComponent<RectTransform>();
  rt->anchor_min = anchor_min;
  rt->anchor_max = anchor_max;
  rt->pivot = pivot;
  rt->size_delta = size;
  rt->set_anchored_position(position);
  return go;
}

// A radius of half the side turns a square into a disc, which is how the sun (200 wide, radius
// 100) and the close button (130 wide, radius 65) are made.
Image* Fill(GameObject* go, Color color, float radius = 0.f) {
  Image* image = go->AddComponent<Image>();
  image->color = color;
  image->corner_radius = radius;
  return image;
}

Text* Label(GameObject* go, const std::string& text, float size, Color color,
            Alignment alignment = Alignment::kMiddleCenter) {
  Text* t = go->AddComponent<Text>();
  t->text = text;
  t->font_size = size;
  t->color = color;
  t->alignment = alignment;
  // Text is kept out of pointer hit tests, so a label never takes a hit meant for the shape under
  // it.
  t->raycast_target = false;
  return t;
}

// The small "Ad" mark every advert carries, at the top-left corner of `parent`.
void AdMark(Scene& scene, GameObject* parent, float size) {
  // All measures scale with size: the card's mark, at 64, is 102.4 by 64 and sits 19.2 in from the
  // left and the top.
  GameObject* mark = Element(scene, "Ad Mark", parent, {0, 1}, {0, 1}, {0, 1}, {size * 1.6f, size},
                             {size * 0.3f, -size * 0.3f});
  Fill(mark, Color(1.f, 0.85f, 0.2f, 1.f), size * 0.25f);
  GameObject* text = Element(scene, "Text", mark, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(text, "Ad", size * 0.7f, Color(0.15f, 0.12f, 0.1f, 1.f));
}

}  // namespace

// The element tree is built before the scene is handed to the UI, so the UI never receives a
// half-made overlay.
AdOverlay::AdOverlay() : scene_(std::make_unique<Scene>("Adverts")) {
  Build();
  if (Context* context = CurrentContext()) context->ui->AddOverlay(scene_.get());
}

// The UI is told to drop the scene here because scene_ is destroyed only after this body ends;
// otherwise the UI would be left with a pointer to a freed scene.
AdOverlay::~AdOverlay() {
  if (Context* context = CurrentContext()) context->ui->RemoveOverlay(scene_.get());
}

// Runs once, from the constructor. It makes every element up front and leaves the banner, the card
// and the close button inactive; Frame then only switches them and changes texts. The handles
// stored here are what Frame and the accessors rely on.
void AdOverlay::Build() {
  Scene& s = *scene_;
  GameObject* root = s.CreateObject("Advert Canvas");
  Canvas* canvas = root->AddComponent<Canvas>();
  canvas->sort_order = kSortOrder;
  canvas->portrait_column = true;  // with the game's UI when the phone is turned

  // Banner strip.
  GameObject* banner =
      Element(s, "Banner", root, {0, 0}, {1, 0}, {0.5f, 0}, {0, kBannerHeight}, {0, 0});
  Fill(banner, Color(0.1f, 0.62f, 0.7f, 1.f));
  AdMark(s, banner, kBannerHeight * 0.32f);
  // Being 1.4 banner heights narrower than the strip and shifted right by 0.2, the line starts 0.9
  // heights (about 152 units) from the left edge, clear of the Ad mark, which ends near 103.
  GameObject* line = Element(s, "Line", banner, {0, 0}, {1, 1}, {0.5f, 0.5f},
                             {-kBannerHeight * 1.4f, 0}, {kBannerHeight * 0.2f, 0});
  Label(line, "Sunny Socks: warm toes on sand", kBannerHeight * 0.26f, Color(1.f),
        Alignment::kMiddleLeft);
  GameObject* shop =
      Element(s, "Shop", banner, {1, 0.5f}, {1, 0.5f}, {1, 0.5f},
              {kBannerHeight * 1.3f, kBannerHeight * 0.6f}, {-kBannerHeight * 0.2f, 0});
  Fill(shop, Color(1.f, 0.5f, 0.3f, 1.f), kBannerHeight * 0.3f);
  GameObject* shop_text = Element(s, "Text", shop, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(shop_text, "Shop", kBannerHeight * 0.28f, Color(1.f));
  banner->SetActive(false);
  banner_ = banner;

  // Full-screen advert: the dimmed screen catches nothing itself; input is held as a whole.
  GameObject* full = Element(s, "Full Screen", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Fill(full, Color(0.f, 0.f, 0.f, 0.65f));
  GameObject* card =
      Element(s, "Card", full, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {880, 1180}, {0, 0});
  Fill(card, Color(1.f, 0.97f, 0.9f, 1.f), 56.f);
  AdMark(s, card, 64.f);
  GameObject* picture =
      Element(s, "Picture", card, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {640, 420}, {0, -140});
  Fill(picture, Color(0.35f, 0.78f, 0.85f, 1.f), 40.f);
  GameObject* sun =
      Element(s, "Sun", picture, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}, {0, 30});
  Fill(sun, Color(1.f, 0.82f, 0.25f, 1.f), 100.f);
  GameObject* title = Element(s, "Title", card, {0, 1}, {1, 1}, {0.5f, 1}, {-120, 110}, {0, -600});
  // Title, body and status start empty. ShowFullScreen fills the first two, and Frame rewrites the
  // status while an advert is up.
  title_ = Label(title, "", 72.f, Color(0.15f, 0.12f, 0.1f, 1.f));
  GameObject* body = Element(s, "Body", card, {0, 1}, {1, 1}, {0.5f, 1}, {-140, 200}, {0, -720});
  body_ = Label(body, "", 44.f, Color(0.3f, 0.27f, 0.25f, 1.f), Alignment::kUpperCenter);
  GameObject* status = Element(s, "Status", card, {0, 0}, {1, 0}, {0.5f, 0}, {-120, 110}, {0, 90});
  status_ = Label(status, "", 52.f, Color(0.85f, 0.35f, 0.2f, 1.f));
  // Centred 40 units in from the card's top-right corner with a half-width of 65, so the button
  // sticks out 25 units past both edges.
  GameObject* close =
      Element(s, "Close", card, {1, 1}, {1, 1}, {0.5f, 0.5f}, {130, 130}, {-40, -40});
  Fill(close, Color(0.2f, 0.18f, 0.17f, 0.92f), 65.f);
  GameObject* cross = Element(s, "Text", close, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Label(cross, "X", 64.f, Color(1.f));
  close->SetActive(false);
  close_ = close;
  full->SetActive(false);
  full_screen_ = full;
}

// Called by Frame once per change of top advert, not per frame, because each call moves on to the
// next product.
void AdOverlay::ShowFullScreen(FullScreenAd* ad) {
  // The count is read before it is raised: showings 1 to 4 use products 0 to 3, and the fifth
  // starts again at 0.
  const Product& p = kProducts[shown_count_++ % kProductCount];
  title_->text = p.name;
  body_->text = ad->rewarded() ? std::string(p.line) + "\nWatch to the end to earn your reward."
                               : std::string(p.line);
}

void AdOverlay::Frame(InputState& input) {
  // May be null; the pointer is borrowed from the network, which does not own adverts either.
  FullScreenAd* ad = AdNetwork::top_overlay();
  // Visibility is still that of the previous Frame here, so a tap counts only if the button was
  // already on screen when it ended.
  if (ad) {
    // The close tap is read before the game's pointer is held, and only the overlay sees it.
    if (close_->active_in_hierarchy() && ad->can_close() && input.pointer_up()) {
      // Both the press and the release must fall inside the button, so a finger that slides on or
      // off it does not close the advert.
      const RectTransform* rt = RectTransform::Of(close_.get());
      if (rt->ContainsWorldPoint(input.pointer_press_position()) &&
          rt->ContainsWorldPoint(input.pointer_position()))
        ad->Close();
    }
  }
  // Called on every frame with the current answer, which also lets go of the pointer. After a
  // closing tap the count may be 0, but ad still holds the old pointer, so the release of that
  // same tap is withheld from the game; the hold ends on the next Frame.
  input.HoldPointer(AdNetwork::open_overlays() > 0 || ad);

  ad = AdNetwork::top_overlay();  // the tap may have closed it
  // Closing the top advert can uncover another one opened earlier, which also counts as a change
  // and gets a fresh product.
  if (ad != shown_ad_) {
    shown_ad_ = ad;
    if (ad) ShowFullScreen(ad);
  }
  full_screen_->SetActive(ad != nullptr);
  if (ad) {
    close_->SetActive(ad->can_close());
    // Rounds up so the count shows whole seconds still to go: 4.2 gives 5. The small subtraction
    // keeps float error from adding a second, so 4.00005 gives 4, not 5.
    const int left = int(std::ceil(ad->countdown_left() - 1e-4f));
    if (ad->rewarded())
      status_->text = ad->can_close() ? "Reward earned!" : "Reward in " + std::to_string(left);
    else
      status_->text = ad->can_close() ? "Thanks for watching" : "Close in " + std::to_string(left);
  }
  banner_->SetActive(AdNetwork::shown_banner() != nullptr);
  // Comes after all flags and texts are set, so the refresh works on this frame's state.
  Ctx().ui->Refresh(*scene_);
}

// These three test the whole parent chain: the close button's own flag can stay on after its
// advert goes, yet it reports hidden because the full-screen element is off.
bool AdOverlay::banner_visible() const { return banner_->active_in_hierarchy(); }
bool AdOverlay::full_screen_visible() const { return full_screen_->active_in_hierarchy(); }
bool AdOverlay::close_visible() const { return close_->active_in_hierarchy(); }
Rect AdOverlay::banner_rect() const { return RectTransform::Of(banner_.get())->GetScreenRect(); }
Rect AdOverlay::close_rect() const { return RectTransform::Of(close_.get())->GetScreenRect(); }
const std::string& AdOverlay::card_title() const { return title_->text; }
const std::string& AdOverlay::card_status() const { return status_->text; }

}  // namespace eng
