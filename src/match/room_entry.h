// Takes this device into a room the way a person does from the menu: waits for the gateway and
// the catalog, chooses the mode and the map, connects when needed and, once in the lobby, takes
// the room step (a quick join unless told otherwise). Says how far it got and, when it stops
// short of a room, why; Retry goes again with the same request.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/sequence.h"

namespace bf {

class MultiplayerController;

class RoomEntry : public Component {
 public:
  enum class Stage { Idle, Connecting, Joining, InRoom, Failed };
  using RoomStep = std::function<void(MultiplayerController&)>;

  // A room of `mode`: on `map` only when one is given; a room made because none fits is on
  // `map`, else on the catalog's first map of the mode.
  void QuickJoin(GameMode mode, std::optional<MapID> map);
  // The same way in, with `step` taken in the lobby instead of the quick join.
  void Enter(GameMode mode, std::optional<MapID> map, RoomStep step);
  void Retry();
  // Gives up an attempt on its way (the player cancelled): back to Idle.
  void Cancel();

  Stage stage() const { return stage_; }
  bool busy() const { return stage_ == Stage::Connecting || stage_ == Stage::Joining; }
  // Why the last attempt stopped (empty unless Failed).
  const std::string& failure() const { return failure_; }
  Event<Stage> StageChanged;

  static constexpr const char* NO_SERVICE = "Cannot reach the multiplayer service";
  static constexpr const char* NO_JOIN = "Could not join a room";
  static constexpr const char* NO_CREATE = "Could not create a room";

 private:
  Sequence WaitForMenuThenConnect();
  void Subscribe(MultiplayerController& rooms);
  void TakeRoomStep();
  void Fail(const char* why);
  void SetStage(Stage stage);

  GameMode mode_ = GameMode::PvP;
  std::optional<MapID> map_;
  RoomStep step_;
  Stage stage_ = Stage::Idle;
  std::string failure_;
  bool subscribed_ = false;
};

}  // namespace bf
