// The on-screen controls of a match, laid out for a phone held in landscape: the look area
// under everything, the floating joystick on the left, the shoot, jump, reload, grenade and
// zoom buttons on the right, the camera buttons and the auto-shoot switch at the top, the
// vehicle buttons, the aim marker and, on a desktop, small key hints instead of the phone's
// controls and the keys overlay. Built in code as widgets
// connected to the input controller's handlers.
#pragma once

#include "data/game_types.h"
#include "platform/core/math.h"

namespace bf {

class GameInputController;
class GameObject;
class Transform;

struct MatchControls {
  // Object names (tests and other screens find the widgets by them).
  static constexpr const char* CANVAS = "MatchControls";
  static constexpr const char* LOOK_AREA = "LookArea";
  static constexpr const char* JOYSTICK = "Joystick";
  static constexpr const char* JOYSTICK_AREA = "JoystickArea";
  static constexpr const char* JOYSTICK_RING = "JoystickRing";
  static constexpr const char* JOYSTICK_KNOB = "JoystickKnob";
  static constexpr const char* JOYSTICK_HINT = "JoystickHint";
  static constexpr const char* SHOOT = "ShootButton";
  static constexpr const char* SHOOT_PROGRESS = "ShootProgress";
  static constexpr const char* JUMP = "JumpButton";
  static constexpr const char* JET = "JetButton";
  static constexpr const char* RELOAD = "ReloadButton";
  static constexpr const char* GRENADE = "GrenadeButton";
  static constexpr const char* SMOKE = "SmokeGrenadeButton";
  static constexpr const char* MOLOTOV = "MolotovGrenadeButton";
  static constexpr const char* ZOOM = "ZoomButton";
  static constexpr const char* CAMERA_TYPE = "CameraTypeButton";
  static constexpr const char* VIEW_MODE = "ViewModeButton";
  static constexpr const char* AUTOSHOOT = "AutoshootToggle";
  static constexpr const char* ENTER_CAR = "EnterCarButton";
  static constexpr const char* LEAVE_CAR = "LeaveCarButton";
  static constexpr const char* CAR_CONTROLS = "CarControls";
  static constexpr const char* CAR_GAS = "CarGasPedal";
  static constexpr const char* CAR_BRAKE = "CarBrakePedal";
  static constexpr const char* CAR_LEFT = "CarSteerLeft";
  static constexpr const char* CAR_RIGHT = "CarSteerRight";
  static constexpr const char* CAR_HANDBRAKE = "CarHandBrake";
  static constexpr const char* FLIGHT_CONTROLS = "FlightControls";
  static constexpr const char* ENGINE_UP = "EngineUpButton";
  static constexpr const char* ENGINE_DOWN = "EngineDownButton";
  static constexpr const char* FLIGHT_READOUT = "FlightReadout";
  static constexpr const char* HORSE_CONTROLS = "HorseControls";
  static constexpr const char* HORSE_FORWARD = "HorseForward";
  static constexpr const char* HORSE_BACK = "HorseBack";
  static constexpr const char* HORSE_LEFT = "HorseLeft";
  static constexpr const char* HORSE_RIGHT = "HorseRight";
  static constexpr const char* HORSE_JUMP = "HorseJump";
  static constexpr const char* AIM = "AimSprite";
  static constexpr const char* KEYS_HINT = "KeysHint";
  static constexpr const char* KEYS_PANEL = "KeysPanel";
  static constexpr const char* KEYS_CANVAS = "KeysCanvas";
  static constexpr const char* TOUCH_CONTROLS = "TouchControls";  // the stick and buttons of a phone

  static constexpr int SORTING_ORDER = 10;       // over the world, under the match window's panels
  static constexpr int KEYS_SORTING_ORDER = 40;  // the keys panel: over everything
  static constexpr float REFERENCE_WIDTH = 1280.0f;
  static constexpr float REFERENCE_HEIGHT = 720.0f;

  // Builds the controls into the current world and returns their input controller (on the
  // canvas object, with the desktop keys beside it).
  static GameInputController* Build();
  // The vehicle buttons (the seat rules show them).
  static void ShowEnterCarBtn(bool show);
  static void ShowLeaveCarBtn(bool show);
  // Driving: the controls of the vehicle's kind (a car's pedals and steering buttons, an
  // aircraft's stick and engine buttons, a horse's buttons) and the get-out button take the
  // place of the on-foot controls; back on foot, the on-foot controls that were shown come back.
  static void ShowDrivingControls(bool driving, VehicleType type = VehicleType::Car);
};

}  // namespace bf
