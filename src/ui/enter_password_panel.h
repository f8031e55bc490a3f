// The room browser's password prompt for a locked room: the typed password goes with the
// join, and the service's refusal shows "incorrect_password" with the prompt still open.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/net/net_types.h"

namespace bf {

class GameConnectionScreen;
class GameObject;
class InputField;
class Text;
class Transform;

class EnterPasswordPanel : public Component {
 public:
  Ref<GameObject> window;
  Ref<InputField> passInput;
  Ref<Text> roomLabel;
  Ref<Text> passwordIsIncorrect;  // the notice
  Ref<GameConnectionScreen> gameConnectionScreen;
  RoomInfo room;  // the room being joined
  bool hasRoom = false;

  void Show(const RoomInfo& info);
  void CloseWindow();
  void OnJoinBtnClick();
  // The service refused the password: the notice shows and the prompt stays.
  void ShowIncorrect();
  bool isOpen() const;
};

EnterPasswordPanel* BuildEnterPasswordPanel(Transform* page, GameConnectionScreen& screen);

}  // namespace bf
