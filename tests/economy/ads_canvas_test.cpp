// The promotion billboard: the local player's own shot opens its link once and takes it down;
// other shooters, nobody, and links that are not http(s) open nothing.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../weapons/weapons_fixture.h"
#include "content/map_scene.h"
#include "economy/ads_canvas.h"
#include "platform/core/templates.h"
#include "platform/services/local_system_info.h"
#include "weapons/gun_bullet.h"

namespace bf::test {
namespace {

constexpr const char* STORE = "https://store.example/brawlfield";

// Records the links the game asks the browser to open.
class RecordingSystemInfo : public LocalSystemInfo {
 public:
  // SystemInfo takes ownership of this object, so the list lives in the fixture and is only
  // referenced here, where the tests can still read it.
  explicit RecordingSystemInfo(std::vector<std::string>& opened) : opened_(opened) {}
  bool OpenURL(const std::string& url) override {
    // A refused link is not recorded and is reported as not opened, which lets the tests see the
    // link rules at work.
    if (!IsOpenableUrl(url)) return false;
    opened_.push_back(url);
    return true;
  }

 private:
  std::vector<std::string>& opened_;
};

// View id 5 stands for the local player. The fixture gives the same id to `us` and 9 to the other
// shooter, so the board can tell whose hit it took.
struct OurPlayer : IWeaponsMatch {
  int OurPlayerViewID() const override { return 5; }
};

class AdsCanvasTest : public WeaponsTest {
 protected:
  AdsCanvasTest() {
    SystemInfo::Install(std::make_unique<RecordingSystemInfo>(opened));
    WeaponsSeams::Current().match = &ours;
    // The link a board opens when its map names none.
    catalog->gameUrlAndroid = STORE;
    // Must come before Billboard(), which instantiates the board by this template's name.
    AdsCanvas::RegisterTemplate();
    us = Shooter(5);
    someoneElse = Shooter(9);
  }
  NetworkView* Shooter(int viewId) {
    auto* view = GameObject::Create("Shooter" + std::to_string(viewId))->AddComponent<NetworkView>();
    view->SetSceneViewID(viewId);
    return view;
  }
  // A billboard 30 m ahead along +z, with the map's texts when given.
  AdsCanvas* Billboard(const std::map<std::string, std::string>& texts = {}) {
    GameObject* go = ObjectTemplates::Instantiate(
        AdsCanvas::TEMPLATE, {0, 0, 30}, Quaternion::identity(), [&](GameObject& built) {
          // The texts are added while the object is being built, so they are in place before the
          // frame below runs.
          if (!texts.empty()) built.AddComponent<content::PlacedValues>()->texts = texts;
        });
    Frames(1);
    return go->GetComponent<AdsCanvas>();
  }
  // A gun bullet at the board's height, fired along +z by `from`'s device.
  void Shoot(NetworkView* from) {
    auto* b = pools->CreateBullet<GunBullet>(BulletType::GunBullet, {0, 4.4f, 0}, Quaternion::identity(),
                                             from, true);
    // At speed 100, half a second carries the bullet about 50 m, well past the board at 30 m.
    b->speed = 100;
    b->SetDamage(10);
    Seconds(0.5f);
  }

  std::vector<std::string> opened;
  OurPlayer ours;
  NetworkView* us = nullptr;
  NetworkView* someoneElse = nullptr;
};

// Tries the hits that must not count first, while the board is still up, so an early opening would
// show. Damage() takes the shooter's view id as its second argument: 0 is nobody, 5 is us.
TEST_F(AdsCanvasTest, OurShotOpensTheStorePageOnceAndTakesTheBoardDown) {
  AdsCanvas* board = Billboard();
  Shoot(someoneElse);
  EXPECT_TRUE(opened.empty()) << "another player's shot";
  board->Damage(10, 0);
  EXPECT_TRUE(opened.empty()) << "nobody's hit (a guard, a bot)";
  Shoot(us);
  ASSERT_EQ(opened, std::vector<std::string>{STORE});
  EXPECT_TRUE(board->hasOpened);
  EXPECT_FALSE(board->gameObject()->activeSelf());
  // The board is inactive by now. The direct call reaches it without a collision and so checks the
  // board's own once-only rule; the shot then repeats the try with a real bullet.
  board->Damage(10, 5);
  Shoot(us);
  EXPECT_EQ(opened.size(), 1u) << "a billboard opens its link once";
}

// Each case puts its link on a fresh board and hits it as the local player, so the link alone
// decides the result. The scheme may be in capitals; other schemes and a link with a space are
// refused.
TEST_F(AdsCanvasTest, TheMapMayNameAnotherLinkButOnlyHttpOnes) {
  struct Case {
    std::string url;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"HTTPS://promo.example/summer?from=billboard", {"HTTPS://promo.example/summer?from=billboard"}},
      {"javascript:alert(1)", {}},
      {"file:///etc/passwd", {}},
      {"ftp://promo.example/x", {}},
      {"https://promo.example/a b", {}},
  };
  for (const Case& c : cases) {
    opened.clear();
    AdsCanvas* board = Billboard({{AdsCanvas::URL_TEXT, c.url}});
    board->Damage(10, 5);
    EXPECT_EQ(opened, c.opened) << c.url;
    // The board comes down only when its link was opened; after a refused link it stays up.
    EXPECT_EQ(board->gameObject()->activeSelf(), c.opened.empty()) << c.url;
    // Removed at once, so boards from earlier cases do not pile up in the same place.
    device_.world().DestroyImmediate(board->gameObject());
  }
}

// With the catalog's link cleared before the board is built and no text from the map, there is
// nothing to open. The local player's hit must then leave the board up and not marked as opened.
TEST_F(AdsCanvasTest, WithoutAStorePageTheBoardStaysShut) {
  catalog->gameUrlAndroid.clear();
  AdsCanvas* board = Billboard();
  board->Damage(10, 5);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(board->hasOpened);
  EXPECT_TRUE(board->gameObject()->activeSelf());
}

}  // namespace
}  // namespace bf::test
