/*
 * Moves the held weapon's model in the first-person view by offsets from a stored rest pose.
 * LateUpdate compares the current weapon with the one held and calls Take on a change; Take
 * releases the former weapon first, so its model is back at rest before the new pose is recorded.
 * Move then writes rest pose plus sway and kick afresh each frame, so the offsets don't pile up.
 */
#include "camera_input/first_person_weapon_view.h"

#include <cmath>

#include "camera_input/fps_camera.h"
#include "camera_input/player_link.h"
#include "character/character_motor.h"
#include "content/model_kit.h"
#include "content/weapon_model.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "weapons/base_weapon_script.h"

namespace bf {

namespace {

namespace wp = content::weapon_parts;

constexpr float BOB_PER_METRE = 2.2f;  // radians of sway per metre walked
constexpr float MAX_TURN_LAG = 0.05f;
constexpr float WALK_SPEED = 4.0f;  // metres per second of a full sway

// The colour of a drawn part of our character's body, when it has one by that name.
bool BodyColor(CharacterMotor& player, const char* part, Color& out) {
  GameObject* go = content::FindDeep(*player.gameObject(), part);
  MeshRenderer* r = go ? go->GetComponent<MeshRenderer>() : nullptr;
  if (!r) return false;
  out = r->material.color;
  return true;
}

}  // namespace

void FirstPersonWeaponView::LateUpdate() {
  FPSCamera* fps = GetComponent<FPSCamera>();
  CharacterMotor* player = PlayerLink::OurPlayer();
  // Null whenever the first-person view is off or there is no player, so leaving the view reaches
  // Take as a change to no weapon and releases the model.
  BaseWeaponScript* weapon = fps && fps->enabled() && player ? PlayerLink::CurrentWeapon(player) : nullptr;
  if (weapon != weapon_.get()) Take(weapon);
  if (weapon_) Move(Time::deltaTime());
}

void FirstPersonWeaponView::OnDisable() { Release(); }

void FirstPersonWeaponView::Release() {
  if (GameObject* model = model_.get()) {
    model->transform()->SetLocalPosition(restPosition_);
    model->transform()->SetLocalRotation(restRotation_);
  }
  if (GameObject* hands = hands_.get()) hands->SetActive(false);
  weapon_.Reset();
  model_.Reset();
  hands_.Reset();
  kick_ = 0.0f;
}

void FirstPersonWeaponView::Take(BaseWeaponScript* weapon) {
  Release();
  if (!weapon) return;
  weapon_.Reset(weapon);
  // Starts from the weapon's present count, so shots fired before it was taken cause no kick.
  shotsSeen_ = weapon->shootedBulletsCount;
  GameObject* model = content::FindDeep(*weapon->gameObject(), wp::MODEL);
  model_.Reset(model);
  if (model) {
    restPosition_ = model->transform()->localPosition();
    restRotation_ = model->transform()->localRotation();
  }
  if (GameObject* hands = content::FindDeep(*weapon->gameObject(), wp::FP_HANDS)) {
    hands_.Reset(hands);
    PaintHands(*hands);
    hands->SetActive(true);
  }
  // Yaw and position start from now; stale values would make the first Move see a sudden turn or
  // step.
  lastYaw_ = transform()->eulerAngles().y;
  if (CharacterMotor* player = PlayerLink::OurPlayer()) lastPlayerPosition_ = player->transform()->position();
}

// The hands wear our character's colours: its arm for the sleeve, its hand for the fist.
void FirstPersonWeaponView::PaintHands(GameObject& hands) {
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (!player) return;
  Color sleeve, fist;
  bool hasSleeve = BodyColor(*player, "RightArmShape", sleeve);
  bool hasFist = BodyColor(*player, "RightArmHand", fist);
  for (MeshRenderer* r : hands.GetComponentsInChildren<MeshRenderer>(true)) {
    const std::string& name = r->gameObject()->name();
    // A colour not found on the body leaves that part's material as it is.
    if (name == wp::FP_SLEEVE && hasSleeve) r->material.color = sleeve;
    if (name == wp::FP_HAND && hasFist) r->material.color = fist;
  }
}

void FirstPersonWeaponView::Move(float dt) {
  BaseWeaponScript* weapon = weapon_.get();
  GameObject* model = model_.get();
  CharacterMotor* player = PlayerLink::OurPlayer();
  if (!weapon || !model || !player) return;
  // Several shots between two frames give one full kick, since the value is set and not added.
  if (weapon->shootedBulletsCount != shotsSeen_) {
    shotsSeen_ = weapon->shootedBulletsCount;
    kick_ = 1.0f;
  }
  // Exponential decay makes the recovery independent of frame rate: after 0.05 seconds about half
  // the kick is left, in one frame or in two.
  kick_ *= std::exp(-KICK_RECOVERY * dt);
  Vector3 at = player->transform()->position();
  Vector3 step = at - lastPlayerPosition_;
  step.y = 0;
  lastPlayerPosition_ = at;
  float walked = std::min(step.magnitude(), 0.5f);  // a respawn jump is no step
  bobPhase_ += walked * BOB_PER_METRE * Mathf::PI;
  float yaw = transform()->eulerAngles().y;
  float turned = Mathf::DeltaAngle(lastYaw_, yaw);
  lastYaw_ = yaw;
  // The minus sign makes the weapon trail the turn. The limit of 0.05 is reached at about 42
  // degrees in one frame.
  float lag = Mathf::Clamp(-turned * TURN_LAG, -MAX_TURN_LAG, MAX_TURN_LAG);
  // Walking 0.1 metres in 0.05 seconds is 2 metres per second, half of full sway. The lower bound
  // on dt avoids dividing by zero when time stands still.
  float walking = Mathf::Clamp01(walked / std::max(dt, 1e-4f) / WALK_SPEED);
  Vector3 sway{std::sin(bobPhase_) * SWAY * walking + lag,
               -std::abs(std::cos(bobPhase_)) * SWAY * 0.6f * walking, 0};
  Vector3 kickBack{0, -0.01f * kick_, -KICK_BACK * kick_};
  model->transform()->SetLocalPosition(restPosition_ + sway + kickBack);
  model->transform()->SetLocalRotation(restRotation_ * Quaternion::Euler(-KICK_UP_DEGREES * kick_, 0, 0));
}

}  // namespace bf
