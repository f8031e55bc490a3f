// A scoring zone of capture the flag: a flag of the other side carried onto it is captured;
// its own side's flag carried onto it by a defender goes home. Tinted in our side's colour when
// it is ours. Inactive in every other mode.
#pragma once

#include <vector>

#include "data/game_types.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

class FlagPoint : public Component {
 public:
  static constexpr const char* TAG = "FlagPoint";
  static constexpr float RADIUS = 1.5f;  // metres on the ground plane (the pad)
  static constexpr float HEIGHT = 3.0f;  // metres above the pad that still count

  TeamID team = TeamID::None;
  TeamID parentTeamBase = TeamID::None;  // not consulted

  bool Contains(Vector3 point) const;
  // The live points of the scene.
  static std::vector<FlagPoint*> All();

  void Start() override;

 private:
  Sequence TintCRT();
};

// The side colour a device shows a flag or point of `team` in: black before it has a side,
// the first team colour for its own side, the second for the other.
Color SideTint(TeamID team);
// Paints the named parts of `root` (the flag's cloth, the point's pad).
void TintParts(GameObject& root, const std::vector<const char*>& parts, Color color);

}  // namespace bf
