/*
 * Keeps a set of bot devices in step with the person's device. Start stores the options and either
 * makes a fixed number of bots or leaves that to Fill, which adds or removes at most one per Tick.
 * Each Tick then has Follow pass on the room and settings before the bots themselves are stepped,
 * and adds up the processor time they took. Code that reads or writes a device's state first makes
 * that device current, so scopes switch between the person's device and the bots'.
 */
#include "ai/bot_fleet.h"

#include <algorithm>
#include <ctime>

#include "ai/room_fill.h"
#include "data/computer_player_name.h"
#include "data/storage_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/net/network.h"

namespace bf {

namespace {

// Counts only time this thread spends running, so sleeping or being preempted does not add to the
// cost of the bots.
double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

constexpr float SURPLUS_SECONDS = 1.0f;

// The actor number the bot has in `room`, 0 when it is not standing in it.
int ActorIn(BotDevice& bot, const std::string& room) {
  Device::Scope scope(bot.device());
  if (!Network::inRoom() || !Network::room() || Network::room()->name != room) return 0;
  return Network::localPlayer().actorNumber;
}

GameMode ModeOf(const NetRoom& room) {
  auto it = room.customProperties.find("mode");
  // A missing or unknown mode falls back to the game type of the device that is current at the
  // call.
  if (it != room.customProperties.end() && it->second.IsNumber())
    if (auto mode = EnumFromInt<GameMode>(it->second.AsInt(-1))) return *mode;
  return MultiplayerController::gameType();
}

}  // namespace

double BotFleet::Stats::CpuPerBotFrame() const {
  return frames > 0 ? cpuSeconds / static_cast<double>(frames) : 0.0;
}

BotFleet::~BotFleet() { Stop(); }

void BotFleet::Start(Device& player, const BotFleetOptions& options) {
  // Clears an earlier run first, so numbering starts at 1 again. The device is kept by pointer and
  // must stay alive until Stop.
  Stop();
  player_ = &player;
  options_ = options;
  {
    Device::Scope scope(player);
    playerSettings_ = MultiplayerSettings::Current();
  }
  if (options.fill) {
    Log::Info("computer players (" + std::string(BotDifficultyName(options.difficulty)) +
              ") fill the rooms we are master of");
    return;
  }
  // A negative count becomes 0 and 40 becomes 32.
  int count = std::clamp(options.count, 0, MAX_BOTS);
  if (count != options.count) Log::Warn("at most " + std::to_string(MAX_BOTS) + " computer players");
  for (int i = 0; i < count; ++i) AddBot();
  Log::Info(std::to_string(count) + " computer players (" + BotDifficultyName(options.difficulty) + ")");
}

void BotFleet::AddBot() {
  if (size() >= MAX_BOTS) return;
  BotDeviceOptions o;
  o.index = nextIndex_++;
  // Spreads the seeds so that fleets with different seeds do not share them: seed 1 gives bot 3
  // the value 7922, seed 2 gives it 15841.
  o.seed = options_.seed * 7919u + static_cast<uint64_t>(o.index);
  o.fixedFrameTime = options_.fixedFrameTime;
  o.difficulty = options_.difficulty;
  o.settings = playerSettings_;
  // Runs after the defaults are filled in, so it can override them, the index included; the naming
  // below therefore asks the bot for its index.
  if (options_.customize) options_.customize(o);
  auto bot = std::make_unique<BotDevice>(std::move(o));
  // The device has already named itself "bot-N"; the other choices overwrite that. For a player
  // called Sam, bot 2 becomes "Sam-bot-2", read under the person's device and stored under the
  // bot's.
  if (options_.names != BotFleetOptions::Names::Plain) {
    std::string name = ComputerPlayerName(bot->index());
    if (options_.names == BotFleetOptions::Names::AfterPlayer) {
      Device::Scope scope(*player_);
      name = StorageController::PlayerName() + "-" + bot->name();
    }
    Device::Scope scope(bot->device());
    StorageController::SetPlayerName(name);
  }
  bots_.push_back(std::move(bot));
}

void BotFleet::RemoveBot() {
  if (bots_.empty()) return;
  Log::Info(bots_.back()->name() + " leaves to make room");
  // The newest bot goes first, and destroying its device disconnects it.
  bots_.pop_back();
}

int BotFleet::inPlayersRoom() {
  std::string room;
  {
    Device::Scope scope(*player_);
    if (!Network::inRoom() || !Network::room()) return 0;
    room = Network::room()->name;
  }
  int n = 0;
  for (auto& bot : bots_) n += ActorIn(*bot, room) != 0 ? 1 : 0;
  return n;
}

void BotFleet::Fill(float dt) {
  RoomFillView view;
  std::string roomName;
  {
    Device::Scope scope(*player_);
    const NetRoom* room = Network::inRoom() ? Network::room() : nullptr;
    if (room) {
      view = RoomFillView{.inRoom = true,
                          .isMaster = Network::isMasterClient(),
                          .mode = ModeOf(*room),
                          .maxPlayers = room->maxPlayers,
                          .players = room->playerCount()};
      roomName = room->name;
    }
  }
  if (view.inRoom) {
    Device::Scope scope(*player_);
    const NetRoom* room = Network::room();
    for (auto& bot : bots_) {
      int actor = ActorIn(*bot, roomName);
      // Counts a bot only when its own game and the person's copy of the room agree that it is
      // there.
      if (actor != 0 && room->players.count(actor)) ++view.ourBots;
    }
  }
  if (options_.fillTo > 0) view.playersWanted = options_.fillTo;
  // Any change of room, leaving included, restarts the wait before bots are added.
  if (roomName != fillRoom_) fillRoom_ = roomName, secondsInRoom_ = 0.0f;
  secondsInRoom_ += dt;
  const int wanted = std::min(BotsWanted(view), MAX_BOTS);
  // A joining bot shows in the room a moment before its own game knows it is in: a surplus
  // counts once it has lasted.
  surplusSeconds_ = size() > wanted ? surplusSeconds_ + dt : 0.0f;
  // In a room, each removal needs a fresh second of surplus, so going from 8 bots to 5 takes about
  // three seconds. Outside a room there is no wait and one bot goes per tick.
  if (size() > wanted && (surplusSeconds_ >= SURPLUS_SECONDS || !view.inRoom)) {
    RemoveBot();
    surplusSeconds_ = 0.0f;
  } else if (size() < wanted && secondsInRoom_ >= options_.fillDelay) {
    AddBot();
  }
}

void BotFleet::Follow() {
  std::string room = options_.roomName;
  bool playerConnected = false;
  MultiplayerSettings settings;
  {
    Device::Scope scope(*player_);
    playerConnected = Network::isConnected();
    if (room.empty() && Network::inRoom()) room = Network::room()->name;
    settings = MultiplayerSettings::Current();
  }
  // The person's game learns the application id at boot: the bots wait for it.
  if (!playerConnected) room.clear();
  // Remembered for bots that AddBot makes later.
  if (playerConnected) playerSettings_ = settings;
  for (auto& bot : bots_) {
    if (options_.copyPlayerSettings && !bot->connectedOnce()) bot->SetSettings(settings);
    if (bot->room() != room) bot->SetRoom(room);
  }
}

void BotFleet::Tick(float dt) {
  if (!player_) return;
  // Has to come before the empty check, because Fill is what brings the first bot.
  if (options_.fill) Fill(dt);
  if (bots_.empty()) return;
  Follow();
  double start = ThreadCpuSeconds();
  for (auto& bot : bots_) bot->Tick(dt);
  stats_.cpuSeconds += ThreadCpuSeconds() - start;
  // Adds one frame per bot, so 4 bots over 60 ticks make 240 and the quotient is the cost of one
  // bot for one frame.
  stats_.frames += static_cast<long long>(bots_.size());
}

void BotFleet::Stop() {
  bots_.clear();
  // Without a player Tick does nothing. The options and the statistics stay as they were.
  player_ = nullptr;
  nextIndex_ = 1;
  fillRoom_.clear();
  secondsInRoom_ = 0.0f;
  surplusSeconds_ = 0.0f;
}

}  // namespace bf
