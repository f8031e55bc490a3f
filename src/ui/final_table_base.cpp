#include "ui/final_table_base.h"

#include <algorithm>
#include <cmath>

#include "character/character_motor.h"
#include "data/local_store.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/text.h"
#include "services/statistics_manager.h"
#include "ui/match_panels.h"

namespace bf {

int FinalTableBase::KillShareReward(int ourKills, int totalKills, int players) {
  if (totalKills == 0) totalKills = 1;
  double share = static_cast<double>(ourKills) / totalKills * players * 5.0;
  return std::max(1, static_cast<int>(std::ceil(share)));
}

CharacterMotor* FinalTableBase::OurRow(const std::vector<CharacterMotor*>& players) {
  for (CharacterMotor* p : players)
    if (p && p->IsMine()) return p;
  return nullptr;
}

bool FinalTableBase::isShown() const {
  GameObject* w = window.get();
  return w && w->activeSelf();
}

void FinalTableBase::Open() {
  if (GameObject* w = window.get()) w->SetActive(true);
  if (GameObject* lock = lockPanel.get()) lock->SetActive(true);
}

void FinalTableBase::Close() {
  CancelInvoke(SHOW_ADS);
  if (GameObject* w = window.get()) w->SetActive(false);
}

void FinalTableBase::Pay(int coins, int experience, bool won) {
  if (Text* t = totalExpLabel.get()) t->text = std::to_string(experience);
  if (Text* t = totalCoinsLabel.get()) t->text = std::to_string(coins);
  PreferenceStore& store = PlayerPrefs::Store();
  {
    PreferenceStore::Transaction payout(store);
    if (won) StorageController::IncreaseWinsCount();
    StatisticsManager::AddExp(experience);
    LocalStore::GiveMoney(coins);
    if (!payout.Commit()) {
      Log::Error("the match reward could not be stored; nothing of it was kept");
      return;
    }
  }
  store.Flush();
}

void FinalTableBase::ScheduleShowAds(float delay) {
  Invoke(SHOW_ADS, delay, [this] { ShowAds(); });
}

void FinalTableBase::ShowAds() {
  if (GameObject* lock = lockPanel.get()) lock->SetActive(false);
  if (auto& ad = MatchPanels::Current().requestEndOfMatchAd) ad();
}

void FinalTableBase::OnPlayAgain() {
  if (GameController* gc = GameController::instance()) gc->OnClickPlayAgain();
}

void FinalTableBase::OnLoadMenu() { SceneManager::LoadScene(GameController::MENU_SCENE); }

}  // namespace bf
