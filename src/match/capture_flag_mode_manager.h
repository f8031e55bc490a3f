// Capture the flag: the two sides' capture scores, kept by the master client (who judges every
// touch of the flags) and broadcast as a pair, and who captured how many flags this match.
// Inactive (destroyed) in every other mode.
#pragma once

#include <map>

#include "data/game_types.h"
#include "platform/core/component.h"

namespace bf {

class CharacterMotor;
class NetworkView;
struct NetMessageInfo;

// The capture scores as the result table sees them.
class ICaptureFlagScores {
 public:
  virtual ~ICaptureFlagScores() = default;
  virtual int TeamAScore() const = 0;
  virtual int TeamBScore() const = 0;
  virtual void ResetScores() = 0;
};

class CaptureFlagModeManager : public Component, public ICaptureFlagScores {
 public:
  static constexpr int SCENE_VIEW_ID = 20;
  static constexpr const char* CAPTURED_MESSAGE = "flag_captured";  // a text key

  static CaptureFlagModeManager* instance();

  int teamAScore = 0, teamBScore = 0;

  // On the master client: `team` scores one, carried in by `owner`.
  void OnFlagCaptured(TeamID team, CharacterMotor* owner);
  void SyncCFScore(int teamAScore, int teamBScore);
  // A capture by the character of `carrierViewId` (every device counts it).
  void OnFlagCapturedR(int carrierViewId);
  // What the master client counts for a carrier (told to players who join mid-match).
  void SyncCapturesR(int carrierViewId, int count);
  int MyTeamScore(TeamID team) const;
  // Flags captured by the character of a view this match.
  int CapturesOf(int viewId) const;

  int TeamAScore() const override { return teamAScore; }
  int TeamBScore() const override { return teamBScore; }
  void ResetScores() override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnPlayerJoined();
  void ShowScores() const;
  bool FromMaster(const NetMessageInfo& info) const;

  NetworkView* view_ = nullptr;
  std::map<int, int> captures_;  // view id -> flags captured
};

}  // namespace bf
