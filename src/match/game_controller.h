// The match controller of a map scene: creates the local player's character at a spawn point
// of its mode and team, keeps the room's characters, times consecutive matches from the room's
// shared start time, keeps the team scores in step, credits kills and assists, ends a battle
// royale, runs the end-of-match and play-again steps and leaves the match for the menu.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "character/character_seams.h"
#include "data/game_config_data.h"
#include "data/game_types.h"
#include "data/match_state.h"
#include "match/team_scores.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/net/net_types.h"

namespace bf {

class CharacterMotor;
class GameController;
class GameObject;
class NetworkView;
class Transform;

// Per-device statics: the live controller, the shared settings and the static events, which
// outlive the match scene.
struct GameControllerStatics {
  GameController* instance = nullptr;
  bool isMobile = false;
  Event<CharacterMotor*> PlayerJoined;
  Event<CharacterMotor*> PlayerDisconnected;
  Event<CharacterMotor*> OurPlayerCreated;
  Event<CharacterMotor*> PlayerKilled;
  Event<> OurPlayerKilled;
  Event<> PlayerMakeKill;
  Event<> PlayerMakeKillAssist;
  Event<> PlayerMakeRevenge;
  Event<> ContinueMatch;
  Event<const std::string&> BattleRoyaleFinished;
  Event<> BattleRoyaleStarted;
  Event<> MatchFinidhed;
};

class GameController : public Component, public ICharacterMatch {
 public:
  static constexpr int KillScoreReward = 10;
  static constexpr int KillAssistScoreReward = 3;
  static constexpr int RevengeScoreReward = 12;
  static constexpr float END_OF_MATCH_RESET_DELAY = 0.82f;
  static constexpr float BATTLE_ROYALE_DROP_HEIGHT = 40.0f;
  // Without a side-choice panel, how long a device looks at who is on which side before it picks.
  static constexpr float SIDE_CHOICE_DELAY = 1.5f;
  // The controller's scene view: the same id on every device.
  static constexpr int SCENE_VIEW_ID = 1;
  static constexpr const char* OUR_PLAYER_NAME = "------OUR_PLAYER------";
  static constexpr const char* START_TIME_PROPERTY = "starttime";
  // The room's match period, decimal seconds, written with the start time: every device
  // ends its matches when the room's clock says, whatever its own configuration.
  static constexpr const char* LEVEL_DURATION_PROPERTY = "levelduration";
  // The shortest period a room may say it plays (shorter ones are ignored as broken).
  static constexpr double MIN_LEVEL_DURATION = 1.0;
  static constexpr const char* MENU_SCENE = "MainMenu";
  static constexpr const char* TEAM_A_WINNER = "Team A";
  static constexpr const char* TEAM_B_WINNER = "Team B";
  // Seconds from the end of a match until our device gives its players' last counters of it:
  // kills of the last moments still on their way are counted in by then. Leaving the match
  // (the battle royale's table does so 2.5 s after the end) gives it at once.
  static constexpr float FINAL_WORD_DELAY = 1.0f;
  static constexpr int BATTLE_ROYALE_END_KEY = -1;  // a battle royale ends once

  // A player's counters of one match as the device that drives the player has them at its end.
  struct FinalWord {
    int kills = 0, assists = 0, deaths = 0, score = 0;
    bool operator==(const FinalWord&) const = default;
  };

  // --- statics ---
  static GameControllerStatics& Statics();
  static GameController* instance() { return Statics().instance; }
  static GameConfigData& gameConfigData() { return GameConfigData::Current(); }
  static PlayerConfigData& playerConfigData() { return PlayerConfigData::Current(); }
  static float globalScaleKoeff() { return MatchState::Current().globalScaleKoeff; }
  static bool isMobile() { return Statics().isMobile; }
  static bool isInMainMenu();
  static Event<CharacterMotor*>& PlayerJoined() { return Statics().PlayerJoined; }
  static Event<CharacterMotor*>& PlayerDisconnected() { return Statics().PlayerDisconnected; }
  static Event<CharacterMotor*>& OurPlayerCreated() { return Statics().OurPlayerCreated; }
  static Event<CharacterMotor*>& PlayerKilled() { return Statics().PlayerKilled; }
  static Event<>& OurPlayerKilled() { return Statics().OurPlayerKilled; }
  static Event<>& PlayerMakeKill() { return Statics().PlayerMakeKill; }
  static Event<>& PlayerMakeKillAssist() { return Statics().PlayerMakeKillAssist; }
  static Event<>& PlayerMakeRevenge() { return Statics().PlayerMakeRevenge; }
  static Event<>& ContinueMatch() { return Statics().ContinueMatch; }
  static Event<const std::string&>& BattleRoyaleFinished() { return Statics().BattleRoyaleFinished; }
  static Event<>& BattleRoyaleStarted() { return Statics().BattleRoyaleStarted; }
  static Event<>& MatchFinidhed() { return Statics().MatchFinidhed; }
  // The current mode (the rooms controller's).
  static GameMode gameType();

