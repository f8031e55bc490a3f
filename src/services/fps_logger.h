// The frame-rate readout: frames per second averaged over half a second, and the round trip to
// the multiplayer service, as "F: 60" and "P: 42" in a column at the left edge, a little below
// the middle of the screen. It runs only where the player's storage exists (the game, not a
// bare test scene); F3 shows or hides it.
#pragma once

#include "platform/input/key_code.h"
#include "platform/ui/immediate_gui.h"

namespace bf {

class FPSLogger : public OverlayBehaviour {
 public:
  static constexpr float COLUMN_WIDTH = 230.0f;
  static constexpr float COLUMN_TOP = 0.525f;  // of the screen height
  static constexpr float FONT_SIZE = 45.0f;

  float FpsUpdateInterval = 0.5f;
  float accum = 0.0f;
  int frames = 0;
  float timeLeft = 0.0f;
  int currnetFPS = 0;
  int minFPS = 1000;
  int maxFPS = 0;
  bool shown = true;
  KeyCode toggleKey = KeyCode::F3;

  void Start() override;
  void Update() override;
  void OnGUI() override;

  // One frame of `frameTime` seconds at time scale `timeScale`.
  void CountFrame(float frameTime, float timeScale);
  // "F: <fps>" and "P: <ping>".
  std::string FpsLine() const;
  static std::string PingLine();
};

}  // namespace bf
