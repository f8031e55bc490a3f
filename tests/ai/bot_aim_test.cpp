// The aim model on its own: nothing before the reaction delay, an error inside the spread
// that narrows while the bot keeps tracking, and difficulty settings that rank as they should.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/bot_aim.h"

namespace bf {
namespace {

// Drives the aim model by hand, with made-up times and a seeded random source and no device or
// scene. The first test acquires at time 10 and then calls AimAt in rising time order, measuring
// each result against the exact direction to the target. The other tests read the difficulty
// settings, the difficulty parser and LookAngles by themselves.
TEST(BotAimTest, ReactsOnlyAfterItsDelayAndStaysInsideItsSpreadAsItNarrows) {
  for (BotDifficulty d : {BotDifficulty::Easy, BotDifficulty::Normal, BotDifficulty::Hard}) {
    BotSkill skill = BotSkill::For(d);
    BotAim aim(skill);
    RandomSource random(3);
    aim.Acquire(10.0f, random);
    EXPECT_FALSE(aim.Reacted(10.0f + skill.reactionDelay * 0.9f)) << BotDifficultyName(d);
    EXPECT_TRUE(aim.Reacted(10.0f + skill.reactionDelay + 1e-3f)) << BotDifficultyName(d);
    Vector3 eye{0, 1.6f, 0}, target{3, 1.2f, 20};
    float worst = 0;
    // Here t counts from the end of the reaction delay, so the first sample falls where the spread
    // is widest and the last ones where it has narrowed.
    for (float t = 0; t < 4.0f; t += 0.01f) {
      float now = 10.0f + skill.reactionDelay + t;
      float off = Vector3::Angle(aim.AimAt(eye, target, now, random).Direction(), target - eye);
      EXPECT_LE(off, aim.Spread(now) + 1e-3f) << BotDifficultyName(d) << " at " << t;
      worst = std::max(worst, off);
    }
    // Asked after the loop has already run to later times, so Spread has to follow from the time
    // it is given and not from the latest AimAt call.
    EXPECT_NEAR(aim.Spread(10.0f + skill.reactionDelay), skill.aimSpread, 1e-4f);
    EXPECT_NEAR(aim.Spread(20.0f), skill.settledSpread, 1e-4f);
    EXPECT_GT(worst, skill.settledSpread * 0.2f) << "the hand never holds perfectly still";
  }
}

TEST(BotAimTest, HarderBotsNoticeSoonerTurnFasterAndAimTighter) {
  BotSkill e = BotSkill::For(BotDifficulty::Easy), n = BotSkill::For(BotDifficulty::Normal),
           h = BotSkill::For(BotDifficulty::Hard);
  EXPECT_GT(e.reactionDelay, n.reactionDelay);
  EXPECT_GT(n.reactionDelay, h.reactionDelay);
  EXPECT_GT(e.aimSpread, n.aimSpread);
  EXPECT_GT(n.aimSpread, h.aimSpread);
  EXPECT_LT(e.turnSpeed, n.turnSpeed);
  EXPECT_LT(n.turnSpeed, h.turnSpeed);
  EXPECT_EQ(ParseBotDifficulty("HARD"), BotDifficulty::Hard);
  EXPECT_EQ(ParseBotDifficulty("easy"), BotDifficulty::Easy);
  // An unknown word gives nullopt, not some default difficulty, so the caller decides what to do
  // with it.
  EXPECT_EQ(ParseBotDifficulty("insane"), std::nullopt);
}

TEST(BotAimTest, LookAnglesRoundTrip) {
  for (Vector3 d : {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{-1, 1, -1}, Vector3{0.2f, -0.5f, -3}}) {
    LookAngles a = LookAngles::Of(d);
    EXPECT_LT(Vector3::Angle(a.Direction(), d), 0.01f);
  }
  // Fixes the signs: yaw grows from +z towards +x, and pitch is positive upwards, so {0, 1, 1},
  // rising as much as it goes forward, gives 45.
  EXPECT_NEAR(LookAngles::Of({1, 0, 0}).yaw, 90.0f, 1e-4f);
  EXPECT_NEAR(LookAngles::Of({0, 1, 1}).pitch, 45.0f, 1e-4f);
}

}  // namespace
}  // namespace bf
