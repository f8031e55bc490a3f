/*
 * Shows a card advertising another game when the remote configuration passes a chain of checks: an
 * active flag, an id that is neither empty, this app's own nor already tried, and a link that can
 * be opened. Awake subscribes OnConfigsLoaded to the configuration event. The try and hide buttons
 * both store a mark for that id and close the card, so a later configuration with the same id
 * leaves it hidden.
 */
#include "ui/new_game_banner.h"

#include "data/preference_keys.h"
#include "match/network_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/prefs/player_prefs.h"
#include "platform/services/system_info.h"
#include "platform/ui/text.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"
#include "ui/screen_manager.h"

namespace bf {

namespace {

// A missing key or a value of another type, such as a number for "Id", gives an empty string and
// no exception.
std::string StringOf(const Json& node, const char* key) {
  auto it = node.find(key);
  return it != node.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The preference key is made from gameId, so gameId has to be set before this is asked.
bool NewGameBanner::HasTried() const { return PlayerPrefs::GetInt(PrefKeys::HasTried(gameId), 0) == 1; }

void NewGameBanner::SetHasTried() { PlayerPrefs::SetInt(PrefKeys::HasTried(gameId), 1); }

void NewGameBanner::OnConfigsLoaded(const std::string& text) {
  if (!ScreenManager::IsInMenuScene()) return;
  // With exceptions turned off, malformed text gives a value that is not an object, so active
  // stays false and the card is hidden at the end.
  Json doc = Json::parse(text, nullptr, false);
  auto banner = doc.is_object() ? doc.find("NewGameBanner") : doc.end();
  bool active = false;
  if (doc.is_object() && banner != doc.end() && banner->is_object()) {
    auto flag = banner->find("IsActive");
    // The flag must be a real JSON boolean: the string "true" or the number 1 counts as not
    // active.
    active = flag != banner->end() && flag->is_boolean() && flag->get<bool>();
  }
  if (active) {
    gameId = StringOf(*banner, "Id");
    if (!gameId.empty() && gameId != SystemInfo::Current().applicationIdentifier() && !HasTried()) {
      gameUrl = StringOf(*banner, "AndroidUrl");
      // A link the game would refuse to open is no reason to show the banner.
      if (SystemInfo::IsOpenableUrl(gameUrl)) {
        if (gameTitle) gameTitle->text = StringOf(*banner, "gameTitle");
        if (GameObject* w = window.get()) w->SetActive(true);
        // Leaves before the final hide, which the other paths past the scene check reach.
        return;
      }
      if (!gameUrl.empty()) Log::Warn("banner: the advertised link is not http(s); the banner stays hidden");
    }
  }
  if (GameObject* w = window.get()) w->SetActive(false);
}

void NewGameBanner::OnTryBtn() {
  // Marked before the link is opened, so a failed opening does not bring the banner back.
  SetHasTried();
  if (GameObject* w = window.get()) w->SetActive(false);
  if (!SystemInfo::Current().OpenURL(gameUrl)) Log::Warn("banner: the link could not be opened");
}

void NewGameBanner::OnHideBtn() {
  SetHasTried();
  if (GameObject* w = window.get()) w->SetActive(false);
}

void NewGameBanner::Awake() {
  if (GameObject* w = window.get()) w->SetActive(false);
  NetworkManager::ConfigsLoaded().Subscribe(this, [this](const std::string& text) { OnConfigsLoaded(text); });
}

NewGameBanner* BuildNewGameBanner(Transform* page) {
  using namespace menu_kit;
  // The holder stays active and listens; the card shows only for a game worth it.
  RectTransform* holder = ui::CreateRect(page, "NewGameBanner");
  // Anchored to the page's top left corner, 220 to the right and 420 down.
  panel_kit::Place(holder, {0, 1}, {220, -420}, {380, 150});
  Image* card = Card(holder->transform(), "BannerWindow", {0, 0}, {380, 150});
  card->color = Color::FromRGB(0xDFF3FF);
  card->gameObject()->SetActive(false);
  auto* banner = holder->gameObject()->AddComponent<NewGameBanner>();
  banner->window.Reset(card->gameObject());
  Transform* t = card->transform();
  Image* badge = panel_kit::Box(t, "NewBadge", {0, 1}, {50, -22}, {76, 32}, ui::style::Red);
  badge->outlineWidth = 2;
  panel_kit::Title(badge->transform(), "Text", menu_text::Get("new"), 18, CENTER, {}, {70, 28});
  Text* title = panel_kit::Label(t, "BannerTitle", "", 26, CENTER, {0, 22}, {340, 40}, true);
  banner->gameTitle.Reset(title);
  // The plain banner pointer holds because the click subscription belongs to the banner and ends
  // with it.
  Pill(*banner, t, "TryButton", menu_text::Get("try"), CENTER, {-80, -38}, {150, 54}, ui::style::Green,
       [banner] { banner->OnTryBtn(); });
  Pill(*banner, t, "HideBannerButton", menu_text::Get("hide"), CENTER, {80, -38}, {150, 54}, QUIET,
       [banner] { banner->OnHideBtn(); });
  return banner;
}

}  // namespace bf
