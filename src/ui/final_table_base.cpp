/*
 * Fixes the match figures once the match has ended and pays the reward from them a single time.
 * TakeStandings copies each character's counters into standings_ and starts the wait; Update then
 * swaps in final words as the match controller gets them. SettleNow ends the wait when every row
 * is final, when the deadline passes, or when the table closes or is destroyed first. The
 * settling_ flag ties these paths together: whichever comes first clears it, and the others then
 * do nothing.
 */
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
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/text.h"
#include "services/statistics_manager.h"
#include "ui/match_panels.h"

namespace bf {

// With 1 of 8 kills among 3 players the share is 0.125 × 3 × 5 = 1.875, which rounds up to 2. A
// player without kills gets 0 from the formula and is raised to 1.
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

// The reward is settled before the invoke is cancelled, so a ShowAds scheduled during Settle is
// dropped as well.
void FinalTableBase::Close() {
  if (settling_) SettleNow();
  CancelInvoke(SHOW_ADS);
  if (GameObject* w = window.get()) w->SetActive(false);
}

void FinalTableBase::Pay(int coins, int experience, bool won) {
  if (Text* t = totalExpLabel.get()) t->text = std::to_string(experience);
  if (Text* t = totalCoinsLabel.get()) t->text = std::to_string(coins);
  PreferenceStore& store = PlayerPrefs::Store();
  {
    // The inner block ends the transaction's life before Flush runs; a failed commit returns
    // without flushing.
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

// --- the standings -----------------------------------------------------------------------------

void FinalTableBase::TakeStandings(const std::vector<CharacterMotor*>& players) {
  if (settling_) SettleNow();  // a table shown again before its reward was paid
  standings_.clear();
  for (CharacterMotor* p : players) {
    if (!p) continue;
    const PlayerInfo& info = p->playerInfo;
    // Kills come from the character itself, the other counters from its playerInfo. The row starts
    // with final unset, so a last word can still replace them.
    standings_.push_back(Standing{p->ViewId(), info.name, p->myTeam, p->IsMine(), p->fragsCount,
                                  info.killAssistsCount, info.deathCount, info.score});
  }
  ApplyFinalWords();
  DrawStandings();
  // The reward shows once it is known.
  for (const Ref<Text>& label : {totalExpLabel, totalCoinsLabel})
    if (Text* t = label.get()) t->text = "...";
  // Both fields must be set before Update, which returns at once unless settling_ is true. With no
  // players every row counts as final, so Settle runs within this call.
  settling_ = true;
  settleBy_ = Time::timeAsDouble() + FINAL_WORD_WAIT;
  Update();  // every word may be in already
}

// Returns true when at least one row took its word in this call, even if the figures are the same.
// Final rows are skipped, so a word is applied once. Without a controller nothing changes, and the
// deadline in Update still ends the wait.
bool FinalTableBase::ApplyFinalWords() {
  GameController* gc = GameController::instance();
  if (!gc) return false;
  bool changed = false;
  for (Standing& s : standings_) {
    if (s.final) continue;
    const GameController::FinalWord* word = gc->FinalWordOf(s.viewId);
    if (!word) continue;
    s.kills = word->kills, s.assists = word->assists, s.deaths = word->deaths, s.score = word->score;
    s.final = changed = true;
  }
  return changed;
}

std::vector<FinalTableBase::Standing> FinalTableBase::StandingsByKills() const {
  // Sorts a copy, leaving standings_ in the order the players were given; the stable sort keeps
  // that order among equal kills.
  std::vector<Standing> sorted = standings_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Standing& a, const Standing& b) { return a.kills > b.kills; });
  return sorted;
}

void FinalTableBase::Update() {
  if (!settling_) return;
  if (ApplyFinalWords()) DrawStandings();
  bool allFinal =
      std::all_of(standings_.begin(), standings_.end(), [](const Standing& s) { return s.final; });
  if (allFinal || Time::timeAsDouble() >= settleBy_) SettleNow();
}

void FinalTableBase::SettleNow() {
  // Cleared before Settle, so a Settle that leads back to Close or Update cannot pay a second
  // time.
  settling_ = false;
  for (const Standing& s : standings_)
    if (!s.final) Log::Warn("the result table goes without the last word of " + s.name);
  Settle();
}

// A reward still waiting when the match scene goes is paid with what is known.
void FinalTableBase::OnDestroy() {
  if (settling_) SettleNow();
}

void FinalTableBase::OnPlayAgain() {
  if (GameController* gc = GameController::instance()) gc->OnClickPlayAgain();
}

void FinalTableBase::OnLoadMenu() { SceneManager::LoadScene(GameController::MENU_SCENE); }

}  // namespace bf
