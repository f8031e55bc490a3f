/*
 * Keeps one controller per device signed in to the game services and forwards experience totals to
 * the leaderboard. Awake claims the shared slot, Start subscribes to experience changes and begins
 * the sign-in, and OnDestroy frees the slot. The sign-in answers through a callback; scores posted
 * before it succeeds are dropped, and the success posts the current total to make up for them.
 */
#include "services/gps_controller.h"

#include "data/data_model.h"
#include "data/storage_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/game_services.h"
#include "services/services_seams.h"
#include "services/statistics_manager.h"

namespace bf {

GPSController* GPSController::instance() { return Device::Current().Get<GPSControllerStatics>().instance; }

void GPSController::Awake() {
  auto& statics = Device::Current().Get<GPSControllerStatics>();
  if (statics.instance && statics.instance != this) {
    Device::Current().world().Destroy(gameObject());
    return;
  }
  statics.instance = this;
  gameObject()->MarkDontDestroyOnLoad();
}

void GPSController::Start() {
  // A duplicate turned away in Awake must not subscribe or sign in, or one change of experience
  // could be posted twice.
  if (instance() != this) return;
  StatisticsManager::ExpChanged().Subscribe(this, [this] { PostScoreToLeaderboard(DataModel::PlayerExp()); });
  Authenticate();
}

void GPSController::OnDestroy() {
  auto& statics = Device::Current().Get<GPSControllerStatics>();
  // Only the holder clears the slot; otherwise a destroyed duplicate would unregister the live
  // controller.
  if (statics.instance == this) statics.instance = nullptr;
}

void GPSController::Authenticate() {
  // The answer may come after this controller is gone, so the callback holds a Ref and checks it
  // before posting.
  Ref<GPSController> self(this);
  GameServices::Current().Authenticate(StorageController::PlayerName(),
                                       [self](bool ok, const std::string& error) {
                                         if (!ok) {
                                           Log::Warn("game services: sign-in failed: " + error);
                                           return;
                                         }
                                         Log::Info("Login successful!");
                                         // The total earned before this sign-in counts too.
                                         if (GPSController* c = self.get())
                                           c->PostScoreToLeaderboard(DataModel::PlayerExp());
                                       });
}

bool GPSController::isSignedIn() const { return GameServices::Current().isAuthenticated(); }

void GPSController::ShowLeaderboard() {
  // A player renamed since the sign-in shows on the board under the new name.
  if (isSignedIn() && StorageController::PlayerName() != signedInName_) Authenticate();
  // The view is optional: with none set, the request ends in a log line.
  if (ILeaderboardView* view = ServicesSeams::Current().leaderboard)
    view->ShowLeaderboard();
  else
    Log::Info("game services: no leaderboard screen to show");
}

void GPSController::PostScoreToLeaderboard(int score) {
  // Nothing is queued: a negative score, or one that comes before the sign-in, is simply dropped.
  if (score < 0 || !isSignedIn()) return;
  GameServices::Current().ReportScore(LEADERBOARD_ID, score);
}

}  // namespace bf
