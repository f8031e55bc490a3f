// A headless match on one device for the match screen: a 1280x720 screen, a physics world,
// the match controller without its networking, a camera looking down +z, the window with its
// tag layer, and characters made from the real template, each with a view id of its own.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "character/character_motor.h"
#include "character/character_template.h"
#include "match/game_controller.h"
#include "match/multiplayer_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/templates.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/net/network_view.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "ui/game_window.h"
#include "ui/game_window_layout.h"
#include "ui/hud_manager.h"

namespace bf::test {

inline constexpr const char* HUD_SKIN = "hud_test_rooster";
inline constexpr float FRAME = 1.0f / 60.0f;

class HudTest : public ::testing::Test {
 protected:
  HudTest() {
    static bool registered = false;
    if (!registered) {
      CharacterTemplates::Register({CharacterSkin{HUD_SKIN}}, CharacterTemplateValues{});
      registered = true;
    }
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    Screen::SetResolution(1280, 720, false);
    PhysicsWorld::Current();
    Network::client();
  }

  Device device{DeviceOptions{.name = "hud", .fixedFrameTime = FRAME}};
  Device::Scope scope{device};
  GameController* gc = nullptr;
  GameWindow* window = nullptr;
  Camera* cam = nullptr;
  int nextViewId = 100;

  // The match controller without its networking, in `mode`.
  void AddMatchController(GameMode mode = GameMode::PvP) {
    MultiplayerController::gameType() = mode;
    GameObject* go = GameObject::Create("GameController");
    go->SetActive(false);
    gc = go->AddComponent<GameController>();
    GameController::Statics().instance = gc;
    CharacterSeams::Current().match = gc;  // what Awake would register
  }

  CharacterMotor* SpawnCharacter(Vector3 feet, float yaw = 0.0f) {
    int id = nextViewId++;
    GameObject* go =
        ObjectTemplates::Instantiate(HUD_SKIN, feet, Quaternion::Euler(0, yaw, 0), [id](GameObject& g) {
          if (auto* view = g.GetComponent<NetworkView>()) view->SetSceneViewID(id);
        });
    return go->GetComponent<CharacterMotor>();
  }

  void AddCamera(Vector3 at = {0, 2, -6}) {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform()->SetPosition(at);
    cam = go->AddComponent<Camera>();
  }

  void Box(const std::string& name, Vector3 center, Vector3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(center);
    go->AddComponent<BoxCollider>(size);
  }

  // Ground, the controller, the camera, the window; our character at the origin facing +z.
  CharacterMotor* StartMatch(GameMode mode = GameMode::PvP) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});
    AddMatchController(mode);
    AddCamera();
    window = BuildGameWindow();
    CharacterMotor* ours = SpawnCharacter({0, 0, 0});
    gc->OurPlayer = ours;
    Frames(3);
    Canvas::ForceUpdateCanvases();
    return ours;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) device.Tick();
  }
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }

  // The text of a widget found by name ("" when there is none).
  static std::string TextOf(const std::string& name) {
    Text* t = ui::Find<Text>(name);
    return t ? t->text : std::string("<missing " + name + ">");
  }
  // Whether a widget found by name is shown on the screen.
  static bool Shown(const std::string& name) {
    auto* rt = ui::Find<RectTransform>(name);
    return rt && rt->gameObject()->activeInHierarchy();
  }
};

}  // namespace bf::test
