// The room the command line asked for (--quick-join, --join, --create): once the menu's room
// gateway and catalog are up, connects and, in the lobby, quick-joins, joins or creates it.
#pragma once

#include "brawlfield/app_options.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace bf::app {

class CommandLineRoom : public Component {
 public:
  explicit CommandLineRoom(const AppOptions& options) : options_(options) {}

  void Start() override;

 private:
  Sequence WaitForMenuThenConnect();
  void EnterRoom();

  AppOptions options_;
  bool entered_ = false;
};

}  // namespace bf::app
