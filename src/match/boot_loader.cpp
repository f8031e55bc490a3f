/*
 * Issues one asynchronous read and, from its reply, either loads the menu scene or stays put.
 * Start and Retry share that path and one request handle, and the application id is stored before
 * the scene changes, so the menu starts with it in place.
 */
#include "match/boot_loader.h"

#include "platform/core/json.h"

#include "match/multiplayer_settings.h"
#include "platform/core/log.h"
#include "platform/core/scene_manager.h"
#include "saves/firebase_main.h"

namespace bf {

void BootLoader::Start() { Retry(); }

void BootLoader::Retry() {
  // Drops a read that is still pending, so a retry does not leave two replies to act on.
  request_.Cancel();
  errorText.clear();
  FirebaseMain node = FirebaseMain().Child(PARAMS_NODE);
  Log::Info("boot: reading the remote parameters");
  request_ = node.GetValue([this](const std::string& text) { OnParamsLoaded(text); },
                           [this](const std::string& error) { OnParamsFailed(error); });
}

// Both callbacks capture `this`, so the request must not outlive the component.
void BootLoader::OnDestroy() { request_.Cancel(); }

void BootLoader::OnParamsLoaded(const std::string& json) {
  // With exceptions off, malformed text yields a value that is not an object and ends in the
  // branch below.
  bf::Json params = bf::Json::parse(json, nullptr, false);
  if (!params.is_object()) {
    Log::Warn("boot: the remote parameters are not an object; staying on the boot screen");
    return;
  }
  auto enabled = params.find("GameEnabled");
  // A missing key, or a value such as 1 or "true", counts as not enabled.
  if (enabled == params.end() || !enabled->is_boolean() || !enabled->get<bool>()) {
    Log::Info("boot: the game is not enabled");
    return;
  }
  auto networkId = params.find("NetworkID");
  if (networkId != params.end() && networkId->is_string()) {
    MultiplayerSettings::Current().connect.appId = networkId->get<std::string>();
  } else {
    Log::Warn("boot: no \"NetworkID\" in the remote parameters; keeping the configured application id");
  }
  Log::Info(std::string("boot: game enabled, loading ") + MENU_SCENE);
  SceneManager::LoadScene(MENU_SCENE);
}

void BootLoader::OnParamsFailed(const std::string& error) {
  errorText = error;
  Log::Error("boot: the remote parameters could not be read: " + error);
}

}  // namespace bf
