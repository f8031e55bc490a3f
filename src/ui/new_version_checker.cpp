/*
 * Compares the version the remote configuration gives for this app with the running one and shows
 * an update prompt when the remote one is higher. Create makes a listener object and a prompt card
 * whose buttons lead to UpdateBtnClick or NoThanksBtn. Awake subscribes to the configuration
 * event, and OnConfigsLoaded makes the comparison.
 */
#include "ui/new_version_checker.h"

#include "economy/ads_controller.h"
#include "match/multiplayer_settings.h"
#include "match/network_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/services/system_info.h"
#include "platform/ui/button.h"
#include "services/remote_config.h"
#include "ui/menu_texts.h"
#include "ui/screen_manager.h"
#include "ui/store_page.h"

namespace bf {

NewVersionChecker* NewVersionChecker::Create() {
  GameObject* go = GameObject::Create("NewVersionChecker");
  auto* checker = go->AddComponent<NewVersionChecker>();
  GameObject* card = CreatePromptCard("NewVersionPrompt", menu_text::Get("new_version_msg"),
                                      {UPDATE_BUTTON, NO_THANKS_BUTTON},
                                      {menu_text::Get("update"), menu_text::Get("not_now_update")});
  checker->prompt.Reset(card);
  Ref<NewVersionChecker> ref(checker);
  for (auto* b : card->GetComponentsInChildren<Button>(true)) {
    // Buttons are told apart by object name; one not named UPDATE_BUTTON acts as a refusal.
    bool update = b->gameObject()->name() == UPDATE_BUTTON;
    b->onClick.Subscribe(checker, [ref, update] {
      if (NewVersionChecker* c = ref.get()) update ? c->UpdateBtnClick() : c->NoThanksBtn();
    });
  }
  return checker;
}

void NewVersionChecker::Awake() {
  NetworkManager::ConfigsLoaded().Subscribe(this, [this](const std::string& text) { OnConfigsLoaded(text); });
}

void NewVersionChecker::OnConfigsLoaded(const std::string& text) {
  auto config = RemoteConfig::Parse(text);
  if (!config || !config->hasApps) return;
  // Applied before the menu check, so the ads pause also takes effect when the configuration
  // arrives outside the main menu.
  if (config->adsPauseTime) AdsController::SetAdsPauseTime(*config->adsPauseTime);
  ScreenManager* screens = ScreenManager::instance();
  if (!screens || !screens->IsINMainMenu()) return;
  const SystemInfo& system = SystemInfo::Current();
  int remote = RemoteVersionOf(*config, system.applicationIdentifier(),
                               system.platform() == RuntimePlatform::IPhonePlayer);
  int own = MultiplayerSettings::Current().networkGameVersion;
  // Equal versions count as up to date: with 12 running, a remote 12 shows nothing and 13 opens
  // the prompt.
  if (own >= remote) return;
  Log::Info("a newer version is out: " + std::to_string(remote) + " (this is " + std::to_string(own) + ")");
  if (GameObject* p = prompt.get()) p->SetActive(true);
}

void NewVersionChecker::UpdateBtnClick() {
  OpenStorePage();
  // Closes the prompt here too, whichever way the store page call went.
  NoThanksBtn();
}

void NewVersionChecker::NoThanksBtn() {
  if (GameObject* p = prompt.get()) p->SetActive(false);
}

}  // namespace bf
