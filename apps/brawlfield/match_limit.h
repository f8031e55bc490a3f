// Ends the game after a number of matches (--matches): when the last one is over, holds the
// table open until every player's device has given its final word on the match (or a while has
// passed), prints it, and quits a moment later, so the others still hear our players' words
// and see them while they write their own tables.
// A connection lost before then ends the game at once: its matches cannot be finished.
#pragma once

#include "brawlfield/match_report.h"
#include "platform/core/component.h"

namespace bf::app {

class MatchLimit : public Component {
 public:
  // Real seconds from the end of the match to the table, and from the table to the quit.
  static constexpr double SETTLE_SECONDS = 1.5;
  static constexpr double LINGER_SECONDS = 1.5;
  // The longest wait for the others' final words (a bad line repeats what it lost).
  static constexpr double FINAL_WORD_SECONDS = 15.0;

  explicit MatchLimit(int matches) : matches_(matches) {}

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool reached() const { return finishedMatches_ >= matches_; }
  // The last match ended and its table waits, in real time, for the other players' last scores.
  bool settling() const { return reached() && !printed_; }

 private:
  void OnMatchFinished();
  void OnConnectionLost();

  int matches_;
  int finishedMatches_ = 0;
  double lastEndedAt_ = -1.0;  // real time
  bool printed_ = false;
  bool toldWaiting_ = false;
  double printedAt_ = 0.0;  // seconds after the end
  FinalTable table_;
};

}  // namespace bf::app
