/*
 * Runs a match on one device: choosing a side, spawning our character, the player lists, team
 * scores, the match clock, kill credit, the final table and battle royale. Joining goes in order:
 * StartCRT gets a side chosen, the rooms controller's hook starts ConnectCRT, and that spawns our
 * character and then settles the clock from room properties. Update turns server time into a
 * period number, and a rise in that number ends the match. The master client decides the battle
 * royale start and winner; those and the scores reach devices by remote calls registered in Awake.
 */
#include "match/game_controller.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "data/data_model.h"
#include "data/storage_controller.h"
#include "match/arena_script.h"
#include "match/match_seams.h"
#include "match/multiplayer_controller.h"
#include "match/start_time_text.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "platform/core/templates.h"
#include "platform/net/network.h"
#include "platform/net/network_client.h"
#include "platform/services/system_info.h"
#include "sandbox/sandbox_world.h"

namespace bf {

namespace {

// The rooms controller's "player is ready" call, pointing at one controller.
struct CompletlyConnectedHook {
  // As a named type the hook can be found again with target<CompletlyConnectedHook>(); OnDestroy
  // uses that to clear it only while it still points at the same controller.
  GameController* controller;
  void operator()() const { controller->OnCompletlyConnected(); }
};

IGameWindow* Window() { return MatchSeams::Current().gameWindow; }

void StopAllInput() { CharacterSeams::StopInput(); }

TeamID SelectedTeam() {
  MultiplayerController* mc = MultiplayerController::instance();
  return mc ? mc->playerSelectedTeamID : TeamID::None;
}

Color CatalogTeamColor(TeamID team) {
  if (DataModel* model = DataModel::instance()) return model->TeamColor(team);
  return Color::white();
}

}  // namespace

GameControllerStatics& GameController::Statics() { return Device::Current().Get<GameControllerStatics>(); }

bool GameController::isInMainMenu() { return SceneManager::ActiveSceneName() == MENU_SCENE; }

GameMode GameController::gameType() { return MultiplayerController::gameType(); }

// --- creation --------------------------------------------------------------------------------

void GameController::Awake() {
  GameControllerStatics& s = Statics();
  // Both global pointers are set before SpawnSavedGame, so code that runs during the restore can
  // already reach this controller.
  s.instance = this;
  CharacterSeams::Current().match = this;
  RuntimePlatform platform = SystemInfo::Current().platform();
  s.isMobile = platform == RuntimePlatform::Android || platform == RuntimePlatform::IPhonePlayer;
  // Must come before RegisterRemoteCalls, which registers nothing while this is null. Without a
  // view BroadcastTeamScores does nothing and StartBattleRoyaleGame returns at once.
  view_ = GetComponent<NetworkView>();
  RegisterRemoteCalls();
  HookRooms();
  SpawnSavedGame();
}

void GameController::RegisterRemoteCalls() {
  if (!view_) {
    Log::Error("GameController without a network view: team scores and battle royale stay local");
    return;
  }
  view_->RegisterRPC("SyncTeamScoreR", this, [this](int a, int b) { SyncTeamScoreR(a, b); });
  view_->RegisterRPC("BattleRoyaleFinishedR", this, [this](std::string winner, NetMessageInfo info) {
    if (FromMasterClient(info)) BattleRoyaleFinishedR(winner);
  });
  view_->RegisterRPC("StartBattleRoyaleR", this, [this](NetMessageInfo info) {
    if (FromMasterClient(info)) StartBattleRoyaleR();
  });
  view_->RegisterRPC(
      "FinalWordR", this,
      [this](int endKey, int viewId, int kills, int assists, int deaths, int score, NetMessageInfo info) {
        FinalWordR(endKey, viewId, FinalWord{kills, assists, deaths, score}, info);
      });
}

void GameController::HookRooms() {
  MultiplayerController::Statics().completlyConnected = CompletlyConnectedHook{this};
  Network::events().MasterClientSwitched.Subscribe(this, [this](NetPlayer) { OnMasterClientSwitched(); });
}

bool GameController::FromMasterClient(const NetMessageInfo& info) const {
  const NetRoom* room = Network::room();
  if (!room) return true;  // offline: the call was made here
  if (info.sender.actorNumber == room->masterClientId) return true;
  Log::Warn("battle royale call from actor " + std::to_string(info.sender.actorNumber) +
            ", who is not the master client; ignored");
  return false;
}

void GameController::SpawnSavedGame() {
  auto& items = gameConfigData().savedGame.items;
  if (!items) return;
  int spawned = SandboxWorld::Restore(*items);
  Log::Info("saved world \"" + gameConfigData().savedGame.gameTitle + "\": " + std::to_string(spawned) +
            " of " + std::to_string(items->size()) + " objects restored");
}

void GameController::Start() { StartSequence(StartCRT()); }

Sequence GameController::StartCRT() {
  teamScores = {};
  playerConfigData().SelectedSkinIndex = StorageController::SelectedPlayer();
  co_await WaitFrame{};
  // The team-selection panel decides the side and starts our character's creation. A match
  // without one (computer players, runs with no match screen) takes a side by itself.
  IGameWindow* window = Window();
  if (!window || !window->ShowTeamSelection()) {
    if (MultiplayerController* mc = MultiplayerController::instance()) {
      // SideWithoutPanel counts the Players list; asked too early it would see few or no
      // characters and fall back on the parity rule.
      if (HasSides(gameType())) co_await WaitSeconds{SIDE_CHOICE_DELAY};  // the others' characters arrive
      mc->JoinToTeam(SideWithoutPanel());
    } else {
      // With no rooms controller nothing would call the hook, so joining is started directly.
      OnCompletlyConnected();
    }
  }
  // The window is asked for again here because the pointer read above may be seconds old by now.
  if (gameType() == GameMode::Sandbox)
    if (IGameWindow* w = Window()) w->DeleteWeaponSelection();
}

bool GameController::HasSides(GameMode mode) {
  return mode == GameMode::TeamFight || mode == GameMode::CaptureFlag || mode == GameMode::BattleRoyaleTeams;
}

// The smaller side; on a tie the actor number's parity, so players arriving together split evenly.
TeamID GameController::SideWithoutPanel() const {
  if (!HasSides(gameType())) return TeamID::None;
  int a = 0, b = 0;
  for (CharacterMotor* p : Players)
    if (p && p->myTeam != TeamID::None) (p->myTeam == TeamID::TeamA ? a : b)++;
  // With 3 on TeamA and 2 on TeamB the newcomer gets TeamB. At 2 against 2, actor 5 gets TeamA and
  // actor 6 TeamB. Characters without a side were not counted.
  if (a != b) return a < b ? TeamID::TeamA : TeamID::TeamB;
  return Network::localPlayer().actorNumber % 2 == 1 ? TeamID::TeamA : TeamID::TeamB;
}

void GameController::OnDestroy() {
  GameControllerStatics& s = Statics();
  // Each global is cleared only if it still refers to this controller, since the next scene's
  // controller may have registered itself before this one is destroyed.
  if (s.instance == this) s.instance = nullptr;
  if (CharacterSeams::Current().match == this) CharacterSeams::Current().match = nullptr;
  auto& hook = MultiplayerController::Statics().completlyConnected;
  if (auto* h = hook.target<CompletlyConnectedHook>(); h && h->controller == this) hook = nullptr;
  // Otherwise the next game scene's Awake would find the items still there and restore this saved
  // world again.
  gameConfigData().savedGame.items.reset();
  if (MultiplayerController* mc = MultiplayerController::instance()) mc->OnGameSceneLeave();
}

// --- joining -----------------------------------------------------------------------------------

void GameController::OnCompletlyConnected() { StartSequence(ConnectCRT()); }

Sequence GameController::ConnectCRT() {
  while (Network::time() < 1.0) co_await WaitFrame{};
  // A repeated connection call finds OurPlayer set, skips the spawn and goes on to the clock.
  if (!OurPlayer) {
    CreateOurPlayer();
    if (IGameWindow* w = Window()) w->HideNetworkConnectionPanel();
  }
  co_await WaitFrame{};
  co_await StartTimeCRT();
}

Sequence GameController::StartTimeCRT() {
  while (Network::time() < 0.0001) co_await WaitFrame{};
  // The master client writes the start time of a room that has none. A room that has one
  // keeps it, so a device that is master on arrival does not restart everyone's clock.
  if (Network::isMasterClient() && !RoomStartTime()) {
    WriteRoomClock();
    co_return;
  }
  // Otherwise the property arrives with the room or with the master's update.
  bool warned = false;
  while (true) {
    // The flag outlives the loop's turns, so an unreadable value is warned about once and not on
    // each frame of the wait.
    if (std::optional<double> start = RoomStartTime(&warned)) {
      gameStartTime = *start;
      levelDuration = RoomLevelDuration();
      // CheckMatchEndTime does nothing until this is set; it needs both values read above.
      isJoinedRoom = true;
      Log::Info("match start time read as " + FormatStartTime(gameStartTime) + ", matches of " +
                FormatStartTime(levelDuration) + " s");
      co_return;
    }
    co_await WaitFrame{};
  }
}

void GameController::WriteRoomClock() {
  gameStartTime = Network::time();
  levelDuration = gameConfigData().levelDuration;
  // Both properties go in one call. StartTimeCRT reads the duration once, on the frame it first
  // sees a start time, so a duration sent later would be missed and the reader would keep its own
  // setting.
  Network::SetRoomProperties({{START_TIME_PROPERTY, NetValue(FormatStartTime(gameStartTime))},
                              {LEVEL_DURATION_PROPERTY, NetValue(FormatStartTime(levelDuration))}});
  isJoinedRoom = true;
  Log::Info("match start time set to " + FormatStartTime(gameStartTime) + ", matches of " +
            FormatStartTime(levelDuration) + " s");
}

double GameController::RoomLevelDuration() const {
  const double configured = gameConfigData().levelDuration;
  const NetRoom* room = Network::room();
  if (!room) return configured;
  auto it = room->customProperties.find(LEVEL_DURATION_PROPERTY);
  if (it == room->customProperties.end() || it->second.isNull()) return configured;  // an older room
  std::optional<double> seconds = ReadStartTime(it->second);
  // Both bounds are allowed. A value outside them, or one that did not parse, leads to this
  // device's configured period, so a broken property cannot produce a zero or endless match.
  if (seconds && *seconds >= MIN_LEVEL_DURATION && *seconds <= GameConfigData::DEFAULT_LEVEL_DURATION)
    return *seconds;
  Log::Warn("room \"" + std::string(LEVEL_DURATION_PROPERTY) + "\" is not a match period: " +
            it->second.ToString() + "; playing " + FormatStartTime(configured) + " s matches");
  return configured;
}

// Returns nullopt without a word when there is no room or no property yet, which is normal while
// joining. Only a value that is present but unreadable is logged, and only for a caller that
// passes the flag.
std::optional<double> GameController::RoomStartTime(bool* warned) const {
  const NetRoom* room = Network::room();
  if (!room) return std::nullopt;
  auto it = room->customProperties.find(START_TIME_PROPERTY);
  if (it == room->customProperties.end() || it->second.isNull()) return std::nullopt;
  std::optional<double> start = ReadStartTime(it->second);
  if (!start && warned && !*warned) {
    Log::Warn("room \"starttime\" is not a time: " + it->second.ToString());
    *warned = true;
  }
  return start;
}

void GameController::RemoveOurDuplicates() {
  int localActor = Network::localPlayer().actorNumber;
  // Walks a copy: destroying a character may lead to OnOtherPlayerDisconnected, which erases from
  // Players and would invalidate an iterator over it.
  for (CharacterMotor* p : std::vector<CharacterMotor*>(Players)) {
    NetworkView* v = p ? p->networkView() : nullptr;
    // Views owned by actor 0 are passed over, so a local actor number of 0 cannot match them.
    if (!v || v->ownerActorNr() == 0 || v->ownerActorNr() != localActor) continue;
    Log::Error("a character of ours was already in the match: " + p->gameObject()->name());
    if (v->isMine()) Network::Destroy(p->gameObject());
  }
}

// Returns null when the map has no arena script; CreateOurPlayer then spawns at the origin. Both
// battle royale modes begin at a lobby point, and StartBattleRoyaleR later moves our character
// over the arena.
Transform* GameController::ChooseSpawnPoint(TeamID team) const {
  ArenaScript* arena = ArenaScript::instance();
  if (!arena) return nullptr;
  switch (gameType()) {
    case GameMode::TeamFight:
    case GameMode::CaptureFlag:
      return arena->GetTeamRespawnPoint(team);
    case GameMode::BattleRoyalePvP:
      return arena->GetBattleRoyalePvPLobbyPoint();
    case GameMode::BattleRoyaleTeams:
      return arena->GetBattleRoyaleTeamsLobbyPoint(team);
    default:
      return arena->GetRandomRespawnPoint();
  }
}

std::string GameController::OurCharacterTemplate() const {
  std::string skin = StorageController::SelectedPlayer();
  if (ObjectTemplates::Exists(skin)) return skin;
  const std::string& fallback = CharacterTemplates::DefaultTemplateName();
  Log::Warn("no character template \"" + skin + "\"; spawning \"" + fallback + "\"");
  return fallback;
}

void GameController::CreateOurPlayer() {
  RemoveOurDuplicates();
  TeamID team = SelectedTeam();
  Transform* point = ChooseSpawnPoint(team);
  Vector3 position = point ? point->position() : Vector3{};
  Quaternion rotation = point ? point->rotation() : Quaternion::identity();
  if (!point) Log::Error("the map has no spawn point for this mode; spawning at the origin");
  // The entries carry no names, so their order is the contract with the code that reads them:
  // name, side, hat, eyes, smile, shoes. A new entry belongs at the end, or the later ones shift.
  NetArray data{NetValue(StorageController::PlayerName()),    NetValue(team),
                NetValue(StorageController::SelectedHat()),   NetValue(StorageController::SelectedEyes()),
                NetValue(StorageController::SelectedSmile()), NetValue(StorageController::SelectedShoes())};
  GameObject* go = Network::Instantiate(OurCharacterTemplate(), position, rotation, 0, data);
  CharacterMotor* motor = go ? go->GetComponent<CharacterMotor>() : nullptr;
  if (!motor) {
    Log::Error("our character could not be spawned");
    return;
  }
  OurPlayer = motor;
  go->SetName(OUR_PLAYER_NAME);
  char where[96];
  std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", position.x, position.y, position.z);
  Log::Info("our character spawned at " + std::string(point ? point->gameObject()->name() : "origin") + " " +
            where + ", team " + EnumName(team));
  // Raised last, when OurPlayer and the object's name are already set, so listeners can rely on
  // both.
  OurPlayerCreated().Invoke(motor);
}

void GameController::OnPlayerConnected(GameObject* player) {
  CharacterMotor* motor = player ? player->GetComponent<CharacterMotor>() : nullptr;
  if (!motor) return;
  // Listeners run before the newcomer is in Players; one that counts the list sees it without him.
  PlayerJoined().Invoke(motor);
  Players.push_back(motor);
  if (OurPlayer) OurPlayer->OnNewPlayerJoined();
  // The newcomer has not seen earlier score calls, so the master client sends the totals again.
  if (Network::isMasterClient()) BroadcastTeamScores();
}

void GameController::OnOtherPlayerDisconnected(CharacterMotor* player) {
  if (player) Log::Info(player->playerInfo.name + " left the match");
  PlayerDisconnected().Invoke(player);
  // The leaver must be out of Players and OurPlayer before the survivor check. Left in, he would
  // still count as alive, and with two alive the one who stayed would not be declared the winner.
  std::erase(Players, player);
  if (OurPlayer == player) OurPlayer = nullptr;
  BattleRoyaleSurvivorCheck();  // the leaver may have been the last rival
}

// --- lists and teams ---------------------------------------------------------------------------

std::vector<CharacterMotor*> GameController::AllPlayers() const {
  std::vector<CharacterMotor*> all = Players;
  // Players may hold our character too, so it can appear twice here. Callers that add up or count
  // should use one of the two methods that drop repeats.
  if (OurPlayer) all.push_back(OurPlayer);
  return all;
}

std::vector<CharacterMotor*> GameController::AllPlayersNotDublicated() const {
  std::vector<CharacterMotor*> out;
  std::set<int> owners;
  for (CharacterMotor* p : AllPlayers()) {
    NetworkView* v = p ? p->networkView() : nullptr;
    if (!v) continue;
    int owner = v->owner().actorNumber;
    // The first character found for an owner is kept, and Players come before OurPlayer.
    // Characters whose owner is 0 are left out altogether.
    if (owner == 0 || !owners.insert(owner).second) continue;
    out.push_back(p);
  }
  return out;
}

int GameController::MyTeamScore() const {
  // -1 means we have no character yet, as distinct from a side that has scored 0. The sum is of
  // the players' own scores and is separate from teamScores.
  if (!OurPlayer) return -1;
  int sum = 0;
  for (CharacterMotor* p : UniquePlayers())
    if (p->myTeam == OurPlayer->myTeam) sum += p->playerInfo.score;
  return sum;
}

int GameController::OtherTeamScore() const {
  if (!OurPlayer) return -1;
  int sum = 0;
  // Counts whoever is not on our side, so while we have one, characters still without a side are
  // included.
  for (CharacterMotor* p : UniquePlayers())
    if (p->myTeam != OurPlayer->myTeam) sum += p->playerInfo.score;
  return sum;
}

// Drops repeats by pointer, not by owner as AllPlayersNotDublicated does. Characters without a
// network view stay in, and two different characters of one owner both count.
std::vector<CharacterMotor*> GameController::UniquePlayers() const {
  std::vector<CharacterMotor*> out;
  std::set<CharacterMotor*> seen;
  for (CharacterMotor* p : AllPlayers())
    if (p && seen.insert(p).second) out.push_back(p);
  return out;
}

int GameController::GetTeamScore(TeamID team) const {
  if (team == TeamID::TeamA) return teamScores.TeamAScore;
  if (team == TeamID::TeamB) return teamScores.TeamBScore;
  return -1;
}

bool GameController::IsTeamMate(TeamID team) const {
  // In modes without sides the characters share TeamID::None; the last test keeps them from
  // passing for team mates.
  return OurPlayer && team == OurPlayer->myTeam && team != TeamID::None;
}

Color GameController::GetTeamColor(TeamID teamId) const {
  if (gameType() == GameMode::Sandbox) return Color::white();
  // Compares with the side picked in the rooms controller, so it works before our character
  // exists, while GetTemRelColor uses the character's side. A player on TeamB gets the TeamA
  // colour for TeamB and the TeamB colour for TeamA: our side looks the same to whoever is
  // watching.
  bool ownSide = teamId != TeamID::None && teamId == SelectedTeam();
  return CatalogTeamColor(ownSide ? TeamID::TeamA : TeamID::TeamB);
}

Color GameController::GetTemRelColor(TeamID team) const {
  return CatalogTeamColor(IsTeamMate(team) ? TeamID::TeamA : TeamID::TeamB);
}

// --- team scores -------------------------------------------------------------------------------

void GameController::AddTeamScore(int score, TeamID team) {
  if (gameType() != GameMode::TeamFight) return;
  if (team == TeamID::TeamB) teamScores.TeamBScore += score;
  if (team == TeamID::TeamA) teamScores.TeamAScore += score;
  BroadcastTeamScores();
}

void GameController::ResetTeamScore() {
  if (!Network::isMasterClient()) return;
  teamScores = {};
  BroadcastTeamScores();
}

void GameController::BroadcastTeamScores() {
  // The call carries totals, not increments, so a device that missed one is right again after the
  // next. The sender gets it as well, and its own score display is refreshed that way.
  if (view_) view_->RPC("SyncTeamScoreR", RpcTarget::All, teamScores.TeamAScore, teamScores.TeamBScore);
}

void GameController::SyncTeamScoreR(int teamAScore, int teamBScore) {
  teamScores = {teamAScore, teamBScore};
  if (IGameWindow* w = Window()) w->RefreshTeamScores();
}

void GameController::OnMasterClientSwitched() {
  if (!Network::isMasterClient()) return;
  Log::Info("this device is the master client now");
  // The new master client's copy of the scores becomes the one the others show.
  BroadcastTeamScores();
}

// --- the match clock ---------------------------------------------------------------------------

void GameController::Update() { CheckMatchEndTime(); }

void GameController::CheckMatchEndTime() {
  GameMode mode = gameType();
  if (mode == GameMode::ZombieSurvival || mode == GameMode::BattleRoyalePvP ||
      mode == GameMode::BattleRoyaleTeams)
    return;
  double duration = levelDuration;
  // Without the room there is no server clock: a lost connection does not end the match.
  if (!isJoinedRoom || !Network::inRoom() || !(duration > 0)) return;
  double elapsed = Network::time() - gameStartTime;
  // With a start at 1000, matches of 300 s and server time 1750, elapsed is 750 and periods 2.5.
  // That makes matchIndex 2 and the time left 300 - (750 - 600) = 150 s.
  double periods = elapsed / duration;
  // Written as a negated comparison so that NaN is refused too. Below 1e9 the cast to int is in
  // range; beyond the int range it would be undefined.
  if (!(std::abs(periods) < 1e9)) return;  // a start time from another device that makes no sense
  matchIndex = static_cast<int>(periods);
  // The first reading only sets the mark. A device that joins in period 7 must not end a match for
  // periods it did not play.
  if (prevMatchIndex < 0) prevMatchIndex = matchIndex;
  TimeUntilTheEndOfLevel = duration - (static_cast<float>(elapsed) - duration * matchIndex);
  // A stall of more than one period still ends the match once and catches up.
  if (matchIndex > prevMatchIndex) {
    // Set before the sandbox return, so a sandbox passes each period boundary once, with no match
    // end, and then goes on counting down.
    prevMatchIndex = matchIndex;
    if (mode == GameMode::Sandbox) return;
    OnMatchPeriodEnded();
  }
  // Elapsed time is rounded to float above, which can push the result slightly under zero at the
  // end of a period.
  if (TimeUntilTheEndOfLevel < 0) TimeUntilTheEndOfLevel = 0;
  LogTimeLeft();
}

void GameController::OnMatchPeriodEnded() {
  Log::Info("match " + std::to_string(matchIndex) + " finished");
  // Copies our counters first, before listeners of the event below or the delayed ResetOnPlayAgain
  // can change them.
  BeginFinalWord(matchIndex);
  MatchFinidhed().Invoke();
  StartSequence(EndOfMatchCRT());
  StopAllInput();
  if (IGameWindow* w = Window()) w->OnMatchFinished();
  if (OurPlayer) OurPlayer->EnterPauseMode();
}

void GameController::LogTimeLeft() {
  // Rounded up, so both 14.2 and 14.9 read as 15. The last logged value is remembered because many
  // frames give the same number; the result is one line per multiple of five.
  int left = static_cast<int>(std::ceil(TimeUntilTheEndOfLevel));
  if (left % 5 != 0 || left == lastLoggedTimeLeft_) return;
  lastLoggedTimeLeft_ = left;
  Log::Info("match time left " + std::to_string(left) + " s");
}

Sequence GameController::EndOfMatchCRT() {
  // Holds the reset back so the team scores are not cleared the moment the match ends. The master
  // client alone clears them, and its broadcast clears the others'.
  co_await WaitSeconds{END_OF_MATCH_RESET_DELAY};
  if (gameType() == GameMode::TeamFight && Network::isMasterClient()) {
    teamScores = {};
    BroadcastTeamScores();
  }
  if (OurPlayer) OurPlayer->ResetOnPlayAgain();
}

void GameController::OnClickPlayAgain() {
  SendFinalWord();  // before the next match's first kill
  // Must follow SendFinalWord, which raises the flag. While it is up, OnPlayerKilled gives no
  // score for our kills and assists and does not run HandleMyDeath.
  wordSent_ = false;
  if (IGameWindow* w = Window()) w->OnContinurGame();
  if (OurPlayer) {
    OurPlayer->OutFromPauseMode();
    OurPlayer->ResetOnPlayAgain();
  }
  ContinueMatch().Invoke();
}

// --- kills -------------------------------------------------------------------------------------

void GameController::OnPlayerKilled(CharacterMotor* player) {
  if (!player) return;
  PlayerKilled().Invoke(player);
  // Called for each death on each device, but only the master client gets past its guards.
  BattleRoyaleSurvivorCheck();
  if (!OurPlayer) return;
  int ours = OurPlayer->ViewId();
  // Our own death is tested first, so if we are also the recorded killer it counts as a death and
  // earns no kill reward.
  if (player->ViewId() == ours) {
    OurPlayerKilled().Invoke();
    if (!CreditToEndedMatch(true)) OurPlayer->HandleMyDeath();
  } else if (player->lastKillerId == ours) {
    PlayerMakeKill().Invoke();
    if (CreditToEndedMatch(false)) return;
    OurPlayer->AddScore(KillScoreReward);
    OurPlayer->HandleMakeKill();
  } else if (player->IsThisIdKillerAssist(ours)) {
    PlayerMakeKillAssist().Invoke();
    // Assists follow the rule of CreditToEndedMatch: into a word that is still pending, dropped
    // once it is sent, and otherwise counted live.
    if (pendingWord_) {
      ++pendingWord_->assists, pendingWord_->score += KillAssistScoreReward;
      return;
    }
    if (wordSent_) return;
    OurPlayer->AddScore(KillAssistScoreReward);
    OurPlayer->HandleMakeKillAssist();
  }
}

// Returns true when the event must not touch the live counters. While our word is pending the
// event is added to it: a word copied at 4 kills goes out with 5 and KillScoreReward more score.
// Once the word is sent the event is only logged. With neither, it returns false and the caller
// counts it in the running match.
bool GameController::CreditToEndedMatch(bool death) {
  if (pendingWord_) {
    if (death) {
      ++pendingWord_->deaths;
    } else {
      ++pendingWord_->kills;
      pendingWord_->score += KillScoreReward;
    }
    return true;
  }
  // Our word is out: what arrives now is too late for the table, and is no part of the next match.
  if (wordSent_)
    Log::Info(std::string("a ") + (death ? "death" : "kill") + " of ours came in after our final word");
  return wordSent_;
}

// --- the final table ---------------------------------------------------------------------------

void GameController::BeginFinalWord(int endKey) {
  SendFinalWord();  // a word still due from the match before
  // Changed only after the send above, which files the old word under the old key.
  endKey_ = endKey;
  // Keeps the match before this one and whatever is newer: with endKey 7, entries below 6 go. An
  // entry for 8 from a device that is ahead of ours stays.
  std::erase_if(finalWords_, [&](const auto& entry) { return entry.first < endKey - 1; });
  // The send above may have raised this for the previous match; left up, it would block credit for
  // the new one.
  wordSent_ = false;
  if (!OurPlayer) return;
  const PlayerInfo& info = OurPlayer->playerInfo;
  pendingWord_ = FinalWord{OurPlayer->fragsCount, info.killAssistsCount, info.deathCount, info.score};
  StartSequence(FinalWordCRT(endKey));
}

Sequence GameController::FinalWordCRT(int endKey) {
  co_await WaitSeconds{FINAL_WORD_DELAY};
  // If another match has ended during the wait, endKey_ has moved on. Without this test the old
  // timer would send the new match's word before its own delay was over.
  if (endKey == endKey_) SendFinalWord();
}

void GameController::SendFinalWord() {
  // The timer, play again, leaving and the next match end all come here. The first to arrive sends
  // the word and empties it, so the others do nothing.
  if (!pendingWord_) return;
  FinalWord word = *pendingWord_;
  pendingWord_.reset();
  wordSent_ = true;
  if (!OurPlayer) return;
  int viewId = OurPlayer->ViewId();
  // Stored here by hand because the call below goes to the others only and does not come back to
  // this device.
  finalWords_[endKey_][viewId] = word;
  Log::Info("final counters of " + OurPlayer->playerInfo.name + ": " + std::to_string(word.kills) +
            " kills, " + std::to_string(word.assists) + " assists, " + std::to_string(word.deaths) +
            " deaths, score " + std::to_string(word.score));
  if (view_)
    view_->RPC("FinalWordR", RpcTarget::Others, endKey_, viewId, word.kills, word.assists, word.deaths,
               word.score);
}

void GameController::FinalWordR(int endKey, int viewId, FinalWord word, const NetMessageInfo& info) {
  NetworkView* v = Network::GetView(viewId);
  // In a room a word is accepted only from the actor who owns the character's view, so one player
  // cannot fill in another's row. Outside a room there is no owner to compare, but the view must
  // still exist.
  if (!v || (Network::inRoom() && v->owner().actorNumber != info.sender.actorNumber)) {
    Log::Warn("final counters for view " + std::to_string(viewId) + " from actor " +
              std::to_string(info.sender.actorNumber) + ", who does not drive it; ignored");
    return;
  }
  // Filed under the sender's key, which may be for a match end this device has not reached yet;
  // BeginFinalWord keeps such entries.
  finalWords_[endKey][viewId] = word;
}

// Looks only at the match that ended last, and returns null until that character's word has
// arrived. The pointer leads into finalWords_, so it must not be held across BeginFinalWord, which
// erases old matches.
const GameController::FinalWord* GameController::FinalWordOf(int viewId) const {
  auto match = finalWords_.find(endKey_);
  if (match == finalWords_.end()) return nullptr;
  auto word = match->second.find(viewId);
  return word == match->second.end() ? nullptr : &word->second;
}

// --- battle royale -----------------------------------------------------------------------------

void GameController::BattleRoyaleSurvivorCheck() {
  GameMode mode = gameType();
  bool battleRoyale = mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams;
  if (!battleRoyale || !battleRoyaleStarted || battleRoyaleFinished || !Network::isMasterClient() || !view_)
    return;
  std::optional<std::string> winner = BattleRoyaleWinner();
  if (!winner) return;
  // Set before the call goes out, so another death or departure cannot announce a second result.
  battleRoyaleFinished = true;
  view_->RPC("BattleRoyaleFinishedR", RpcTarget::All, *winner);
}

// Free-for-all: the last one alive. Teams: the last side with anyone alive.
std::optional<std::string> GameController::BattleRoyaleWinner() const {
  // The two empty answers differ: nullopt means the battle goes on, an empty string means it is
  // over and nobody is left alive.
  std::vector<CharacterMotor*> alive;
  std::set<TeamID> sides;
  for (CharacterMotor* p : UniquePlayers())
    if (p->IsAlive()) alive.push_back(p), sides.insert(p->myTeam);
  if (gameType() == GameMode::BattleRoyaleTeams) {
    // Three alive on TeamA make a single entry, so TeamA has won; one more alive on TeamB makes
    // two, and the battle goes on.
    if (sides.size() > 1) return std::nullopt;
    if (sides.empty()) return std::string();
    TeamID side = *sides.begin();
    return side == TeamID::TeamA ? std::string(TEAM_A_WINNER) : side == TeamID::TeamB ? TEAM_B_WINNER : "";
  }
  if (alive.size() > 1) return std::nullopt;
  return alive.empty() ? std::string() : alive.front()->playerInfo.name;
}

void GameController::StartBattleRoyaleGame() {
  if (!Network::isMasterClient() || !view_) return;
  // Nobody arrives after the drop: he would wait in the lobby of a battle that has begun.
  if (const NetRoom* room = Network::room()) Network::client().SetRoomState(false, false, room->maxPlayers);
  // Sent to this device too, so the master client starts through the same handler as the others.
  view_->RPC("StartBattleRoyaleR", RpcTarget::All);
}

void GameController::StartBattleRoyaleR() {
  // A repeated call would lift our character into the air again in the middle of the battle.
  if (battleRoyaleStarted) return;
  battleRoyaleStarted = true;
  Log::Info("battle royale: the drop");
  BattleRoyaleStarted().Invoke();
  ArenaScript* arena = ArenaScript::instance();
  // A device with no character or no arena has still marked the battle as started and told its
  // listeners; it just has nobody to move.
  if (!OurPlayer || !arena) return;
  Transform* point = gameType() == GameMode::BattleRoyaleTeams ? arena->GetTeamRespawnPoint(OurPlayer->myTeam)
                                                               : arena->GetRandomRespawnPoint();
  if (!point) return;
  OurPlayer->transform()->SetPosition(point->position() + Vector3::up() * BATTLE_ROYALE_DROP_HEIGHT);
}

void GameController::BattleRoyaleFinishedR(const std::string& winnerName) {
  battleRoyaleFinished = true;
  // The match clock does not run in battle royale, so its words share one fixed key. The counters
  // must be copied before ResetOnPlayAgain below.
  BeginFinalWord(BATTLE_ROYALE_END_KEY);
  // Set before the events, so their listeners and the match screen can already read the winner.
  battleRoyaleWinner = winnerName;
  Log::Info("battle royale won by " + (winnerName.empty() ? std::string("nobody") : winnerName));
  MatchFinidhed().Invoke();
  StopAllInput();
  if (IGameWindow* w = Window()) w->OnMatchFinished();
  if (OurPlayer) {
    OurPlayer->EnterPauseMode();
    OurPlayer->ResetOnPlayAgain();
  }
  BattleRoyaleFinished().Invoke(winnerName);
}

// --- zombie survival ---------------------------------------------------------------------------

void GameController::OnSurvivalFinished() {
  // The clock skips survival, so matchIndex does not advance during it. No EndOfMatchCRT is
  // started on this path; our character is reset when OnClickPlayAgain runs.
  BeginFinalWord(matchIndex);
  MatchFinidhed().Invoke();
  StopAllInput();
  if (IGameWindow* w = Window()) w->OnMatchFinished();
  if (OurPlayer) OurPlayer->EnterPauseMode();
}

// --- leaving -----------------------------------------------------------------------------------

void GameController::GoToMainMenu() { StartSequence(GoToMainMenuCRT()); }

Sequence GameController::GoToMainMenuCRT() {
  Log::Info("------GoToMainMenu---------");
  SendFinalWord();  // before our character leaves the others' tables
  if (IFirstPersonCamera* cam = CharacterSeams::Current().fpsCamera) cam->OnGoToMainMenu();
  // Done while still connected, so that the removal can reach the other devices. The order of send
  // word, destroy, disconnect and load scene matters: SendFinalWord needs OurPlayer for its view
  // id.
  if (OurPlayer) Network::Destroy(OurPlayer->gameObject());
  co_await WaitFrame{};
  MultiplayerController::DisconnectFromNetwork();
  co_await WaitFrame{};
  SceneManager::LoadScene(MENU_SCENE);
}

}  // namespace bf
