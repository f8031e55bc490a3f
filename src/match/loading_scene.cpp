/*
 * Shows the loading window if no DataModel exists yet, turns progress events into the percentage
 * text, and swaps the overlay for the menu canvas once the templates are loaded.
 */
#include "match/loading_scene.h"

#include "data/data_model.h"
#include "platform/core/device.h"

namespace bf {

void LoadingScene::Awake() {
  if (!DataModel::instance() && myWindow) myWindow->SetActive(true);
  // Owned subscriptions: they end when this component is destroyed.
  DataModel::TemplatesLoaded().Subscribe(this, [this] { OnTemplatesLoaded(); });
  DataModel::LoagingProgress().Subscribe(this, [this](int val) { LoagingProgress(val); });
}

void LoadingScene::OnTemplatesLoaded() {
  if (menuSceneCanvas) menuSceneCanvas->SetActive(true);
  Device::Current().world().Destroy(gameObject());
}

// The number is used as it comes, without clamping.
void LoadingScene::LoagingProgress(int val) { persent = std::to_string(val) + "%"; }

}  // namespace bf
