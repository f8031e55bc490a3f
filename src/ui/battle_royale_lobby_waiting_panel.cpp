/*
 * Mirrors the battle royale lobby into the waiting panel on every update. Awake registers the
 * panel as the device's instance in the two battle royale modes and hides the window in the
 * others. Update copies the lobby's state into isWaiting, the texts and the "get ready" line, so
 * nothing has to notify the panel of a change.
 */
#include "ui/battle_royale_lobby_waiting_panel.h"
#include "ui/menu_texts.h"

#include <cmath>
#include <string>

#include "match/battle_royale_lobby.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace bf {

namespace {
struct PanelStatics {
  BattleRoyaleLobbyWaitingPanel* instance = nullptr;
};
PanelStatics& Statics() { return Device::Current().Get<PanelStatics>(); }

void SetText(const Ref<Text>& label, const std::string& text) {
  // Update calls this again and again, so a label is written only when its text differs.
  if (Text* t = label.get(); t && t->text != text) t->text = text;
}
}  // namespace

BattleRoyaleLobbyWaitingPanel* BattleRoyaleLobbyWaitingPanel::instance() { return Statics().instance; }

void BattleRoyaleLobbyWaitingPanel::Awake() {
  GameMode mode = GameController::gameType();
  if (mode != GameMode::BattleRoyalePvP && mode != GameMode::BattleRoyaleTeams) {
    isWaiting = false;
    Show(false);
    return;
  }
  Statics().instance = this;
}

void BattleRoyaleLobbyWaitingPanel::OnDestroy() {
  // Only the registered panel clears the link; another one being destroyed must not remove it.
  if (Statics().instance == this) Statics().instance = nullptr;
}

void BattleRoyaleLobbyWaitingPanel::Show(bool show) {
  if (GameObject* w = window.get(); w && w->activeSelf() != show) w->SetActive(show);
}

void BattleRoyaleLobbyWaitingPanel::Update() {
  BattleRoyaleLobby* lobby = BattleRoyaleLobby::instance();
  GameController* gc = GameController::instance();
  isWaiting = lobby && lobby->isWaiting;
  // Shown from our arrival in the waiting area until the drop.
  Show(isWaiting && gc && gc->OurPlayer);
  // Past this line `lobby` is not null, because isWaiting is true only with a lobby.
  if (!isWaiting) return;
  SetText(maxPlayersText, std::to_string(BattleRoyaleLobby::maxPlayers()));
  SetText(currentPlayersText, std::to_string(lobby->currentPlayers()));
  // Rounded up, so 2.1 seconds left reads 3 and the count reaches 0 only when the time is up.
  int left = static_cast<int>(std::ceil(lobby->secondsLeft()));
  // Too few players comes before the countdown: below MIN_PLAYERS the hint speaks of the missing
  // rival whatever time is left.
  bool company = lobby->currentPlayers() >= BattleRoyaleLobby::MIN_PLAYERS;
  SetText(hintText, !company   ? menu_text::Get("br_waiting_rival")
                    : left > 0 ? menu_text::Get("br_drop_in") + " " + std::to_string(left) + " " +
                                     menu_text::Get("seconds_short")
                               : menu_text::Get("br_drop_now"));
  if (GameObject* go = GO.get(); go && go->activeSelf() != lobby->starting) go->SetActive(lobby->starting);
}

}  // namespace bf
