// The menu's loading indicator and the way into rooms from every page: one room entry for the
// quick-play buttons, the create-game page and the room browser, and the overlay that says how
// far it got ("Connecting…", "Joining…") and, when it stops short of a room, why, with Retry
// and Close. The screen manager's ShowLoading shows the same overlay for other waits.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "data/game_types.h"
#include "match/room_entry.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Button;
class GameObject;
class Text;

class MenuJoinOverlay : public Component {
 public:
  // The overlay of this device's menu, or null outside it.
  static MenuJoinOverlay* Find();

  Ref<GameObject> window;  // the loading indicator (the screen manager's loadingIndicator)
  Ref<Text> status;
  Ref<Button> retryButton, closeButton;

  // A failure the caller shows itself (a wrong password in the prompt): true keeps the overlay
  // out of it. Given per attempt.
  using FailureTaker = std::function<bool()>;

  void QuickJoin(GameMode mode, std::optional<MapID> map);
  void Enter(GameMode mode, std::optional<MapID> map, RoomEntry::RoomStep step, FailureTaker taker = {});
  void Retry();
  // Close on a failure, or cancel a connection on its way: back to the page below.
  void Close();
  RoomEntry& entry();
  bool busy() const { return entry_ && entry_->busy(); }

  void Start() override;

 private:
  void ShowStage(RoomEntry::Stage stage);
  std::string StageText(RoomEntry::Stage stage) const;

  RoomEntry* entry_ = nullptr;
  FailureTaker taker_;
};

}  // namespace bf
