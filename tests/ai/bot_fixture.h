// A bot's device on a small hand-built arena: a 1280x720 screen, a physics world, ground and
// walls, the match controller's player list, our character (the real template) under the
// match cameras and on-screen controls, the navigation mesh, and the bot's mind driving it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/bot_brain.h"
#include "ai/bot_nav_map.h"
#include "camera_input/fps_camera.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/match_cameras.h"
#include "character/character_motor.h"
#include "character/character_template.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/input/screen.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace bf::test {

inline constexpr const char* BOT_SKIN = "ai_test_rooster";
inline constexpr float FRAME = 1.0f / 60.0f;

class BotArenaTest : public ::testing::Test {
 protected:
  BotArenaTest() {
    static bool registered = false;
    if (!registered) {
      CharacterTemplates::Register({CharacterSkin{BOT_SKIN}}, CharacterTemplateValues{});
      registered = true;
    }
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    Screen::SetResolution(1280, 720, false);
    PhysicsWorld::Current();
  }

  Device device{DeviceOptions{.name = "bot", .seed = 5, .fixedFrameTime = FRAME}};
  Device::Scope scope{device};
  GameController* gc = nullptr;
  CharacterMotor* me = nullptr;
  BotBrain* brain = nullptr;

  GameObject* Box(const std::string& name, Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>(size);
    return go;
  }
  void Ground() { Box("Ground", {0, -0.5f, 0}, {60, 1, 60}); }

  CharacterMotor* Spawn(Vector3 feet, float yaw = 0.0f) {
    GameObject* go = ObjectTemplates::Instantiate(BOT_SKIN, feet, Quaternion::Euler(0, yaw, 0));
    auto* c = go->GetComponent<CharacterMotor>();
    if (gc) gc->Players.push_back(c);
    return c;
  }

  // The match controller with its player list only (no networking).
  void AddMatchController() {
    GameObject* go = GameObject::Create("GameController");
    go->SetActive(false);
    gc = go->AddComponent<GameController>();
    GameController::Statics().instance = gc;
    CharacterSeams::Current().match = gc;  // what Awake would register
  }

  // Our character at `feet` facing `yaw`, the cameras and controls, the mesh and the bot.
  void StartBot(const BotSkill& skill, Vector3 feet = {}, float yaw = 0.0f) {
    if (!gc) AddMatchController();
    me = Spawn(feet, yaw);
    gc->OurPlayer = me;
    BuildMatchCameras(MatchCameraOptions{.startCamera = CameraMode::FPS, .controls = true});
    for (int i = 0; i < 120 && !(FPSCamera::instance() && FPSCamera::instance()->ready()); ++i) device.Tick();
    Canvas::ForceUpdateCanvases();
    Physics::SyncTransforms();
    BotNavMap::BuildFromWorld("arena");
    GameObject* go = GameObject::Create("BotBrain");
    brain = go->AddComponent<BotBrain>(skill);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) device.Tick();
  }
  // The aim ray's direction the way the screen shows it.
  Vector3 ViewDirection() const {
    Camera* cam = Camera::main();
    return cam ? cam->ScreenPointToRay({640, 360, 0}).direction : Vector3::forward();
  }
  Vector3 Eye() const {
    Camera* cam = Camera::main();
    return cam ? cam->transform()->position() : Vector3{};
  }
};

}  // namespace bf::test
