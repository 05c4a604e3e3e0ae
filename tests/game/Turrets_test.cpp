// Ground turrets: aiming, firing from the muzzle, the flash, riding the ground.
#include <gtest/gtest.h>

#include "game/Bullets.h"
#include "game/Player.h"
#include "game/Turrets.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

TEST(TurretAim, AngleTowardTheTarget) {
  struct Case {
    double Dx, Dy;
    int32_t Angle;
  } cases[] = {
      {0, -100, 0},      // straight above
      {0, 100, 0},       // dx = 0 always gives 0
      {1000, 0, 64},     // level, right: horizontal
      {-1000, 0, -64},   // level, left
      {100, -100, 32},   // 45 degrees up-right
      {-100, -100, -32},
      {100, -173.2, 21},    // 21.33 truncated
      {-100, -173.2, -21},  // -21.33 truncated toward zero, not down
      {-100, 50, -64},   // below and left: clamped
      {100, 50, 64},     // below and right: clamped
      {-1, 1000, -64},
  };
  for (const Case& c : cases) EXPECT_EQ(TurretAngleTo(c.Dx, c.Dy), c.Angle) << c.Dx << ", " << c.Dy;
}

class TurretTest : public WorldTest {
 protected:
  TurretTest() { MakeGround(); }

  TGroundGun& Turret(uint8_t kind, int32_t x = 500, int32_t y = 490) {
    const int32_t slot = Form.Game.Turrets.FirstFree();
    AddTurret(Form, x, y, 6, kind);
    TGroundGun* t = Form.Game.Turrets.At(slot);
    EXPECT_NE(t, nullptr);
    return *t;
  }
  // A ship that never steps, with its centre where the test puts it.
  TPlayer& Ship(int32_t midX, int32_t midY) {
    if (!Form.Game.Player) {
      Form.Game.Player = new TPlayer(Form);
      Form.Game.Player->MoveEnabled = false;
    }
    Form.Game.Player->MidX = midX;
    Form.Game.Player->MidY = midY;
    return *Form.Game.Player;
  }
};

TEST_F(TurretTest, NewTurretPointsAtMinus16UntilItsFirstStep) {
  TGroundGun& t = Turret(0);
  EXPECT_EQ(t.TrunkAngle, -16);
  EXPECT_EQ(t.HitPoints, 2);
  EXPECT_EQ(t.MaxHitPoints, 2);
  EXPECT_FALSE(t.FlashOn);
  ASSERT_NE(t.GunFlash, nullptr);
  EXPECT_FALSE(t.GunFlash->Visible);
  EXPECT_EQ(t.GunFlash->X, 537);
  EXPECT_EQ(t.GunFlash->Y, 553);
  // The pivot is the same pixel of barrel and base.
  EXPECT_DOUBLE_EQ(t.PivotFracX, 37.0 / 74.0);
  EXPECT_DOUBLE_EQ(t.PivotFracY, 63.0 / 100.0);
  TGroundGun& l = Turret(1);
  EXPECT_EQ(l.GunFlash, nullptr);
  EXPECT_DOUBLE_EQ(l.PivotFracY, 78.0 / 105.0);
}

TEST_F(TurretTest, ShipStraightAheadOfTheLeadGivesAnUpwardShotAndFlashAtMinus63) {
  TGroundGun& t = Turret(0);
  // After the step the turret stands at 496; 100 px lead puts the target at dx 0.
  Ship(396, 200);
  StepFrames(1);
  EXPECT_EQ(t.X, 496);
  EXPECT_EQ(t.TrunkAngle, 0);
  RemoveAllBullets(Form);
  t.Fire();
  TBullet* b = Form.Game.Bullets.At(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->X, 496 + 37);
  EXPECT_EQ(b->Y, 490 - 7);
  EXPECT_EQ(b->Angle, -64);  // straight up in the bullet convention
  EXPECT_EQ(b->Kind, 1);
  EXPECT_EQ(b->Speed, 6);
  EXPECT_EQ(b->Side, 1);
  EXPECT_TRUE(t.FlashOn);
  EXPECT_EQ(t.FlashAngle(), -63);
}

TEST_F(TurretTest, ShipLevelAndFarRightGivesAHorizontalShot) {
  TGroundGun& t = Turret(1);
  Ship(1200, 490);
  StepFrames(1);
  EXPECT_EQ(t.TrunkAngle, 64);
  RemoveAllBullets(Form);
  t.Fire();
  TBullet* b = Form.Game.Bullets.At(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->Angle, 0);
  EXPECT_EQ(b->X, 496 + 30 + 70);
  EXPECT_EQ(b->Y, 490 + 78);
  EXPECT_EQ(b->Kind, 3);
  EXPECT_EQ(b->Speed, 5);
  EXPECT_FALSE(t.FlashOn);  // a launcher has no flash
}

