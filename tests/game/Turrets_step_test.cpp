// The order of a turret's step: a shot leaves with the barrel angle and the
// place of the previous frame, then the turret rides the ground, then it aims.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "game/Bullets.h"
#include "game/Player.h"
#include "game/Turrets.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

class TurretStepTest : public WorldTest {
 protected:
  TurretStepTest() { MakeGround(); }
};

TEST_F(TurretStepTest, FiresWithThePreviousAngleThenScrollsThenAims) {
  const struct {
    uint8_t Kind;
    int32_t PivotX, PivotY;
    int32_t ShotKind;
  } kinds[] = {{0, 37, 63, 1}, {1, 30, 78, 3}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(k.Kind));
    AddTurret(Form, 500, 490, 6, k.Kind);
    TGroundGun& t = *Form.Game.Turrets.At(1);
    ASSERT_EQ(t.TrunkAngle, -16);  // a new turret's angle
    // A ship straight above the aiming point (100 px ahead): the new angle is 0.
    if (!Form.Game.Player) {
      Form.Game.Player = new TPlayer(Form);
      Form.Game.Player->MoveEnabled = false;
    }
    Form.Game.Player->MidX = 396;
    Form.Game.Player->MidY = 200;
    SeedForFirstDraw(100, 1);  // this step fires

    StepFrames(1);

    TBullet* b = Form.Game.Bullets.At(1);
    ASSERT_NE(b, nullptr) << "the turret fired";
    // From the muzzle of the barrel at -16, 70 px from the pivot at X 500 (before the scroll).
    const double a = -16 * 2 * std::numbers::pi / 256;
    EXPECT_EQ(b->X, int32_t(std::sin(a) * 70 + (k.PivotX + 500)));
    EXPECT_EQ(b->Y, int32_t((k.PivotY + 490) - std::cos(a) * 70));
    EXPECT_EQ(b->Angle, -16 - 64);
    EXPECT_EQ(b->Kind, k.ShotKind);
    // Then the ground scrolled it (SpeedX -4 at factor 1) and it aimed from there.
    EXPECT_EQ(t.X, 496);
    EXPECT_EQ(t.TrunkAngle, 0);

    RemoveAllBullets(Form);
    RemoveAllTurrets(Form);
    Form.MDXSpriteEngine.PurgeDead();
  }
}

}  // namespace
}  // namespace selvira::testing
