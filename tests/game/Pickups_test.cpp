// Pick-ups: drifting with the ground and pushed by the player's shots.
#include <gtest/gtest.h>

#include "game/Pickups.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

class PickupTest : public WorldTest {
 protected:
  PickupTest() { MakeGround(); }
  TBonus& Pickup(uint8_t kind) {
    AddPickup(Form, 500, 200, 9, kind);
    TBonus* b = Form.Game.Pickups.At(1);
    // EXPECT is used here because an ASSERT macro cannot return from a function that returns a
    // reference.
    EXPECT_NE(b, nullptr);
    return *b;
  }
};

TEST_F(PickupTest, DriftsLeftWithTheGround) {
  TBonus& b = Pickup(4);
  StepFrames(10);
  // The ground drift is 4 px per frame to the left: 10 frames take it from 500 to 460.
  EXPECT_EQ(b.X, 460);
  EXPECT_EQ(b.Y, 200);
}

// A push moves it right at 2 px per frame for 300 ms of frame steps.
TEST_F(PickupTest, PushMovesItRightFor300MsOfSteps) {
  struct Case {
    int32_t StepMs;
    int32_t PushedFrames;
  } cases[] = {{15, 20}, {16, 19}, {10, 30}, {12, 25}, {33, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.StepMs);
    Form.SetSpeed(1.0, c.StepMs);
    TBonus& b = Pickup(0);
    b.Push();
    for (int32_t i = 0; i < c.PushedFrames; ++i) {
      const double x = b.X;
      StepFrames(1, c.StepMs);
      ASSERT_EQ(b.X, x + 2) << "frame " << i;
    }
    const double x = b.X;
    StepFrames(1, c.StepMs);
    EXPECT_EQ(b.X, x - 4);
    EXPECT_EQ(b.PushSpeed, 0);
    // Removing and purging frees slot 1, so the next case's Pickup lands there again.
    RemovePickup(Form, b.Slot);
    Form.MDXSpriteEngine.PurgeDead();
  }
}

TEST_F(PickupTest, HitAgainWhilePushedStartsAFreshPush) {
  TBonus& b = Pickup(1);
  b.Push();
  StepFrames(15);
  b.Push();
  EXPECT_EQ(b.PushTime, 300);
  const double x = b.X;
  StepFrames(20);
  // The second push resets the timer, so all 20 frames gain 2 px each: 40 px.
  EXPECT_EQ(b.X, x + 40);
}

TEST_F(PickupTest, ScalesWithTheSpeedFactor) {
  Form.SetSpeed(85.0 / 60.0, 16);
  TBonus& b = Pickup(9);
  StepFrames(6);
  // The 4 px drift is scaled by the factor: 6 x 4 x 85 / 60 = 34 px.
  EXPECT_NEAR(b.X, 500 - 6 * 4 * 85.0 / 60.0, 1e-9);
}

}  // namespace
}  // namespace selvira::testing
