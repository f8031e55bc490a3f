/*
 * Chooses the one thing a bot should do now, according to the game mode. For picks the mode's
 * function, which tests its cases in order of priority and returns the first that fits, so moving
 * a test changes what bots prefer. Nothing is remembered between calls, and a goal is a position
 * copied at that moment: to follow a moving flag or enemy, the caller must ask again.
 */
#include "ai/bot_objective.h"

#include <limits>

#include "ai/bot_loot.h"
#include "ai/bot_perception.h"
#include "character/character_motor.h"
#include "match/battle_royale_lobby.h"
#include "match/battle_royale_safe_zone.h"
#include "match/flag.h"
#include "match/flag_point.h"
#include "match/game_controller.h"
#include "match/loot_box.h"
#include "match/loot_drop.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"

namespace bf {

namespace {

using Kind = BotObjective::Kind;

BotObjective Go(Kind kind, Vector3 goal) {
  BotObjective o;
  o.kind = kind;
  o.goal = goal;
  return o;
}

// Squared distance on the ground plane, which saves the square root; limits compared with it must
// be squared as well.
float Flat2(Vector3 a, Vector3 b) {
  float dx = a.x - b.x, dz = a.z - b.z;
  return dx * dx + dz * dz;
}

// Any team but TeamA gets TeamA as its enemy, None included, so ForCaptureFlag turns None away
// before calling this.
TeamID Enemy(TeamID team) { return team == TeamID::TeamA ? TeamID::TeamB : TeamID::TeamA; }

// Empty when the team has no flag point; a carrier then falls through to the later cases of
// ForCaptureFlag.
std::optional<Vector3> NearestOwnPoint(const CharacterMotor& me) {
  std::optional<Vector3> best;
  float bestD = std::numeric_limits<float>::max();
  Vector3 at = me.transform()->position();
  for (FlagPoint* p : FlagPoint::All()) {
    if (p->team != me.myTeam) continue;
    float d = Flat2(at, p->transform()->position());
    if (d < bestD) bestD = d, best = p->transform()->position();
  }
  return best;
}

Vector3 FlagSpot(const Flag& f) {
  Vector3 p = f.transform()->position();
  // A carried flag hangs CARRY_HEIGHT above its carrier's position; taking that off gives a goal
  // at walking level.
  return f.carried() ? p - Vector3::up() * Flag::CARRY_HEIGHT : p;
}

template <class Pred>
GameObject* NearestObject(Vector3 from, float within, Pred keep, const std::vector<GameObject*>& all) {
  GameObject* best = nullptr;
  // Starting from the squared limit makes one comparison serve as both range check and nearest
  // check: with 45 m, anything at 2025 or more is never chosen.
  float bestD = within * within;
  for (GameObject* go : all) {
    if (!go || !go->activeInHierarchy() || !keep(go)) continue;
    float d = Flat2(from, go->transform()->position());
    if (d < bestD) bestD = d, best = go;
  }
  return best;
}

}  // namespace

// Without a default case, compilers can warn when a new Kind has no name here; the return after
// the switch covers values outside the enum.
const char* BotObjectiveName(Kind kind) {
  switch (kind) {
    case Kind::None:
      return "none";
    case Kind::Hold:
      return "hold";
    case Kind::Carry:
      return "carry the flag home";
    case Kind::Fetch:
      return "fetch the enemy flag";
    case Kind::Chase:
      return "chase our flag's carrier";
    case Kind::Return:
      return "return our flag";
    case Kind::Guard:
      return "guard our flag";
    case Kind::Loot:
      return "break a loot box";
    case Kind::Pickup:
      return "pick up loot";
    case Kind::Hunt:
      return "hunt";
    case Kind::Zone:
      return "run for the safe zone";
  }
  return "none";
}

BotObjective BotObjective::For(const CharacterMotor& me, bool guardian, bool loot) {
  switch (GameController::gameType()) {
    case GameMode::CaptureFlag:
      return ForCaptureFlag(me, guardian);
    case GameMode::BattleRoyalePvP:
    case GameMode::BattleRoyaleTeams:
      return ForBattleRoyale(me, loot);
    default:
      return {};
  }
}

BotObjective BotObjective::ForCaptureFlag(const CharacterMotor& me, bool guardian) {
  if (me.myTeam == TeamID::None) return {};
  Flag* ours = Flag::Of(me.myTeam);
  Flag* theirs = Flag::Of(Enemy(me.myTeam));
  // Tested before our own flag's state, so a carrier keeps running home even while our flag is
  // taken or dropped.
  if (theirs && theirs->myOwner.get() == &me)
    if (std::optional<Vector3> home = NearestOwnPoint(me)) return Go(Kind::Carry, *home);
  if (ours && ours->carried()) return Go(Kind::Chase, FlagSpot(*ours));
  if (ours && ours->dropped()) return Go(Kind::Return, FlagSpot(*ours));
  if (guardian && ours) {
    Vector3 home = ours->initPos;
    // Both sides are squared: beyond 6 m (36) the guard walks back to the flag's initial position.
    if (Flat2(me.transform()->position(), home) > GUARD_RADIUS * GUARD_RADIUS) return Go(Kind::Guard, home);
    return {};  // near the flag: roams about it and fights whoever comes
  }
  // Guards have returned by now if our flag exists, so this is mostly the attackers' branch.
  if (theirs && !theirs->carried()) return Go(Kind::Fetch, FlagSpot(*theirs));
  // A team-mate has it: go with him (he draws the defenders).
  if (theirs) return Go(Kind::Guard, FlagSpot(*theirs));
  return {};
}

BotObjective BotObjective::ForBattleRoyale(const CharacterMotor& me, bool loot) {
  BattleRoyaleLobby* lobby = BattleRoyaleLobby::instance();
  // The goal is the bot's own position, and Hold does not count as moving, so it waits where it
  // stands.
  if (lobby && lobby->isWaiting) return Go(Kind::Hold, me.transform()->position());
  World& world = Device::Current().world();
  Vector3 at = me.transform()->position();
  // The zone first: outside the circle it will soon have, it runs for the middle.
  BattleRoyaleSafeZone* zone = BattleRoyaleSafeZone::instance();
  bool zoned = zone && zone->started();
  // If the zone's radius will be 100 in 8 seconds, safe is 85, and a bot 90 from the centre
  // already runs. Without a started zone the 0 is never used, because each test checks zoned
  // first.
  float safe = zoned ? zone->radiusIn(ZONE_LOOKAHEAD) * ZONE_KEEP_IN : 0.0f;
  if (zoned && !zone->Contains(at, safe)) return Go(Kind::Zone, zone->centre());
  // Uses the same radius as the run for the zone; a wider one would let loot lure the bot out to
  // where the next call sends it back.
  auto inside = [&](GameObject* go) { return !zoned || zone->Contains(go->transform()->position(), safe); };
  // Guns, hearts, grenades and ammunition go into one list, so the nearest useful one wins
  // whatever its kind.
  std::vector<GameObject*> pickups = world.FindGameObjectsWithTag(LootDrop::GUN_TAG);
  for (const char* tag : {"Life", "Grenade", "Ammo"})
    for (GameObject* go : world.FindGameObjectsWithTag(tag)) pickups.push_back(go);
  if (GameObject* p = NearestObject(
          at, LOOT_SEARCH, [&](GameObject* go) { return inside(go) && BotLoot::Useful(me, *go); }, pickups))
    return Go(Kind::Pickup, p->transform()->position());
  std::vector<GameObject*> boxes;
  if (loot)
    for (LootBox* b : world.FindObjectsOfType<LootBox>())
      if (!b->broken()) boxes.push_back(b->gameObject());
  // Crates come after loose pickups, so what a broken crate drops is gathered before the next
  // crate is attacked.
  if (GameObject* box = NearestObject(at, LOOT_SEARCH, inside, boxes)) {
    BotObjective o = Go(Kind::Loot, box->transform()->position());
    // The factor 4 applies to a squared distance and so doubles the reach: 2.2 * 2.2 * 4 = 19.36,
    // which means shooting starts within 4.4 m. The aim point is half a metre above the crate's
    // position.
    if (Flat2(at, o.goal) < LOOT_REACH * LOOT_REACH * 4.0f) o.shootAt = o.goal + Vector3::up() * 0.5f;
    return o;
  }
  // Nothing left to gather: find the others, so the battle has its end.
  CharacterMotor* nearest = nullptr;
  // No search limit here, unlike for loot: an enemy at any distance can be hunted.
  float bestD = std::numeric_limits<float>::max();
  for (CharacterMotor* c : BotPerception::Enemies(me)) {
    float d = Flat2(at, c->transform()->position());
    if (d < bestD) bestD = d, nearest = c;
  }
  if (nearest) return Go(Kind::Hunt, nearest->transform()->position());
  if (zoned) return Go(Kind::Zone, zone->centre());
  return {};
}

}  // namespace bf
