/*
 * Draws a two-point line from a character's muzzle to endPos, which the code that owns the line
 * keeps up to date. The line starts disabled; while Show has it on, LateUpdate finds the muzzle
 * anew, because the weapon in hand may have changed, and sets both ends.
 */
#include "sandbox/inventory_connection_line.h"

#include "character/character_motor.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/line_renderer.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {

constexpr const char* EYE_POINT = "CarryEye";
const Color LINE_COLOR = Color::FromRGB(0x40C4FF);

}  // namespace

Transform* InventoryConnectionLine::MuzzleOf(CharacterMotor& player) {
  if (auto* weapons = player.gameObject()->GetComponentInChildren<PlayerWeaponManager>(true))
    if (weapons->CurrentWeapon) return weapons->FirstBulletPivot();
  Transform* eye = player.transform()->Find(EYE_POINT);
  // The eye point is made on the first call that needs it and found by name afterwards, so
  // repeated calls add no further children.
  if (!eye) {
    eye = GameObject::Create(EYE_POINT, player.transform())->transform();
    eye->SetLocalPosition({0.25f, 1.45f, 0.3f});
  }
  return eye;
}

void InventoryConnectionLine::Awake() {
  auto* line = gameObject()->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->startWidth = 0.04f;
  line->endWidth = 0.02f;
  line->startColor = LINE_COLOR;
  line->endColor = LINE_COLOR;
  line->additive = true;
  line->SetEnabled(false);
  lineRenderer.Reset(line);
}

void InventoryConnectionLine::Start() {
  // A player assigned before Start is kept; the search through the parents is only the fallback.
  if (!myPlayer) myPlayer = gameObject()->GetComponentInParent<CharacterMotor>();
  if (myPlayer) startPos.Reset(MuzzleOf(*myPlayer)->gameObject());
}

void InventoryConnectionLine::Show(bool show) {
  if (LineRenderer* line = lineRenderer.get()) line->SetEnabled(show);
}

bool InventoryConnectionLine::shown() const { return lineRenderer && lineRenderer->enabled(); }

void InventoryConnectionLine::LateUpdate() {
  if (!myPlayer || !shown()) return;
  Transform* muzzle = MuzzleOf(*myPlayer);
  startPos.Reset(muzzle->gameObject());
  lineRenderer->SetPosition(0, muzzle->position());
  lineRenderer->SetPosition(1, endPos);
}

}  // namespace bf
