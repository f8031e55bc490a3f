/*
 * Logs kills through an event subscription and gathers the players' counters into a table for the
 * console. Each FinalTable::Update merges the live match into the stored rows, so repeated calls
 * refine one table. Sorted and Print work from those rows alone, while waitingFor and complete ask
 * the live match who has still to report.
 */
#include "brawlfield/match_report.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "character/character_motor.h"
#include "data/storage_controller.h"
#include "match/capture_flag_mode_manager.h"
#include "match/game_controller.h"
#include "match/zombie_manager.h"
#include "platform/core/device.h"
#include "platform/core/log.h"

namespace bf::app {

namespace {

struct KillReport {
  SubscriptionId subscription = 0;
};

// The subscription is kept with the current device, so starting and stopping must happen with the
// same device current.
KillReport& Report() { return Device::Current().Get<KillReport>(); }

std::string KillLine(CharacterMotor& victim) {
  CharacterMotor* killer = victim.LastKiller();
  // A victim with no known killer, or who is their own killer, is reported as having died.
  return killer && killer != &victim ? killer->playerInfo.name + " killed " + victim.playerInfo.name
                                     : victim.playerInfo.name + " died";
}

}  // namespace

void ReportKillsAsTheyHappen() {
  // Dropping an earlier subscription first keeps a second call from logging each kill twice.
  StopReportingKills();

  Report().subscription = GameController::PlayerKilled().Subscribe([](CharacterMotor* victim) {
    if (victim) Log::Info("kill: " + KillLine(*victim));
  });
}

void StopReportingKills() {
  KillReport& report = Report();
  if (report.subscription) GameController::PlayerKilled().Unsubscribe(report.subscription);
  report.subscription = 0;
}

void FinalTable::Update() {
  GameController* gc = GameController::instance();
  if (!gc) return;
  CaptureFlagModeManager* flags = CaptureFlagModeManager::instance();
  if (flags) {
    captureFlag_ = true;
    teamAFlags_ = std::max(teamAFlags_, flags->teamAScore);
    teamBFlags_ = std::max(teamBFlags_, flags->teamBScore);
  }
  if (ZombieManager* zm = ZombieManager::instance(); zm && zm->result) survival_ = *zm->result;
  // The winner is taken once, at the first update that sees the battle royale over, and later
  // changes do not replace it.
  if (gc->battleRoyaleFinished && !battleRoyaleOver_) {
    battleRoyaleOver_ = true;
    winner_ = gc->battleRoyaleWinner;
  }
  for (CharacterMotor* m : gc->AllPlayersNotDublicated()) {
    Row now{m->ViewId(),
            m->playerInfo.name,
            m->fragsCount,
            m->playerInfo.killAssistsCount,
            m->playerInfo.deathCount,
            m->playerInfo.score,
            flags ? flags->CapturesOf(m->ViewId()) : 0};
    auto known =
        std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.viewId == now.viewId; });
    // The insert may move the rows, so the iterator it returns replaces the old one.
    if (known == rows_.end()) known = rows_.insert(rows_.end(), now);
    // Flags are merged before the final-word check because the word does not carry them. The other
    // counters stop following the live values once a word exists. Without one, a row with 5 kills
    // stays at 5 when the live counter drops to 0.
    known->flags = std::max(known->flags, now.flags);
    if (gc->FinalWordOf(now.viewId)) continue;
    known->kills = std::max(known->kills, now.kills);
    known->assists = std::max(known->assists, now.assists);
    known->deaths = std::max(known->deaths, now.deaths);
    known->score = std::max(known->score, now.score);
  }
  // The word of a player who has left since is the row too.
  for (Row& row : rows_)
    if (const GameController::FinalWord* word = gc->FinalWordOf(row.viewId)) {
      row.kills = word->kills, row.assists = word->assists, row.deaths = word->deaths;
      row.score = word->score, row.final = true;
    }
}

bool FinalTable::complete() const { return waitingFor().empty(); }

std::string FinalTable::waitingFor() const {
  std::string names;
  GameController* gc = GameController::instance();
  if (!gc) return names;
  // Only players still in the match are asked, so one who leaves no longer holds the table open.
  // With no game controller the list is empty and complete() is true.
  for (CharacterMotor* m : gc->AllPlayersNotDublicated())
    if (!gc->FinalWordOf(m->ViewId())) names += (names.empty() ? "" : ", ") + m->playerInfo.name;
  return names;
}

std::vector<FinalTable::Row> FinalTable::Sorted() const {
  std::vector<Row> rows = rows_;
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    // Kills and score are swapped between the sides to sort downwards, while the name sorts
    // upwards: 7 kills come before 5, and at 5 each a score of 30 comes before 20.
    return std::tie(b.kills, b.score, a.name) < std::tie(a.kills, a.score, b.name);
  });
  return rows;
}

void FinalTable::Print() const {
  if (captureFlag_) {
    std::printf("\n%-20s %6s %8s %7s %6s %6s\n", "name", "kills", "assists", "deaths", "score", "flags");
    for (const Row& r : Sorted())
      std::printf("%-20s %6d %8d %7d %6d %6d\n", r.name.c_str(), r.kills, r.assists, r.deaths, r.score,
                  r.flags);
    std::printf("flags captured: TeamA %d : %d TeamB\n", teamAFlags_, teamBFlags_);
  } else {
    std::printf("\n%-20s %6s %8s %7s %6s\n", "name", "kills", "assists", "deaths", "score");
    for (const Row& r : Sorted())
      std::printf("%-20s %6d %8d %7d %6d\n", r.name.c_str(), r.kills, r.assists, r.deaths, r.score);
  }
  if (battleRoyaleOver_) std::printf("last standing: %s\n", winner_.empty() ? "nobody" : winner_.c_str());
  if (survival_)
    std::printf("survival: waves survived %d, zombies killed %d, score %d, best %d\n",
                survival_->wavesSurvived, survival_->zombiesKilled, survival_->score(),
                StorageController::survivalScore());
  // Output to a pipe or file is buffered, so the flush gets the table out now instead of at exit.
  std::fflush(stdout);
}

void PrintFinalTable() {
  if (!GameController::instance()) return;
  // A fresh table has no history: it shows only players present now, with their current counters
  // or final words.
  FinalTable table;
  table.Update();
  table.Print();
}

}  // namespace bf::app
