/*
 * Shows one message at a time in a text label and is reached through a per-device pointer that
 * Awake registers.
 */
#include "ui/game_message_logger.h"

#include "platform/core/device.h"
#include "platform/ui/text.h"

namespace bf {

GameMessageLogger* GameMessageLogger::instance() {
  return Device::Current().Get<GameMessageLoggerStatics>().instance;
}

void GameMessageLogger::Awake() { Device::Current().Get<GameMessageLoggerStatics>().instance = this; }

void GameMessageLogger::OnDestroy() {
  auto& s = Device::Current().Get<GameMessageLoggerStatics>();
  if (s.instance == this) s.instance = nullptr;
}

void GameMessageLogger::LogMessage(const std::string& msg) {
  SetText(msg);
  // Drops the pending clear of an earlier line: posts at 0 s and 2 s clear at 5 s, not 3 s.
  CancelInvoke(CLEAR_CALL);
  Invoke(CLEAR_CALL, SHOW_TIME, [this] { SetText(""); });
}

std::string GameMessageLogger::text() const {
  Text* t = logTest.get();
  return t ? t->text : std::string();
}

void GameMessageLogger::SetText(const std::string& msg) {
  if (Text* t = logTest.get()) t->text = msg;
}

}  // namespace bf
