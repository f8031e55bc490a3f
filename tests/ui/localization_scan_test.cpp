// No text a player reads bypasses the languages: with Russian chosen, every label of the menu
// pages, the shop, the match screen and its panels and result tables reads Russian. Latin words
// pass only where the Russian texts themselves use them, or in data (map names, player names).
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "camera_input/flight_readout.h"
#include "data/data_model.h"
#include "hud_fixture.h"
#include "menu_test_fixture.h"
#include "platform/core/world.h"
#include "platform/ui/input_field.h"
#include "services/localization_manager.h"
#include "ui/match_panels.h"
#include "ui/menu_texts.h"

namespace bf::test {
namespace {

std::set<std::string> LatinWords(const std::string& text) {
  static const std::regex word("[A-Za-z]{2,}");
  std::set<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
    out.insert(it->str());
  return out;
}

// Latin words that Russian players read anyway: those of the Russian texts, the game's name,
// the language picker's "English", the pause sign and the names the catalog gives its maps.
std::set<std::string> AllowedWords() {
  std::set<std::string> allowed{"BRAWLFIELD", "Brawlfield", "English", "II"};
  for (const auto& [key, text] : LocalizatioManager::localizedStringsRussian())
    for (const std::string& w : LatinWords(text)) allowed.insert(w);
  if (DataModel* catalog = DataModel::instance())
    for (const Map& m : catalog->Maps)
      for (const std::string& w : LatinWords(m.name)) allowed.insert(w);
  return allowed;
}

bool UnderInputField(Transform* t) {
  for (; t; t = t->parent())
    if (t->gameObject()->GetComponent<InputField>()) return true;
  return false;
}

// Every label (shown or not) whose text has a Latin word that is not allowed.
std::vector<std::string> EnglishLabels(World& world, const std::set<std::string>& skipNames = {}) {
  std::set<std::string> allowed = AllowedWords();
  std::vector<std::string> found;
  for (Text* t : world.FindObjectsOfType<Text>(true)) {
    if (UnderInputField(t->transform()) || skipNames.count(t->gameObject()->name())) continue;
    for (const std::string& w : LatinWords(t->plainText()))
      if (!allowed.count(w)) {
        found.push_back(t->gameObject()->name() + ": " + t->plainText());
        break;
      }
  }
  return found;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += "\n  " + l;
  return out;
}

TEST(LocalizationScan, EveryMenuPageAndTheShopReadRussian) {
  MenuDevice player("scan");
  Device::Scope scope(player.device);
  menu_text::SetLanguage("ru");
  player.device.scenes().LoadNow(scene_names::MAIN_MENU);
  for (int i = 0; i < 5; ++i) player.device.Tick();
  // The version label shows the build's version; the shop's tiles name an item only while no
  // picture of it exists (headless).
  auto found = EnglishLabels(player.device.world(), {"VersionLabel", "Title"});
  EXPECT_TRUE(found.empty()) << "English left on the menu:" << Join(found);
}

class MatchScreenScan : public HudTest {
 protected:
  void Open(GameMode mode) {
    LocalizatioManager::SetLanguageKey(LanguageKey::Russian);
    StartMatch(mode);
    BuildMatchPanels();  // team choice, death window, player lists, result tables, pause
  }
};

TEST_F(MatchScreenScan, TheHudPanelsAndResultTablesReadRussian) {
  Open(GameMode::CaptureFlag);
  auto found = EnglishLabels(device.world(), {"PlayerName", "Name"});
  EXPECT_TRUE(found.empty()) << "English left on the match screen:" << Join(found);
}

// The inventory, its placing buttons, the save panel, the guards' call and the flight readout.
TEST_F(MatchScreenScan, TheSandboxPanelsAndTheFlightReadoutReadRussian) {
  Open(GameMode::Sandbox);
  window->ShowInventary(true);
  auto found = EnglishLabels(device.world(), {"PlayerName", "Name"});
  EXPECT_TRUE(found.empty()) << "English left on the sandbox screen:" << Join(found);
  std::set<std::string> allowed = AllowedWords();
  for (const std::string& w : LatinWords(FlightReadout::Line(120, 35, 0.6f, true)))
    EXPECT_TRUE(allowed.count(w)) << w;
}

}  // namespace
}  // namespace bf::test
