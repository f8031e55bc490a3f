// Bodyguards on a small arena: called ahead and to the left of the owner, one at a time; they
// stand still near the owner and run at their speed beyond, go idle only a second after the
// chase; take on attackers near the owner (and the zombie that bit it), punch for nobody, and
// fall once, gone three seconds later.
#include <gtest/gtest.h>

#include "ai/bodyguard.h"
#include "ai/bodyguard_templates.h"
#include "ai/inv_zombie.h"
#include "ai/zombie_templates.h"
#include "bot_fixture.h"
#include "data/data_model.h"
#include "data/preference_keys.h"
#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/prefs/player_prefs.h"
#include "ui/bodyguards_widget.h"

namespace bf::test {
namespace {

class BodyguardTest : public BotArenaTest {
 protected:
  BodyguardTest() {
    BodyguardTemplates::RegisterAll();
    ZombieTemplates::RegisterAll();
    GameObject::Create("DataModel")->AddComponent<DataModel>();
    Ground();
    AddMatchController();
    owner = Spawn({0, 0, 0});
    gc->OurPlayer = owner;
    Frames(5);
  }
  Bodyguard* Call(const std::string& id = "guard_boxer") {
    if (!owner->CallBodyguard(id)) return nullptr;
    Frames(1);
    return owner->MyBodyguard() ? owner->MyBodyguard()->GetComponent<Bodyguard>() : nullptr;
  }
  // Puts the bodyguard down `at` and lets the physics settle it there.
  void Place(Bodyguard* g, Vector3 at) {
    g->transform()->SetPosition(at);
    Physics::SyncTransforms();
  }
  static float FlatDistance(Vector3 a, Vector3 b) { return Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z}); }
  int GuardsInWorld() {
    return static_cast<int>(Device::Current().world().FindObjectsOfType<Bodyguard>().size());
  }

  CharacterMotor* owner = nullptr;
};

TEST_F(BodyguardTest, ComesAheadAndToTheLeftOneAtATime) {
  Bodyguard* g = Call();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->myOwner.get(), owner);
  Vector3 at = g->transform()->position();
  EXPECT_NEAR(at.x, -2.0f, 0.3f);
  EXPECT_NEAR(at.z, 3.0f, 0.3f);
  EXPECT_FLOAT_EQ(g->hp, 150.0f) << "the catalog's hit points";

  EXPECT_FALSE(owner->CallBodyguard("guard_nobody"));
  EXPECT_NE(owner->MyBodyguard(), nullptr) << "an unknown id leaves the one we have";
  ASSERT_NE(Call("guard_bear"), nullptr);
  Frames(1);
  EXPECT_EQ(GuardsInWorld(), 1) << "a new call sends the old one away";
  owner->DestroyCurrentBodyguard();
  Frames(1);
  EXPECT_EQ(owner->MyBodyguard(), nullptr);
  EXPECT_EQ(GuardsInWorld(), 0);
}

TEST_F(BodyguardTest, StandsStillNearTheOwnerAndRunsAtItsSpeedBeyond) {
  Bodyguard* g = Call();
  ASSERT_NE(g, nullptr);
  struct Case {
    float distance;
    bool runs;
  } cases[] = {{1.5f, false}, {2.0f, false}, {9.0f, true}};
  for (Case c : cases) {
    Place(g, {c.distance, 0, 0});
    Frames(30);
    Vector3 start = g->transform()->position();
    Frames(15);  // a quarter of a second
    float moved = FlatDistance(start, g->transform()->position());
    if (c.runs) {
      EXPECT_NEAR(moved, g->speed * 0.25f, 0.5f) << c.distance;
      EXPECT_TRUE(g->isChasingOwner) << c.distance;
    } else {
      EXPECT_LT(moved, 0.05f) << c.distance;
    }
  }
  // Caught up: it stays in its run for a second before it stands idle.
  Frames(60);
  EXPECT_LT(FlatDistance(g->transform()->position(), owner->transform()->position()),
            g->minDistToOwner + 0.3f);
  float caughtUp = g->lastChTime1;
  while (g->isChasingOwner && Time::time() - caughtUp < 3.0f) Frames(1);
  EXPECT_FALSE(g->isChasingOwner);
  EXPECT_GT(Time::time() - caughtUp, 0.99f);
}

