#include <algorithm>

#include "content/model_kit.h"
#include "content/weapon_model.h"
#include "platform/core/templates.h"
#include "platform/pool/object_pool.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "weapons/base_weapon_script.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

class WeaponEffectsTest : public WeaponsTest {
 protected:
  static ParticleSystem* Particles(GameObject* go) {
    return go ? go->GetComponent<ParticleSystem>() : nullptr;
  }

  // A catalog weapon on its own, switched on.
  BaseWeaponScript* Weapon(const std::string& templateName) {
    GameObject* go = ObjectTemplates::Instantiate(templateName, {}, Quaternion::identity());
    if (!go) return nullptr;
    go->SetActive(true);
    Frames(1);
    return go->GetComponent<BaseWeaponScript>();
  }
};

// The first-person view looks from the weapon's camera anchor with a 65 degree field of view on
// a wide screen. Every part of a gun lies beyond the near clip, right of the middle and below it,
// within the bottom edge's reach; a melee weapon (a tall bow, a pair of gloves) at least has
// every part beyond the near clip with its middle in the lower right.
TEST_F(WeaponEffectsTest, EveryWeaponShowsInTheLowerRightOfTheFirstPersonView) {
  constexpr float NEAR_CLIP = 0.17f, HALF_FOV = 32.5f * Mathf::Deg2Rad, ASPECT = 16.0f / 9.0f;
  const float tanY = std::tan(HALF_FOV), tanX = tanY * ASPECT;
  ASSERT_FALSE(catalog->Weapons.empty());
  for (const auto& t : catalog->Weapons) {
    SCOPED_TRACE(t->templateName);
    GameObject* go = ObjectTemplates::Instantiate(t->templateName, {}, Quaternion::identity());
    auto* w = go->GetComponent<BaseWeaponScript>();
    ASSERT_TRUE(w && w->fpsCameraPivot);
    bool gun = w->weaponClass == WeaponClass::Gun;
    Transform* eye = w->fpsCameraPivot->transform();
    auto expectLowerRight = [&](Vector3 world, const std::string& part) {
      Vector3 p = eye->InverseTransformPoint(world);
      ASSERT_GT(p.z, NEAR_CLIP) << part;
      EXPECT_GT(p.x / (p.z * tanX), 0.0f) << part;
      EXPECT_LT(p.y / (p.z * tanY), 0.0f) << part;
      if (gun) {
        EXPECT_GT(p.y / (p.z * tanY), -1.6f) << part << " reaches far below the view";
      }
    };
    for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true)) {
      Bounds b = r->worldBounds();
      const std::string& part = r->gameObject()->name();
      expectLowerRight(b.center, part);
      // The forearms of the first-person hands leave the view at its lower edge on purpose.
      const bool forearm = part == content::weapon_parts::FP_SLEEVE || part == "Cuff";
      for (int corner = 0; gun && !forearm && corner < 8; ++corner) {
        Vector3 sign{corner & 1 ? 1.0f : -1.0f, corner & 2 ? 1.0f : -1.0f, corner & 4 ? 1.0f : -1.0f};
        expectLowerRight(b.center + Vector3::Scale(b.extents, sign), part);
      }
    }
    EXPECT_EQ(w->muzzleFlashes.size(), gun ? w->bulletPivots.size() : 0u);
    for (auto& flash : w->muzzleFlashes) EXPECT_FALSE(flash->isPlaying()) << "quiet until the first shot";
  }
}

TEST_F(WeaponEffectsTest, MuzzleFlashBurstsWithEveryShotAndIsGoneBeforeTheNext) {
  BaseWeaponScript* pistol = Weapon("pistol");
  ASSERT_TRUE(pistol);
  ASSERT_EQ(pistol->muzzleFlashes.size(), 1u);
  ParticleSystem* flash = pistol->muzzleFlashes[0].get();
  for (int shot = 0; shot < 3; ++shot) {
    SCOPED_TRACE(shot);
    pistol->PushBullet();
    Frames(1);
    EXPECT_GT(flash->particleCount(), 0);
    Seconds(pistol->shootDuration);
    EXPECT_EQ(flash->particleCount(), 0);
  }
}

// Hit effects come from pools: taken out again after their recycling they burst again where
// they are placed, also once the pool has handed every member out before.
TEST_F(WeaponEffectsTest, PooledHitEffectsBurstEveryTimeTheyAreTakenOut) {
  for (int hit = 0; hit < 12; ++hit) {
    SCOPED_TRACE(hit);
    Vector3 at{static_cast<float>(hit), 1, 5};
    pools->ShowBulletHitFX(at, Vector3::up(), BulletType::GunBullet);
    pools->ShowBloodParticles(at, Vector3::up());
    Frames(1);
    for (GameObject* fx : {pools->bulletParticles.get(), pools->fx.get()}) {
      ParticleSystem* ps = Particles(fx);
      ASSERT_TRUE(ps);
      ASSERT_GT(ps->particleCount(), 0);
      EXPECT_LT(Vector3::Distance(ps->transform()->position(), at), 1e-4f);
      ObjectPool::Recycle(fx);
    }
  }
}

}  // namespace
}  // namespace bf::test
