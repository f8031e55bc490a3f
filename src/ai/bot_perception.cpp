#include "ai/bot_perception.h"

#include "character/character_motor.h"
#include "data/match_state.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace bf {

Vector3 BotPerception::ChestOf(const CharacterMotor& c) {
  return c.transform()->position() + Vector3::up() * CHEST_HEIGHT;
}

std::vector<CharacterMotor*> BotPerception::Enemies(const CharacterMotor& self) {
  std::vector<CharacterMotor*> out;
  GameController* gc = GameController::instance();
  // Survivors fight the zombies, never each other.
  if (!gc || MatchState::Current().gameType == GameMode::ZombieSurvival) return out;
  for (CharacterMotor* c : gc->Players) {
    if (!c || c == &self || !c->IsAlive() || !c->gameObject()->activeInHierarchy()) continue;
    if (self.myTeam != TeamID::None && c->myTeam == self.myTeam) continue;
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

bool BotPerception::LineOfSight(Vector3 eye, Vector3 point, const CharacterMotor& self,
                                const CharacterMotor& target) {
  Vector3 d = point - eye;
  float length = d.magnitude();
  if (length < 1e-3f) return true;
  for (const RaycastHit& hit : Physics::RaycastAll(eye, d / length, length, Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore)) {
    const Transform* t = hit.transform();
    if (!t || t->IsChildOf(self.transform())) continue;
    return t->IsChildOf(target.transform());
  }
  return true;
}

std::optional<BotSighting> BotPerception::Look(const CharacterMotor& self, Vector3 eye, Vector3 view,
                                               const BotSkill& skill) {
  std::optional<BotSighting> best;
  for (CharacterMotor* c : Enemies(self)) {
    Vector3 p = ChestOf(*c);
    float dist = Vector3::Distance(eye, p);
    if (dist > skill.sightDistance) continue;
    if (dist > 2.0f && Vector3::Angle(view, p - eye) > skill.fieldOfView * 0.5f) continue;
    if (best && best->distance <= dist) continue;
    if (!LineOfSight(eye, p, self, *c)) continue;
    best = BotSighting{c, p, dist};
  }
  return best;
}

}  // namespace bf
