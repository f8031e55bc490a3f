/*
 * Drives a zombie on the device that owns it and animates it on every device. Start picks the
 * single mover, Update then lets the base controller act, turns the body to its target and walks
 * it when there is no mesh. The limbs are posed last, from the distance the body really covered,
 * so they need no word from whichever mover or stream shifted it.
 */
#include "ai/inv_zombie.h"

#include "ai/bot_nav_map.h"
#include "character/character_motor.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "match/arena_script.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"

namespace bf {

namespace {
constexpr float FALL_SPEED = 1.0f;
constexpr float DEAD_TILT = 80.0f;
constexpr float ARM_REACH = 85.0f;
constexpr float ARM_CHOP = 35.0f;
}  // namespace

void InvZombie::Awake() {
  // A reference that is already set is kept; both are filled before the base Awake runs.
  if (!characterController) characterController.Reset(GetComponent<CharacterController>());
  if (!agent) agent.Reset(GetComponent<NavMeshAgent>());
  BotController::Awake();
  lastPosition_ = transform()->position();
}

// One mover at a time, on the owner only: the agent on the map's mesh (built the first time it
// is needed), or the capsule where the map has none. Other devices follow the stream.
void InvZombie::Start() {
  ArenaScript* arena = ArenaScript::instance();
  // EnsureBuilt stands last so that the mesh is built only when the arena, the ownership and the
  // agent all call for it.
  useNavMesh = (!arena || arena->isNavMeshArena) && IsMine() && agent && BotNavMap::EnsureBuilt();
  if (CharacterController* c = characterController.get()) c->SetEnabled(IsMine() && !useNavMesh);
  if (NavMeshAgent* a = agent.get()) {
    a->SetEnabled(useNavMesh);
    if (useNavMesh) a->Warp(transform()->position());
  }
  BotController::Start();
}

void InvZombie::Update() {
  BotController::Update();
  CharacterMotor* target = targetPlayer.get();
  if (IsMine() && target && IsAlive()) {
    // Position and turning are written by the owner alone.
    Vector3 toTarget = target->transform()->position() - transform()->position();
    if (!useNavMesh && !isAttacking) WalkWithoutMesh(toTarget);
    Vector3 flat{toTarget.x, 0, toTarget.z};
    // Height is dropped so the body stays upright, and a target within 1 cm horizontally gives no
    // usable direction, so the old facing stays.
    if (flat.sqrMagnitude() > 1e-4f) transform()->SetRotation(Quaternion::LookRotation(flat));
  }
  float dt = Time::deltaTime();
  Vector3 moved = transform()->position() - lastPosition_;
  lastPosition_ = transform()->position();
  // A zero time step gives pace 0 instead of a division by zero. Moving 0.08 units in 0.02 s gives
  // 4, the full walking pace.
  Shuffle(dt > 0 ? Vector3{moved.x, 0, moved.z}.magnitude() / dt : 0.0f);
}

void InvZombie::WalkWithoutMesh(Vector3 toTarget) {
  Vector3 dir = toTarget.normalized();
  // This is a velocity in units per second, not a step for the frame; the small downward part is
  // constant.
  moveDelta = {dir.x * WALK_SPEED, -FALL_SPEED, dir.z * WALK_SPEED};
  if (CharacterController* c = characterController.get(); c && c->enabled()) c->SimpleMove(moveDelta);
}

// Legs swing with the pace; the outstretched arms chop while attacking.
void InvZombie::Shuffle(float speed) {
  // A dead body keeps its last limb pose.
  if (!IsAlive()) return;
  limbs_.Step(Time::deltaTime(), speed, isAttacking);
  limbs_.PoseLegs(*gameObject(), speed, WALK_SPEED);
  limbs_.PoseArms(*gameObject(), ARM_REACH, ARM_CHOP, isAttacking, false);
}

void InvZombie::OnDie() {
  BotController::OnDie();
  if (CharacterController* c = characterController.get()) c->SetEnabled(false);
  // Only the model child is tipped over, so the root keeps its own rotation.
  if (GameObject* model = content::FindDeep(*gameObject(), content::character_parts::MODEL))
    model->transform()->SetLocalEulerAngles({-DEAD_TILT, 0, 0});
}

}  // namespace bf