  // --- fields ---
  std::vector<CharacterMotor*> Players;
  CharacterMotor* OurPlayer = nullptr;
  double TimeUntilTheEndOfLevel = 0.0;
  CameraMode cameraMode = CameraMode::TPS;
  TeamsScores teamScores;
  bool isJoinedRoom = false;
  double gameStartTime = 0.0;
  // The room's match period; the configured one until the room's is read.
  double levelDuration = 0.0;
  int prevMatchIndex = -1;
  int matchIndex = -1;
  // The battle royale has dropped everyone in / has its winner.
  bool battleRoyaleStarted = false;
  bool battleRoyaleFinished = false;
  std::string battleRoyaleWinner;  // as the master client named it ("" for nobody)

  // --- queries ---
  // The counters of the match that ended last, as the player's own device gave them (null
  // until its word has arrived). Every device shows the same final table from these.
  const FinalWord* FinalWordOf(int viewId) const;
  std::vector<CharacterMotor*> AllPlayers() const;
  std::vector<CharacterMotor*> AllPlayersNotDublicated() const;
  // AllPlayers() with each character once (our own is listed twice there).
  std::vector<CharacterMotor*> UniquePlayers() const;
  int MyTeamScore() const;
  int OtherTeamScore() const;
  int GetTeamScore(TeamID team) const;
  bool IsTeamMate(TeamID team) const override;
  Color GetTeamColor(TeamID teamId) const;
  Color GetTemRelColor(TeamID team) const;
  NetworkView* networkView() const { return view_; }

  // --- operations ---
  void OnCompletlyConnected();
  void OnPlayerConnected(GameObject* player) override;
  void OnOtherPlayerDisconnected(CharacterMotor* player) override;
  void OnPlayerKilled(CharacterMotor* player) override;
  void AddTeamScore(int score, TeamID team) override;

  // --- the match as the characters see it ---
  const std::vector<CharacterMotor*>& AllCharacters() const override { return Players; }
  CameraMode CurrentCameraMode() const override { return cameraMode; }
  Color TeamRelColor(TeamID team) const override { return GetTemRelColor(team); }
  void ResetTeamScore();
  void SyncTeamScoreR(int teamAScore, int teamBScore);
  void OnMasterClientSwitched();
  void StartBattleRoyaleGame();
  void StartBattleRoyaleR();
  void BattleRoyaleFinishedR(const std::string& winnerName);
  // Zombie survival ended for the room: the match is over for everyone.
  void OnSurvivalFinished();
  void OnClickPlayAgain();
  void GoToMainMenu();
  // One pass of the match clock (every frame).
  void CheckMatchEndTime();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Sequence StartCRT();
  static bool HasSides(GameMode mode);
  TeamID SideWithoutPanel() const;
  Sequence ConnectCRT();
  Sequence StartTimeCRT();
  Sequence EndOfMatchCRT();
  Sequence GoToMainMenuCRT();
  void SpawnSavedGame();
  void RegisterRemoteCalls();
  // The end of a match: our counters as they stand go into our final word, which is sent
  // FINAL_WORD_DELAY later (or when we play again, if that comes first).
  void BeginFinalWord(int endKey);
  Sequence FinalWordCRT(int endKey);
  void SendFinalWord();
  void FinalWordR(int endKey, int viewId, FinalWord word, const NetMessageInfo& info);
  // A kill or death of ours reported after the end belongs to the match that ended.
  bool CreditToEndedMatch(bool death);
  void HookRooms();
  void CreateOurPlayer();
  void RemoveOurDuplicates();
  Transform* ChooseSpawnPoint(TeamID team) const;
  std::string OurCharacterTemplate() const;
  void BroadcastTeamScores();
  void BattleRoyaleSurvivorCheck();
  // The name the result table shows for the last side standing ("" for none).
  std::optional<std::string> BattleRoyaleWinner() const;
  void OnMatchPeriodEnded();
  bool FromMasterClient(const NetMessageInfo& info) const;
  // The room's readable "starttime"; `warned` limits the complaint about a bad one to once.
  std::optional<double> RoomStartTime(bool* warned = nullptr) const;
  // The room's period when it gives a sound one, else the configured one.
  double RoomLevelDuration() const;
  void WriteRoomClock();
  void LogTimeLeft();

  NetworkView* view_ = nullptr;
  int lastLoggedTimeLeft_ = -1;
  int endKey_ = 0;  // names the match that ended last: the same on every device
  std::map<int, std::map<int, FinalWord>> finalWords_;  // end key -> view id -> word
  std::optional<FinalWord> pendingWord_;                // ours, until it is sent
  bool wordSent_ = false;                               // ... and after it, until we play again
};

}  // namespace bf
