/*
 * Routes named animation events to handler methods through a single table. Awake finds the
 * receivers and registers the table's entries; when a clip fires an event, shots, melee hits and
 * throws go to actions, while reload, arrow and cycle events go to the weapon that
 * characterAnimation reports. A missing receiver makes the event do nothing beyond hiding the
 * grenade.
 */
#include "character/animations_events_handler.h"

#include <functional>
#include <utility>

#include "character/character_anim_graph.h"
#include "character/character_animation.h"
#include "platform/anim/animation_events.h"
#include "platform/core/game_object.h"

namespace bf {

namespace {
using Handler = void (AnimationsEventsHandler::*)();
const std::vector<std::pair<std::string, Handler>>& Table() {
  using H = AnimationsEventsHandler;
  // Built once on first use. EventNames and Awake both read it, so a new event needs just one
  // entry here, and the order here is the order EventNames returns.
  static const std::vector<std::pair<std::string, Handler>> table = {
      {anim::SHOOT_EVENT, &H::ShootEvent},
      {anim::MELEE_ATTACK_EVENT, &H::MeleeAttackEvent},
      {anim::TWROW_GRENADE_EVENT, &H::TwrowGrenadeEvent},
      {anim::TWROW_GRENADE_EVENT_END, &H::TwrowGrenadeEventEnd},
      {anim::SHOOT_CYCLE_ENDED, &H::ShootCycleEnded},
      {anim::PLAY_SHOOT_SOUND, &H::PlayShootSound},
      {anim::PLAY_RELOAD_SOUND, &H::PlayReloadSound},
      {anim::HIDE_CURRENT_GUN, &H::HideCurrentGun},
      {anim::ON_RELOAD_FINISHED, &H::OnReloadFinished},
      {anim::SHOW_ARROW, &H::ShowArrow},
      {anim::HIDE_ARROW, &H::HideArrow},
  };
  return table;
}
}  // namespace

const std::vector<std::string>& AnimationsEventsHandler::EventNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (auto& [name, fn] : Table()) out.push_back(name);
    return out;
  }();
  return names;
}

void AnimationsEventsHandler::Awake() {
  GameObject* go = gameObject();
  // Receivers set beforehand are kept; only empty ones are searched for.
  if (!characterAnimation) characterAnimation = go->GetComponentInParent<CharacterAnimation>();
  if (!actions) actions = go->GetComponentInParent<ICharacterAnimActions>();
  AnimationEvents& events = AnimationEvents::Of(go);
  // The handler pointer is copied into the lambda because a structured binding cannot be captured
  // directly in C++17.
  for (auto& [name, fn] : Table())
    events.On(name, this, std::function<void()>([this, fn = fn] { (this->*fn)(); }));
}

void AnimationsEventsHandler::HideGrenade() {
  if (GameObject* g = grenade.get()) g->SetActive(false);
}

void AnimationsEventsHandler::ShootEvent() {
  if (actions) actions->PushBullet();
}

void AnimationsEventsHandler::MeleeAttackEvent() {
  if (actions) actions->ApplyMeleeAttack();
}

void AnimationsEventsHandler::TwrowGrenadeEvent() {
  // The hand grenade is hidden at the throw and again at the end event, so it also disappears if
  // only the end event arrives. Hiding it twice does no harm.
  HideGrenade();
  if (actions) actions->ThrowGrenadeAnimEvent();
}

void AnimationsEventsHandler::TwrowGrenadeEventEnd() {
  HideGrenade();
  if (actions) actions->ThrowGrenadeAnimEventEnd();
}

void AnimationsEventsHandler::ShootCycleEnded() {
  if (!characterAnimation) return;
  // The animation is told before the weapon, and the weapon is fetched afterwards, so it is the
  // one held once the animation has reacted.
  characterAnimation->ShootCycleEnded();
  if (IAnimatedWeapon* w = Weapon()) w->OnShootCycleEnded();
}

// Asked anew for each event, so after a weapon switch the calls reach the new weapon.
IAnimatedWeapon* AnimationsEventsHandler::Weapon() const {
  return characterAnimation ? characterAnimation->CurrentWeapon() : nullptr;
}

void AnimationsEventsHandler::PlayReloadSound() {
  if (IAnimatedWeapon* w = Weapon()) w->PlayReloadSound();
}

void AnimationsEventsHandler::OnReloadFinished() {
  if (IAnimatedWeapon* w = Weapon()) w->OnReloadFinished();
}

void AnimationsEventsHandler::ShowArrow() {
  if (IAnimatedWeapon* w = Weapon()) w->ShowArrow();
}

void AnimationsEventsHandler::HideArrow() {
  if (IAnimatedWeapon* w = Weapon()) w->HideArrow();
}

}  // namespace bf
