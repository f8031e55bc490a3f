// Devices with the menu scene and its pages, on the process's embedded server on loopback:
// taps and typing by widget name, frames until a condition, the room a device ended up in.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "data/storage_controller.h"
#include "embedded/embedded_server_host.h"
#include "match/game_scenes.h"
#include "match/multiplayer_controller.h"
#include "match/multiplayer_settings.h"
#include "platform/core/device.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/net/network.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_query.h"
#include "ui/menu_join_overlay.h"
#include "ui/menu_scene.h"
#include "ui/screen_manager.h"

namespace bf::test {

constexpr int MAX_FRAMES = 900;

// One device in the menu scene.
struct MenuDevice {
  explicit MenuDevice(const std::string& name, uint64_t seed = 3, const std::string& storedName = "Old Name")
      : device(DeviceOptions{.name = name, .seed = seed, .fixedFrameTime = 1.0f / 60.0f}) {
    Device::Scope scope(device);
    PlayerPrefs::UseStore(std::make_unique<PreferenceStore>());
    app::InstallEmbeddedServer();
    Screen::SetResolution(1280, 720, false);
    RegisterBootAndMenuScenes();
    RegisterMapSceneFallbacks();
    MultiplayerSettings::Current().connect.appId = "brawlfield-test";
    StorageController::SetPlayerName(storedName);
    SetupMenuScreens();
    device.scenes().LoadNow(scene_names::MAIN_MENU);
  }
  ~MenuDevice() {
    Device::Scope scope(device);
    if (Network::state() != ClientState::Disconnected) Network::Disconnect();
  }

  void Tick() {
    Device::Scope scope(device);
    device.Tick();
  }
  ScreenManager* Manager() {
    Device::Scope scope(device);
    return ScreenManager::instance();
  }
  // The shown widget of that name (pages reuse names), else a hidden one.
  template <class T>
  T* Find(const std::string& name) {
    Device::Scope scope(device);
    T* hidden = nullptr;
    for (T* c : device.world().FindObjectsOfType<T>(true)) {
      if (c->gameObject()->name() != name) continue;
      if (c->gameObject()->activeInHierarchy()) return c;
      if (!hidden) hidden = c;
    }
    return hidden;
  }
  void Tap(const std::string& name) {
    Device::Scope scope(device);
    auto* rt = Find<RectTransform>(name);
    ASSERT_NE(rt, nullptr) << name;
    ASSERT_TRUE(rt->gameObject()->activeInHierarchy()) << name << " is hidden";
    ui::TapObject(device, rt->gameObject());
  }
  void Key(KeyCode key) {
    Device::Scope scope(device);
    InputInjector::KeyDown(key);
    device.Tick();
    InputInjector::KeyUp(key);
    device.Tick();
  }
  // Taps the field, clears it and types `text`, ending with return when `finish`.
  void Type(const std::string& field, const std::string& text, bool finish = true) {
    Tap(field);
    InputField* input = Find<InputField>(field);
    ASSERT_TRUE(input && input->isFocused()) << field;
    while (!input->text().empty()) Key(KeyCode::Backspace);
    {
      Device::Scope scope(device);
      InputInjector::Text(text);
      device.Tick();
    }
    if (finish) Key(KeyCode::Return);
  }
  std::string TextOf(const std::string& name) {
    Text* t = Find<Text>(name);
    return t ? t->text : "<none: " + name + ">";
  }
  bool Shown(const std::string& name) {
    auto* rt = Find<RectTransform>(name);
    return rt && rt->gameObject()->activeInHierarchy();
  }
  std::string Status() { return TextOf("Status"); }
  // The label of a button.
  std::string LabelOf(const std::string& button) {
    auto* rt = Find<RectTransform>(button);
    Transform* t = rt ? rt->transform()->Find("Text") : nullptr;
    return t ? t->gameObject()->GetComponent<Text>()->text : "<none: " + button + ">";
  }
  bool InRoom() {
    Device::Scope scope(device);
    return Network::inRoom();
  }
  bool InRoomOn(const std::string& scene) {
    Device::Scope scope(device);
    return Network::inRoom() && device.scenes().activeScene() == scene;
  }
  NetValue RoomProperty(const std::string& key) {
    Device::Scope scope(device);
    const NetRoom* room = Network::room();
    if (!room || !room->customProperties.count(key)) return NetValue();
    return room->customProperties.at(key);
  }

  Device device;
};

// Frames of every device (with a moment for the server's thread between them) until `done`.
template <class F, class... D>
bool Until(F done, D&... devices) {
  for (int i = 0; i < MAX_FRAMES; ++i) {
    if (done()) return true;
    (devices.Tick(), ...);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

}  // namespace bf::test
