/*
 * Keeps the match counters in step with the game in two ways. Awake subscribes to match events
 * that refresh the labels at once, and LateUpdate compares the live values with the last ones
 * shown to catch changes that came without an event. The shown... fields and markedTeam_ are that
 * memory: a refresh stores what it displays there, so unchanged alive counts and wave times are
 * not written again. Labels and panels that are not set are skipped.
 */
#include "ui/frags_widget.h"

#include <string>

#include "character/character_motor.h"
#include "match/game_controller.h"
#include "match/zombie_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"
#include "ui/game_window.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {
void SetText(const Ref<Text>& t, int value) {
  if (Text* text = t.get()) text->text = std::to_string(value);
}
void Show(const Ref<GameObject>& go, bool show) {
  if (GameObject* g = go.get()) g->SetActive(show);
}
}  // namespace

void FragsWidget::Awake() {
  SetText(fragsCount, 0);
  // The side is marked by a sequence that waits, while the alive count is refreshed straight away.
  GameController::OurPlayerCreated().Subscribe(this, [this](CharacterMotor*) {
    StartSequence(MarkOurSideCRT());
    RefreshAliveCount();
  });
  GameController::PlayerKilled().Subscribe(this, [this](CharacterMotor*) { RefreshAliveCount(); });
  // Scores of any character (kills, assists, synchronised counters) show at once.
  CharacterMotor::ScoreChanged().Subscribe(this, [this](CharacterMotor*) { UpdateFragsCount(); });
  ZombieManager::WaveChanged().Subscribe(this, [this](int) {
    // RefreshWave yields -1 or a whole number from 0 up, so -2 matches neither and forces the
    // state text to be rewritten for the new wave.
    shownWaveSeconds_ = -2;
    RefreshWave();
  });
}

void FragsWidget::Start() {
  Show(teamA_indc, false);
  Show(teamB_indc, false);
  ShowModePanels();
}

// The battle royale cases switch on their own panel and leave the others as they stand; modes
// without a case change nothing.
void FragsWidget::ShowModePanels() {
  switch (GameController::gameType()) {
    case GameMode::PvP:
      Show(DeathMatchPanel, true), Show(TeamFightPanel, false), Show(ZombieSurvPanel, false);
      break;
    case GameMode::TeamFight:
      Show(DeathMatchPanel, false), Show(TeamFightPanel, true), Show(ZombieSurvPanel, false);
      break;
    case GameMode::BattleRoyalePvP:
      Show(BattleRoyalePvPPanel, true);
      break;
    case GameMode::BattleRoyaleTeams:
      Show(BattleRoyaleTeamsPanel, true);
      break;
    default:
      break;
  }
}

Sequence FragsWidget::MarkOurSideCRT() {
  // After two frames the character is looked up again through the controller, since it may be gone
  // or have changed sides meanwhile.
  co_await WaitFrame{};
  co_await WaitFrame{};
  GameController* gc = GameController::instance();
  CharacterMotor* ours = gc ? gc->OurPlayer : nullptr;
  if (!ours) co_return;
  MarkOurSide(ours->myTeam);
}

void FragsWidget::MarkOurSide(TeamID team) {
  // Remembered even for None, so LateUpdate does not call again each frame for the same side. With
  // None both markers stay as they were.
  markedTeam_ = team;
  if (team == TeamID::None) return;
  Show(teamA_indc, team == TeamID::TeamA);
  Show(teamB_indc, team == TeamID::TeamB);
}

// Every character once, our own included (the controller's full list names ours twice).
void FragsWidget::RefreshAliveCount() {
  GameController* gc = GameController::instance();
  Text* label = battleRoyalePvPalivesText.get();
  if (!gc || !label) return;
  int alive = 0;
  for (CharacterMotor* p : gc->UniquePlayers())
    if (p && p->IsAlive()) ++alive;
  // shownAlive_ starts at -1, so a first count of 0 is still written.
  if (alive == shownAlive_) return;
  shownAlive_ = alive;
  label->text = std::to_string(alive);
}

void FragsWidget::RefreshWave() {
  ZombieManager* zm = ZombieManager::instance();
  if (!zm) return;
  SetText(curZWave, zm->currentWave + 1);
  Text* state = zombieWaveState.get();
  if (!state) return;
  double left = zm->SecondsLeftInWave();
  // 12.7 seconds left gives 12. Negative time is mapped to -1 explicitly, because the cast alone
  // would turn -0.4 into 0 and make it look like a running clock.
  int whole = left < 0 ? -1 : static_cast<int>(left);
  if (whole == shownWaveSeconds_) return;  // the text changes once a second
  shownWaveSeconds_ = whole;
  std::string when = zm->finished || left < 0 ? "" : " " + GameWindow::FormatClock(left);
  state->text = menu_text::Get(zm->lastWave() ? "hud_last_wave" : "hud_next_wave") + when;
}

// In TeamFight both team scores are shown; in any other mode our own frags are, provided our
// character exists.
void FragsWidget::UpdateFragsCount() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  if (GameController::gameType() == GameMode::TeamFight) {
    shownTeamA_ = gc->GetTeamScore(TeamID::TeamA);
    shownTeamB_ = gc->GetTeamScore(TeamID::TeamB);
    SetText(TeamA_fragsCount, shownTeamA_);
    SetText(TeamB_fragsCount, shownTeamB_);
  } else if (gc->OurPlayer) {
    shownFrags_ = gc->OurPlayer->fragsCount;
    SetText(fragsCount, shownFrags_);
  }
}

void FragsWidget::LateUpdate() {
  GameMode mode = GameController::gameType();
  if (mode == GameMode::ZombieSurvival) RefreshWave();
  // Characters arrive and leave without a death: the count follows them too.
  if (mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams) RefreshAliveCount();
  GameController* gc = GameController::instance();
  if (!gc) return;
  if (gc->OurPlayer && gc->OurPlayer->myTeam != markedTeam_) MarkOurSide(gc->OurPlayer->myTeam);
  // The team scores start at -1, so in a team fight a score of 0 also counts as a change and gets
  // written on the first pass.
  bool changed =
      GameController::gameType() == GameMode::TeamFight
          ? gc->GetTeamScore(TeamID::TeamA) != shownTeamA_ || gc->GetTeamScore(TeamID::TeamB) != shownTeamB_
          : gc->OurPlayer && gc->OurPlayer->fragsCount != shownFrags_;
  if (changed) UpdateFragsCount();
}

// Writes the team labels without touching shownTeamA_ and shownTeamB_. Outside TeamFight,
// UpdateFragsCount leaves these labels alone, so the flag scores stay.
void FragsWidget::UpdateCaptuedFlagsCount(int score1, int score2) {
  SetText(TeamA_fragsCount, score1);
  SetText(TeamB_fragsCount, score2);
}

}  // namespace bf
