// The procedural body posed from its animator: legs by "Speed_f", arms raised to aim, the
// seat, the jump and the death pose, and shoes that follow the feet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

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
#include "platform/render/render_quality.h"

namespace bf {
namespace {

// The frame length that durations are divided by to get a tick count: 0.3 seconds is 18 ticks and
// 0.02 seconds rounds to a single one.
constexpr float FRAME = 1.0f / 60.0f;

// The static local loads the catalog on the first call and keeps it until the process ends, so the
// returned reference outlives each test's device.
const CatalogContent& Catalog() {
  static CatalogLoadResult result = CatalogLoader::LoadFile(CatalogLoader::DefaultPath());
  EXPECT_TRUE(result.ok());
  return *result.content;
}

// DeltaAngle folds the Euler angle into a signed one, so 350 reads as -10 and a backward swing can
// be compared with a forward one.
float Pitch(Transform* t) { return Mathf::DeltaAngle(0, t->localEulerAngles().x); }

// A character's body with its animator, its driver and its pose, built on the current device.
struct PosedBody {
  GameObject* root = nullptr;
  GameObject* model = nullptr;
  CharacterAnimation* animation = nullptr;
  Animator* animator = nullptr;

  // Objects land on whichever device is current, so a caller enters its Device::Scope first. The
  // model is searched for only once the body exists under the root, since the driver, animator,
  // events handler and pose all go on that child.
  static PosedBody Build() {
    PosedBody b;
    b.root = GameObject::Create("Character");
    content::BuildCharacterBody(*b.root, {"rooster", Color::white(), Color::FromRGB(0xE53935), 1.0f});
    PlayerClothingManager::BuildWardrobe(*b.root, Catalog());
    b.model = content::FindDeep(*b.root, content::character_parts::MODEL);
    b.animation = b.model->AddComponent<CharacterAnimation>();
    b.animator = b.model->AddComponent<Animator>(CharacterAnimGraph(Catalog()));
    b.animation->animator = b.animator;
    b.model->AddComponent<AnimationsEventsHandler>();
    b.model->AddComponent<CharacterPose>();
    return b;
  }
  // The name must exist under the root, because the search result is used without a check.
  Transform* Part(const char* name) const { return content::FindDeep(*root, name)->transform(); }
};

// The scope member is declared after the device, so the device is already current when SetUp
// builds the body, and the scope closes before the device is destroyed. The raw pointers refer to
// objects living on that device.
class AnimPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PosedBody body = PosedBody::Build();
    root = body.root;
    model = body.model;
    animation = body.animation;
    animator = body.animator;
    leftLeg = Bone("LeftLeg");
    rightLeg = Bone("RightLeg");
    rightArm = Bone("RightArm");
  }
  Transform* Bone(const char* name) { return content::FindDeep(*root, name)->transform(); }
  // Runs `seconds` of frames and gives the largest |pitch| of a bone seen.
  float Run(float seconds, Transform* watch = nullptr) {
    float most = 0;
    // Rounding instead of truncating keeps the count right when the division lands just under a
    // whole number, such as 17.999 for 0.3 seconds.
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
  // One body goes through all four inputs in turn: standing, forward, backward with a shorter
  // stride, and sideways.
  const Case cases[] = {{{0, 0}, 0}, {{0, 1}, 35}, {{0, -1}, 22}, {{1, 0}, 35}};
  for (const Case& c : cases) {
    animation->UpdateAtimatorParams(c.input);
    // Run returns a maximum, so without these 18 unmeasured frames the tail of a 35 degree stride
    // could hide the 22 degrees of walking backward.
    Run(0.3f);  // leave the previous gait
    EXPECT_NEAR(Run(1.0f, leftLeg), c.stride, 2.0f) << c.input.x << "," << c.input.y;
    EXPECT_NEAR(Pitch(leftLeg), -Pitch(rightLeg), 0.5f) << "the legs move in turn";
  }
}

TEST_F(AnimPoseTest, ArmsRaiseToAim) {
  Run(0.1f);
  // An arm's own down axis runs along the limb. A world z above 0.95 means it points within about
  // 18 degrees of straight ahead, as the character is never turned here.
  EXPECT_LT(rightArm->TransformDirection(Vector3::down()).z, 0.95f);
  animation->Shoot();
  // This is a single tick, so the arm has to be up in the first frame after the shot.
  Run(0.02f);
  EXPECT_GT(rightArm->TransformDirection(Vector3::down()).z, 0.95f) << "the gun arm points ahead";
}

TEST_F(AnimPoseTest, DeathPoseLiesOnTheBack) {
  Run(0.1f);
  animation->OnDie();
  Run(1.0f);
  Transform* body = model->transform();
  // On its back the model's up axis points to world -z and its forward axis to the sky; checking
  // both tells this pose from lying face down.
  EXPECT_LT(body->up().z, -0.95f);
  EXPECT_GT(body->forward().y, 0.95f) << "face up";
  EXPECT_LT(Bone(content::character_parts::HEAD)->position().y, 0.6f);
  animation->OnRespawn();
  Run(0.1f);
  EXPECT_GT(body->up().y, 0.99f);
}

TEST_F(AnimPoseTest, SeatAndJumpPoses) {
  // The seat is set on the animator directly, without going through the CharacterAnimation driver.
  animator->SetBool(anim::SIT, true);
  Run(0.5f);
  EXPECT_GT(leftLeg->TransformDirection(Vector3::down()).z, 0.95f) << "legs ahead on the seat";
  EXPECT_LT(model->transform()->localPosition().y, -0.2f);
  animator->SetBool(anim::SIT, false);
  // Lets the legs come down from the seat first, or their raised pitch would count toward the
  // jump's maximum below.
  Run(0.5f);
  animation->Jump();
  EXPECT_GT(Run(0.2f, leftLeg), 20.0f);
}

TEST_F(AnimPoseTest, ShoesFollowTheFeet) {
  auto* clothing = root->AddComponent<PlayerClothingManager>();
  clothing->WearShoes("shoes_sneakers");
  // Runs after WearShoes so that the search for bones happens with the shoes already on the body.
  model->GetComponent<CharacterPose>()->FindBones();
  // Of the pair's children, the one with a negative local x is the left shoe, which belongs with
  // LeftLegFoot.
  Transform* shoe = nullptr;
  for (Transform* part : content::FindDeep(*root, "shoes_sneakers")->transform()->children())
    if (part->localPosition().x < 0) shoe = part;
  ASSERT_TRUE(shoe);
  Transform* foot = Bone("LeftLegFoot");
  // Measured before the first tick, this is the spacing that each walking frame must keep.
  float rest = Vector3::Distance(shoe->position(), foot->position());
  animation->UpdateAtimatorParams({0, 1});
  float zMin = 1e9f, zMax = -1e9f;
  for (int i = 0; i < 40; ++i) {
    device.Tick();
    EXPECT_NEAR(Vector3::Distance(shoe->position(), foot->position()), rest, 1e-3f);
    zMin = std::min(zMin, shoe->position().z);
    zMax = std::max(zMax, shoe->position().z);
  }
  // A shoe and a foot that both stood still would pass the distance check too, so the shoe must
  // also travel along z.
  EXPECT_GT(zMax - zMin, 0.2f);
}

}  // namespace
}  // namespace bf

