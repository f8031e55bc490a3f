/*
 * Builds a character's three-layer animator graph in code, from pose tables and weapon timings.
 * Catalog weapons are reduced to timings, which become hold, reload and attack clips, blended by
 * pose set or by the weapon's position in the list. The clips carry joint angles as well as the
 * events for shots, hits and reloads. A weapon's list position ties together its attack clip, its
 * exit transitions and the lookup by id, so these must agree. The finished graph is cached on the
 * current device.
 */
#include "character/character_anim_graph.h"

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "data/catalog.h"
#include "platform/core/device.h"

namespace bf {

namespace {

using Mode = AnimatorConditionMode;
using ClipPtr = std::shared_ptr<AnimationClip>;

// Arm angles of a pose set: right and left arm pitch (-90 points ahead) and yaw.
struct ArmPose {
  float rightPitch, rightYaw, leftPitch, leftYaw;
};

// Held (idle) and aimed (attack) arms of each pose set, by "WeaponIndex".
const std::map<int, std::pair<ArmPose, ArmPose>>& PoseSets() {
  // Key 1 must stay in the table: PoseSet falls back to it with at(1), which throws when the key
  // is absent.
  static const std::map<int, std::pair<ArmPose, ArmPose>> sets = {
      {0, {{-70, -10, -15, 10}, {-90, -5, -20, 10}}},     // pistol, one hand
      {1, {{-65, -18, -70, 25}, {-90, -15, -90, 30}}},    // rifle, two hands
      {2, {{-55, -20, -60, 30}, {-82, -20, -82, 35}}},    // heavy gun at the hip
      {3, {{-100, -20, -80, 20}, {-110, -20, -90, 20}}},  // launcher on the shoulder
      {4, {{-40, -20, -40, 20}, {-40, -20, -40, 20}}},    // axe, two hands
      {5, {{-60, -10, -20, 10}, {-60, -10, -20, 10}}},    // sword, chainsaw
      {6, {{-40, 0, -80, 0}, {-90, -10, -90, 0}}},        // bow
      {7, {{-80, -10, -80, 10}, {-80, -10, -80, 10}}},    // boxing gloves
      {8, {{-60, -18, -65, 25}, {-85, -15, -85, 30}}},    // flame thrower
  };
  return sets;
}

const std::pair<ArmPose, ArmPose>& PoseSet(float animIndex) {
  // The index is a float parameter, so it is rounded to the nearest key: 2.6 gives set 3. An
  // unlisted index such as 12 gets the rifle poses.
  auto it = PoseSets().find(static_cast<int>(std::lround(animIndex)));
  return it == PoseSets().end() ? PoseSets().at(1) : it->second;
}

void KeyArms(AnimationClip& clip, float t, const ArmPose& p) {
  clip.Key(anim::RIGHT_ARM, t, p.rightPitch)
      .Key(anim::RIGHT_ARM_YAW, t, p.rightYaw)
      .Key(anim::LEFT_ARM, t, p.leftPitch)
      .Key(anim::LEFT_ARM_YAW, t, p.leftYaw);
}

ClipPtr HoldClip(const std::string& name, const ArmPose& p) {
  auto clip = AnimationClip::Make(name, 1.0f, true);
  KeyArms(*clip, 0, p);
  return clip;
}

// Sorted distinct pose sets of the weapons, with pistol and rifle always present.
std::vector<float> PoseIndices(const std::vector<WeaponAnimTiming>& weapons) {
  // The set sorts and removes duplicates: weapons with 5, 0 and 5 give 0, 1, 5.
  std::set<float> s = {0.0f, 1.0f};
  for (auto& w : weapons) s.insert(std::round(w.animIndex));
  return {s.begin(), s.end()};
}

// Raises the arm of a melee swing: up, strike at `hitAt`, back to the hold.
void KeySwing(AnimationClip& clip, float L, const ArmPose& hold, float hitAt) {
  // Only the pitches move; the yaws stay those of the hold. For a 1 s cycle with the hit at 0.45
  // s, the arms are up at 0.27 s, strike at 0.45 s and are back at 1 s.
  ArmPose up = hold;
  up.rightPitch = up.leftPitch = -160;
  ArmPose strike = hold;
  strike.rightPitch = strike.leftPitch = -35;
  KeyArms(clip, 0, hold);
  KeyArms(clip, hitAt * 0.6f, up);
  KeyArms(clip, hitAt, strike);
  KeyArms(clip, L, hold);
}

// One firing cycle of a weapon, exactly `shootDuration` long, looping for automatic weapons.
// Non-looping cycles end with ShootCycleEnded; the graph replays them while "IsAttack" holds.
ClipPtr AttackClip(const WeaponAnimTiming& w) {
  // Key and event times below are fractions of L, so a zero or tiny duration is raised to the
  // minimum length to keep them apart.
  float L = std::max(w.shootDuration, AnimationClip::kMinLength);
  auto clip = AnimationClip::Make("Attack_" + w.gunId, L, w.isLoopShooting);
  const ArmPose& hold = PoseSet(w.animIndex).second;
  if (w.bow) {
    // The draw takes the first half of the cycle. With L = 1 s the arrow shows at 0, is shot and
    // hidden at 0.5 s, and the arms are back by 0.6 s and rest until the end.
    float release = 0.5f * L;
    ArmPose drawn = hold;
    drawn.rightYaw = -35;
    KeyArms(*clip, 0, hold);
    KeyArms(*clip, release, drawn);
    KeyArms(*clip, release + 0.1f * L, hold);
    clip->Event(0, anim::SHOW_ARROW)
        .Event(release, anim::SHOOT_EVENT)
        .Event(release, anim::MELEE_ATTACK_EVENT)
        .Event(release, anim::HIDE_ARROW);
  } else if (w.melee && w.isLoopShooting) {  // a chainsaw cuts once per cycle
    KeyArms(*clip, 0, hold);
    clip->Key(anim::RIGHT_ARM, 0.5f * L, hold.rightPitch - 8).Key(anim::RIGHT_ARM, L, hold.rightPitch);
    clip->Event(0, anim::MELEE_ATTACK_EVENT);
  } else if (w.melee) {
    float hitAt = 0.45f * L;
    KeySwing(*clip, L, hold, hitAt);
    clip->Event(hitAt, anim::MELEE_ATTACK_EVENT);
  } else {  // a gun: the shot leaves at the start of the cycle, then the arms recoil
    KeyArms(*clip, 0, hold);
    clip->Key(anim::RIGHT_ARM, 0.3f * L, hold.rightPitch - 10).Key(anim::RIGHT_ARM, L, hold.rightPitch);
    clip->Event(0, anim::SHOOT_EVENT).Event(0, anim::PLAY_SHOOT_SOUND);
  }
  if (!w.isLoopShooting) clip->Event(L, anim::SHOOT_CYCLE_ENDED);
  return clip;
}

ClipPtr ReloadClip(float animIndex) {
  // The arms start and end in the idle hold, so the clip joins the Idle state smoothly. At the
  // default 1.4 s they are low from 0.35 s to 1.05 s, and the reload finishes at 1.26 s, before
  // the exit at the clip's end.
  float L = ReloadLength(animIndex);
  auto clip = AnimationClip::Make("Reload_" + std::to_string(static_cast<int>(animIndex)), L, false);
  const ArmPose& hold = PoseSet(animIndex).first;
  ArmPose low = hold;
  low.rightPitch = -30;
  low.leftPitch = -55;
  low.leftYaw = 40;
  KeyArms(*clip, 0, hold);
  KeyArms(*clip, 0.25f * L, low);
  KeyArms(*clip, 0.75f * L, low);
  KeyArms(*clip, L, hold);
  clip->Event(0.15f * L, anim::PLAY_RELOAD_SOUND).Event(0.9f * L, anim::ON_RELOAD_FINISHED);
  return clip;
}

ClipPtr GrenadeThrowClip() {
  // The release event shares its time with the -110 key, so the grenade leaves at that point of
  // the swing. That constant must stay between the fixed keys at 0.3 s and 0.7 s to keep the swing
  // in order.
  auto clip = AnimationClip::Make("GrenadeThrow", GRENADE_THROW_LENGTH, false);
  clip->Key(anim::LEFT_ARM, 0, -20)
      .Key(anim::LEFT_ARM, 0.3f, -170)
      .Key(anim::LEFT_ARM, GRENADE_RELEASE_TIME, -110)
      .Key(anim::LEFT_ARM, 0.7f, -40)
      .Key(anim::LEFT_ARM_YAW, 0, 10)
      .Key(anim::RIGHT_ARM, 0, -30)
      .Key(anim::RIGHT_ARM_YAW, 0, -10);
  clip->Event(0.05f, anim::HIDE_CURRENT_GUN)
      .Event(GRENADE_RELEASE_TIME, anim::TWROW_GRENADE_EVENT)
      .Event(GRENADE_THROW_END_TIME, anim::TWROW_GRENADE_EVENT_END);
  return clip;
}

// Alternating legs over one stride; `amplitude` < 0 walks backwards.
ClipPtr StrideClip(const std::string& name, float length, float amplitude) {
  auto clip = AnimationClip::Make(name, length, true);
  // The first and last keys are equal so the stride loops without a jump. For Run, 35 degrees over
  // 0.6 s, the left leg goes from -35 to 35 at 0.3 s and back to -35, with the right leg opposite.
  for (auto [t, k] : {std::pair{0.0f, 1.0f}, {0.5f, -1.0f}, {1.0f, 1.0f}}) {
    clip->Key(anim::LEFT_LEG, t * length, -amplitude * k).Key(anim::RIGHT_LEG, t * length, amplitude * k);
  }
  // The body rises by 0.05 twice per stride, midway between the leg extremes; zero amplitude, as
  // in Stand, keeps it level.
  clip->Key(anim::BODY_HEIGHT, 0, 0)
      .Key(anim::BODY_HEIGHT, 0.25f * length, std::fabs(amplitude) > 0 ? 0.05f : 0)
      .Key(anim::BODY_HEIGHT, 0.5f * length, 0)
      .Key(anim::BODY_HEIGHT, 0.75f * length, std::fabs(amplitude) > 0 ? 0.05f : 0)
      .Key(anim::BODY_HEIGHT, length, 0);
  return clip;
}

ClipPtr LegsClip(const std::string& name, float length, bool loop, float left, float right, float height,
                 float pitch = 0) {
  auto clip = AnimationClip::Make(name, length, loop);
  clip->Key(anim::LEFT_LEG, 0, left)
      .Key(anim::RIGHT_LEG, 0, right)
      .Key(anim::BODY_HEIGHT, 0, height)
      .Key(anim::BODY_PITCH, 0, pitch);
  return clip;
}

void BuildBaseLayer(AnimatorController& g) {
  auto& base = g.AddLayer(anim::BASE_LAYER);
  // The thresholds are the three values that CharacterAnimation::SpeedKOf returns: 0 backward, 0.5
  // standing and 1 forward. Changing one side means changing the other.
  base.AddState("Locomotion")
      .Blend(anim::SPEED, {{StrideClip("WalkBack", 0.7f, -22), 0.0f},
                           {StrideClip("Stand", 1.0f, 0), 0.5f},
                           {StrideClip("Run", 0.6f, 35), 1.0f}});
  auto jump = LegsClip("Jump", 0.6f, false, -40, 20, 0.1f);
  jump->Key(anim::LEFT_LEG, 0.6f, -10).Key(anim::RIGHT_LEG, 0.6f, 5);
  base.AddState("Jump", jump).AddTransition("Locomotion").ExitTime(1.0f).Duration(0.1f);
  auto climb = AnimationClip::Make("Climb", 0.8f, true);
  climb->Key(anim::LEFT_LEG, 0, -45).Key(anim::LEFT_LEG, 0.4f, 0).Key(anim::LEFT_LEG, 0.8f, -45);
  climb->Key(anim::RIGHT_LEG, 0, 0).Key(anim::RIGHT_LEG, 0.4f, -45).Key(anim::RIGHT_LEG, 0.8f, 0);
  climb->Key(anim::BODY_PITCH, 0, 10).Key(anim::BODY_HEIGHT, 0, 0);
  base.AddState("Climb", climb).AddTransition("Locomotion").When(anim::CLIMB, Mode::IfNot).Duration(0.15f);
  base.AddState("Sit", LegsClip("Sit", 1.0f, true, -85, -85, -0.3f))
      .AddTransition("Locomotion")
      .When(anim::SIT, Mode::IfNot)
      .Duration(0.1f);
  base.AddState("Fly", LegsClip("Fly", 1.0f, true, -12, 18, 0))
      .AddTransition("Locomotion")
      .When(anim::FLY, Mode::IfNot)
      .Duration(0.2f);
  // Any-state transitions let a pose start from whatever the legs are doing. The other three
  // require Sit to be off, so climbing, flying or a jump cannot pull a seated character out of the
  // seat.
  base.AddAnyStateTransition("Sit").When(anim::SIT).Duration(0.1f);
  base.AddAnyStateTransition("Climb").When(anim::CLIMB).When(anim::SIT, Mode::IfNot).Duration(0.15f);
  base.AddAnyStateTransition("Fly").When(anim::FLY).When(anim::SIT, Mode::IfNot).Duration(0.2f);
  base.AddAnyStateTransition("Jump").When(anim::JUMP).When(anim::SIT, Mode::IfNot).Duration(0.05f);
}

// Transitions out of the attack while weapon `index` is held. A closed cycle plays to its end,
// then repeats while the attack holds or returns to idle; a looping one leaves when it stops.
void AddAttackExits(AnimatorState& attack, float index, const WeaponAnimTiming& w) {
  // Matches the float parameter to one weapon by a window of half a step on both sides: index 2
  // holds between 1.5 and 2.5, so neighbouring weapons do not overlap.
  auto held = [&](AnimatorStateTransition& t) -> AnimatorStateTransition& {
    return t.When(anim::ATTACK_INDEX, Mode::Greater, index - 0.5f)
        .When(anim::ATTACK_INDEX, Mode::Less, index + 0.5f);
  };
  if (w.isLoopShooting) {
    held(attack.AddTransition("Idle").When(anim::IS_ATTACK, Mode::IfNot)).Duration(0);
    return;
  }
  // The transition from Attack to itself restarts the cycle, so its shot or hit events fire again.
  held(attack.AddTransition("Attack").When(anim::IS_ATTACK)).ExitTime(1.0f).Duration(0);
  held(attack.AddTransition("Idle").When(anim::IS_ATTACK, Mode::IfNot)).ExitTime(1.0f).Duration(0);
}

void BuildTopLayer(AnimatorController& g, const std::vector<WeaponAnimTiming>& weapons) {
  std::vector<BlendMotion> idles, reloads, attacks;
  for (float i : PoseIndices(weapons)) {
    idles.push_back({HoldClip("Hold_" + std::to_string(static_cast<int>(i)), PoseSet(i).first), i});
    reloads.push_back({ReloadClip(i), i});
  }
  // The threshold is the weapon's position in the list, the same number AddAttackExits guards on
  // and AttackIndexOf returns.
  for (size_t i = 0; i < weapons.size(); ++i)
    attacks.push_back({AttackClip(weapons[i]), static_cast<float>(i)});
  // An empty list still needs a motion for the Attack state, so it gets one 0.25 s cycle in the
  // pistol pose.
  if (attacks.empty()) attacks.push_back({AttackClip({"none", 0, 0.25f}), 0.0f});

  auto& top = g.AddLayer(anim::TOP_LAYER, 1.0f);
  auto& idle = top.AddState("Idle").Blend(anim::WEAPON_INDEX, idles);
  idle.AddTransition("Attack").When(anim::IS_ATTACK).Duration(0);
  auto& attack = top.AddState("Attack").Blend(anim::ATTACK_INDEX, attacks);
  for (size_t i = 0; i < weapons.size(); ++i) AddAttackExits(attack, static_cast<float>(i), weapons[i]);
  // Not tied to a weapon index: with an empty weapon list the loop above adds no exits, and this
  // is the way out.
  attack.AddTransition("Idle").When(anim::IS_ATTACK, Mode::IfNot).ExitTime(1.0f).Duration(0);
  auto& reload = top.AddState("Reload").Blend(anim::WEAPON_INDEX, reloads);
  // When IsAttack is kept on through a reload, as ReloadR may do, firing resumes once the clip
  // ends.
  reload.AddTransition("Attack").When(anim::IS_ATTACK).ExitTime(1.0f).Duration(0);
  reload.AddTransition("Idle").ExitTime(1.0f).Duration(0.15f);
  top.AddState(anim::GRENADE_THROW, GrenadeThrowClip()).AddTransition("Idle").ExitTime(1.0f).Duration(0.15f);
}

void BuildDeathLayer(AnimatorController& g) {
  auto& death = g.AddLayer(anim::DEATH_LAYER, 1.0f);
  // No transition joins the two states of this layer; CharacterAnimation enters them by name on
  // death and respawn. Alive has no clip of its own.
  death.AddState("Alive");
  auto fall = AnimationClip::Make("Death", 0.6f, false);
  fall->Key(anim::BODY_PITCH, 0, 0).Key(anim::BODY_PITCH, 0.45f, -90);
  fall->Key(anim::BODY_HEIGHT, 0, 0).Key(anim::BODY_HEIGHT, 0.45f, 0.36f);
  fall->Key(anim::LEFT_LEG, 0, 0).Key(anim::LEFT_LEG, 0.45f, -15);
  fall->Key(anim::RIGHT_LEG, 0, 0).Key(anim::RIGHT_LEG, 0.45f, 10);
  KeyArms(*fall, 0, {-60, -10, -60, 10});
  KeyArms(*fall, 0.45f, {-170, -40, -170, 40});
  death.AddState("Death", fall);
}

}  // namespace

WeaponAnimTiming WeaponAnimTiming::Of(const WeaponTemplate& weapon) {
  WeaponAnimTiming t;
  // This id names the attack clip and AttackIndexOf searches by that name, so it must match the
  // gunId the held weapon reports.
  t.gunId = weapon.shopId().empty() ? weapon.templateName : weapon.shopId();
  t.animIndex = weapon.animIndex;
  t.shootDuration = weapon.shootDuration;
  t.isLoopShooting = weapon.isLoopShooting;
  t.hasShootCycle = weapon.hasShootCycle;
  t.melee = weapon.weaponClass == WeaponClass::Melee;
  t.bow = weapon.script == "Bow";
  return t;
}

std::vector<WeaponAnimTiming> WeaponAnimTimings(const CatalogContent& catalog) {
  std::vector<WeaponAnimTiming> out;
  // Null entries are skipped, so positions here can differ from catalog positions: for A, null, B
  // the weapon B gets attack index 1.
  for (auto& w : catalog.Weapons)
    if (w) out.push_back(WeaponAnimTiming::Of(*w));
  return out;
}

float ReloadLength(float animIndex) {
  switch (static_cast<int>(std::lround(animIndex))) {
    case 0:
      return 1.0f;
    case 2:
      return 1.8f;
    case 3:
      return 2.0f;
    case 8:
      return 1.6f;
    default:
      return 1.4f;
  }
}

AnimatorControllerRef BuildCharacterAnimGraph(const std::vector<WeaponAnimTiming>& weapons) {
  auto g = std::make_shared<AnimatorController>();
  g->name = "Character";
  g->AddFloat(anim::SPEED, 0.5f)
      .AddBool(anim::IS_ATTACK)
      .AddBool(anim::DEATH)
      .AddFloat(anim::WEAPON_INDEX, 0.0f)
      .AddFloat(anim::ATTACK_INDEX, 0.0f)
      .AddTrigger(anim::JUMP)
      .AddBool(anim::CLIMB)
      .AddBool(anim::SIT)
      .AddBool(anim::FLY);
  // The body as built: arms reaching to the weapon hand, legs straight, upright.
  g->restPose = {{anim::LEFT_ARM, -40},      {anim::LEFT_ARM_YAW, 18}, {anim::RIGHT_ARM, -65},
                 {anim::RIGHT_ARM_YAW, -18}, {anim::LEFT_LEG, 0},      {anim::RIGHT_LEG, 0},
                 {anim::BODY_PITCH, 0},      {anim::BODY_HEIGHT, 0}};
  BuildBaseLayer(*g);
  BuildTopLayer(*g, weapons);
  BuildDeathLayer(*g);
  return g;
}

namespace {
struct CharacterAnimGraphCache {
  const CatalogContent* catalog = nullptr;
  AnimatorControllerRef graph;
};
}  // namespace

AnimatorControllerRef CharacterAnimGraph(const CatalogContent& catalog) {
  // Catalogs are compared by address, not content: another catalog object leads to a rebuild, the
  // same one gets the stored graph.
  auto& cache = Device::Current().Get<CharacterAnimGraphCache>();
  if (!cache.graph || cache.catalog != &catalog) {
    cache.graph = BuildCharacterAnimGraph(WeaponAnimTimings(catalog));
    cache.catalog = &catalog;
  }
  return cache.graph;
}

int AttackIndexOf(const AnimatorController& graph, const std::string& gunId) {
  int li = graph.LayerIndex(anim::TOP_LAYER);
  if (li < 0) return -1;
  const AnimatorState* attack = graph.layers[li].FindState("Attack");
  if (!attack) return -1;
  // The clip name is the link back to the weapon; the clip's threshold is its attack index, stored
  // as a float and rounded back.
  for (const BlendMotion& m : attack->blendTree)
    if (m.clip && m.clip->name() == "Attack_" + gunId) return static_cast<int>(std::lround(m.threshold));
  return -1;
}

}  // namespace bf
