// Where the match and its characters reach the modules that sit around them: the in-match
// window with its HUD and message strip, the touch input controller and the first-person
// camera. Each module registers itself here when it exists; a null entry has nobody to reach.
#pragma once

#include <string>
#include <vector>

namespace bf {

class IGameWindow {
 public:
  virtual ~IGameWindow() = default;
  virtual void OnMatchFinished() {}
  virtual void OnContinurGame() {}
  virtual void HideNetworkConnectionPanel() {}
  // Shows the team-selection panel, which picks the side; false when there is none (the match
  // then plays without a team).
  virtual bool ShowTeamSelection() { return false; }
  virtual void DeleteWeaponSelection() {}
  virtual void RefreshTeamScores() {}
  virtual void ShowGetInCarBtn(bool /*show*/) {}
  virtual void HideWaitingOtherPlayersPanel(int /*playersCount*/) {}
  virtual void SetJetpackFuelFill(float /*fill*/) {}
  // The health widget.
  virtual void UpdateHP(float /*hitPoints*/) {}
  // The one-line message strip.
  virtual void LogMessage(const std::string& /*text*/) {}
  // The capture-the-flag counters, our side's first.
  virtual void UpdateCaptuedFlagsCount(int /*ourScore*/, int /*theirScore*/) {}
  // The chat lines, oldest first (an empty line hides its slot).
  virtual void SetChatText(const std::vector<std::string>& /*lines*/) {}
};

class IGameInput {
 public:
  virtual ~IGameInput() = default;
  // Releases every control (and stops a jet-pack flight).
  virtual void StopAll() = 0;
};

class IFirstPersonCamera {
 public:
  virtual ~IFirstPersonCamera() = default;
  virtual void Enable() {}
  virtual void OnGoToMainMenu() {}
};

struct MatchHooks {
  IGameWindow* gameWindow = nullptr;
  IGameInput* input = nullptr;
  IFirstPersonCamera* fpsCamera = nullptr;

  // The current device's hooks.
  static MatchHooks& Current();
  // Posts on the message strip when there is one.
  static void LogMessage(const std::string& text);
};

}  // namespace bf
