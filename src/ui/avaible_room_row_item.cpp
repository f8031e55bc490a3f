/*
 * Builds the rows of the room browser and fills them from lobby entries. BuildAvaibleRoomRowItem
 * creates the button with its cells and stores them in the component's Refs; Show then copies a
 * RoomInfo into the row and writes each cell that exists. Mode and map come out of the room's
 * custom properties through IntProperty, and the two name helpers turn them into text. A press
 * passes the whole row to the caller's callback, which can read `room` from it.
 */
#include "ui/avaible_room_row_item.h"

#include <cstdlib>
#include <utility>

#include "data/data_model.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_factory.h"
#include "ui/map_item_button.h"
#include "ui/match_panels_kit.h"
#include "ui/menu_screen_kit.h"
#include "ui/menu_texts.h"

namespace bf {

namespace {

using namespace panel_kit;

// The padlock: a shackle ring over a gold body.
GameObject* BuildLock(Transform* row) {
  RectTransform* lock = ui::CreateRect(row, "PasswordLock");
  lock->SetAnchors({0, 0.5f}, {0, 0.5f});
  lock->anchoredPosition = {24, 0};
  lock->sizeDelta = {24, 28};
  // The fill is clear, so only the outline shows and forms the ring; the body is created after it
  // and covers its lower part.
  Image* shackle = ui::CreateImage(lock->transform(), "Shackle", Color::clear());
  shackle->outlineColor = BOX_EDGE;
  shackle->outlineWidth = 3.5f;
  shackle->cornerRadius = 7;
  shackle->raycastTarget = false;
  Place(shackle->rectTransform(), {0.5f, 0.5f}, {0, 6}, {15, 18});
  Image* body = ui::CreateImage(lock->transform(), "Body", Color::FromRGB(0xFFC93C));
  body->outlineColor = BOX_EDGE;
  body->outlineWidth = 2.5f;
  body->cornerRadius = 4;
  body->raycastTarget = false;
  Place(body->rectTransform(), {0.5f, 0.5f}, {0, -5}, {24, 16});
  return lock->gameObject();
}

// Tries the data model's name first, then the name of the MapID value, and gives "?" when the
// property is missing or matches neither.
std::string MapName(std::optional<int> id) {
  const Map* m = id && DataModel::instance() ? DataModel::instance()->GetMap(*id) : nullptr;
  if (m && !m->name.empty()) return m->name;
  std::optional<MapID> map = id ? EnumFromInt<MapID>(*id) : std::nullopt;
  return map ? EnumName(*map) : "?";
}

std::string ModeName(std::optional<int> id) {
  std::optional<GameMode> mode = id ? EnumFromInt<GameMode>(*id) : std::nullopt;
  // The text key is built from the enum's name, so a new mode needs a menu text under "mode_" and
  // exactly that name.
  return mode ? menu_text::Get(("mode_" + EnumName(*mode)).c_str()) : "?";
}

}  // namespace

std::optional<int> AvaibleRoomRowItem::IntProperty(const RoomInfo& info, const char* key) {
  auto it = info.customProperties.find(key);
  if (it == info.customProperties.end()) return std::nullopt;
  const NetValue& v = it->second;
  if (v.IsNumber()) return v.AsInt(-1);
  if (const std::string* text = v.get<std::string>()) {
    char* end = nullptr;
    long n = std::strtol(text->c_str(), &end, 10);
    // The whole text must be a number: "12" ends at the terminator and gives 12, while "12a" stops
    // at the 'a' and gives nothing. Empty text needs its own test, since there too the end pointer
    // is at the terminator.
    if (!text->empty() && end && *end == '\0') return static_cast<int>(n);
  }
  return std::nullopt;
}

void AvaibleRoomRowItem::Show(const RoomInfo& info) {
  // Copied first because full() below reads `room`, not `info`.
  room = info;
  if (roomName) roomName->text = info.name;
  std::optional<int> map = IntProperty(info, "map");
  if (mode) mode->text = ModeName(IntProperty(info, "mode"));
  if (mapTitle) mapTitle->text = MapName(map);
  if (mapIcon) {
    const Map* m = map && DataModel::instance() ? DataModel::instance()->GetMap(*map) : nullptr;
    // A map the data model does not know has no colour to show, so the dot is hidden; a reused row
    // gets it back with the next known map.
    mapIcon->gameObject()->SetActive(m != nullptr);
    if (m) mapIcon->color = MapItemButton::IconColor(m->icon);
  }
  if (currentPlayersCount) currentPlayersCount->text = std::to_string(info.playerCount);
  if (maxPlayersCount) maxPlayersCount->text = "/ " + std::to_string(info.maxPlayers);
  if (passswordLockImg) passswordLockImg->SetActive(info.isLocked);
  // A room with 8 of 8 players cannot be pressed, one with 7 of 8 can; a maximum of 0 never counts
  // as full.
  if (button) button->interactable = !full();
}

AvaibleRoomRowItem* BuildAvaibleRoomRowItem(Transform* list,
                                            std::function<void(AvaibleRoomRowItem&)> onClick) {
  Button* b = ui::CreateButton(list, "RoomRow", "", ROW);
  b->GetComponent<RectTransform>()->sizeDelta = {0, 44};
  b->GetComponent<Image>()->cornerRadius = 10;
  // The button's own label is hidden, as the cells below take its place.
  if (Transform* label = b->transform()->Find("Text")) label->gameObject()->SetActive(false);
  auto* row = b->gameObject()->AddComponent<AvaibleRoomRowItem>();
  Transform* t = b->transform();
  row->button.Reset(b);
  row->passswordLockImg.Reset(BuildLock(t));
  row->roomName.Reset(Cell(t, "RoomName", 0.05f, 0.42f, true));
  row->roomName->bold = true;
  row->mode.Reset(Cell(t, "Mode", 0.42f, 0.64f));
  Image* icon = ui::CreateImage(t, "MapIcon", menu_kit::SELECTED);
  icon->raycastTarget = false;
  // Puts the dot in the narrow gap between the mode cell, which ends at 0.64, and the map title,
  // which starts at 0.66.
  icon->rectTransform()->SetAnchors({0.645f, 0.5f}, {0.645f, 0.5f});
  icon->rectTransform()->sizeDelta = {16, 16};
  icon->cornerRadius = 8;
  icon->outlineColor = BOX_EDGE;
  icon->outlineWidth = 1.5f;
  row->mapIcon.Reset(icon);
  row->mapTitle.Reset(Cell(t, "MapTitle", 0.66f, 0.86f));
  row->currentPlayersCount.Reset(Cell(t, "CurrentPlayers", 0.86f, 0.92f));
  row->currentPlayersCount->alignment = TextAnchor::MiddleRight;
  row->maxPlayersCount.Reset(Cell(t, "MaxPlayers", 0.925f, 0.99f, true));
  row->maxPlayersCount->rectTransform()->SetOffsetMin({4, 0});
  // `onClick` must hold a function: it is called unchecked, and an empty std::function throws.
  b->onClick.Subscribe(row, [row, onClick = std::move(onClick)] { onClick(*row); });
  return row;
}

}  // namespace bf
