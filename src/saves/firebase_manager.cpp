/*
 * Keeps one manager component per device, with its pointer held in the device's own state instead
 * of a global. Instance() builds the scene object on demand, Awake registers a component only if
 * the slot is free, and OnDestroy frees the slot so that a later Instance() call can build a new
 * manager.
 */
#include "saves/firebase_manager.h"

#include "platform/core/device.h"
#include "platform/core/game_object.h"

namespace bf {

namespace {
struct FirebaseManagerStatics {
  FirebaseManager* instance = nullptr;
  bool DebugAction = false;
};
FirebaseManagerStatics& Statics() { return Device::Current().Get<FirebaseManagerStatics>(); }
}  // namespace

FirebaseManager* FirebaseManager::instance() { return Statics().instance; }

FirebaseManager* FirebaseManager::Instance() {
  if (!Statics().instance) {
    GameObject* go = GameObject::Create("Firebase");
    go->MarkDontDestroyOnLoad();
    auto* manager = go->AddComponent<FirebaseManager>();
    // Awake waits while a scene is being built; the manager is needed now.
    if (!Statics().instance) Statics().instance = manager;
  }
  return Statics().instance;
}

bool& FirebaseManager::DebugAction() { return Statics().DebugAction; }

void FirebaseManager::Awake() {
  if (!Statics().instance) Statics().instance = this;
}

void FirebaseManager::OnDestroy() {
  // A duplicate that never took the slot must not clear it when it is destroyed.
  if (Statics().instance == this) Statics().instance = nullptr;
}

}  // namespace bf
