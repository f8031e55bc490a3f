// The in-match chat: short typed lines, the kill lines and the "joined game" / "has left game!"
// lines, shown for half a minute in the five chat lines of the match window. Every character
// carries one; the one on our own character is this device's chat (`Instance`) and holds the
// lines, whichever character a line arrives on. A typed line names its sender as the service
// stamped it, never as the sender wrote it; text from other devices is bounded and its rich-text
// tags are made harmless.
#pragma once

#include <string>
#include <vector>

#include "character/character_seams.h"
#include "data/game_types.h"
#include "platform/core/component.h"

namespace bf {

class CharacterMotor;
class NetworkView;
class TouchScreenKeyboard;
struct NetMessageInfo;

struct ChatMessage {
  std::string text;   // may carry rich-text tags
  float time = 0.0f;  // seconds left on screen
};

class ChatController : public Component, public ICharacterChat {
 public:
  static constexpr int MAX_MESSAGE_LENGTH = 45;
  static constexpr int MAX_LINES_COUNT = 5;
  static constexpr float DEL_FIRST_LINE_PERIOD = 30.0f;
  // Code points of a system line from another device ("<name> joined game").
  static constexpr int MAX_SYSTEM_LINE_LENGTH = 80;
  static constexpr const char* PLACEHOLDER = "hud_chat_placeholder";  // a text key

  static ChatController* Instance();

  std::vector<ChatMessage> ChatMessages;
  TouchScreenKeyboard* touchScreenKeyboard = nullptr;

  // The message line: opens the keyboard (Enter on a desktop; Escape closes it unsent).
  void OpenKeyboard();
  void CloseKeyboard();
  bool typing() const { return touchScreenKeyboard != nullptr; }
  // What is typed so far (for the message line on screen).
  std::string typedText() const;
  // The longest text our name leaves room for.
  int MaxTypedLength() const;

  // A typed line to every device.
  void AddMessage(const std::string& message);
  void AddSimpleMessage(const std::string& message, bool sync) override;
  void AddMessageRPC(const std::string& message);
  void AddMessage2RPC(const std::string& message, const std::string& playerName, TeamID team);
  // The displayed lines, oldest first, MAX_LINES_COUNT of them (empty for no line).
  std::vector<std::string> GetChatStrings() const;
  void DeleteFirstLine();

  // `text` from another device: at most `maxCodePoints` long, its tags shown as typed.
  static std::string Sanitize(const std::string& text, size_t maxCodePoints);
  // A join, leave or kill line with its words in the chosen language.
  static std::string InOurLanguage(const std::string& systemLine);
  // "<b><color=#RRGGBB>name</color></b> : message" ("" as the colour for no team).
  static std::string FormatTypedLine(const std::string& playerName, const std::string& colorHex,
                                     const std::string& message);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RegisterRemoteCalls();
  // The character that sent a call on this view, as the service stamped it; null for a forgery.
  CharacterMotor* StampedSender(const NetMessageInfo& info) const;
  void OnTypedLineReceived(const std::string& message, const NetMessageInfo& info);
  void OnSystemLineReceived(const std::string& message, const NetMessageInfo& info);
  void ReadKeyboard();
  void AgeLines(float dt);
  void AddLine(const std::string& text);
  void Redraw() const;

  CharacterMotor* motor_ = nullptr;
  NetworkView* view_ = nullptr;
  long long closedFrame_ = -1;
};

}  // namespace bf
