/*
 * Runs a full-screen promotion that serves as the device's advertisement provider. Create builds
 * the canvas once with its window hidden, and Awake registers the component. Both kinds of
 * advertisement start in Open, which resets the countdown and shows the window; Update then runs
 * the clock and Animate redraws from it. Closing or skipping ends in Finish, which hides the
 * window and answers the caller waiting for a reward, if there is one.
 */
#include "ui/house_ad_screen.h"
#include "ui/menu_texts.h"

#include <cmath>
#include <utility>

#include "economy/ads_network_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/ui/ui_factory.h"
#include "services/click_on_links.h"
#include "ui/store_page.h"

namespace bf {

namespace {

constexpr Color SKY_TOP = Color::FromRGB(0x4FC3F7);
constexpr Color GRASS = Color::FromRGB(0x7CC242);

// A round cartoon chicken: body, comb, beak and an eye.
RectTransform* CreateRacer(Transform* parent, const std::string& name, Color body, float size) {
  RectTransform* root = ui::CreateRect(parent, name);
  root->Place({0, 0}, {0, 0}, {size, size});
  ui::CreateImage(root->transform(), "Body", body, Image::Shape::Ellipse)
      ->GetComponent<RectTransform>()
      ->Stretch();
  // Positions and sizes are fractions of the body size, so the whole bird scales together: at size
  // 90 the comb sits at (10.8, 45) and measures 27 by 22.5.
  auto place = [&](const char* part, Color c, Vector2 at, Vector2 s) {
    ui::CreateImage(root->transform(), part, c, Image::Shape::Ellipse)
        ->GetComponent<RectTransform>()
        ->Place({0.5f, 0.5f}, at * size, s * size);
  };
  place("Comb", ui::style::Red, {0.12f, 0.5f}, {0.3f, 0.25f});
  place("Beak", ui::style::Yellow, {0.55f, 0.05f}, {0.25f, 0.16f});
  place("Eye", ui::style::Ink, {0.25f, 0.18f}, {0.12f, 0.12f});
  return root;
}

void BuildScene(HouseAdScreen& ad, Transform* window) {
  RectTransform* sky =
      ui::CreateImage(window, "Sky", SKY_TOP, Image::Shape::Rectangle)->GetComponent<RectTransform>();
  sky->Stretch();
  RectTransform* grass =
      ui::CreateImage(window, "Grass", GRASS, Image::Shape::Rectangle)->GetComponent<RectTransform>();
  // Anchored to the bottom 32% of the window with zero offsets, so the strip follows the window's
  // size.
  grass->SetAnchors({0, 0}, {1, 0.32f});
  grass->SetOffsetMin({0, 0});
  grass->SetOffsetMax({0, 0});
  const Color bodies[] = {Color::white(), ui::style::Yellow, Color::FromRGB(0xF2994A)};
  // Sizes come out as 90, 76 and 62; Animate moves the racers by index, so the order here ties
  // each colour to a lane and a speed.
  for (int i = 0; i < 3; ++i)
    ad.racers[i].Reset(CreateRacer(window, "Racer" + std::to_string(i), bodies[i], 90.0f - 14 * i));
  Text* title = ui::CreateText(window, "Title", "BRAWLFIELD", 96, ui::style::Yellow);
  title->outlineColor = ui::style::Outline;
  title->outlineWidth = 6;
  RectTransform* titleRect = title->GetComponent<RectTransform>();
  titleRect->Place({0.5f, 0.72f}, {0, 0}, {900, 130});
  ad.title.Reset(titleRect);
  Text* tagline = ui::CreateText(window, "Tagline", menu_text::Get("ad_tagline"), 34, Color::white());
  tagline->outlineColor = ui::style::Outline;
  tagline->outlineWidth = 3;
  tagline->GetComponent<RectTransform>()->Place({0.5f, 0.56f}, {0, 0}, {1100, 60});
  Text* storeLink = ui::CreateText(window, "StoreLink", "Get it on the store  >", 28, ui::style::Yellow);
  storeLink->outlineColor = ui::style::Outline;
  storeLink->outlineWidth = 3;
  storeLink->GetComponent<RectTransform>()->Place({0.5f, 0.47f}, {0, 0}, {520, 48});
  // Attached without an address; Open fills it in at each showing.
  ad.storeLink.Reset(ClickOnLinks::Attach(*storeLink, ""));
  Text* countdown = ui::CreateText(window, "Countdown", "", 30, Color::white());
  countdown->outlineColor = ui::style::Outline;
  countdown->outlineWidth = 3;
  countdown->GetComponent<RectTransform>()->Place({1, 1}, {-40, -40}, {420, 50});
  countdown->alignment = TextAnchor::MiddleRight;
  ad.countdownLabel.Reset(countdown);
  Button* close = ui::CreateButton(window, "CloseButton", menu_text::Get("ad_close"), ui::style::Green);
  close->GetComponent<RectTransform>()->Place({0.5f, 0.14f}, {0, 0}, {300, 84});
  close->onClick.Subscribe(&ad, [&ad] { ad.OnCloseClick(); });
  ad.closeButton.Reset(close);
  Button* skip = ui::CreateButton(window, "SkipButton", menu_text::Get("ad_skip"), ui::style::Red);
  skip->GetComponent<RectTransform>()->Place({0, 1}, {40, -40}, {160, 60});
  skip->onClick.Subscribe(&ad, [&ad] { ad.OnSkipClick(); });
  ad.skipButton.Reset(skip);
}

}  // namespace

// Looks the canvas up by name first, so repeated calls share one overlay and one provider instead
// of stacking new ones.
HouseAdScreen* HouseAdScreen::Create() {
  World& world = Device::Current().world();
  if (GameObject* existing = world.Find(CANVAS_NAME))
    if (auto* ad = existing->GetComponent<HouseAdScreen>()) return ad;
  GameObject* canvas = ui::CreateCanvas(CANVAS_NAME, {1280, 720}, 1000);
  canvas->MarkDontDestroyOnLoad();
  auto* ad = canvas->AddComponent<HouseAdScreen>();
  RectTransform* window = ui::CreateRect(canvas->transform(), "Window");
  window->Stretch();
  ad->window.Reset(window->gameObject());
  BuildScene(*ad, window->transform());
  // Only the window is switched off. The component sits on the canvas, which stays active between
  // advertisements.
  window->gameObject()->SetActive(false);
  return ad;
}

void HouseAdScreen::Awake() { AdsNetworkController::SetProvider(this); }

void HouseAdScreen::OnDestroy() {
  // Another network may have taken the provider's place since Awake; its registration is left
  // alone.
  if (AdsNetworkController::provider() == this) AdsNetworkController::SetProvider(nullptr);
  // A reward request still open is answered with false, so its caller is not left waiting after
  // the overlay goes.
  if (done_) std::exchange(done_, {})(false);
}

void HouseAdScreen::ShowInterstitial() { Open(false); }

// The callback is stored before opening and stays in done_ until Finish or OnDestroy takes it out.
void HouseAdScreen::ShowRewarded(RewardedDone done) {
  done_ = std::move(done);
  Open(true);
}

// Resets all the state of a showing, so nothing carries over from the previous one, and ends with
// Animate so that the first picture already has the right countdown and labels.
void HouseAdScreen::Open(bool rewarded) {
  showing_ = true;
  rewarded_ = rewarded;
  secondsLeft_ = rewarded ? REWARDED_SECONDS : INTERSTITIAL_SECONDS;
  shownFor_ = 0.0f;
  if (GameObject* w = window.get()) w->SetActive(true);
  // The catalog names the store page once it has loaded.
  if (ClickOnLinks* link = storeLink.get()) {
    // Read at each opening rather than once in BuildScene, because the address may arrive later;
    // while it is empty the link is hidden.
    link->LinkID = StorePageUrl();
    link->gameObject()->SetActive(!link->LinkID.empty());
  }
  // An interstitial has no skip button: it ends through the close button after its countdown.
  if (Button* b = skipButton.get()) b->gameObject()->SetActive(rewarded);
  if (Button* b = closeButton.get()) b->gameObject()->SetActive(false);
  Animate();
}

void HouseAdScreen::Update() {
  if (!showing_) return;
  // Real seconds: a paused match does not stop the countdown.
  shownFor_ += Time::unscaledDeltaTime();
  // Clamped at zero, which is the value Animate and OnCloseClick take as finished.
  secondsLeft_ = std::max(0.0f, secondsLeft_ - Time::unscaledDeltaTime());
  Animate();
}

// Draws everything from secondsLeft_ and shownFor_ without changing them, so it can be called at
// any moment of a showing.
void HouseAdScreen::Animate() {
  bool ready = secondsLeft_ <= 0.0f;
  if (Text* t = countdownLabel.get()) {
    // Rounded up, so 4.2 seconds read as 5 and the label does not reach 0 before the button
    // appears.
    int left = static_cast<int>(std::ceil(secondsLeft_));
    t->text = ready ? (rewarded_ ? menu_text::Get("ad_reward_ready") : "")
                    : menu_text::Get(rewarded_ ? "ad_reward_in" : "ad_close_in") + " " + std::to_string(left);
  }
  if (Button* b = closeButton.get()) {
    b->gameObject()->SetActive(ready);
    if (Text* label = b->gameObject()->GetComponentInChildren<Text>())
      label->text = menu_text::Get(rewarded_ ? "ad_collect" : "ad_close");
  }
  if (RectTransform* t = title.get())
    t->anchoredPosition = {0, 12.0f * std::fabs(std::sin(shownFor_ * 4.0f))};
  for (int i = 0; i < 3; ++i) {
    RectTransform* r = racers[i].get();
    if (!r) continue;
    // Position across the window as a share of its width. The remainder runs from 0 to 1.2 and is
    // shifted by 0.1, so a racer travels from -0.1 to 1.1 and wraps around outside the edges.
    // Racer 1 after 2 seconds: 2 * 0.27 + 0.3 = 0.84, less 0.1 is 0.74.
    float lap = std::fmod(shownFor_ * (0.22f + 0.05f * i) + 0.3f * i, 1.2f) - 0.1f;
    float hop = std::fabs(std::sin(shownFor_ * (9.0f + i))) * 26.0f;
    // Equal anchors pin the racer to a single point. Lanes lie at 0.2, 0.15 and 0.1 of the height,
    // and the hop of up to 26 units is added on top.
    r->anchorMin = r->anchorMax = {lap, 0.2f - 0.05f * i};
    r->anchoredPosition = {0, hop};
  }
}

void HouseAdScreen::OnCloseClick() {
  // The countdown is checked here as well as by hiding the button, since the method is public. An
  // interstitial passes false because it has no reward.
  if (showing_ && secondsLeft_ <= 0.0f) Finish(rewarded_);
}

void HouseAdScreen::OnSkipClick() {
  if (showing_) Finish(false);
}

// The order matters: the showing is over and the window hidden before the callback runs, so a
// callback that asks for another advertisement finds the provider ready and its new window is not
// closed again.
void HouseAdScreen::Finish(bool rewarded) {
  showing_ = false;
  if (GameObject* w = window.get()) w->SetActive(false);
  // The exchange empties done_ before the call, so the answer is given once and a callback stored
  // during the call is kept.
  if (done_) std::exchange(done_, {})(rewarded);
}

}  // namespace bf
