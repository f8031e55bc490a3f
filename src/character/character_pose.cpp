/*
 * Drives the body, legs, arms and worn shoes from the named channels of an animation pose.
 * FindBones records the bones and their rest values first, and each Apply then computes from those
 * rest values, so nothing adds up from frame to frame. The shoes are posed after the limbs,
 * because they read back the turn the legs have just been given.
 */
#include "character/character_pose.h"

#include "character/character_anim_graph.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_quality.h"

namespace bf {

namespace {
namespace cp = content::character_parts;

Transform* Hips(Transform* leg) { return leg ? leg->parent() : nullptr; }

// The turn of a leg away from its rest pose, in the hips' space.
Quaternion LegDelta(Transform* leg, Vector3 restEuler) {
  // Solves current = delta * rest for the delta: a leg at rest gives the identity, and one with
  // rest angles of zero now pitched to 30 gives a 30 degree pitch.
  return leg->localRotation() * Quaternion::Euler(restEuler).Inverse();
}
}  // namespace

void CharacterPose::Awake() {
  if (!animator) animator = GetComponent<Animator>();
  FindBones();
}

void CharacterPose::FindBones() {
  GameObject& root = *gameObject();
  auto bone = [&](const char* name) {
    Bone b;
    if (GameObject* go = content::FindDeep(root, name)) {
      b.t = go->transform();
      b.restEuler = b.t->localEulerAngles();
    }
    return b;
  };
  // Bones already posed keep the rest angles seen first.
  auto refresh = [&](Bone& b, const char* name) {
    Bone found = bone(name);
    // Reading the angles again from the same transform would take its current pose for the rest. A
    // bone that is no longer found becomes null here, and Turn then skips it.
    if (found.t != b.t) b = found;
  };
  refresh(leftLeg_, "LeftLeg");
  refresh(rightLeg_, "RightLeg");
  refresh(leftArm_, "LeftArm");
  refresh(rightArm_, "RightArm");
  GameObject* model = content::FindDeep(root, cp::MODEL);
  Transform* newModel = model ? model->transform() : transform();
  if (newModel != model_) {
    model_ = newModel;
    modelRestPosition_ = model_->localPosition();
  }
  GameObject* shoes = content::FindDeep(root, cp::SHOES);
  shoes_ = shoes ? shoes->transform() : nullptr;
  // Has to come after the legs are refreshed, since the parts' rest places are worked out from the
  // legs' rest angles.
  CollectShoeParts();
}

void CharacterPose::CollectShoeParts() {
  // Cleared before the early return, so that no pointers to removed shoe parts stay behind.
  shoeParts_.clear();
  Transform* hips = Hips(leftLeg_.t);
  if (!shoes_ || !hips || !rightLeg_.t) return;
  for (MeshRenderer* r : shoes_->gameObject()->GetComponentsInChildren<MeshRenderer>(true)) {
    ShoePart part;
    part.t = r->transform();
    Vector3 at = hips->InverseTransformPoint(part.t->position());
    part.side = at.x < 0 ? -1 : 1;
    const Bone& leg = part.side < 0 ? leftLeg_ : rightLeg_;
    // Undo the leg's current turn, so the parts' rest is found whatever the pose.
    Quaternion undo = LegDelta(leg.t, leg.restEuler).Inverse();
    Vector3 pivot = leg.t->localPosition();
    // The exact reverse of the turn about the pivot in PoseShoes; with the leg at rest it gives
    // back `at` unchanged.
    part.restPosition = pivot + undo * (at - pivot);
    part.restRotation = undo * (hips->rotation().Inverse() * part.t->rotation());
    shoeParts_.push_back(part);
  }
}

void CharacterPose::Update() {
  if (animator && animator->controller()) Apply(animator->pose());
}

void CharacterPose::Turn(const Bone& bone, float pitch) {
  // The pitch replaces the rest pitch and is not added to it: with a rest of 10, a channel value
  // of 30 gives 30.
  if (bone.t) bone.t->SetLocalEulerAngles({pitch, bone.restEuler.y, bone.restEuler.z});
}

void CharacterPose::Turn(const Bone& bone, float pitch, float yaw) {
  if (bone.t) bone.t->SetLocalEulerAngles({pitch, yaw, bone.restEuler.z});
}

void CharacterPose::Apply(const AnimationPose& pose) {
  PoseBody(pose);
  // The limbs and the shoes are only looked at: the hit boxes and the gun hang from the body.
  if (RenderQuality::Current().unseen()) return;
  PoseLimbs(pose);
  PoseShoes();
}

void CharacterPose::PoseBody(const AnimationPose& pose) {
  if (!model_) return;
  // The height is in the model's own units: 0.5 on a model scaled by 2 lifts it by 1.
  float height = pose.Get(anim::BODY_HEIGHT, 0) * model_->localScale().y;
  model_->SetLocalRotation(Quaternion::Euler(pose.Get(anim::BODY_PITCH, 0), 0, 0));
  model_->SetLocalPosition(modelRestPosition_ + Vector3(0, height, 0));
}

void CharacterPose::PoseLimbs(const AnimationPose& pose) {
  auto get = [&](const char* channel, float fallback) { return pose.Get(channel, fallback); };
  Turn(leftLeg_, get(anim::LEFT_LEG, leftLeg_.restEuler.x));
  Turn(rightLeg_, get(anim::RIGHT_LEG, rightLeg_.restEuler.x));
  Turn(leftArm_, get(anim::LEFT_ARM, leftArm_.restEuler.x), get(anim::LEFT_ARM_YAW, leftArm_.restEuler.y));
  Turn(rightArm_, get(anim::RIGHT_ARM, rightArm_.restEuler.x),
       get(anim::RIGHT_ARM_YAW, rightArm_.restEuler.y));
}

void CharacterPose::PoseShoes() {
  Transform* hips = Hips(leftLeg_.t);
  if (!hips || shoeParts_.empty()) return;
  for (const ShoePart& part : shoeParts_) {
    // Parts are collected only when both legs were found, so neither side needs a null check here.
    const Bone& leg = part.side < 0 ? leftLeg_ : rightLeg_;
    Quaternion turn = LegDelta(leg.t, leg.restEuler);
    Vector3 pivot = leg.t->localPosition();
    Vector3 at = pivot + turn * (part.restPosition - pivot);
    // Set in world space, so the result doesn't depend on which object the part hangs from.
    part.t->SetPositionAndRotation(hips->TransformPoint(at), hips->rotation() * (turn * part.restRotation));
  }
}

}  // namespace bf
