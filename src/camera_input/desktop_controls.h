// The desktop stand-ins of the match controls: a click on the look area captures the pointer
// (then the mouse turns the view and its left button shoots), Escape releases it, and keys work
// the buttons: space jumps, R reloads, G throws a grenade, C switches the camera, V the
// third-person distance, E gets in or out of a vehicle, [ and ] set the look sensitivity, F1
// shows the keys, Escape opens and closes the pause window (and frees the pointer). Nothing
// here acts on a phone.
#pragma once

#include <string>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace bf {

class CharacterMotor;
class GameInputController;
class GameObject;
class Text;

class DesktopControls : public Component {
 public:
  Ref<GameInputController> input;
  Ref<GameObject> keysPanel;  // the keys overlay, hidden until F1
  Ref<Text> keysText;
  Ref<GameObject> keysHint;
  bool captureOnLookPress = true;

  // The look area was pressed; true when the press captured the pointer instead of dragging.
  bool OnLookAreaPressed(int finger);
  void CapturePointer();
  void ReleasePointer();
  void ToggleKeysPanel();
  // The text of the keys overlay, and of the small hints.
  static std::string KeysText();
  static std::string HintsText();
  // The small hints while seated in a vehicle of this kind.
  static std::string HintsText(VehicleType seat);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateCaptured(GameInputController& in);
  void UpdateKeys(GameInputController& in);
  void UpdateJetKey(GameInputController& in, CharacterMotor* player);
  static constexpr float JET_HOLD_SECONDS = 0.2f;  // Jump held this long in the air starts the jet
  float airborneHold_ = 0.0f;
  void RefreshKeysText();
  bool shooting_ = false;
  long long captureFrame_ = -1;
};

}  // namespace bf
