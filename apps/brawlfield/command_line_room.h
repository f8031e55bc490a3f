// The room the command line asked for (--quick-join, --join, --create): once the menu's room
// gateway and catalog are up, connects and, in the lobby, quick-joins, joins or creates it.
#pragma once

#include "brawlfield/app_options.h"
#include "platform/core/component.h"

namespace bf {
class RoomEntry;
}

namespace bf::app {

class CommandLineRoom : public Component {
 public:
  explicit CommandLineRoom(const AppOptions& options) : options_(options) {}

  void Start() override;
  // Still on its way into the room, or in it: the menu keeps out of the way meanwhile.
  bool underway() const;

 private:
  void Enter(RoomEntry& entry);
  void LogFailure() const;

  AppOptions options_;
  RoomEntry* entry_ = nullptr;
};

}  // namespace bf::app
