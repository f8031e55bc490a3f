/*
 * Builds a page of four record rows and refills their numbers each time the page is shown. Level,
 * wins and survival score come from the data and storage classes, while kills live in a
 * PlayerPrefs counter that a subscription raises as kills are credited. That counting runs apart
 * from the page, so CountOurKills has to be called for the total to grow, whether or not the page
 * is ever built.
 */
#include "ui/highscores_screen.h"

#include "data/data_model.h"
#include "data/preference_keys.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/text.h"
#include "services/gps_controller.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace menu_kit;

// Returns the value label rather than the row, because that is the part OnShow rewrites; it reads
// 0 until then.
Text* Record(Transform* t, const char* key, float y, Color plate) {
  Image* row = panel_kit::Box(t, std::string("Record_") + key, CENTER, {0, y}, {640, 70}, plate);
  row->outlineWidth = 2.5f;
  Caption(row->transform(), "Caption", key, {0, 0.5f}, {190, 0}, {340, 40}, 26)->alignment =
      TextAnchor::MiddleLeft;
  return panel_kit::Title(row->transform(), "Value", "0", 36, {1, 0.5f}, {-90, 0}, {160, 50});
}

}  // namespace

int HighscoresScreen::TotalKills() { return PlayerPrefs::GetInt(PrefKeys::TotalKills, 0); }

void HighscoresScreen::CountOurKills() {
  struct Counted {
    bool done = false;
  };
  // The flag is kept per device: a second call on the same device would subscribe again and count
  // each kill twice.
  bool& done = Device::Current().Get<Counted>().done;
  if (done) return;
  done = true;
  GameController::PlayerMakeKill().Subscribe([] {
    int kills = TotalKills();
    // At INT32_MAX the count stays put, since adding one more would overflow a signed int.
    if (kills < INT32_MAX) PlayerPrefs::SetInt(PrefKeys::TotalKills, kills + 1);
  });
}

void HighscoresScreen::OnShow() {
  BaseScreen::OnShow();
  if (levelValue) levelValue->text = std::to_string(DataModel::CurrentPlayerLevel());
  if (winsValue) winsValue->text = std::to_string(StorageController::WinsCount());
  if (killsValue) killsValue->text = std::to_string(TotalKills());
  if (survivalValue) survivalValue->text = std::to_string(StorageController::survivalScore());
}

HighscoresScreen* BuildHighscoresScreen(Transform* canvas) {
  auto* s = TitledPage<HighscoresScreen>(canvas, "HighscoresScreen", "highscores");
  Transform* page = s->transform();
  Transform* t = Card(page, "RecordsCard", {0, -20}, {760, 420})->transform();
  // Rows are 70 high and 90 apart, which leaves gaps of 20.
  s->levelValue.Reset(Record(t, "level", 135, Color::FromRGB(0xFFE7A3)));
  s->winsValue.Reset(Record(t, "wins", 45, Color::FromRGB(0xCFE8FF)));
  s->killsValue.Reset(Record(t, "kills", -45, Color::FromRGB(0xFFD0C9)));
  s->survivalValue.Reset(Record(t, "survival", -135, Color::FromRGB(0xD5F5C8)));
  Pill(*s, page, "LeaderboardButton", menu_text::Get("leaderboard_btn"), BOTTOM, {0, 52}, {300, 64}, PURPLE,
       [] {
         if (GPSController* gps = GPSController::instance()) gps->ShowLeaderboard();
       });
  return s;
}

}  // namespace bf
