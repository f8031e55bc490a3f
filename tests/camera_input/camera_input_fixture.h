// A headless match on one device for the cameras and the touch controls: a 1280x720 screen, a
// physics world, the local character (the real template) with a weapon set, the match
// controller's local-player link, and the cameras and controls as a map scene gets them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "camera_input/car_or_player_switcher.h"
#include "camera_input/fps_camera.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/joystick_controller.h"
#include "camera_input/match_cameras.h"
#include "camera_input/match_controls.h"
#include "camera_input/tps_camera.h"
#include "character/character_motor.h"
#include "character/character_template.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_query.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf::test {

inline constexpr const char* CAM_SKIN = "camera_test_rooster";
inline constexpr float FRAME = 1.0f / 60.0f;

// The drawn weapon of our character in these tests: counts what the character asks of it.
class RecordingWeapon : public BaseWeaponScript {
 public:
  void StartShooting(float holdStrength) override {
    ++starts;
    lastHold = holdStrength;
  }
  void StopShooting() override { ++stops; }
  int starts = 0, stops = 0;
  float lastHold = -1;
};

class CameraInputTest : public ::testing::Test {
 protected:
  CameraInputTest() {
    static bool registered = false;
    if (!registered) {
      CharacterTemplates::Register({CharacterSkin{CAM_SKIN}}, CharacterTemplateValues{});
      registered = true;
    }
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    Screen::SetResolution(1280, 720, false);
    PhysicsWorld::Current();
  }

  Device device{DeviceOptions{.name = "cameras", .fixedFrameTime = FRAME}};
  Device::Scope scope{device};
  GameController* gc = nullptr;
  CharacterMotor* player = nullptr;
  RecordingWeapon* shots = nullptr;
  PlayerWeaponManager* weapons = nullptr;
  Camera* cam = nullptr;
  FPSCamera* fps = nullptr;
  TPSCamera* tps = nullptr;
  GameInputController* input = nullptr;

  GameObject* Box(const std::string& name, Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>(size);
    return go;
  }

  // The match controller without its networking: only the local-player link the cameras use.
  void AddMatchController() {
    GameObject* go = GameObject::Create("GameController");
    go->SetActive(false);
    gc = go->AddComponent<GameController>();
    GameController::Statics().instance = gc;
    CharacterSeams::Current().match = gc;  // what Awake would register
  }

  CharacterMotor* SpawnCharacter(Vector3 feet, float yaw = 0.0f) {
    GameObject* go = ObjectTemplates::Instantiate(CAM_SKIN, feet, Quaternion::Euler(0, yaw, 0));
    return go->GetComponent<CharacterMotor>();
  }

  // Another player's character (its template brings the body-part hit boxes) on `team`.
  CharacterMotor* SpawnOther(Vector3 feet, TeamID team) {
    CharacterMotor* other = SpawnCharacter(feet);
    other->myTeam = team;
    return other;
  }

  // Ground, the match controller, our character facing +z at the origin, the cameras and the
  // controls; runs until the first-person camera sits on the character.
  void StartMatch(const MatchCameraOptions& options = {}) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    AddMatchController();
    GameObject* go = ObjectTemplates::Instantiate(CAM_SKIN, {0, 0, 0}, Quaternion::identity());
    player = go->GetComponent<CharacterMotor>();
    weapons = go->GetComponent<PlayerWeaponManager>();
    if (!weapons) weapons = go->AddComponent<PlayerWeaponManager>();
    GameObject* gun = GameObject::Create("TestGun", go->transform());
    shots = gun->AddComponent<RecordingWeapon>();
    weapons->CurrentWeapon.Reset(shots);
    gc->OurPlayer = player;
    BuildMatchCameras(options);
    cam = Camera::main();
    fps = cam->GetComponent<FPSCamera>();
    tps = cam->GetComponent<TPSCamera>();
    input = GameInputController::instance();
    for (int i = 0; i < 120 && !fps->ready(); ++i) device.Tick();
    Canvas::ForceUpdateCanvases();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) device.Tick();
  }
  // A widget by name, shown or hidden.
  GameObject* Named(const std::string& name) {
    auto* rt = ui::Find<RectTransform>(name);
    return rt ? rt->gameObject() : nullptr;
  }
  Vector2 CenterOf(const char* name) {
    GameObject* go = Named(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? ui::ScreenCenter(go) : Vector2{};
  }
  void Down(int finger, Vector2 p) {
    InputInjector::TouchDown(finger, p);
    device.Tick();
  }
  void Move(int finger, Vector2 p) {
    InputInjector::TouchMove(finger, p);
    device.Tick();
  }
  void Up(int finger) {
    InputInjector::TouchUp(finger);
    device.Tick();
  }
  float Yaw(const Transform* t) const { return t->eulerAngles().y; }
};

}  // namespace bf::test
