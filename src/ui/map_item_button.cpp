/*
 * Makes and updates a map's button. BuildMapItemButton assembles the plate, the coloured icon
 * area, the name and the selection frame, and stores the last three in the component. It leaves
 * the name empty and the icon white, so the caller goes on to call SetName and SetIcon; Select
 * then only switches the frame on or off.
 */
#include "ui/map_item_button.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/hud_style.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"

namespace bf {

// Each map's icon colour: its mood at a glance.
Color MapItemButton::IconColor(const std::string& iconName) {
  struct Entry {
    const char* icon;
    uint32_t rgb;
  } colors[] = {{"map_TamroHouse", 0xC9A27E},     {"map_Base01Full", 0x7A8B52}, {"map_Cyberpunk", 0xB04BD8},
                {"map_SkyWars", 0x56B4F0},        {"map_Yard", 0x6CC24A},       {"map_DarkForest", 0x2F5D3A},
                {"map_MilitaryBridge", 0x8C7A5B}, {"map_Selo", 0xE2B33C}};
  // The name must match an entry exactly, case included; any other name gets the grey below.
  for (const Entry& e : colors)
    if (iconName == e.icon) return Color::FromRGB(e.rgb);
  return Color::FromRGB(0x9AA5B1);
}

void MapItemButton::SetIcon(const std::string& iconName) {
  // No picture is loaded: the icon is a plain image tinted with the map's colour.
  if (Image* i = icon.get()) i->color = IconColor(iconName);
}

void MapItemButton::SetName(const std::string& name) {
  if (Text* t = nameLabel.get()) t->text = name;
}

void MapItemButton::Select(bool selected) {
  if (Image* frame = selectionImg.get()) frame->gameObject()->SetActive(selected);
}

MapItemButton* BuildMapItemButton(Transform* parent, MapID map, Vector2 position, Vector2 size) {
  Button* b = ui::CreateButton(parent, "Map" + EnumName(map), "", Color::white());
  panel_kit::Place(b->GetComponent<RectTransform>(), menu_kit::CENTER, position, size);
  auto* plate = b->GetComponent<Image>();
  plate->cornerRadius = 14;
  plate->outlineColor = panel_kit::BOX_EDGE;
  plate->outlineWidth = 2.5f;
  auto* item = b->gameObject()->AddComponent<MapItemButton>();
  item->map = map;
  // The button's own label is switched off, because the outlined "Name" text made below takes its
  // place.
  if (Transform* label = b->transform()->Find("Text")) label->gameObject()->SetActive(false);
  Image* icon = ui::CreateImage(b->transform(), "Icon", Color::white());
  // The icon covers most of the button, so it must let touches through to it; the frame does the
  // same.
  icon->raycastTarget = false;
  icon->cornerRadius = 10;
  icon->rectTransform()->Stretch();
  // Insets of 5 on every side keep the plate's outline in view: a button 100 wide gets an icon 90
  // wide.
  icon->rectTransform()->SetOffsetMin({5, 5});
  icon->rectTransform()->SetOffsetMax({-5, -5});
  item->icon.Reset(icon);
  Text* name = ui::CreateText(b->transform(), "Name", "", 22);
  hud_style::Outlined(*name, 2.0f);
  name->wrap = false;
  name->rectTransform()->Stretch();
  item->nameLabel.Reset(name);
  // The fill is clear, so only the outline is seen and the map's colour shows through.
  Image* frame = ui::CreateImage(b->transform(), "Selection", Color::clear());
  frame->raycastTarget = false;
  frame->cornerRadius = 17;
  frame->outlineColor = menu_kit::SELECTED;
  frame->outlineWidth = 5.0f;
  frame->rectTransform()->Stretch();
  // The frame reaches 5 beyond the button on every side, so a width of 100 becomes 110 and the
  // outline lies around the plate.
  frame->rectTransform()->SetOffsetMin({-5, -5});
  frame->rectTransform()->SetOffsetMax({5, 5});
  item->selectionImg.Reset(frame);
  frame->gameObject()->SetActive(false);
  return item;
}

}  // namespace bf
