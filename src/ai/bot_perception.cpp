/*
 * Works out which enemies a bot can see and where to aim at them. Look takes the characters from
 * Enemies and the monsters from Zombies, filters each by range, view angle and distance in
 * Candidate, and only then pays for the raycasts of LineOfSight. A single best sighting runs
 * through both loops, so the nearest wins across both kinds.
 */
#include "ai/bot_perception.h"

#include "ai/bot_controller.h"
#include "character/character_motor.h"
#include "data/match_state.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"

namespace bf {

// Null when neither pointer is set, as in a default BotSighting.
Component* BotSighting::who() const {
  if (target) return target;
  return zombie;
}

Vector3 BotPerception::ChestOf(const CharacterMotor& c) {
  return c.transform()->position() + Vector3::up() * CHEST_HEIGHT;
}

Vector3 BotPerception::ChestOf(const BotController& zombie) {
  return zombie.transform()->position() + Vector3::up() * zombie.chestHeight;
}

// Tells the two kinds apart by their runtime type; any other component yields its bare position,
// with no chest height added.
Vector3 BotPerception::ChestOf(const Component& who) {
  if (auto* z = dynamic_cast<const BotController*>(&who)) return ChestOf(*z);
  if (auto* c = dynamic_cast<const CharacterMotor*>(&who)) return ChestOf(*c);
  return who.transform()->position();
}

// A dynamic_cast of null gives null, so a null pointer simply counts as not alive.
bool BotPerception::Alive(const Component* who) {
  if (auto* z = dynamic_cast<const BotController*>(who)) return z->IsAlive();
  if (auto* c = dynamic_cast<const CharacterMotor*>(who)) return c->IsAlive();
  return false;
}

std::vector<CharacterMotor*> BotPerception::Enemies(const CharacterMotor& self) {
  std::vector<CharacterMotor*> out;
  GameController* gc = GameController::instance();
  // Survivors fight the zombies, never each other.
  if (!gc || MatchState::Current().gameType == GameMode::ZombieSurvival) return out;
  for (CharacterMotor* c : gc->Players) {
    if (!c || c == &self || !c->IsAlive() || !c->gameObject()->activeInHierarchy()) continue;
    // A bot on team None skips this test and so fights everyone, others on team None included.
    if (self.myTeam != TeamID::None && c->myTeam == self.myTeam) continue;
    // Players may name the same character twice; the result lists each one once.
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

std::vector<BotController*> BotPerception::Zombies() {
  std::vector<BotController*> out;
  for (BotController* z : BotController::All())
    if (z->IsAlive() && z->gameObject()->activeInHierarchy()) out.push_back(z);
  return out;
}

bool BotPerception::LineOfSight(Vector3 eye, Vector3 point, const CharacterMotor& self,
                                const Transform& target) {
  Vector3 d = point - eye;
  float length = d.magnitude();
  // Eye and point practically coincide: nothing fits between them, and dividing by the length
  // below would give no usable direction.
  if (length < 1e-3f) return true;
  // The first hit that is not part of the bot itself decides the answer, so the loop counts on
  // hits arriving nearest first. Triggers do not block the view.
  for (const RaycastHit& hit : Physics::RaycastAll(eye, d / length, length, Physics::DefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore)) {
    const Transform* t = hit.transform();
    if (!t || t->IsChildOf(self.transform())) continue;
    return t->IsChildOf(&target);
  }
  // Nothing but the bot's own parts was hit, so the point is visible even if the target has no
  // collider there.
  return true;
}

bool BotPerception::LineOfSight(Vector3 eye, Vector3 point, const CharacterMotor& self,
                                const CharacterMotor& target) {
  return LineOfSight(eye, point, self, *target.transform());
}

namespace {

// Whether `point` is in range and view of the eye, and nearer than what was found so far.
bool Candidate(Vector3 eye, Vector3 view, Vector3 point, const BotSkill& skill,
               const std::optional<BotSighting>& best, float& dist) {
  // Written even when the answer is false; Look uses it only after a true.
  dist = Vector3::Distance(eye, point);
  if (dist > skill.sightDistance) return false;
  // The field of view is a full angle, hence the half: 140 allows 70 degrees to either side.
  // Within 2 m the angle is ignored, so a bot notices someone right behind it.
  if (dist > 2.0f && Vector3::Angle(view, point - eye) > skill.fieldOfView * 0.5f) return false;
  return !best || best->distance > dist;
}

}  // namespace

std::optional<BotSighting> BotPerception::Look(const CharacterMotor& self, Vector3 eye, Vector3 view,
                                               const BotSkill& skill) {
  std::optional<BotSighting> best;
  float dist = 0.0f;
  for (CharacterMotor* c : Enemies(self)) {
    Vector3 p = ChestOf(*c);
    if (!Candidate(eye, view, p, skill, best, dist) || !LineOfSight(eye, p, self, *c)) continue;
    best = BotSighting{c, nullptr, p, dist};
  }
  for (BotController* z : Zombies()) {
    Vector3 p = ChestOf(*z);
    // Zombies are not CharacterMotors, so this takes the overload with a plain Transform.
    if (!Candidate(eye, view, p, skill, best, dist) || !LineOfSight(eye, p, self, *z->transform())) continue;
    best = BotSighting{nullptr, z, p, dist};
  }
  return best;
}

}  // namespace bf
