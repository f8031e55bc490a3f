/*
 * Collects log messages while enabled and draws the latest over the game. HandleLog appends each
 * message to logStr, trims the oldest and copies the tail into log for OnGUI. Messages are stored
 * with a leading line break, which the trimming and drawing rely on.
 */
#include "services/log_listener.h"

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"

namespace bf {

namespace {
// The text after the last `count` line breaks of `text`.
std::string LastLines(const std::string& text, int count) {
  // For "\na\nb\nc" and a count of 2, the breaks at 4 and 2 are found and "\nb\nc" is returned,
  // leading break included.
  size_t at = text.size();
  for (int i = 0; i < count && at > 0; ++i) {
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text;
  }
  return text.substr(at);
}
}  // namespace

void LogListener::OnEnable() {
  OverlayBehaviour::OnEnable();
  if (!listener_) listener_ = Log::AddListener([this](std::string_view message) { HandleLog(message, ""); });
}

void LogListener::OnDisable() {
  StopListening();
  OverlayBehaviour::OnDisable();
}

void LogListener::OnDestroy() {
  StopListening();
  OverlayBehaviour::OnDestroy();
}

// The listener captures this object, so it must be removed before the object goes. Zeroing the
// handle makes a second call harmless.
void LogListener::StopListening() {
  if (listener_) Log::RemoveListener(listener_);
  listener_ = 0;
}

void LogListener::HandleLog(std::string_view message, std::string_view stackTrace) {
  output = std::string(message);
  stack = std::string(stackTrace);
  logStr += '\n';
  logStr += output;
  if (++lines_ > MAX_LINES) {
    // The search starts at 1 to pass the leading break: "\na\nb" becomes "\nb".
    logStr.erase(0, logStr.find('\n', 1));
    lines_ = MAX_LINES;
  }
  log = LastLines(logStr, SHOWN_LINES);
}

void LogListener::Update() {
  if (Input::GetKeyDown(toggleKey)) shown = !shown;
}

void LogListener::OnGUI() {
  if (!shown) return;
  float width = static_cast<float>(Screen::width());
  GUIStyle text;
  text.fontSize = 16.0f;
  float height = 20.0f * SHOWN_LINES + 16.0f;
  GUI::Box(Rect(8.0f, 8.0f, width - 16.0f, height), Color(0.05f, 0.06f, 0.1f, 0.72f));
  std::string shownText = log.empty() ? std::string() : log.substr(1);
  GUI::Label(Rect(18.0f, 14.0f, width - 36.0f, height - 12.0f), shownText, text);
}

}  // namespace bf
