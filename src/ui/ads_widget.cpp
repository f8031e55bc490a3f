#include "ui/ads_widget.h"
#include "ui/menu_texts.h"

#include "match/network_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/services/system_info.h"
#include "platform/ui/ui_factory.h"
#include "services/remote_config.h"

namespace bf {

namespace {

constexpr Color TILE_COLORS[] = {Color::FromRGB(0x2F80ED), Color::FromRGB(0xF2994A), Color::FromRGB(0x9B51E0),
                                 Color::FromRGB(0x38B000)};

void AddEntry(AdsWidget& widget, const RemoteApp& app, int index) {
  const bool iOS = SystemInfo::Current().platform() == RuntimePlatform::IPhonePlayer;
  std::string url = iOS ? app.UrlIOS : app.UrlAndroid;
  Button* b = ui::CreateButton(widget.container->transform(), "App" + std::to_string(index), app.Name,
                               TILE_COLORS[index % std::size(TILE_COLORS)]);
  b->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -50.0f - 78.0f * index}, {300, 66});
  b->onClick.Subscribe(&widget, [url] {
    if (!url.empty()) SystemInfo::Current().OpenURL(url);
  });
}

}  // namespace

bool& AdsWidget::dontShowOnThisSession() {
  return Device::Current().Get<AdsWidgetStatics>().dontShowOnThisSession;
}

AdsWidget* AdsWidget::Build(Transform* canvas) {
  Image* panel = ui::CreatePanel(canvas, "MoreGamesPanel");
  panel->GetComponent<RectTransform>()->Place({0, 0.5f}, {200, 0}, {340, 420});
  auto* w = panel->gameObject()->AddComponent<AdsWidget>();
  w->window.Reset(panel->gameObject());
  Text* title = ui::CreateText(panel->transform(), "Title", menu_text::Get("more_games"), 28);
  title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -28}, {300, 40});
  RectTransform* list = ui::CreateRect(panel->transform(), "Container");
  list->Stretch();
  list->SetOffsetMax({0, -30});
  w->container.Reset(list->gameObject());
  Button* close = ui::CreateButton(panel->transform(), "CloseButton", "x", ui::style::Red);
  close->GetComponent<RectTransform>()->Place({1, 1}, {-10, -10}, {44, 44});
  close->onClick.Subscribe(w, [w] { w->Close(); });
  panel->gameObject()->SetActive(false);
  return w;
}

void AdsWidget::Awake() {
  if (dontShowOnThisSession()) {
    if (GameObject* go = window.get()) go->SetActive(false);
    return;
  }
  NetworkManager::ConfigsLoaded().Subscribe(this, [this](const std::string& text) { OnConfigsLoaded(text); });
}

void AdsWidget::OnConfigsLoaded(const std::string& text) {
  if (dontShowOnThisSession()) return;
  auto config = RemoteConfig::Parse(text);
  if (!config) return;
  const std::string own = SystemInfo::Current().applicationIdentifier();
  int shown = entryCount();
  for (const RemoteApp& app : config->Apps) {
    if (app.Id == own || app.Name.empty() || shown >= MAX_ENTRIES) continue;
    AddEntry(*this, app, shown++);
  }
  if (GameObject* go = window.get(); go && shown > 0) go->SetActive(true);
}

int AdsWidget::entryCount() const {
  GameObject* list = container.get();
  return list ? list->transform()->childCount() : 0;
}

void AdsWidget::Close() {
  dontShowOnThisSession() = true;
  if (GameObject* go = window.get()) go->SetActive(false);
}

}  // namespace bf
