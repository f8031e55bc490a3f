/*
 * Finds the store link for the running platform, opens it, and builds the small prompt card.
 * OpenStorePage relies on StorePageUrl returning an empty string when there is no catalog or no
 * link, and then opens nothing. The card is built whole and handed back inactive, so the caller
 * has to show it and attach the buttons' actions.
 */
#include "ui/store_page.h"

#include "data/data_model.h"
#include "platform/core/game_object.h"
#include "platform/services/system_info.h"
#include "platform/ui/ui_factory.h"

namespace bf {

std::string StorePageUrl() {
  DataModel* catalog = DataModel::instance();
  if (!catalog) return "";
  return SystemInfo::Current().platform() == RuntimePlatform::IPhonePlayer ? catalog->gameUrlIOS
                                                                           : catalog->gameUrlAndroid;
}

bool OpenStorePage() {
  std::string url = StorePageUrl();
  return !url.empty() && SystemInfo::Current().OpenURL(url);
}

GameObject* CreatePromptCard(const std::string& name, const std::string& message,
                             const std::vector<std::string>& buttons,
                             const std::vector<std::string>& labels) {
  GameObject* canvas = ui::CreateCanvas(name, {1280, 720}, 500);
  Image* shade =
      ui::CreateImage(canvas->transform(), "Shade", Color(0, 0, 0, 0.45f), Image::Shape::Rectangle);
  shade->GetComponent<RectTransform>()->Stretch();
  Image* card = ui::CreatePanel(canvas->transform(), "Card");
  card->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {640, 300});
  Text* text = ui::CreateText(card->transform(), "Message", message, 32);
  // The message fills the top of the card, clear of the row of buttons along its bottom.
  text->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -36}, {580, 140});
  // Centres the row on the card: two buttons sit at -105 and 105, three at -210, 0 and 210. Three
  // take 610 of the card's 640 units, so a fourth would not fit.
  float width = 190, gap = 20;
  float left = -(buttons.size() * width + (buttons.size() - 1) * gap) / 2 + width / 2;
  for (size_t i = 0; i < buttons.size(); ++i) {
    // The first button is green, even when it is the only one, the last red and those between
    // blue.
    Color color = i == 0 ? ui::style::Green : (i + 1 == buttons.size() ? ui::style::Red : ui::style::Blue);
    Button* b =
        ui::CreateButton(card->transform(), buttons[i], i < labels.size() ? labels[i] : buttons[i], color);
    b->GetComponent<RectTransform>()->Place({0.5f, 0}, {left + i * (width + gap), 40}, {width, 72});
  }
  canvas->SetActive(false);
  return canvas;
}

}  // namespace bf
