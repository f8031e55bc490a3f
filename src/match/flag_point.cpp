/*
 * Tells whether a position lies in a capture zone and colours the zone as our side sees it. In
 * other modes Start switches the object off; otherwise it tags it and starts a sequence that waits
 * for our character, because SideTint compares sides with that character's and answers black
 * without one.
 */
#include "match/flag_point.h"

#include "character/character_motor.h"
#include "data/data_model.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh_renderer.h"

namespace bf {

Color SideTint(TeamID team) {
  GameController* gc = GameController::instance();
  TeamID ours = gc && gc->OurPlayer ? gc->OurPlayer->myTeam : TeamID::None;
  if (ours == TeamID::None) return Color{0, 0, 0, 1};
  DataModel* model = DataModel::instance();
  if (!model) return Color::white();
  return model->TeamColor(team == ours ? TeamID::TeamA : TeamID::TeamB);
}

void TintParts(GameObject& root, const std::vector<const char*>& parts, Color color) {
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>(true)) {
    const std::string& name = r->gameObject()->name();
    for (const char* part : parts)
      if (name == part) r->material.color = color;
  }
}

std::vector<FlagPoint*> FlagPoint::All() { return Device::Current().world().FindObjectsOfType<FlagPoint>(); }

bool FlagPoint::Contains(Vector3 point) const {
  Vector3 at = transform()->position();
  Vector3 d = point - at;
  // Squares are compared, so the limit is 2.25: an offset of 1 m by 1 m (2.0) is inside, 1.2 m by
  // 1 m (2.44) is outside. Both height bounds are exclusive.
  return d.x * d.x + d.z * d.z <= RADIUS * RADIUS && d.y > -1.0f && d.y < HEIGHT;
}

void FlagPoint::Start() {
  if (GameController::gameType() != GameMode::CaptureFlag) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetTag(TAG);
  StartSequence(TintCRT());
}

Sequence FlagPoint::TintCRT() {
  while (!GameController::instance() || !GameController::instance()->OurPlayer) co_await WaitFrame{};
  co_await WaitFrame{};  // our character has read its side
  co_await WaitFrame{};
  TintParts(*gameObject(), {"Pad", "Core"}, SideTint(team));
}

}  // namespace bf