TEST_F(TurretTest, ShipBelowTheTopEdgeAndLeftIsClampedAtMinus64) {
  TGroundGun& t = Turret(0);
  Ship(200, 520);
  StepFrames(1);
  EXPECT_EQ(t.TrunkAngle, -64);
}

TEST_F(TurretTest, FlashEndsWhenItsAnimationWraps) {
  TGroundGun& t = Turret(0);
  Ship(396, 200);
  t.Fire();
  t.Destroyed = true;  // no further random shots to restart it
  int32_t frames = 0;
  while (t.FlashOn && frames < 100) {
    StepFrames(1);
    ++frames;
  }
  // Four patterns at 0.3 pattern per frame: about 13 frames of flash.
  EXPECT_GE(frames, 12);
  EXPECT_LE(frames, 15);
}

TEST_F(TurretTest, RidesTheGroundAliveAndDestroyed) {
  TGroundGun& t = Turret(0, 900);
  Ship(100, 100);
  StepFrames(10);
  EXPECT_EQ(t.X, 860);
  t.Destroyed = true;
  RemoveAllBullets(Form);
  Form.SetSpeed(85.0 / 60.0, 16);
  StepFrames(3);
  EXPECT_NEAR(t.X, 860 - 3 * 4 * 85.0 / 60.0, 1e-9);
  // Destroyed turrets never fire.
  StepFrames(1000);
  EXPECT_EQ(Form.Game.Bullets.UsedCount(), 0);
}

TEST_F(TurretTest, FiresAboutOnceInAHundredFramesEvenRightOfTheScreen) {
  TGroundGun& t = Turret(0, 100000);  // far right, still firing
  Ship(100, 100);
  int32_t shots = 0;
  for (int i = 0; i < 10000; ++i) {
    StepFrames(1);
    shots += Form.Game.Bullets.UsedCount();
    RemoveAllBullets(Form);
  }
  (void)t;
  EXPECT_GT(shots, 70);
  EXPECT_LT(shots, 130);
}

// Barrel drawing: a picture that is key colour except a red bar above the
// pivot, on a base that is all key colour, so only the barrel shows.
class TurretDrawTest : public WorldTest {
 protected:
  static constexpr uint32_t kRed = 0xFF0000;
  TurretDrawTest() {
    std::vector<TArchivePicture> items = GamePictures();
    for (TArchivePicture& p : items) {
      if (p.Name == "GroundGunBase") p.Picture.Fill(0);
      if (p.Name == "GroundGunTrunk") {
        p.Picture.Fill(0);
        for (int32_t y = 0; y < 63; ++y)
          for (int32_t x = 35; x <= 39; ++x) p.Picture.SetPixel(x, y, kRed);
      }
    }
    Form.MDXImageList2.LoadItems(std::move(items));
    Form.MDXDraw.Initialize();
  }
  uint32_t Pixel(int32_t x, int32_t y) { return Form.MDXDraw.Surface()->Pixel(x, y); }
  void Draw(TGroundGun& t) {
    Form.MDXDraw.Surface()->Fill(0);
    t.Render();
  }
};

TEST_F(TurretDrawTest, BarrelTurnsClockwiseAboutThePivot) {
  ASSERT_NE(Form.MDXDraw.Surface(), nullptr);
  AddTurret(Form, 300, 300, 6, 0);
  TGroundGun& t = *Form.Game.Turrets.At(1);
  const int32_t px = 337, py = 363;  // the pivot on the surface
  t.TrunkAngle = 0;                   // up
  Draw(t);
  EXPECT_EQ(Pixel(px, py - 30), kRed);
  EXPECT_EQ(Pixel(px + 30, py), 0u);
  t.TrunkAngle = 64;  // a quarter turn clockwise: pointing right
  Draw(t);
  EXPECT_EQ(Pixel(px + 30, py), kRed);
  EXPECT_EQ(Pixel(px, py - 30), 0u);
  EXPECT_EQ(Pixel(px - 30, py), 0u);
  t.TrunkAngle = -64;  // pointing left
  Draw(t);
  EXPECT_EQ(Pixel(px - 30, py), kRed);
  // A destroyed turret shows no barrel.
  t.Destroyed = true;
  Draw(t);
  EXPECT_EQ(Pixel(px - 30, py), 0u);
}

}  // namespace
}  // namespace selvira::testing
