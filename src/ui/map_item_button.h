// A map's button on the create-game page: a plate in the map's colour with its name, and a
// frame when it is the chosen map.
#pragma once

#include <string>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace bf {

class Image;
class Text;
class Transform;

class MapItemButton : public Component {
 public:
  MapID map = MapID::TamroHouse;
  Ref<Image> icon;
  Ref<Text> nameLabel;
  Ref<Image> selectionImg;

  void SetIcon(const std::string& iconName);
  void SetName(const std::string& name);
  void Select(bool selected);

  // A map's colour, standing for its picture.
  static Color IconColor(const std::string& iconName);
};

MapItemButton* BuildMapItemButton(Transform* parent, MapID map, Vector2 position, Vector2 size);

}  // namespace bf
