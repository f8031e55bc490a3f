/*
 * Shows who or what ended our player and offers the continue button after a countdown. Start
 * launches a wait for our player and then listens for its crash; OnOurDeath swaps the main
 * interface for the window and starts the countdown, except in the battle royale modes.
 * OnContinueClick swaps them back and turns the killer camera off, and the end of the match closes
 * the window too.
 */
#include "ui/my_killer_window.h"

#include <cstdio>

#include "camera_input/killer_camera.h"
#include "character/character_motor.h"
#include "character/player_health.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/text.h"
#include "ui/game_window.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

void SetShown(const Ref<GameObject>& go, bool show) {
  if (GameObject* g = go.get()) g->SetActive(show);
}

void ShowMainUI(bool show) {
  if (GameWindow* w = GameWindow::instance()) w->ShowMainUI(show);
}

bool IsBattleRoyale(GameMode mode) {
  return mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams;
}

}  // namespace

void MyKillerWindow::Start() {
  GameController::MatchFinidhed().Subscribe(this, [this] { OnMatchFinished(); });
  StartSequence(WatchOurPlayerCRT());
}

// Our player may not exist yet when the window starts, so this looks again each frame and
// subscribes once it appears.
Sequence MyKillerWindow::WatchOurPlayerCRT() {
  auto ours = [] {
    GameController* gc = GameController::instance();
    return gc ? gc->OurPlayer : nullptr;
  };
  while (!ours()) co_await WaitFrame{};
  ours()->PlayerCrashed.Subscribe(this, [this](CharacterMotor* p) { OnOurDeath(p); });
}

bool MyKillerWindow::isShown() const {
  GameObject* w = myWindow.get();
  return w && w->activeSelf();
}

void MyKillerWindow::ShowWindow(bool show) { SetShown(myWindow, show); }

void MyKillerWindow::OnOurDeath(CharacterMotor* player) {
  SetShown(continueBtn, false);
  ShowMainUI(false);
  ShowWindow(true);
  CharacterMotor* killer = player ? player->LastKiller() : nullptr;
  if (Text* name = killerName.get()) {
    name->gameObject()->SetActive(killer != nullptr);
    if (killer) name->text = killer->playerInfo.name;
  }
  const bool fell = player && player->health() && player->health()->fellOffTheMap();
  if (Text* cause = causeLabel.get()) {
    // A killer wins over a fall. A fall without a killer stands alone in the larger font, and any
    // other cause leaves the line empty.
    cause->text = killer ? menu_text::Get(KILLED_BY_TEXT) : fell ? menu_text::Get(FELL_TEXT) : "";
    cause->fontSize = killer ? CAUSE_FONT : FELL_FONT;
  }
  // A countdown left from an earlier death would otherwise keep running and bring the button out
  // too early.
  StopSequence(countdown_);
  // Without a countdown the button hidden above stays hidden.
  if (!IsBattleRoyale(GameController::gameType())) countdown_ = StartSequence(CountdownCRT());
}

Sequence MyKillerWindow::CountdownCRT() {
  Text* counter = counterText.get();
  if (counter) {
    counter->gameObject()->SetActive(true);
    counter->text = "3";
  }
  float left = CONTINUE_DELAY;
  while (left > 0) {
    // Fetched again after each wait, since the label may be gone by then.
    if (Text* c = counterText.get()) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%.1f", left);
      c->text = buf;
    }
    left -= Time::deltaTime();
    co_await WaitFrame{};
  }
  SetShown(continueBtn, true);
  if (Text* c = counterText.get()) c->gameObject()->SetActive(false);
}

void MyKillerWindow::OnContinueClick() {
  ShowMainUI(true);
  ShowWindow(false);
  killer_view::DisableKillerCamera(true);
}

void MyKillerWindow::OnMatchFinished() {
  // With the window closed there is no countdown to stop here, and the killer camera is left
  // alone.
  if (!isShown()) return;
  StopSequence(countdown_);
  killer_view::DisableKillerCamera(false);
  ShowWindow(false);
}

}  // namespace bf
