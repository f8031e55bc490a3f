// The procedural body posed from its animator: legs by "Speed_f", arms raised to aim, the
// seat, the jump and the death pose, and shoes that follow the feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character/animations_events_handler.h"
#include "character/character_anim_graph.h"
#include "character/character_animation.h"
#include "character/character_pose.h"
#include "character/player_clothing_manager.h"
#include "content/character_model.h"
#include "content/model_kit.h"
#include "data/catalog_loader.h"
#include "platform/anim/animator.h"
#include "platform/core/device.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace bf {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

const CatalogContent& Catalog() {
  static CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  EXPECT_TRUE(result.ok());
  return *result.content;
}

float Pitch(Transform* t) { return Mathf::DeltaAngle(0, t->localEulerAngles().x); }

class AnimPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = GameObject::Create("Character");
    content::BuildCharacterBody(*root, {"rooster", Color::white(), Color::FromRGB(0xE53935), 1.0f});
    PlayerClothingManager::BuildWardrobe(*root, Catalog());
    model = content::FindDeep(*root, content::character_parts::MODEL);
    animation = model->AddComponent<CharacterAnimation>();
    animator = model->AddComponent<Animator>(CharacterAnimGraph(Catalog()));
    animation->animator = animator;
    model->AddComponent<AnimationsEventsHandler>();
    model->AddComponent<CharacterPose>();
    leftLeg = Bone("LeftLeg");
    rightLeg = Bone("RightLeg");
    rightArm = Bone("RightArm");
  }
  Transform* Bone(const char* name) { return content::FindDeep(*root, name)->transform(); }
  // Runs `seconds` of frames and gives the largest |pitch| of a bone seen.
  float Run(float seconds, Transform* watch = nullptr) {
    float most = 0;
    for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) {
      device.Tick();
      if (watch) most = std::max(most, std::fabs(Pitch(watch)));
    }
    return most;
  }

  Device device;
  Device::Scope scope{device};
  GameObject* root = nullptr;
  GameObject* model = nullptr;
  CharacterAnimation* animation = nullptr;
  Animator* animator = nullptr;
  Transform *leftLeg = nullptr, *rightLeg = nullptr, *rightArm = nullptr;
};

TEST_F(AnimPoseTest, LegsSwingWithSpeed) {
  struct Case {
    Vector2 input;
    float stride;  // largest leg pitch
  };
  const Case cases[] = {{{0, 0}, 0}, {{0, 1}, 35}, {{0, -1}, 22}, {{1, 0}, 35}};
  for (const Case& c : cases) {
    animation->UpdateAtimatorParams(c.input);
    Run(0.3f);  // leave the previous gait
    EXPECT_NEAR(Run(1.0f, leftLeg), c.stride, 2.0f) << c.input.x << "," << c.input.y;
    EXPECT_NEAR(Pitch(leftLeg), -Pitch(rightLeg), 0.5f) << "the legs move in turn";
  }
}

TEST_F(AnimPoseTest, ArmsRaiseToAim) {
  Run(0.1f);
  EXPECT_LT(rightArm->TransformDirection(Vector3::down()).z, 0.95f);
  animation->Shoot();
  Run(0.02f);
  EXPECT_GT(rightArm->TransformDirection(Vector3::down()).z, 0.95f) << "the gun arm points ahead";
}

TEST_F(AnimPoseTest, DeathPoseLiesOnTheBack) {
  Run(0.1f);
  animation->OnDie();
  Run(1.0f);
  Transform* body = model->transform();
  EXPECT_LT(body->up().z, -0.95f);
  EXPECT_GT(body->forward().y, 0.95f) << "face up";
  EXPECT_LT(Bone(content::character_parts::HEAD)->position().y, 0.6f);
  animation->OnRespawn();
  Run(0.1f);
  EXPECT_GT(body->up().y, 0.99f);
}

TEST_F(AnimPoseTest, SeatAndJumpPoses) {
  animator->SetBool(anim::SIT, true);
  Run(0.5f);
  EXPECT_GT(leftLeg->TransformDirection(Vector3::down()).z, 0.95f) << "legs ahead on the seat";
  EXPECT_LT(model->transform()->localPosition().y, -0.2f);
  animator->SetBool(anim::SIT, false);
  Run(0.5f);
  animation->Jump();
  EXPECT_GT(Run(0.2f, leftLeg), 20.0f);
}

TEST_F(AnimPoseTest, ShoesFollowTheFeet) {
  auto* clothing = root->AddComponent<PlayerClothingManager>();
  clothing->WearShoes("shoes_sneakers");
  model->GetComponent<CharacterPose>()->FindBones();
  Transform* shoe = nullptr;
  for (Transform* part : content::FindDeep(*root, "shoes_sneakers")->transform()->children())
    if (part->localPosition().x < 0) shoe = part;
  ASSERT_TRUE(shoe);
  Transform* foot = Bone("LeftLegFoot");
  float rest = Vector3::Distance(shoe->position(), foot->position());
  animation->UpdateAtimatorParams({0, 1});
  float zMin = 1e9f, zMax = -1e9f;
  for (int i = 0; i < 40; ++i) {
    device.Tick();
    EXPECT_NEAR(Vector3::Distance(shoe->position(), foot->position()), rest, 1e-3f);
    zMin = std::min(zMin, shoe->position().z);
    zMax = std::max(zMax, shoe->position().z);
  }
  EXPECT_GT(zMax - zMin, 0.2f);
}

}  // namespace
}  // namespace bf
