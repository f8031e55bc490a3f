/*
 * Builds the more-games panel and fills it when a configuration document arrives. Build leaves the
 * panel hidden under an active holder that carries the widget, Awake subscribes to the documents,
 * and OnConfigsLoaded adds the buttons and shows the panel once it has at least one. Icons arrive
 * later through the web client, and their textures are handed to the widget, which releases them
 * in OnDestroy. A per-device flag set by Close stops both the subscription and the filling.
 */
#include "ui/ads_widget.h"
#include "ui/menu_texts.h"

#include "match/network_manager.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/render_system.h"
#include "platform/services/system_info.h"
#include "platform/ui/texture_image.h"
#include "platform/ui/ui_factory.h"
#include "platform/web/web_client.h"
#include "services/remote_config.h"

namespace bf {

namespace {

constexpr Color TILE_COLORS[] = {Color::FromRGB(0x2F80ED), Color::FromRGB(0xF2994A), Color::FromRGB(0x9B51E0),
                                 Color::FromRGB(0x38B000)};

constexpr float ICON_SIDE = 44.0f;

// The entry's picture at the left of its button, once the "Icon" link has been downloaded; a
// window that draws nothing (headless) or a link that is not http(s) keeps the plain tile.
void LoadIcon(AdsWidget& widget, Button& button, const std::string& iconUrl) {
  auto* renderer = Device::Current().GetSystem<RenderSystem>();
  if (iconUrl.empty() || !renderer || !renderer->windowed()) return;
  if (!SystemInfo::IsOpenableUrl(iconUrl)) {
    Log::Warn("more games: an icon link that is not an http(s) address is not downloaded");
    return;
  }
  GameObject* go = GameObject::Create("Icon", button.transform());
  go->AddComponent<RectTransform>()->Place({0, 0.5f}, {6, 0}, {ICON_SIDE, ICON_SIDE});
  Ref<TextureImage> icon(go->AddComponent<TextureImage>());
  // The download can end after the panel is gone, so the callback holds Refs and tests them
  // instead of keeping the raw pointers.
  Ref<AdsWidget> owner(&widget);
  WebClient::Current().DownloadImage(
      iconUrl, [icon, owner](const WebResponse& response, const WebImage& image) {
        TextureImage* picture = icon.get();
        AdsWidget* w = owner.get();
        auto* renderer = Device::Current().GetSystem<RenderSystem>();
        if (!picture || !w || !renderer) return;
        // The request can succeed and still bring something that is no picture; both cases leave
        // the plain tile, and the warning tells them apart.
        if (!response.ok() || !image.valid()) {
          Log::Warn("more games: no icon (" +
                    (response.ok() ? std::string("not a picture") : response.error) + ")");
          return;
        }
        picture->texture = renderer->backend().CreateTexture(image.width, image.height, image.rgba.data());
        picture->textureAspect = static_cast<float>(image.width) / static_cast<float>(image.height);
        // The widget takes over the release of this texture; one not handed over here would stay
        // with the renderer after the panel is destroyed.
        w->KeepTexture(picture->texture);
      });
}

void AddEntry(AdsWidget& widget, const RemoteApp& app, int index) {
  const bool iOS = SystemInfo::Current().platform() == RuntimePlatform::IPhonePlayer;
  // Every platform other than iPhonePlayer takes the Android link.
  std::string url = iOS ? app.UrlIOS : app.UrlAndroid;
  Button* b = ui::CreateButton(widget.container->transform(), "App" + std::to_string(index), app.Name,
                               TILE_COLORS[index % std::size(TILE_COLORS)]);
  // Rows are 60 apart and 52 high, which leaves a gap of 8: indices 0, 1 and 2 sit at -30, -90 and
  // -150.
  b->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -30.0f - 60.0f * index}, {300, 52});
  // The link is captured by value because the parsed document is a local of OnConfigsLoaded and is
  // gone before a press. A button without a link does nothing.
  b->onClick.Subscribe(&widget, [url] {
    if (!url.empty()) SystemInfo::Current().OpenURL(url);
  });
  LoadIcon(widget, *b, app.Icon);
}

}  // namespace

bool& AdsWidget::dontShowOnThisSession() {
  return Device::Current().Get<AdsWidgetStatics>().dontShowOnThisSession;
}

AdsWidget* AdsWidget::Build(Transform* canvas) {
  // The widget sits on a holder that stays active, so that it hears the document while the
  // panel itself waits hidden.
  RectTransform* holder = ui::CreateRect(canvas, "MoreGames");
  holder->Stretch();
  Image* panel = ui::CreatePanel(holder->transform(), "MoreGamesPanel");
  // Under the name card, clear of the bottom row of buttons.
  panel->GetComponent<RectTransform>()->Place({0, 0.5f}, {30, -115}, {340, 300});
  auto* w = holder->gameObject()->AddComponent<AdsWidget>();
  w->window.Reset(panel->gameObject());
  Text* title = ui::CreateText(panel->transform(), "Title", menu_text::Get("more_games"), 28);
  title->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -12}, {300, 40});
  RectTransform* list = ui::CreateRect(panel->transform(), "Container");
  list->Stretch();
  // Lowers the list's top edge by 30, so the rows start below the title.
  list->SetOffsetMax({0, -30});
  w->container.Reset(list->gameObject());
  Button* close = ui::CreateButton(panel->transform(), "CloseButton", "x", ui::style::Red);
  close->GetComponent<RectTransform>()->Place({1, 1}, {-10, -10}, {44, 44});
  close->onClick.Subscribe(w, [w] { w->Close(); });
  panel->gameObject()->SetActive(false);
  return w;
}

void AdsWidget::Awake() {
  // Already closed on this device: without the subscription this widget stays empty and hidden.
  if (dontShowOnThisSession()) {
    if (GameObject* go = window.get()) go->SetActive(false);
    return;
  }
  NetworkManager::ConfigsLoaded().Subscribe(this, [this](const std::string& text) { OnConfigsLoaded(text); });
}

void AdsWidget::OnConfigsLoaded(const std::string& text) {
  // Covers a panel closed after Awake subscribed: a later document must not bring it back.
  if (dontShowOnThisSession()) return;
  auto config = RemoteConfig::Parse(text);
  if (!config) return;
  const std::string own = SystemInfo::Current().applicationIdentifier();
  // Numbering goes on from the buttons already there, so a further document adds its rows below
  // them and MAX_ENTRIES limits the panel as a whole.
  int shown = entryCount();
  for (const RemoteApp& app : config->Apps) {
    // The running game itself and nameless entries take no row: of six named applications
    // including this one, the first four others are shown in an empty panel.
    if (app.Id == own || app.Name.empty() || shown >= MAX_ENTRIES) continue;
    AddEntry(*this, app, shown++);
  }
  if (GameObject* go = window.get(); go && shown > 0) go->SetActive(true);
}

int AdsWidget::entryCount() const {
  GameObject* list = container.get();
  return list ? list->transform()->childCount() : 0;
}

void AdsWidget::KeepTexture(uint32_t texture) {
  // 0 stands for no texture and is not kept for release.
  if (texture) textures_.push_back(texture);
}

void AdsWidget::OnDestroy() {
  auto* renderer = Device::Current().GetSystem<RenderSystem>();
  for (uint32_t texture : textures_)
    if (renderer) renderer->backend().ReleaseTexture(texture);
  textures_.clear();
}

void AdsWidget::Close() {
  // The flag lives with the device and not in the widget, so a panel built later reads it in its
  // Awake.
  dontShowOnThisSession() = true;
  if (GameObject* go = window.get()) go->SetActive(false);
}

}  // namespace bf
