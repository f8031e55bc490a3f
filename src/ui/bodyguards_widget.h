// The bodyguards corner of the match screen: a Guards button that opens the list of the
// bodyguards this player has bought; picking one calls it to our character's side, and its
// name plate (tap it to send the bodyguard away) stands where the button was until it dies.
// Players without a bodyguard see nothing.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class GameObject;
class Text;
class Transform;

class BodyguardsWidget : public Component {
 public:
  static constexpr const char* CALL_BUTTON = "CallBodyguardButton";
  static constexpr const char* LIST = "BodyguardsList";
  static constexpr const char* CURRENT = "CurrentBodyguard";

  Ref<GameObject> callButton;
  Ref<GameObject> scrollContent;  // the list buttons go under it
  Ref<GameObject> scroll;
  Ref<GameObject> currentBodyguardIcon;

  // The widget on its own canvas in the current scene.
  static BodyguardsWidget* Build();
  // From now on, every map scene gets one.
  static void BuildInEveryMatchScene();
  // What a list button shows for `guardId` (guard_boxer: "Boxer").
  static std::string DisplayName(const std::string& guardId);
  static std::string GuardIdOf(const GameObject& guard);

  void OnClickMe();
  void CallGuard(const std::string& guardId);
  void CloseWidget();
  void DestroyCurrentBodyguard();
  int listedCount() const { return listed_; }

  void Start() override;
  void Update() override;

 private:
  void FillList();
  void ShowPlate(const std::string& guardId);
  int listed_ = 0;
};

}  // namespace bf
