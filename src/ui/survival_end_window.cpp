/*
 * Builds the hidden end window of a zombie survival match and fills it when the match reports its
 * result. Awake subscribes to ZombieManager's SurvivalFinished event, and OnSurvivalFinished then
 * stores the score, writes the labels, opens the window, pays the reward and schedules the ads.
 * Opening, paying and the ads come from FinalTableBase, which the team-fight table shares.
 */
#include "ui/survival_end_window.h"
#include "ui/menu_texts.h"

#include <string>

#include "data/match_state.h"
#include "data/storage_controller.h"
#include "match/match_scene.h"
#include "match/zombie_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui_factory.h"

namespace bf {

namespace {

// One centred line of text hung from the card's top edge, so y is negative and grows downwards.
// The box is one and a half times the letter size: 48 units high for size 32, 60 for the score's
// size 40.
Text* Row(Transform* card, const std::string& name, float y, float size = 32) {
  Text* t = ui::CreateText(card, name, "", size);
  t->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, y}, {620, size * 1.5f});
  return t;
}

// Holds no data; it serves only as the template argument that names this window's registration
// with BuildInEveryMapScene.
struct SurvivalSceneTag {};

}  // namespace

// The component sits on the canvas, while `window` refers to the full-screen shade below it. Only
// the shade is switched off at the end, so the object that listens for the result stays active
// while nothing is drawn.
SurvivalEndWindow* SurvivalEndWindow::Build() {
  GameObject* canvas = ui::CreateCanvas("SurvivalEndCanvas", {1280, 720}, 40);
  auto* w = canvas->AddComponent<SurvivalEndWindow>();
  Image* shade = ui::CreateImage(canvas->transform(), "Window", Color(0.05f, 0.12f, 0.05f, 0.7f),
                                 Image::Shape::Rectangle);
  shade->GetComponent<RectTransform>()->Stretch();
  w->window.Reset(shade->gameObject());
  Image* card = ui::CreatePanel(shade->transform(), "Card");
  card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {700, 580});
  Text* title =
      ui::CreateText(card->transform(), "Title", menu_text::Get("survival_lost"), 48, ui::style::Red);
  title->outlineColor = ui::style::Outline;
  title->outlineWidth = 4;
  title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -50}, {660, 70});
  w->titleLabel.Reset(title);
  w->wavesLabel.Reset(Row(card->transform(), "Waves", -115));
  w->killsLabel.Reset(Row(card->transform(), "Kills", -160));
  w->currentScoreLabel.Reset(Row(card->transform(), "Score", -215, 40));
  w->bestScoreLabel.Reset(Row(card->transform(), "Best", -268));
  w->totalCoinsLabel.Reset(Row(card->transform(), "Coins", -318));
  w->totalExpLabel.Reset(Row(card->transform(), "Experience", -362, 24));
  Button* menu =
      ui::CreateButton(card->transform(), "MenuButton", menu_text::Get("survival_menu"), ui::style::Blue);
  menu->GetComponent<RectTransform>()->Place({0.5f, 0}, {0, 62}, {260, 76});
  menu->onClick.Subscribe(w, [w] { w->OnLoadMenu(); });
  shade->gameObject()->SetActive(false);
  return w;
}

// The mode is tested inside the callback, so the match state at the time it runs decides, not the
// state at registration. Other modes' scenes get no window.
void SurvivalEndWindow::BuildInEverySurvivalScene() {
  BuildInEveryMapScene<SurvivalSceneTag>([] {
    if (MatchState::Current().gameType == GameMode::ZombieSurvival) Build();
  });
}

void SurvivalEndWindow::Awake() {
  ZombieManager::SurvivalFinished().Subscribe(this,
                                              [this](const SurvivalResult& r) { OnSurvivalFinished(r); });
}

// The score is stored before the best is read back, so a new record already shows as the best on
// this table. Labels that are missing are skipped one by one, and the reward is still paid.
void SurvivalEndWindow::OnSurvivalFinished(const SurvivalResult& result) {
  StorageController::SetSurvivalScore(result.score());  // kept only when beaten
  int best = StorageController::survivalScore();
  if (Text* t = titleLabel.get()) {
    t->text = menu_text::Get(result.heldOut ? "survival_held_out" : "survival_lost");
    t->color = result.heldOut ? ui::style::Green : ui::style::Red;
  }
  if (Text* t = wavesLabel.get())
    t->text = menu_text::Get("survival_waves") + ": " + std::to_string(result.wavesSurvived);
  if (Text* t = killsLabel.get())
    t->text = menu_text::Get("survival_kills") + ": " + std::to_string(result.zombiesKilled);
  if (Text* t = currentScoreLabel.get())
    t->text = menu_text::Get("survival_score") + ": " + std::to_string(result.score());
  if (Text* t = bestScoreLabel.get()) t->text = menu_text::Get("survival_best") + ": " + std::to_string(best);
  Log::Info("survival score " + std::to_string(result.score()) + ", best " + std::to_string(best));
  Open();
  // Experience is one more than the waves survived, so losing in the first wave with 0 survived
  // still pays 1, and 4 waves pay 5. The two labels below repeat the amounts passed here and must
  // change together with them.
  Pay(result.coins(), result.wavesSurvived + 1);
  if (Text* t = totalCoinsLabel.get()) t->text = "+" + std::to_string(result.coins()) + " coins";
  if (Text* t = totalExpLabel.get()) t->text = "+" + std::to_string(result.wavesSurvived + 1) + " experience";
  ScheduleShowAds(1.0f);
}

}  // namespace bf
