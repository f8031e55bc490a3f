// The only logic of the boot scene: reads the remote parameter node "Params", installs the
// multiplayer application id it names and goes on to the menu when the game is enabled. A
// failed read leaves its error text on the boot screen.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/web/web_client.h"

namespace bf {

class BootLoader : public Component {
 public:
  static constexpr const char* PARAMS_NODE = "Params";
  static constexpr const char* MENU_SCENE = "MainMenu";

  // The error text of the last failed read; empty while nothing failed.
  std::string errorText;

  void Start() override;
  // Reads the node again after a failure (the boot screen's Retry).
  void Retry();
  void OnDestroy() override;

  // What the boot screen's interface pass draws: the error text as a plain label ("" draws
  // nothing).
  const std::string& OnGUI() const { return errorText; }

  // The node's reply: proceeds when "GameEnabled" is true, otherwise stays.
  void OnParamsLoaded(const std::string& json);
  void OnParamsFailed(const std::string& error);

 private:
  WebRequestHandle request_;
};

}  // namespace bf
