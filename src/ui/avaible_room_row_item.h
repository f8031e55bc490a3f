// One row of the room browser: the room's name, its mode and map (with the map's colour), how
// many players are in it of how many, and a padlock when it has a password. Pressing the row
// asks to join.
#pragma once

#include <functional>
#include <optional>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/net/net_types.h"

namespace bf {

class Button;
class GameObject;
class Image;
class Text;
class Transform;

class AvaibleRoomRowItem : public Component {
 public:
  RoomInfo room;
  Ref<Text> roomName, maxPlayersCount, currentPlayersCount, mode, mapTitle;
  Ref<Image> mapIcon;
  Ref<GameObject> passswordLockImg;
  Ref<Button> button;

  // Fills the row from the lobby's entry.
  void Show(const RoomInfo& info);
  bool full() const { return room.maxPlayers > 0 && room.playerCount >= room.maxPlayers; }

  // A room property read as a whole number, whether the room wrote it as a number or as text.
  static std::optional<int> IntProperty(const RoomInfo& info, const char* key);
};

AvaibleRoomRowItem* BuildAvaibleRoomRowItem(Transform* list,
                                            std::function<void(AvaibleRoomRowItem&)> onClick);

}  // namespace bf