namespace bf {
namespace {

// Compares with == and no margin, since the two devices are expected to reach the same pose, not a
// similar one.
void ExpectSame(const Transform* shown, const Transform* unseen, const std::string& what) {
  EXPECT_TRUE(shown->position() == unseen->position()) << what << " stands elsewhere";
  EXPECT_TRUE(shown->rotation() == unseen->rotation()) << what << " turns otherwise";
}

// A computer player's device, which nobody looks at, poses what hits and shots depend on (the
// body with the head's hit box and the gun's mount) exactly as a shown device does, through
// walking, aiming, sitting, jumping, dying and coming back; only the limbs keep their rest.
TEST_F(AnimPoseTest, AnUnseenDevicePosesWhatDecidesHitsExactlyAsAShownOne) {
  Device unseenDevice;
  PosedBody other;
  {
    // The unseen setting comes before the body is built, and both happen inside this scope. When
    // it closes, the fixture's device is current again.
    Device::Scope in(unseenDevice);
    RenderQuality::Current().SetUnseen();
    other = PosedBody::Build();
  }
  Quaternion restLeg = other.Part("LeftLeg")->localRotation();
  float swing = 0;
  // Applies one action to both bodies, then ticks the devices in lockstep and compares after each
  // tick, so a difference is reported with the frame in which it first shows.
  auto both = [&](const std::function<void(CharacterAnimation&, Animator&)>& act, float seconds) {
    act(*animation, *animator);
    {
      Device::Scope in(unseenDevice);
      act(*other.animation, *other.animator);
    }
    for (int i = 0, n = static_cast<int>(std::lround(seconds / FRAME)); i < n; ++i) {
      device.Tick();
      // This scope lasts to the end of the iteration; the fixture's device has to tick before it
      // opens.
      Device::Scope in(unseenDevice);
      unseenDevice.Tick();
      namespace cp = content::character_parts;
      for (const char* part : {cp::MODEL, cp::TOP_BODY, cp::HEAD, cp::GUNS, cp::GRENADE_PIVOT})
        ExpectSame(Bone(part), other.Part(part), std::string(part) + " at frame " + std::to_string(i));
      // The shown leg's widest swing is kept across all steps. Together with the resting leg
      // checked below, it proves that the limbs really differ between the devices.
      swing = std::max(swing, std::fabs(Pitch(leftLeg)));
      EXPECT_TRUE(other.Part("LeftLeg")->localRotation() == restLeg);
    }
  };
  // The steps build on each other: each starts from the state the one before left on both
  // animators.
  both([](CharacterAnimation& a, Animator&) { a.UpdateAtimatorParams({0, 1}); }, 0.5f);
  both([](CharacterAnimation& a, Animator&) { a.Shoot(); }, 0.3f);
  both(
      [](CharacterAnimation& a, Animator& m) {
        a.UnShoot();
        m.SetBool(anim::SIT, true);
      },
      0.5f);
  both(
      [](CharacterAnimation& a, Animator& m) {
        m.SetBool(anim::SIT, false);
        a.Jump();
      },
      0.5f);
  both([](CharacterAnimation& a, Animator&) { a.OnDie(); }, 1.0f);
  both([](CharacterAnimation& a, Animator&) { a.OnRespawn(); }, 0.3f);
  EXPECT_GT(swing, 20.0f) << "the shown device swings the legs";
  // Skipping the limbs must not change the state machine, so both animators end in the same state
  // on layer 0.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).fullPath,
            other.animator->GetCurrentAnimatorStateInfo(0).fullPath);
}

}  // namespace
}  // namespace bf
