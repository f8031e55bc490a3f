/*
 * Checks the set of weapons a character carries: how it is filled and its first weapon chosen, how
 * switches by index, name or remote call behave, and how grenades are counted. The first weapon is
 * chosen while Character() runs, from the shared match state and the stored choice, so a test must
 * set both beforehand. Effects on the screen are read from the fixture's window, which records the
 * button mode and the grenade counts.
 */
#include "data/match_state.h"
#include "weapons/base_weapon_script.h"
#include "weapons_fixture.h"

namespace bf::test {
namespace {

class WeaponSetTest : public WeaponsTest {
 protected:
  // Writes the shared match state, so it has an effect on the starting weapon only when called
  // before Character().
  void Mode(GameMode mode) { MatchState::Current().gameType = mode; }
  // Lists the weapons whose objects are active. Comparing the result with a single id shows both
  // that this weapon is visible and that the others are hidden.
  std::vector<std::string> Shown(PlayerWeaponManager* set) {
    std::vector<std::string> out;
    for (auto& w : set->AllPlayerGuns())
      if (w->gameObject()->activeSelf()) out.push_back(w->gunId());
    return out;
  }
};

TEST_F(WeaponSetTest, HoldsEveryCatalogWeaponInCatalogOrderAndDrawsTheStoredChoice) {
  PlayerWeaponManager* set = Character();
  const auto& names = WeaponTemplates::WeaponNames();
  // A size mismatch has to stop the test, because the loop indexes both lists. The order matters
  // too: a remote switch names its weapon by position, so position 3 must mean the same weapon
  // everywhere.
  ASSERT_EQ(set->AllPlayerGuns().size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(set->AllPlayerGuns()[i]->gunId(), names[i]);
  // Nothing stored for the skin yet: the first weapon is stored and drawn.
  EXPECT_EQ(StorageController::GetPlayerSelectedGun("rooster"), names.front());
  ASSERT_TRUE(set->CurrentWeapon);
  EXPECT_EQ(Shown(set), std::vector<std::string>{names.front()});
}

TEST_F(WeaponSetTest, SandboxStartsWithTheAxeWhateverWasChosen) {
  // The choice is stored per skin. Sandbox ignores it without overwriting it, which the second
  // character shows by drawing the smg in PvP.
  StorageController::SetPlayerSelectedGun("rooster", "smg");
  Mode(GameMode::Sandbox);
  PlayerWeaponManager* set = Character();
  ASSERT_TRUE(set->CurrentWeapon);
  EXPECT_EQ(set->CurrentWeapon->gunId(), "axe");
  Mode(GameMode::PvP);
  EXPECT_EQ(Character(8)->CurrentWeapon->gunId(), "smg");
}

TEST_F(WeaponSetTest, BattleRoyaleMarksAndDrawsTheDefaultWeaponOnly) {
  Mode(GameMode::BattleRoyaleTeams);
  PlayerWeaponManager* set = Character();
  EXPECT_EQ(set->CurrentWeapon->gunId(), set->defaultBattleRoyaleGunId);
  int active = 0;
  // The flag counts as 0 or 1, so a sum of 1 means that a single weapon is marked as carried.
  for (auto& w : set->AllPlayerGuns()) active += w->isActiveBattleRoyale;
  EXPECT_EQ(active, 1);
  set->AddWeapon("shotgun");  // loot adds the weapon without drawing it
  // Carrying a weapon and drawing it are separate: the loot sets the flag, while the current
  // weapon stays the default one.
  EXPECT_TRUE(set->AllPlayerGuns()[set->IndexOf("shotgun")]->isActiveBattleRoyale);
  EXPECT_EQ(set->CurrentWeapon->gunId(), set->defaultBattleRoyaleGunId);
}

TEST_F(WeaponSetTest, NextWeaponWrapsAroundBothEnds) {
  PlayerWeaponManager* set = Character();
  int last = static_cast<int>(set->AllPlayerGuns().size()) - 1;
  set->SelectWeaponById(0);
  // Stepping back from 0 must give the last index rather than -1, and stepping on from there must
  // give 0 again.
  set->SelectNextWeapon(-1);
  EXPECT_EQ(set->CurrentWeaponIndex, last);
  // The index and the weapon reference are separate fields, so both are checked to make sure they
  // moved together.
  EXPECT_EQ(set->CurrentWeapon.get(), set->AllPlayerGuns()[last].get());
  set->SelectNextWeapon(+1);
  EXPECT_EQ(set->CurrentWeaponIndex, 0);
  EXPECT_EQ(Shown(set).size(), 1u);
}

TEST_F(WeaponSetTest, DrawingAWeaponHidesTheLastOneRaisesTheSwitchAndSetsTheButtonMode) {
  PlayerWeaponManager* set = Character();
  int switched = 0;
  // Subscribed after the character is built, so the starting weapon's draw is not counted and one
  // switch gives exactly 1.
  set->WeaponSwitched.Subscribe([&] { ++switched; });
  int rpg = set->IndexOf("grenade_gun");
  // The mode is changed before the draw, so the window can show it only if drawing passes on the
  // weapon's own setting.
  set->AllPlayerGuns()[rpg]->shootBtnMode = ShootBtnMode::ShootOnUp;
  set->SelectWeaponById(rpg);
  EXPECT_EQ(Shown(set), std::vector<std::string>{"grenade_gun"});
  EXPECT_EQ(switched, 1);
  EXPECT_EQ(window.btnMode, ShootBtnMode::ShootOnUp);
  EXPECT_EQ(set->WeaponIndexForAnimator(), set->CurrentWeapon->animIndex);
  // A remote call naming no weapon of the set changes nothing.
  set->view()->InvokeRPC("CreateWeaponRPC", rpc::Pack(uint8_t{200}), {});
  EXPECT_EQ(set->CurrentWeapon->gunId(), "grenade_gun");
  EXPECT_EQ(switched, 1);
  // An unknown name must be turned down before anything is hidden, or the character would be left
  // with no visible weapon.
  set->SelectWeapon(std::string("no_such_gun"));
  EXPECT_EQ(Shown(set), std::vector<std::string>{"grenade_gun"});
}

TEST_F(WeaponSetTest, WeaponSwitchFromAnotherDeviceThanTheOwnerIsIgnored) {
  PlayerWeaponManager* set = Character();
  // Makes actor 1 the owner of the view, so that the two senders below can be told apart.
  set->view()->Assign(set->view()->viewID(), 1, 1, {}, 0);
  NetMessageInfo stranger;
  stranger.sender.actorNumber = 2;
  int before = set->CurrentWeaponIndex;
  set->view()->InvokeRPC("CreateWeaponRPC", rpc::Pack(uint8_t{3}), stranger);
  EXPECT_EQ(set->CurrentWeaponIndex, before);
  NetMessageInfo owner;
  owner.sender.actorNumber = 1;
  // The same payload as before with only the sender changed. Its success shows that the first call
  // was refused for its sender and not for its content.
  set->view()->InvokeRPC("CreateWeaponRPC", rpc::Pack(uint8_t{3}), owner);
  EXPECT_EQ(set->CurrentWeapon.get(), set->AllPlayerGuns()[3].get());
}

// One pickup: the kind, how many are carried beforehand, whether it is accepted, and the count
// afterwards. The name labels the case in the test output.
struct GrenadeCase {
  const char* name;
  BulletType kind;
  int carried;
  bool taken;
  int after;
};

class GrenadePickupTest : public WeaponSetTest, public ::testing::WithParamInterface<GrenadeCase> {};

TEST_P(GrenadePickupTest, LimitIsComparedBeforeAdding) {
  PlayerWeaponManager* set = Character();
  // The limits are set here so that the table does not depend on the defaults.
  set->MAX_GRENADES = 3;
  set->MAX_SMOKE_GRENADES = 2;
  set->MAX_MOLOTOV_GRENADES = 2;
  const GrenadeCase& c = GetParam();
  // Picks the counter the pickup should change; a kind other than Grenade or SmokeGrenade falls
  // through to the Molotov counter.
  int* counter = c.kind == BulletType::Grenade        ? &set->grenadesCount
                 : c.kind == BulletType::SmokeGrenade ? &set->smokeGrenadesCount
                                                      : &set->molotovGrenadesCount;
  *counter = c.carried;
  // The carried count is compared with the limit first: one smoke grenade is below 2 and becomes
  // 2, while two are at the limit and the pickup is refused.
  EXPECT_EQ(set->FindedGrenade(1, c.kind), c.taken);
  EXPECT_EQ(*counter, c.after);
  // An accepted pickup reports all three counts to the window, whatever its kind. A refused one
  // reports nothing, so the list stays empty.
  EXPECT_EQ(window.grenades.size(), c.taken ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GrenadePickupTest,
                         ::testing::Values(GrenadeCase{"SmokeAtLimit", BulletType::SmokeGrenade, 2, false, 2},
                                           GrenadeCase{"SmokeBelow", BulletType::SmokeGrenade, 1, true, 2},
                                           GrenadeCase{"MolotovAtLimit", BulletType::MolotovGrenade, 2, false,
                                                       2},
                                           GrenadeCase{"GrenadeBelow", BulletType::Grenade, 2, true, 3},
                                           GrenadeCase{"GrenadeAtLimit", BulletType::Grenade, 3, false, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponSetTest, RespawnRefillsGrenadesAndShowsTheDrawnWeapon) {
  PlayerWeaponManager* set = Character();
  // The starting grenades are filled in by the first frame.
  Frames(1);
  EXPECT_EQ(set->grenadesCount, set->MAX_GRENADES);
  // One counter is emptied and the weapon hidden, so the respawn has two separate things to put
  // right.
  set->smokeGrenadesCount = 0;
  set->HideCurrentGun();
  EXPECT_FALSE(set->CurrentWeapon->gameObject()->activeSelf());
  set->OnRespawn();
  EXPECT_TRUE(set->CurrentWeapon->gameObject()->activeSelf());
  EXPECT_EQ(set->smokeGrenadesCount, set->MAX_SMOKE_GRENADES);
  // The window receives the counts in a fixed order: grenades, smoke, Molotov.
  EXPECT_EQ(window.grenades,
            (std::vector<int>{set->MAX_GRENADES, set->MAX_SMOKE_GRENADES, set->MAX_MOLOTOV_GRENADES}));
}

TEST_F(WeaponSetTest, FirstMuzzleFallsBackToTheWeaponThenTheSet) {
  PlayerWeaponManager* set = Character();
  // Each step below removes the source that answered before it, so the fallback is walked in
  // order: first pivot, weapon, then the set itself.
  BaseWeaponScript* w = set->CurrentWeapon.get();
  EXPECT_EQ(set->FirstBulletPivot(), w->bulletPivots.front()->transform());
  w->bulletPivots.clear();
  EXPECT_EQ(set->FirstBulletPivot(), w->transform());
  set->CurrentWeapon.Reset(nullptr);
  EXPECT_EQ(set->FirstBulletPivot(), set->transform());
}

}  // namespace
}  // namespace bf::test
