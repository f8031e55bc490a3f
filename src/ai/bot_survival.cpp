/*
 * Answers survival questions for a computer player: whether that mode is running, where the group
 * stands, which zombie is nearest and which way leads out of a crowd. Each query scans the live
 * player or zombie list afresh and keeps nothing between calls.
 */
#include "ai/bot_survival.h"

#include "ai/bot_controller.h"
#include "ai/bot_perception.h"
#include "character/character_motor.h"
#include "data/match_state.h"
#include "match/game_controller.h"
#include "platform/core/game_object.h"

namespace bf {

bool BotSurvival::Active() { return MatchState::Current().gameType == GameMode::ZombieSurvival; }

std::optional<Vector3> BotSurvival::GroupPoint(const CharacterMotor& me) {
  GameController* gc = GameController::instance();
  if (!gc) return std::nullopt;
  Vector3 sum;
  int count = 0;
  for (CharacterMotor* c : gc->UniquePlayers()) {
    if (!c || c == &me || !c->IsAlive() || !c->gameObject()->activeInHierarchy()) continue;
    sum = sum + c->transform()->position();
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum * (1.0f / static_cast<float>(count));
}

std::optional<Vector3> BotSurvival::NearestZombie(Vector3 at, float within) {
  std::optional<Vector3> best;
  // Starting at the limit lets one comparison do both jobs: a zombie exactly `within` metres away
  // still counts. The distance runs to its transform, though the point returned is its chest.
  float bestD = within;
  for (BotController* z : BotPerception::Zombies()) {
    float d = Vector3::Distance(at, z->transform()->position());
    if (d <= bestD) bestD = d, best = BotPerception::ChestOf(*z);
  }
  return best;
}

Vector3 BotSurvival::Escape(Vector3 at) {
  Vector3 away;
  int crowd = 0;
  bool biting = false;
  for (BotController* z : BotPerception::Zombies()) {
    Vector3 from = at - z->transform()->position();
    from.y = 0;
    float d = from.magnitude();
    if (d > SWARM_RADIUS) continue;
    ++crowd;
    biting = biting || d < BITE_RADIUS;
    // The nearer ones push harder.
    away = away + (d > 1e-3f ? from * (1.0f / (d * d)) : Vector3{1, 0, 0});
  }
  // Pushes have length 1/d, so a zombie at 2 m weighs 0.5 and one at 4 m 0.25. Two equal pushes
  // from opposite sides cancel, and the near-zero sum returns zero rather than being normalized.
  if ((crowd < SWARM_COUNT && !biting) || away.sqrMagnitude() < 1e-8f) return {};
  return away.normalized();
}

}  // namespace bf
