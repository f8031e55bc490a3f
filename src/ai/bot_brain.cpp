/*
 * Plays one character through the match controls, frame by frame. Update deals first with having
 * no character, a pause, death and driving, each of which ends the frame early. Otherwise Perceive
 * refreshes sighting_ and target_ at intervals, Decide turns them and the objective into state_
 * and a destination, and Act turns state_ into walking, looking and firing. That order matters:
 * the Fight code dereferences sighting_ unchecked, relying on Decide having chosen Fight in the
 * same frame with a sighting at hand. Negative times such as deadSince_ and lootSince_ mean that
 * the timer is not running.
 */
#include "ai/bot_brain.h"

#include <cmath>

#include "ai/bot_loot.h"
#include "ai/bot_nav_map.h"
#include "ai/bot_survival.h"
#include "ai/bot_weapon_reach.h"
#include "camera_input/camera_input_seams.h"
#include "camera_input/car_or_player_switcher.h"
#include "camera_input/fps_camera.h"
#include "camera_input/game_input_controller.h"
#include "camera_input/match_controls.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "match/arena_script.h"
#include "match/game_controller.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/nav/nav_mesh.h"
#include "platform/net/network.h"
#include "platform/render/camera.h"
#include "vehicles/car_controller.h"
#include "weapons/base_weapon_script.h"
#include "weapons/player_weapon_manager.h"

