/*
 * Checks easing curves and the life of tweens, advancing time by whole frames of 1/60 s instead of
 * a clock. A tween ends by running its time, by Complete, by Kill or with the object it works on,
 * and the tests tell these apart by final values and by whether the callback ran.
 */
#include "platform/ui/tween.h"
#include "ui_fixture.h"

namespace bf {
namespace {

using test::UiFixture;
using TweenTest = UiFixture;

TEST(Ease, CurvesStartAtZeroAndEndAtOne) {
  for (Ease e :
       {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
        Ease::InOutCubic, Ease::InOutSine, Ease::InBack, Ease::OutBack, Ease::OutBounce, Ease::OutElastic}) {
    EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5);
  }
  EXPECT_NEAR(Evaluate(Ease::InQuad, 0.5f), 0.25f, 1e-6);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);  // overshoots
}

TEST_F(TweenTest, MoveScaleAndFadeRunTogetherAndComplete) {
  Text* t = ui::CreateText(root, "Damage", "25");
  RectTransform* rt = t->rectTransform();
  rt->anchoredPosition = {0, 0};
  int done = 0;
  Tweens::AnchorPos(rt, {0, 47}, 0.35f).SetEase(Ease::Linear);
  Tweens::Scale(t->gameObject(), {1.4f, 1.4f, 1}, 0.35f);
  Tween fade = Tweens::Fade(t, 0.1f, 0.35f).OnComplete([&] { ++done; });
  device.RunFrames(10);  // 1/6 s
  // Ten frames give 47 * 0.1667 / 0.35, about 22.4. One frame moves 2.2, so the tolerance of 0.5
  // would catch a tween that is a frame off.
  EXPECT_NEAR(rt->anchoredPosition.y, 47 * (10 / 60.0f) / 0.35f, 0.5f);
  EXPECT_TRUE(fade.IsActive());
  device.RunFrames(20);
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(done, 1);
  EXPECT_EQ(rt->anchoredPosition, Vector2(0, 47));
  EXPECT_NEAR(t->transform()->localScale().x, 1.4f, 1e-5);
  EXPECT_NEAR(t->color.a, 0.1f, 1e-5);
}

TEST_F(TweenTest, EndsQuietlyWhenItsObjectDiesAndKillCanComplete) {
  Image* flash = ui::CreateImage(root, "Flash", Color::white());
  int done = 0;
  Tweens::Fade(flash, 0, 1.0f).OnComplete([&] { ++done; });
  device.RunFrames(5);
  device.world().Destroy(flash->gameObject());
  // Runs well past the tween's 60 frames, so a survivor would have called back by now.
  device.RunFrames(120);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);

  Image* panel = ui::CreateImage(root, "Panel", Color::white());
  Tween t = Tweens::Fade(panel, 0.75f, 0.6f).OnComplete([&] { ++done; });
  device.RunFrames(3);
  t.Complete();
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(panel->color.a, 0.75f, 1e-5);
  Tweens::Fade(panel, 0.0f, 0.3f);
  // Counts one, as the completed fade is no longer active. No frame has run since the new fade was
  // made, so the alpha stays at 0.75.
  EXPECT_EQ(Tweens::Kill(panel), 1);
  device.RunFrames(30);
  EXPECT_NEAR(panel->color.a, 0.75f, 1e-5);
}

TEST_F(TweenTest, DelaysAndYoyoLoops) {
  Image* img = ui::CreateImage(root, "Pulse", Color::white());
  // Timeline in frames: 30 of delay, 30 growing to 2, 30 shrinking back. The way back counts as
  // the second loop.
  Tweens::Scale(img->gameObject(), {2, 2, 1}, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).SetLoops(2, true);
  device.RunFrames(30);
  EXPECT_NEAR(img->transform()->localScale().x, 1.0f, 1e-5);
  device.RunFrames(30);
  EXPECT_NEAR(img->transform()->localScale().x, 2.0f, 0.05f);
  // One frame more than the 30 needed, as slack for rounding in the summed time.
  device.RunFrames(31);
  EXPECT_NEAR(img->transform()->localScale().x, 1.0f, 1e-5);
}

}  // namespace
}  // namespace bf
