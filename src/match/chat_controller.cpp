/*
 * Carries chat lines from the keyboard or the game to the match window. A typed line goes out as a
 * remote call to all devices, the sender's included, and is checked against the view's owner,
 * cleaned and formatted on arrival. System lines take a parallel path that also translates them.
 * Both end in AddLine, which stores the line in the chat of this device's own character, whichever
 * component received it. Update reads the keyboard and ages the lines, and the window is redrawn
 * whenever the list changes.
 */
#include "match/chat_controller.h"

#include <algorithm>

#include "character/character_motor.h"
#include "data/data_model.h"
#include "data/storage_controller.h"
#include "match/game_controller.h"
#include "match/match_seams.h"
#include "platform/core/device.h"
#include "platform/core/general_utils.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/touch_screen_keyboard.h"
#include "platform/input/utf8.h"
#include "platform/net/network_view.h"
#include "platform/ui/rich_text.h"
#include "services/localization_manager.h"

namespace bf {

namespace {

struct ChatStatics {
  ChatController* instance = nullptr;
};

ChatStatics& Statics() { return Device::Current().Get<ChatStatics>(); }

// The lines' colour of a sender's side as the receiver sees it: ours first, theirs second.
std::string SideColorHex(TeamID team) {
  // No side means no colour; FormatTypedLine gets the empty string.
  if (team == TeamID::None) return "";
  GameController* gc = GameController::instance();
  DataModel* model = DataModel::instance();
  if (!model) return "";
  // Without a game controller nobody counts as a mate, so the line takes the other side's colour.
  bool mate = gc && gc->IsTeamMate(team);
  return GeneralUtils::ColorToHex(model->TeamColor(mate ? TeamID::TeamA : TeamID::TeamB));
}

}  // namespace

ChatController* ChatController::Instance() { return Statics().instance; }

// --- creation ----------------------------------------------------------------------------------

void ChatController::Awake() {
  motor_ = GetComponent<CharacterMotor>();
  view_ = GetComponent<NetworkView>();
  RegisterRemoteCalls();
}

void ChatController::RegisterRemoteCalls() {
  if (!view_) return;
  // The name and team in the call are ignored; OnTypedLineReceived takes both from the character
  // the call arrived on.
  view_->RegisterRPC("AddMessage2RPC", this,
                     [this](std::string message, std::string /*playerName*/, int /*team*/,
                            const NetMessageInfo& info) { OnTypedLineReceived(message, info); });
  view_->RegisterRPC("AddMessageRPC", this, [this](std::string message, const NetMessageInfo& info) {
    OnSystemLineReceived(message, info);
  });
}

void ChatController::Start() {
  // A character shown outside a match (the shop's stage) has no chat. The component stays
  // (the character holds on to it) but never becomes a device's chat.
  if (!MatchSeams::Current().gameWindow) {
    SetEnabled(false);
    return;
  }
  // Other players' characters also run this component, but must not take over as this device's
  // chat.
  if (motor_ && motor_->IsMine()) Statics().instance = this;
}

void ChatController::OnDestroy() {
  CloseKeyboard();
  if (Statics().instance == this) Statics().instance = nullptr;
}

// --- typing ------------------------------------------------------------------------------------

void ChatController::OpenKeyboard() {
  // Refuses to open while a keyboard is up, and also in the frame in which one closed, so the key
  // press that sent or cancelled a line cannot open the next one at once.
  if (touchScreenKeyboard || Time::frameCount() == closedFrame_) return;
  touchScreenKeyboard = TouchScreenKeyboard::Open("", TouchScreenKeyboardType::Default, false, false, false,
                                                  LocalizatioManager::GetStringByKey(PLACEHOLDER));
}

void ChatController::CloseKeyboard() {
  if (!touchScreenKeyboard) return;
  touchScreenKeyboard->Close();
  touchScreenKeyboard = nullptr;
  // Remembered for the check in OpenKeyboard.
  closedFrame_ = Time::frameCount();
}

std::string ChatController::typedText() const { return touchScreenKeyboard ? touchScreenKeyboard->text : ""; }

int ChatController::MaxTypedLength() const {
  std::string name = motor_ ? motor_->playerInfo.name : StorageController::PlayerName();
  // One place is kept free besides the name: a name of 10 code points leaves 45 - 1 - 10 = 34 for
  // the text. A name of 44 or more leaves 0, not a negative number that would turn huge as a
  // size_t.
  return std::max(0, MAX_MESSAGE_LENGTH - 1 - static_cast<int>(utf8::CodePointCount(name)));
}

void ChatController::ReadKeyboard() {
  TouchScreenKeyboard* k = touchScreenKeyboard;
  if (!k) return;
  // Tested before `active`, so a finished line is sent even if the keyboard is no longer active.
  // The text is copied first because CloseKeyboard gives the keyboard up.
  if (k->done()) {
    std::string text = k->text;
    CloseKeyboard();
    AddMessage(text);
    return;
  }
  if (!k->active) {  // escape, or the keyboard went away
    CloseKeyboard();
    return;
  }
  size_t limit = static_cast<size_t>(MaxTypedLength());
  // Trimmed on each frame while typing goes on. Counting code points rather than bytes keeps a
  // multi-byte character from being cut in half.
  if (utf8::CodePointCount(k->text) > limit) k->text = utf8::Prefix(k->text, limit);
}

// --- sending -----------------------------------------------------------------------------------

void ChatController::AddMessage(const std::string& message) {
  if (message.empty() || !view_ || !motor_) return;
  // Nothing is added to the list here: the sender sees the line when the call comes back to its
  // own device.
  view_->RPC("AddMessage2RPC", RpcTarget::All, message, motor_->playerInfo.name,
             static_cast<int>(motor_->myTeam));
}

// With `sync` the line goes to every device through the view; without it, or without a view, it is
// shown on this device only.
void ChatController::AddSimpleMessage(const std::string& message, bool sync) {
  if (message.empty()) return;
  if (sync && view_)
    view_->RPC("AddMessageRPC", RpcTarget::All, message);
  else
    AddMessageRPC(message);
}

// --- receiving ---------------------------------------------------------------------------------

CharacterMotor* ChatController::StampedSender(const NetMessageInfo& info) const {
  if (!motor_ || !view_) return nullptr;
  // A line is accepted only from the actor who owns this character's view. Owner number 0 skips
  // the comparison.
  if (view_->ownerActorNr() != 0 && info.sender.actorNumber != view_->ownerActorNr()) {
    Log::Warn("chat line from actor " + std::to_string(info.sender.actorNumber) +
              " on the character of actor " + std::to_string(view_->ownerActorNr()) + "; dropped");
    return nullptr;
  }
  return motor_;
}

void ChatController::OnTypedLineReceived(const std::string& message, const NetMessageInfo& info) {
  CharacterMotor* sender = StampedSender(info);
  if (!sender) return;
  // Cleaned before formatting, so the tags that FormatTypedLine adds are the ones that survive.
  AddMessage2RPC(Sanitize(message, MAX_MESSAGE_LENGTH), sender->playerInfo.name, sender->myTeam);
}

void ChatController::OnSystemLineReceived(const std::string& message, const NetMessageInfo& info) {
  if (!StampedSender(info)) return;
  // The limit applies to the words as sent; the translation made afterwards may be longer.
  AddMessageRPC(Sanitize(message, MAX_SYSTEM_LINE_LENGTH));
}

// The join, leave and kill lines travel in the words every device sends; each shows them in
// its own player's language.
std::string ChatController::InOurLanguage(const std::string& systemLine) {
  struct Phrase {
    const char* sent;
    const char* key;
  };
  static const Phrase phrases[] = {
      {" joined game", "chat_joined"}, {" has left game!", "chat_left"}, {"  killed  ", "chat_killed"}};
  std::string line = systemLine;
  // Searches from the end, so a player name that contains the same words earlier in the line is
  // left alone. The spaces belong to the phrase and are replaced with it: in "Ann  killed  Bob"
  // what remains of the original is "Ann" and "Bob", and the spacing comes from the translated
  // text.
  for (const Phrase& p : phrases)
    if (size_t at = line.rfind(p.sent); at != std::string::npos)
      line.replace(at, std::string(p.sent).size(), LocalizatioManager::GetStringByKey(p.key));
  return line;
}

void ChatController::AddMessageRPC(const std::string& message) { AddLine(InOurLanguage(message)); }

void ChatController::AddMessage2RPC(const std::string& message, const std::string& playerName, TeamID team) {
  // Only the name is cleaned here; a received message has already been through Sanitize in
  // OnTypedLineReceived.
  AddLine(FormatTypedLine(Sanitize(playerName, MAX_MESSAGE_LENGTH), SideColorHex(team), message));
}

std::string ChatController::FormatTypedLine(const std::string& playerName, const std::string& colorHex,
                                            const std::string& message) {
  return "<b><color=#" + colorHex + ">" + playerName + "</color></b> : " + message;
}

// Cuts first and then replaces: each angle bracket becomes one similar-looking code point, so the
// result never has more code points than the limit, though it may have more bytes. Control
// characters such as line breaks are dropped, while the bytes of multi-byte characters pass
// unchanged.
std::string ChatController::Sanitize(const std::string& text, size_t maxCodePoints) {
  std::string bounded = utf8::Prefix(text, maxCodePoints);
  std::string out;
  out.reserve(bounded.size());
  for (char c : bounded) {
    if (c == '<')
      out += "\u2039";
    else if (c == '>')
      out += "\u203A";
    else if (static_cast<unsigned char>(c) >= 0x20 || c < 0)
      out += c;
  }
  return out;
}

// --- the lines ---------------------------------------------------------------------------------

void ChatController::AddLine(const std::string& text) {
  // The line goes to our own character's chat and not to `this`, which may be another player's
  // component.
  ChatController* chat = Instance();
  if (!chat) return;  // lines before our character exists are dropped
  Log::Info("chat: " + RichText::Strip(text));
  chat->ChatMessages.push_back({text, DEL_FIRST_LINE_PERIOD});
  // A sixth line pushes out the oldest, even if its time is not yet up.
  while (static_cast<int>(chat->ChatMessages.size()) > MAX_LINES_COUNT)
    chat->ChatMessages.erase(chat->ChatMessages.begin());
  chat->Redraw();
}

std::vector<std::string> ChatController::GetChatStrings() const {
  // The result has a fixed length: with two lines stored, the last three entries are empty
  // strings.
  std::vector<std::string> lines(MAX_LINES_COUNT);
  for (size_t i = 0; i < ChatMessages.size() && i < lines.size(); ++i) lines[i] = ChatMessages[i].text;
  return lines;
}

void ChatController::DeleteFirstLine() {
  if (ChatMessages.empty()) return;
  ChatMessages.erase(ChatMessages.begin());
  Redraw();
}

void ChatController::Redraw() const {
  if (IGameWindow* w = MatchSeams::Current().gameWindow) w->SetChatText(GetChatStrings());
}

void ChatController::AgeLines(float dt) {
  bool removed = false;
  // Runs from the back, so erasing a line shifts only those already aged and none is skipped.
  for (size_t i = ChatMessages.size(); i-- > 0;) {
    ChatMessages[i].time -= dt;
    if (ChatMessages[i].time < 0) {
      ChatMessages.erase(ChatMessages.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  if (removed) Redraw();
}

void ChatController::Update() {
  if (motor_ && motor_->IsMine()) ReadKeyboard();
  // Runs on every character's component, but AddLine fills only our own, so the others have
  // nothing to age.
  AgeLines(Time::deltaTime());
}

}  // namespace bf
