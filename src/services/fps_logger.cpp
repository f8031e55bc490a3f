#include "services/fps_logger.h"

#include <algorithm>
#include <string>

#include "data/storage_controller.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"

namespace bf {

namespace {
// Frame times add up in floats: a half second of 1/30 s frames lands a hair above zero, and
// thirty frames a second average a hair below 30.
constexpr float TIME_LEFT_EPSILON = 1e-4f;
constexpr float RATE_EPSILON = 1e-3f;
}  // namespace

void FPSLogger::Start() {
  timeLeft = FpsUpdateInterval;
  SetEnabled(StorageController::instance() != nullptr);
}

void FPSLogger::Update() {
  if (Input::GetKeyDown(toggleKey)) shown = !shown;
  CountFrame(Time::deltaTime(), Time::timeScale());
}

void FPSLogger::CountFrame(float frameTime, float timeScale) {
  if (frameTime <= 0.0f) return;  // a paused frame has no rate
  accum += timeScale / frameTime;
  ++frames;
  timeLeft -= frameTime;
  if (timeLeft > TIME_LEFT_EPSILON) return;
  currnetFPS = static_cast<int>(accum / static_cast<float>(frames) + RATE_EPSILON);
  minFPS = std::min(minFPS, currnetFPS);
  maxFPS = std::max(maxFPS, currnetFPS);
  accum = 0.0f;
  frames = 0;
  timeLeft = FpsUpdateInterval;
}

std::string FPSLogger::FpsLine() const { return "F: " + std::to_string(currnetFPS); }

std::string FPSLogger::PingLine() { return "P: " + std::to_string(Network::GetPing()); }

void FPSLogger::OnGUI() {
  if (!shown) return;
  GUIStyle button;
  button.fontSize = FONT_SIZE;
  button.bold = true;
  button.background = Color(0.1f, 0.12f, 0.2f, 0.6f);
  float rowHeight = FONT_SIZE * 1.35f;
  float top = static_cast<float>(Screen::height()) * COLUMN_TOP;
  GUI::Button(Rect(0.0f, top, COLUMN_WIDTH, rowHeight), FpsLine(), button);
  GUI::Button(Rect(0.0f, top + rowHeight + 4.0f, COLUMN_WIDTH, rowHeight), PingLine(), button);
}

}  // namespace bf
