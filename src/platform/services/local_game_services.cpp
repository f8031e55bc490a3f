/*
 * Implements sign-in and leaderboards on top of a key-value store. Authenticating saves the
 * display name and opens the way for score reports, while loading scans the keys of one board,
 * joins each score with its saved name, then sorts and ranks the rows. Callbacks run before the
 * call that received them returns.
 */
#include "platform/services/local_game_services.h"

#include <algorithm>

#include "platform/core/device.h"
#include "platform/prefs/preference_store.h"

namespace bf {

namespace {

constexpr const char* NAME_PREFIX = "name/";
constexpr int MAX_NAME_LENGTH = 64;

// For board "arena" and profile "ada" the full key is "board/arena/ada". The closing slash keeps a
// scan of "arena" from picking up "arena2".
std::string BoardPrefix(const std::string& leaderboard) { return "board/" + leaderboard + "/"; }

struct InstalledServices {
  std::unique_ptr<GameServices> services;
};

}  // namespace

GameServices& GameServices::Current() {
  auto& installed = Device::Current().Get<InstalledServices>();
  if (!installed.services) installed.services = LocalGameServices::ForCurrentDevice();
  return *installed.services;
}

void GameServices::Install(std::unique_ptr<GameServices> services) {
  Device::Current().Get<InstalledServices>().services = std::move(services);
}

LocalGameServices::LocalGameServices(std::string profile, std::unique_ptr<PreferenceStore> store)
    : profile_(std::move(profile)), store_(std::move(store)) {}

// Defined here, where PreferenceStore is a complete type; the header only declares it, and the
// owning pointer needs the full type to delete it.
LocalGameServices::~LocalGameServices() = default;

std::unique_ptr<LocalGameServices> LocalGameServices::ForCurrentDevice() {
  std::string profile = Device::Current().options().profile;
  // A profile name the store rules reject falls back to a shared one.
  if (!PreferenceStore::IsValidProfileName(profile)) profile = "default";
  return std::make_unique<LocalGameServices>(
      profile, std::make_unique<PreferenceStore>(PreferenceStore::DataRoot() / "game_services.db"));
}

void LocalGameServices::Authenticate(const std::string& displayName, SignedIn done) {
  std::string name = displayName.empty() ? profile_ : displayName.substr(0, MAX_NAME_LENGTH);
  if (!store_->SetString(NAME_PREFIX + profile_, name)) {
    // A failed save also ends an earlier sign-in, so later score reports are ignored.
    signedIn_ = false;
    if (done) done(false, "the profile's name could not be stored");
    return;
  }
  signedIn_ = true;
  if (done) done(true, "");
}

void LocalGameServices::ReportScore(const std::string& leaderboard, int score) {
  if (!signedIn_) return;
  std::string key = BoardPrefix(leaderboard) + profile_;
  // The key check lets a first score in even when it is zero or negative. After that only a higher
  // one is written: with 120 stored, 100 is ignored and 150 replaces it.
  if (!store_->HasKey(key) || store_->GetInt(key) < score) store_->SetInt(key, score);
}

void LocalGameServices::LoadScores(const std::string& leaderboard, int maxCount, ScoresLoaded done) {
  std::string prefix = BoardPrefix(leaderboard);
  std::vector<LeaderboardScore> rows;
  for (const std::string& key : store_->Keys()) {
    if (!key.starts_with(prefix)) continue;
    LeaderboardScore row;
    row.playerId = key.substr(prefix.size());
    // A profile with a score but no stored name is shown by its id.
    row.playerName = store_->GetString(NAME_PREFIX + row.playerId, row.playerId);
    row.score = store_->GetInt(key);
    row.isLocalPlayer = signedIn_ && row.playerId == profile_;
    rows.push_back(std::move(row));
  }
  std::sort(rows.begin(), rows.end(), [](const LeaderboardScore& a, const LeaderboardScore& b) {
    return a.score != b.score ? a.score > b.score : a.playerName < b.playerName;
  });
  // A negative count means no limit. Cutting after the sort keeps the best rows.
  if (maxCount >= 0 && static_cast<int>(rows.size()) > maxCount) rows.resize(maxCount);
  // Ranks follow position, so scores of 50, 50 and 40 get 1, 2 and 3, with the tie ordered by
  // name.
  for (size_t i = 0; i < rows.size(); ++i) rows[i].rank = static_cast<int>(i) + 1;
  if (done) done(true, rows);
}

}  // namespace bf