namespace bf {

namespace {

constexpr const char* LIFE_TAG = "Life";
constexpr const char* AMMO_TAG = "Ammo";
constexpr float WALK_TURN_SHARE = 0.6f;  // looks around more slowly than it aims
constexpr float CLOSE_DISTANCE = 4.0f;
constexpr float GRENADE_MIN_DISTANCE = 7.0f;  // metres: no closer, it would catch the thrower
constexpr float GRENADE_MAX_DISTANCE = 22.0f;
constexpr float TRIGGER_MARGIN = 0.04f;  // seconds past the weapon's shot before pressing again

// The death window's continue button, pressed like a person would.
constexpr const char* CONTINUE_BUTTON = "ContinueButton";
constexpr int CONTINUE_TAPS = 2;  // then the calls the button makes, in case it never answers

// What the continue button does: the camera switcher leaves the killer view and respawns us,
// or (without that step) the character respawns itself.
template <class Switcher>
bool LeaveKillerView(Switcher* s) {
  // The requires test is settled at compile time. It has to sit in a template: there a type
  // without the method just selects the other branch, while in an ordinary function the missing
  // name would be a compile error.
  if constexpr (requires(Switcher & x) { x.DisableKillerCamera(true); }) {
    if (!s) return false;
    s->DisableKillerCamera(true);
    return true;
  } else {
    return false;
  }
}

template <class Motor>
bool AskRespawn(Motor& m) {
  if constexpr (requires(Motor & x) { x.Respawn(); }) {
    m.Respawn();
    return true;
  } else {
    return false;
  }
}

RandomSource& Rng() { return Device::Current().random(); }

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

bool Reloading(const CharacterMotor& me) {
  // Having no weapon counts as not reloading.
  BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(&me);
  return weapon && weapon->isReloading;
}

}  // namespace

const char* BotStateName(BotState s) {
  switch (s) {
    case BotState::Idle:
      return "idle";
    case BotState::Roam:
      return "roam";
    case BotState::GoTo:
      return "go to";
    case BotState::Fight:
      return "fight";
    case BotState::Chase:
      return "chase";
    case BotState::FetchHeart:
      return "fetch heart";
    case BotState::FetchAmmo:
      return "fetch ammo";
    case BotState::Objective:
      return "objective";
    case BotState::Dead:
      return "dead";
    case BotState::Paused:
      return "paused";
  }
  // Reached only by a value outside the enum. Leaving out a default case lets a compiler warn when
  // a new state has no name here.
  return "idle";
}

// --- every frame -------------------------------------------------------------------------------

void BotBrain::Update() {
  float now = Time::time(), dt = Time::deltaTime();
  controls_.BeginFrame();
  CharacterMotor* me = PlayerLink::OurPlayer();
  if (!me || !controls_.Bind()) {
    Rest(BotState::Idle);
    return;
  }
  // A different character means fresh plans: Adopt drops the route, target and objective that
  // belonged to the previous one.
  if (me != me_.get()) Adopt(*me);
  if (me->isPaused) {
    WhilePaused(now);
    return;
  }
  // Clearing these on an unpaused frame lets the next pause start its own timer and press play
  // again once more.
  pausedSince_ = -1.0f;
  playedAgain_ = false;
  if (!me->IsAlive()) {
    WhileDead(*me, now);
    return;
  }
  deadSince_ = -1.0f;
  if (me->isInCar) {
    Rest(BotState::Idle);  // a driver neither walks nor shoots; the car has its own driver
    return;
  }
  BotNavMap::EnsureBuilt();
  View view = CurrentView(*me);
  // Runs on each playing frame, not just on looks, so that Decide cannot pick Fight from a
  // sighting up to PERCEIVE_PERIOD old whose target has since died.
  if (sighting_ && !BotPerception::Alive(target_.get())) {
    // Gone or down since the last look: nothing left to shoot at.
    sighting_.reset();
    aim_.Lose();
  }
  if (now >= nextPerceive_) {
    nextPerceive_ = now + PERCEIVE_PERIOD;
    Perceive(*me, view, now);
    BotObjective::Kind was = objective_.kind;
    objective_ = BotObjective::For(*me, guardian_, now >= noLootUntil_);
    // Times how long crates stay the objective. If loot is first chosen at 100 s, the first look
    // after 108 s bars it for 40 s; the bar reaches BotObjective::For with the next look, through
    // its last argument. A look that finds another objective resets the timer.
    if (objective_.kind != BotObjective::Kind::Loot) {
      lootSince_ = -1.0f;
    } else if (lootSince_ < 0) {
      lootSince_ = now;
    } else if (now - lootSince_ > LOOT_PATIENCE) {
      noLootUntil_ = now + LOOT_BREAK;  // a crate that will not break: on to the others
      lootSince_ = -1.0f;
    }
    if (objective_.kind != was)
      Log::Debug(std::string("bot objective: ") + BotObjectiveName(objective_.kind));
    BotLoot::DrawBestWeapon(*me);  // battle royale: what it gathered, once it has something better
  } else if (sighting_ && target_) {
    sighting_->point = BotPerception::ChestOf(*target_);  // the eyes follow what they found
  }
  Decide(*me, now);
  Act(*me, view, now, dt);
}

void BotBrain::OnDisable() { controls_.ReleaseAll(); }

// Lets go of the controls and forgets the enemy. With sighting_ empty, the next enemy seen goes
// through Acquire again, so the bot pays its full reaction delay after a rest.
void BotBrain::Rest(BotState s) {
  state_ = s;
  controls_.ReleaseAll();
  sighting_.reset();
  aim_.Lose();
}

void BotBrain::Adopt(CharacterMotor& me) {
  me_.Reset(&me);
  // Taken from the view id, so the same character gets the same role whenever it is adopted: id
  // 1002 guards, 1003 and 1004 do not.
  guardian_ = me.ViewId() % 3 == 0;  // about a third of a side defends
  objective_ = {};
  PlanNextGrenade(Time::time());
  nav_.Clear();
  sighting_.reset();
  aim_.Lose();
  // Steer moves commanded_ by limited steps, so it has to start from the offset the input holds
  // now; a stale value would swing the view.
  if (GameInputController* in = controls_.input()) commanded_ = in->moveOffset;
  // Notes where the attacker stood at the moment of the hit and does not follow it afterwards. An
  // id with no view leaves the earlier note untouched.
  me.DamagedBySomeone.Subscribe(this, [this](CharacterMotor*, int attackerViewId) {
    NetworkView* v = Network::GetView(attackerViewId);
    if (!v) return;
    attackerAt_ = v->transform()->position() + Vector3::up() * BotPerception::CHEST_HEIGHT;
    attackedTime_ = Time::time();
  });
}

BotBrain::View BotBrain::CurrentView(const CharacterMotor& me) const {
  if (Camera* cam = Camera::main()) {
    // The ray goes through the aim point on the screen, so angles are measured from where shots
    // are aimed. Without a camera, the body's position and facing stand in.
    Vector2 aim = CameraInputSeams::AimScreenPosition();
    Ray ray = cam->ScreenPointToRay({aim.x, aim.y, 0});
    return {ray.origin, ray.direction};
  }
  return {me.transform()->position() + Vector3::up() * BotPerception::EYE_HEIGHT, me.transform()->forward()};
}

// --- perception and decisions ------------------------------------------------------------------

void BotBrain::Perceive(CharacterMotor& me, const View& view, float now) {
  std::optional<BotSighting> seen = BotPerception::Look(me, view.eye, view.direction, skill);
  if (!seen && BotSurvival::Active()) HearZombies(me, now);
  // Losing sight clears the target but keeps lastSeenAt_ and lastSeenTime_, which Decide uses to
  // chase for CHASE_SECONDS.
  if (!seen) {
    if (sighting_) aim_.Lose();
    sighting_.reset();
    target_.Reset(nullptr);
    acquiredAt_ = -1.0f;
    return;
  }
  // Acquire is called only for a new enemy or one seen again after a loss. Calling it on each look
  // would restart the reaction delay and the aim would never settle.
  if (!sighting_ || seen->who() != target_.get()) {
    aim_.Acquire(now, Rng());
    acquiredAt_ = now;
    target_.Reset(seen->who());
  }
  sighting_ = seen;
  lastSeenAt_ = seen->who()->transform()->position();
  lastSeenTime_ = now;
}

// A zombie shuffling up behind it is heard (and bites with nobody's name): it turns round.
void BotBrain::HearZombies(const CharacterMotor& me, float now) {
  if (std::optional<Vector3> z =
          BotSurvival::NearestZombie(me.transform()->position(), BotSurvival::HEARING)) {
    attackerAt_ = *z;
    attackedTime_ = now;
  }
}

void BotBrain::Decide(CharacterMotor& me, float now) {
  BotState next = BotState::Roam;
  Vector3 goal;
  float maxHp = static_cast<float>(me.playerInfo.max_hp);
  BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(&me);
  // The order of these branches is the priority. An urgent objective beats a fight, a fight beats
  // other objectives, and an ordered destination rules out non-urgent objectives but still yields
  // to a chase. Pickups are considered last, and with nothing else to do the bot roams.
  if (objective_.urgent()) {
    next = BotState::Objective;  // carries the flag home, shooting on the way; waits in a lobby
    goal = objective_.goal;
  } else if (sighting_ && fightBack) {
    next = BotState::Fight;
  } else if (objective_.moves() && !orderedDestination) {
    next = BotState::Objective;
    goal = objective_.goal;
  } else if (now - lastSeenTime_ < CHASE_SECONDS && fightBack) {
    next = BotState::Chase;
    goal = lastSeenAt_;
  } else if (orderedDestination) {
    next = BotState::GoTo;
    goal = *orderedDestination;
  } else if (me.HP() < maxHp * skill.hurtFraction && FetchGoal(me, LIFE_TAG, goal)) {
    next = BotState::FetchHeart;
  } else if (weapon && weapon->ammo() < 0 && FetchGoal(me, AMMO_TAG, goal)) {
    next = BotState::FetchAmmo;
  }
  bool changed = next != state_;
  state_ = next;
  switch (state_) {
    case BotState::Fight:
      break;
    case BotState::Objective:
      if (!objective_.moves()) {
        nav_.Clear();  // waits where it stands
        break;
      }
      // A goal that moves by 1.5 or less keeps the present route, so small shifts do not cause a
      // new plan on each frame.
      if (changed || !nav_.hasDestination() || Vector3::Distance(goal, nav_.destination()) > 1.5f)
        SetGoal(me, goal, now);
      break;
    case BotState::Roam:
      // RoamGoal is random, so it is asked only when the old goal is reached, missing or out of
      // reach after repeated sticking. Asking on each frame would have the bot change its mind
      // constantly.
      if (changed || !nav_.hasDestination() || nav_.Arrived(me.transform()->position()) ||
          nav_.stuckCount() > 2)
        SetGoal(me, RoamGoal(me), now);
      break;
    default:
      if (changed || !nav_.hasDestination() || Vector3::Distance(goal, nav_.destination()) > 1.5f)
        SetGoal(me, goal, now);
      break;
  }
}

void BotBrain::SetGoal(const CharacterMotor& me, Vector3 to, float now) {
  nav_.SetDestination(me.transform()->position(), to, now);
}

bool BotBrain::FetchGoal(const CharacterMotor& me, const char* tag, Vector3& at) const {
  Vector3 from = me.transform()->position();
  // Starting at the limit rather than at infinity makes it the search radius too: with a
  // sightDistance of 30, a pickup at 55 counts and one at 65 does not. When nothing qualifies, the
  // caller's point is left unchanged.
  float best = skill.sightDistance * 2.0f;
  bool found = false;
  for (GameObject* go : Device::Current().world().FindGameObjectsWithTag(tag)) {
    if (!go->activeInHierarchy()) continue;
    float d = Vector3::Distance(from, go->transform()->position());
    if (d < best) best = d, at = go->transform()->position(), found = true;
  }
  return found;
}

Vector3 BotBrain::RoamGoal(const CharacterMotor& me) {
  // Survivors keep together.
  if (BotSurvival::Active()) {
    if (std::optional<Vector3> group = BotSurvival::GroupPoint(me)) {
      Vector2 r = Rng().insideUnitCircle() * BotSurvival::GROUP_SPREAD;
      return *group + Vector3{r.x, 0, r.y};
    }
  }
  // Where people meet: spawn and pickup points, or anywhere on the mesh.
  if (ArenaScript* arena = ArenaScript::instance(); arena && Rng().value() < 0.6f) {
    const auto& points = Rng().value() < 0.5f ? arena->RespawnPoints : arena->BonusPoints;
    if (Transform* p = ArenaScript::PickRandom(points)) return p->position();
  }
  Vector3 p;
  if (NavMesh::IsBuilt() && NavMesh::RandomPoint(p)) return p;
  Vector2 r = Rng().insideUnitCircle() * 15.0f;
  return me.transform()->position() + Vector3{r.x, 0, r.y};
}

// --- acting ----------------------------------------------------------------------------------

void BotBrain::Act(CharacterMotor& me, const View& view, float now, float dt) {
  // The order counts: DesiredLook may look along walk, Steer passes fire on together with the look
  // offset, and PullTrigger then reads the button state that results.
  Vector3 walk = MoveDirection(me, now);
  if (nav_.stuck()) controls_.Tap(MatchControls::JUMP);
  // The stick is relative to the body, so the world direction is projected onto its flat axes.
  // Facing +z with +x to the right, a walk of (0.6, 0, 0.8) becomes a stick of (0.6, 0.8).
  Vector3 f = Flat(me.transform()->forward()).normalized(), r = Flat(me.transform()->right()).normalized();
  controls_.Move({Vector3::Dot(walk, r), Vector3::Dot(walk, f)});
  bool fire = WantsFire(view, now);
  Steer(view, DesiredLook(me, view, walk, now), fire, dt);
  PullTrigger(fire, now);
  TendWeapon(me, now);
  MaybeThrowGrenade(me, now);
}

// A car coming at us: the way out of its path (sideways), or nothing.
Vector3 BotBrain::DodgeCars(Vector3 at) {
  for (Vehicle* v : Vehicle::All()) {
    auto* car = dynamic_cast<CarController*>(v);
    if (!car || !car->Alive()) continue;
    Vector3 vel = Flat(car->SeenVelocity());
    float speed = vel.magnitude();
    // Besides ignoring slow cars, this keeps the division below away from zero.
    if (speed < DODGE_MIN_SPEED) continue;
    Vector3 dir = vel * (1.0f / speed);
    Vector3 rel = Flat(at - car->transform()->position());
    // Splits the offset from the car into a part along its path and a part beside it. At speed 10
    // the path checked is 15 long: a bot 12 ahead and 2 to the side dodges, one 3 to the side does
    // not.
    float ahead = Vector3::Dot(rel, dir);
    if (ahead < 0 || ahead > speed * DODGE_LOOKAHEAD) continue;
    Vector3 side = rel - dir * ahead;
    if (side.magnitude() > DODGE_MISS) continue;
    // A sideways unit vector, flipped if needed to the side the bot is already on, so it does not
    // cross in front of the car. Dead centre gives a dot product of 0 and keeps the first side.
    Vector3 away = Vector3::Cross(Vector3::up(), dir);
    return Vector3::Dot(away, side) >= 0 ? away : away * -1.0f;
  }
  return {};
}

Vector3 BotBrain::MoveDirection(CharacterMotor& me, float now) {
  Vector3 at = me.transform()->position();
  // Comes before all states, so even a bot that is fighting or waiting steps out of a car's path.
  if (Vector3 dodge = DodgeCars(at); dodge.sqrMagnitude() > 0) return dodge;
  if (state_ == BotState::Fight) return FightMove(me, now);
  if (state_ == BotState::Objective && !objective_.moves()) return {};
  if (state_ == BotState::Objective && objective_.shootAt &&
      Vector3::Distance(Flat(at), Flat(objective_.goal)) < BotObjective::LOOT_REACH)
    return {};  // close enough to the crate: stands and shoots it
  return BotNavigator::BackOntoMesh(at, nav_.Steer(at, now));
}

// Adds a sideways strafe to a move towards or away from the enemy. Call it only in the Fight
// state, since it reads sighting_ and target_ unchecked.
Vector3 BotBrain::FightMove(CharacterMotor& me, float now) {
  Vector3 at = me.transform()->position();
  Vector3 toTarget = Flat(sighting_->point - at);
  float dist = toTarget.magnitude();
  toTarget = toTarget.normalized();
  if (now >= nextStrafeFlip_ || nav_.stuck()) {
    strafeSign_ = Rng().value() < 0.5f ? -1.0f : 1.0f;
    nextStrafeFlip_ = now + Rng().Range(0.7f, 1.8f);
  }
  Vector3 side = Vector3::Cross(Vector3::up(), toTarget) * (strafeSign_ * skill.strafeSpeed);
  Vector3 along;
  BotWeaponReach reach = BotWeaponReach::Of(PlayerLink::CurrentWeapon(&me));
  // The weapon may shorten the preferred distance: with closeInDistance 15 and a reach of 10, the
  // bot closes in until it is within 8.
  if (dist > std::min(skill.closeInDistance, reach.max * 0.8f)) {
    if (!nav_.hasDestination() || Vector3::Distance(nav_.destination(), sighting_->point) > 3.0f)
      SetGoal(me, target_->transform()->position(), now);
    along = nav_.Steer(at, now);
  } else if (dist < std::max(CLOSE_DISTANCE, reach.min) && reach.max > CLOSE_DISTANCE) {
    along = -toTarget;  // too close for this gun (a melee weapon wants it close)
  } else if (Reloading(me)) {
    along = -toTarget;  // backs off while the gun is useless
  }
  // Zombies crowding in: backs out of the crowd, still shooting.
  if (Vector3 out = BotSurvival::Active() ? BotSurvival::Escape(at) : Vector3{}; out.sqrMagnitude() > 0)
    along = out;
  // Caps the sum at full speed without raising a slower move. A strafe of 0.6 alone stays 0.6;
  // with a full step back it would be about 1.17 long and is scaled to 1.
  Vector3 d = side + along;
  d = d.magnitude() > 1.0f ? d.normalized() : d;
  // If the mesh takes away more than half of the sideways movement, the strafe side is flipped.
  // This frame still returns the kept move; the new side takes effect on the next.
  Vector3 kept = BotNavigator::KeepOnMesh(at, d);
  // A wall or a drop on this side: dodge the other way from now on.
  if (Vector3::Dot(kept, side) < 0.5f * Vector3::Dot(d, side)) {
    strafeSign_ = -strafeSign_;
    nextStrafeFlip_ = now + Rng().Range(0.7f, 1.8f);
  }
  return kept;
}

std::optional<LookAngles> BotBrain::DesiredLook(const CharacterMotor& me, const View& view, Vector3 walk,
                                                float now) {
  if (state_ == BotState::Fight) {
    // An empty result tells Steer to hold the present offset, so the bot freezes its view until it
    // has reacted.
    if (!aim_.Reacted(now)) return std::nullopt;  // has not taken it in yet
    return aim_.AimAt(view.eye, sighting_->point, now, Rng());
  }
  if (state_ == BotState::Objective) {
    if (sighting_ && fightBack && aim_.Reacted(now))
      return aim_.AimAt(view.eye, sighting_->point, now, Rng());
    if (!sighting_ && objective_.shootAt) return LookAngles::Of(*objective_.shootAt - view.eye);
  }
  if (fightBack && now - attackedTime_ < ATTACKED_SECONDS) return LookAngles::Of(attackerAt_ - view.eye);
  // Uses just the yaw, so the bot looks level even where its way leads up or down.
  if (walk.sqrMagnitude() > 0.01f) return LookAngles{LookAngles::Of(walk).yaw, 0.0f};
  (void)me;
  return std::nullopt;
}

void BotBrain::Steer(const View& view, std::optional<LookAngles> desired, bool fire, float dt) {
  GameInputController* in = controls_.input();
  if (!in) return;
  if (desired) {
    LookAngles seen = LookAngles::Of(view.direction);
    // DeltaAngle takes the short way round: from 170 to -170 degrees is a turn of 20, not -340.
    Vector2 error{Mathf::DeltaAngle(seen.yaw, desired->yaw), desired->pitch - seen.pitch};
    // The view shows the camera's (smoothed) offset; the error is measured from there.
    FPSCamera* fps = FPSCamera::instance();
    Vector2 base = fps && fps->enabled() ? Vector2{fps->moveOffset.x, fps->moveOffset.y} : in->moveOffset;
    // An absolute offset, so turning already asked for is not asked for twice. If the camera shows
    // 10, commanded_ is 14 and the view needs 4 more, the target is 14 and the step is zero.
    Vector2 target = base + error;
    float speed = skill.turnSpeed * (Shooting() ? 1.0f : WALK_TURN_SHARE);
    Vector2 step = target - commanded_;
    // A turnSpeed of 200 and a frame of 0.02 s allow 4 degrees, or 2.4 in states that do not
    // shoot.
    float maxStep = speed * dt;
    commanded_ = step.magnitude() > maxStep ? commanded_ + step.normalized() * maxStep : target;
  }
  controls_.Look(commanded_, fire);
}

std::optional<Vector3> BotBrain::FirePoint() const {
  if (sighting_ && fightBack && Shooting()) return sighting_->point;
  if (state_ == BotState::Objective && objective_.shootAt) return objective_.shootAt;
  return std::nullopt;
}

bool BotBrain::WantsFire(const View& view, float now) {
  std::optional<Vector3> point = FirePoint();
  if (!point || !Shooting()) return false;
  // A crate needs no reaction delay, burst or reach check, and is shot at within twice the usual
  // angle.
  if (!sighting_) return Vector3::Angle(view.direction, *point - view.eye) <= skill.fireAngle * 2.0f;
  if (!aim_.Reacted(now)) return false;
  BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(me_.get());
  if (weapon && (weapon->isReloading || weapon->ammo() == 0)) return false;
  // No swing at someone thirty metres off, no rocket at someone standing next to it.
  if (!BotWeaponReach::Of(weapon).Fits(sighting_->distance)) return false;
  // Bursts and pauses vary by 30% either way, so a burstSeconds of 1 lasts 0.7 to 1.3 s. The
  // switch is checked only when the tests above pass.
  if (now >= burstSwitch_) {
    burstOn_ = !burstOn_;
    float base = burstOn_ ? skill.burstSeconds : skill.burstPause;
    burstSwitch_ = now + base * Rng().Range(0.7f, 1.3f);
  }
  if (!burstOn_) return false;
  float off = Vector3::Angle(view.direction, *point - view.eye);
  // Close targets fill more of the view: anything over the body is worth a shot.
  float body = std::atan2(0.5f, std::max(sighting_->distance, 0.5f)) * Mathf::Rad2Deg;
  // The aim is steered off the target on purpose, so part of that error has to be forgiven. At 30
  // away, a fireAngle of 3 and a spread of 4 allow 5 degrees.
  return off <= std::max(skill.fireAngle, body) + aim_.Spread(now) * 0.5f;
}

// A single-shot weapon fires once per press: the finger taps the button again as soon as the
// gun is ready, at a person's pace.
void BotBrain::PullTrigger(bool fire, float now) {
  bool pressed = controls_.firing();
  if (pressed && !wasPressed_) {
    pressedAt_ = now;
    BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(me_.get());
    float ready = weapon ? weapon->shootDuration + TRIGGER_MARGIN : 0.0f;
    // Drawn once per press, so the gap does not change while the button is held. With
    // shootDuration 0.5 and tapPeriod 0.2 the weapon decides: 0.54 s.
    tapGap_ = std::max(ready, skill.tapPeriod * Rng().Range(0.85f, 1.25f));
  }
  wasPressed_ = pressed;
  if (!fire || !pressed || now - pressedAt_ < tapGap_) return;
  BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(me_.get());
  if (weapon && !weapon->isLoopShooting) controls_.Retrigger();
}

void BotBrain::TendWeapon(CharacterMotor& me, float now) {
  BaseWeaponScript* weapon = PlayerLink::CurrentWeapon(&me);
  if (!weapon || weapon->isReloading || weapon->ammo() < 0 || now - lastReloadTap_ < RELOAD_TAP_PERIOD)
    return;
  bool empty = weapon->ammo() == 0;
  // A MAX_AMMO of 30 gives a limit of 9, so outside a fight the bot reloads at 8 or fewer; in a
  // fight it waits until the weapon is empty.
  bool lowAndCalm = state_ != BotState::Fight && weapon->ammo() < weapon->MAX_AMMO * 3 / 10;
  if (!empty && !lowAndCalm) return;
  // The timer moves only when the tap goes through, so a refused tap is tried again on the next
  // frame.
  if (controls_.Tap(MatchControls::RELOAD)) {
    lastReloadTap_ = now;
    ++reloadTaps_;
  }
}

// Now and then, at an enemy in throwing range it has been aiming at.
void BotBrain::MaybeThrowGrenade(CharacterMotor& me, float now) {
  if (state_ != BotState::Fight || !aim_.Reacted(now) || now < nextGrenade_ || skill.grenadePeriod <= 0)
    return;
  float d = sighting_->distance;
  if (d < GRENADE_MIN_DISTANCE || d > GRENADE_MAX_DISTANCE) return;
  PlayerWeaponManager* set = PlayerLink::WeaponSet(&me);
  if (!set || set->grenadesCount <= 0) return;
  // A refused tap leaves nextGrenade_ in the past, and the throw is tried again while the enemy
  // stays in range.
  if (!controls_.Tap(MatchControls::GRENADE)) return;
  ++grenadeThrows_;
  PlanNextGrenade(now);
}

void BotBrain::PlanNextGrenade(float now) {
  // A grenadePeriod of 10 puts the next throw 6 to 14 s away.
  nextGrenade_ = now + skill.grenadePeriod * Rng().Range(0.6f, 1.4f);
}

// --- death and pauses --------------------------------------------------------------------------

void BotBrain::WhileDead(CharacterMotor& me, float now) {
  // The first dead frame sets up this death: a wait of 3.3 to 4.5 s and a fresh count of button
  // taps.
  if (deadSince_ < 0) {
    Rest(BotState::Dead);
    deadSince_ = now;
    respawnAfter_ = RESPAWN_WAIT + Rng().Range(0.3f, 1.5f);
    continueTaps_ = 0;
    nav_.Clear();
    // Far enough in the past that the respawned bot neither chases its old enemy nor turns to its
    // old attacker.
    lastSeenTime_ = attackedTime_ = -100.0f;
  }
  state_ = BotState::Dead;
  GameMode mode = GameController::gameType();
  if (mode == GameMode::BattleRoyalePvP || mode == GameMode::BattleRoyaleTeams) return;  // out for good
  if (now - deadSince_ < respawnAfter_ || now - lastRespawnAsk_ < 2.0f) return;
  lastRespawnAsk_ = now;
  // The first two asks tap the button. If a tap is refused, or from the third ask on, the direct
  // calls below are used, with at least 2 s between asks.
  if (++continueTaps_ <= CONTINUE_TAPS && controls_.Tap(CONTINUE_BUTTON)) {
    ++respawnRequests_;
    return;
  }
  if (LeaveKillerView(CarOrPlayerSwitcher::instance()) || AskRespawn(me)) ++respawnRequests_;
}

void BotBrain::WhilePaused(float now) {
  if (pausedSince_ < 0) {
    Rest(BotState::Paused);
    pausedSince_ = now;
    playAgainAfter_ = Rng().Range(4.0f, 7.0f);
  }
  state_ = BotState::Paused;
  // Reads the result table for a few seconds, then plays again (the table's button).
  if (playedAgain_ || now - pausedSince_ < playAgainAfter_) return;
  playedAgain_ = true;
  if (GameController* gc = GameController::instance()) gc->OnClickPlayAgain();
}

}  // namespace bf
