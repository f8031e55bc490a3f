#include "ai/bot_fleet.h"

#include <algorithm>
#include <ctime>

#include "match/multiplayer_settings.h"
#include "platform/core/device.h"
#include "platform/core/log.h"
#include "platform/net/network.h"

namespace bf {

namespace {

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

double BotFleet::Stats::CpuPerBotFrame() const {
  return frames > 0 ? cpuSeconds / static_cast<double>(frames) : 0.0;
}

BotFleet::~BotFleet() { Stop(); }

void BotFleet::Start(Device& player, const BotFleetOptions& options) {
  Stop();
  player_ = &player;
  options_ = options;
  int count = std::clamp(options.count, 0, MAX_BOTS);
  if (count != options.count) Log::Warn("at most " + std::to_string(MAX_BOTS) + " computer players");
  MultiplayerSettings settings;
  {
    Device::Scope scope(player);
    settings = MultiplayerSettings::Current();
  }
  for (int i = 1; i <= count; ++i) {
    BotDeviceOptions o;
    o.index = i;
    o.seed = options.seed * 7919u + static_cast<uint64_t>(i);
    o.fixedFrameTime = options.fixedFrameTime;
    o.difficulty = options.difficulty;
    o.settings = settings;
    if (options.customize) options.customize(o);
    bots_.push_back(std::make_unique<BotDevice>(std::move(o)));
  }
  Log::Info(std::to_string(count) + " computer players (" + BotDifficultyName(options.difficulty) + ")");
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
  for (auto& bot : bots_) {
    if (options_.copyPlayerSettings && !bot->connectedOnce()) bot->SetSettings(settings);
    if (bot->room() != room) bot->SetRoom(room);
  }
}

void BotFleet::Tick(float dt) {
  if (bots_.empty() || !player_) return;
  Follow();
  double start = ThreadCpuSeconds();
  for (auto& bot : bots_) bot->Tick(dt);
  stats_.cpuSeconds += ThreadCpuSeconds() - start;
  stats_.frames += static_cast<long long>(bots_.size());
}

void BotFleet::Stop() {
  bots_.clear();
  player_ = nullptr;
}

}  // namespace bf