TEST_F(BodyguardTest, TakesOnAttackersNearTheOwnerAndTheZombieThatBit) {
  Bodyguard* g = Call();
  ASSERT_NE(g, nullptr);
  struct Case {
    float attackerDistance;
    bool taken;
  } cases[] = {{10.0f, true}, {14.9f, true}, {15.0f, false}, {30.0f, false}};
  int viewId = 60;
  for (Case c : cases) {
    g->myEnemy.Reset();
    CharacterMotor* attacker = Spawn({c.attackerDistance, 0, 0});
    attacker->GetComponent<NetworkView>()->SetSceneViewID(++viewId);
    g->OnMyOwnerDamaged(owner, viewId);
    EXPECT_EQ(g->myEnemy.get() != nullptr, c.taken) << c.attackerDistance;
    gc->Players.pop_back();
    Device::Current().world().Destroy(attacker->gameObject());
    Frames(1);
  }
  g->OnMyOwnerDamaged(owner, 999);  // a view that is gone
  EXPECT_EQ(g->myEnemy.get(), nullptr);

  GameObject* far = ObjectTemplates::Instantiate("ZombieWalker", {0, 0, -9}, Quaternion::identity());
  GameObject* near = ObjectTemplates::Instantiate("ZombieWalker", {0, 0, 4}, Quaternion::identity());
  Frames(1);
  g->OnMyOwnerDamaged(owner, 0);  // a bite: nobody's hit
  ASSERT_NE(g->myEnemy.get(), nullptr);
  EXPECT_EQ(g->myEnemy->gameObject(), near);
  (void)far;
}

TEST_F(BodyguardTest, PunchesForNobodyAndFallsOnceGoneThreeSecondsLater) {
  Bodyguard* g = Call();
  ASSERT_NE(g, nullptr);
  CharacterMotor* attacker = Spawn({0, 0, 4});
  attacker->GetComponent<NetworkView>()->SetSceneViewID(70);
  g->OnMyOwnerDamaged(owner, 70);
  Frames(180);
  EXPECT_LT(attacker->playerInfo.hitPoints, attacker->playerInfo.max_hp) << "it went over and punched";
  EXPECT_EQ(attacker->lastDamagedMeViewId, 0) << "a bodyguard's blows are nobody's";

  g->Damage(g->hp + 10, 70);
  EXPECT_EQ(g->hp, 0);
  g->Damage(50, 70);  // already down
  g->Damage(std::numeric_limits<float>::quiet_NaN(), 70);
  EXPECT_EQ(g->hp, 0);
  EXPECT_FALSE(g->isAttacking);
  Frames(170);  // 2.8 s
  EXPECT_NE(owner->MyBodyguard(), nullptr) << "still falling";
  Frames(20);
  EXPECT_EQ(owner->MyBodyguard(), nullptr);
  EXPECT_NE(Call(), nullptr) << "and it can be called again";
}

// The widget lists what this player bought; a call hides the button behind the guard's plate
// until the guard is gone.
TEST_F(BodyguardTest, TheWidgetCallsABoughtGuardAndOffersTheButtonAgainWhenItFalls) {
  PlayerPrefs::SetInt(PrefKeys::Bought("guard_ninja"), 1);
  BodyguardsWidget* w = BodyguardsWidget::Build();
  Frames(1);
  EXPECT_EQ(w->listedCount(), 1) << "only the bought one";
  EXPECT_TRUE(w->callButton->activeSelf());
  EXPECT_FALSE(w->scroll->activeSelf());
  w->OnClickMe();
  EXPECT_TRUE(w->scroll->activeSelf());
  w->CallGuard("guard_ninja");
  ASSERT_NE(owner->MyBodyguard(), nullptr);
  EXPECT_FALSE(w->scroll->activeSelf());
  EXPECT_FALSE(w->callButton->activeSelf());
  EXPECT_TRUE(w->currentBodyguardIcon->activeSelf());
  w->OnClickMe();
  EXPECT_FALSE(w->scroll->activeSelf()) << "one bodyguard at a time";

  Bodyguard* g = owner->MyBodyguard()->GetComponent<Bodyguard>();
  g->Damage(g->hp, 0);
  Frames(200);
  EXPECT_EQ(owner->MyBodyguard(), nullptr);
  EXPECT_FALSE(w->currentBodyguardIcon->activeSelf());
  EXPECT_TRUE(w->callButton->activeSelf());
  w->CallGuard("guard_ninja");
  ASSERT_NE(owner->MyBodyguard(), nullptr);
  w->DestroyCurrentBodyguard();
  Frames(1);
  EXPECT_EQ(owner->MyBodyguard(), nullptr);
  EXPECT_TRUE(w->callButton->activeSelf());
}

TEST(BodyguardsWidgetNames, ReadLikeTheGuardsName) {
  EXPECT_EQ(BodyguardsWidget::DisplayName("guard_boxer"), "Boxer");
  EXPECT_EQ(BodyguardsWidget::DisplayName("guard_big_bear"), "Big bear");
  EXPECT_EQ(BodyguardsWidget::DisplayName("robot"), "Robot");
}

}  // namespace
}  // namespace bf::test
