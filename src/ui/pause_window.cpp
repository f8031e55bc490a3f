/*
 * Keeps one pause window per device in a shared slot, set on Awake, and works the panels through
 * references that may be empty.
 */
#include "ui/pause_window.h"

#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"

namespace bf {

PauseWindow* PauseWindow::instance() { return Device::Current().Get<PauseWindowStatics>().instance; }

void PauseWindow::Awake() { Device::Current().Get<PauseWindowStatics>().instance = this; }

void PauseWindow::OnDestroy() {
  auto& s = Device::Current().Get<PauseWindowStatics>();
  // Only the registered window clears the slot, so destroying an older one leaves its successor
  // reachable.
  if (s.instance == this) s.instance = nullptr;
}

void PauseWindow::OnLoadMenu() {
  if (GameController* gc = GameController::instance()) gc->GoToMainMenu();
}

void PauseWindow::OnResume() {
  if (GameObject* w = window.get()) w->SetActive(false);
}

void PauseWindow::ShowSaveGamePanel(bool show) {
  if (GameObject* p = saveGamePanel.get()) p->SetActive(show);
}

}  // namespace bf
