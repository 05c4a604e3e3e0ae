// Projectiles: velocity, flight, collision rules, sticking explosions, the
// rail beam's sweep, and references to craft that have left their registry.
#include "support/GameplayFixture.h"

namespace selvira::testing {
namespace {

using BulletsTest = GameplayTest;

struct TVelocityCase {
  int32_t Angle, Speed;
  int32_t WantX, WantY;
};

TEST(BulletVelocityTest, TruncatesTowardZero) {
  const TVelocityCase cases[] = {
      {-128, 3, -3, 0}, {20, -5, -4, -2}, {0, -7, -7, 0}, {64, 6, 0, 6},
      {-64, 6, 0, -6},  {10, 2, 1, 0},    {-15, 7, 6, -2}, {32, 10, 7, 7},
  };
  for (const TVelocityCase& c : cases) {
    int32_t x = 99, y = 99;
    BulletVelocity(c.Angle, c.Speed, x, y);
    EXPECT_EQ(x, c.WantX) << c.Angle << "/" << c.Speed;
    EXPECT_EQ(y, c.WantY) << c.Angle << "/" << c.Speed;
  }
}

TEST_F(BulletsTest, RocketAcceleratesTo7AndBendsDown) {
  StartPlaying();
  AddBullet(Form, 200, 200, 9, 2, 10, 3, 0, 0);
  TBullet& rocket = Bullet(1);
  EXPECT_EQ(rocket.AccelTimer, 100);
  ASSERT_NE(rocket.Flame, nullptr);
  // 100 ms: nine steps of 11, the tenth accelerates; then every fifth step (50 ms).
  std::vector<int32_t> accelSteps;
  int32_t speed = rocket.Speed;
  for (int32_t step = 1; step <= 40; ++step) {
    Steps(1);
    if (rocket.Speed != speed || rocket.AccelTimer == 50) {
      if (rocket.AccelTimer == 50) accelSteps.push_back(step);
      speed = rocket.Speed;
    }
    if (step == 29) {
      EXPECT_EQ(rocket.Speed, 6);
      EXPECT_EQ(rocket.Angle, 14);
    }
    if (step == 30) {
      EXPECT_EQ(rocket.Speed, 7);
      EXPECT_EQ(rocket.Angle, 15);
      // The velocity was computed with the angle before this step's increase.
      int32_t x = 0, y = 0;
      BulletVelocity(14, 7, x, y);
      EXPECT_EQ(rocket.StepX, x);
      EXPECT_EQ(rocket.StepY, y);
    }
  }
  ASSERT_GE(accelSteps.size(), 5u);
  EXPECT_EQ(accelSteps[0], 10);
  for (size_t i = 1; i < accelSteps.size(); ++i) EXPECT_EQ(accelSteps[i] - accelSteps[i - 1], 5);
  EXPECT_EQ(rocket.Speed, 7);  // never beyond
  // The flame rides 27 left of and 26 above the rocket.
  EXPECT_DOUBLE_EQ(rocket.Flame->X, rocket.X - 27);
  EXPECT_DOUBLE_EQ(rocket.Flame->Y, rocket.Y - 26);
}

TEST_F(BulletsTest, PlayerLaserRightOfTheFieldHitsNothing) {
  StartPlaying();
  TMonster& craft = PlaceCraft(3, 790, 200);
  AddBullet(Form, 801, 220, 9, 0, 0, 0, 0, 0);
  ASSERT_DOUBLE_EQ(craft.X, 790);
  Steps(1);
  EXPECT_EQ(craft.HitPoints, 30);
  EXPECT_FALSE(Bullet(1).Exploded);
}

TEST_F(BulletsTest, PlasmaBallOverlappingTwoCraftDamagesBoth) {
  StartPlaying();
  // Carriers hold still at X >= 500 (they only park when they pass 500).
  TMonster& a = PlaceCraft(3, 500, 200);
  TMonster& b = PlaceCraft(3, 510, 210);
  AddBullet(Form, 530, 220, 9, 0, 0, 1, 0, 0);
  Steps(1);
  EXPECT_EQ(a.HitPoints, 28);
  EXPECT_EQ(b.HitPoints, 28);
  TBullet& ball = Bullet(1);
  EXPECT_TRUE(ball.Exploded);
  EXPECT_FALSE(ball.CollisionEnabled);
  EXPECT_EQ(ball.StickMode, 2);
  EXPECT_EQ(ball.StickSlot, b.Slot);  // the one visited last
  // The explosion rides along with that craft.
  b.X += 50;
  Steps(1);
  EXPECT_DOUBLE_EQ(ball.X, b.X + ball.StickDX);
  EXPECT_DOUBLE_EQ(ball.Y, b.Y + ball.StickDY);
  EXPECT_EQ(a.HitPoints, 28);
}

TEST_F(BulletsTest, StickToCentresOnTheMidpoint) {
  StartPlaying();
  // Carrier 172 x 80 at (500, 200): centre (586, 240). Plasma ball 64 x 64 at
  // (550, 230): centre (582, 262). Midpoint (584, 251); the ball's corner then
  // sits 32 left and above it, relative to the craft: (52, 19).
  TMonster& craft = PlaceCraft(3, 500, 200);
  AddBullet(Form, 550, 230, 9, 0, 0, 1, 0, 0);
  Steps(1);
  TBullet& ball = Bullet(1);
  EXPECT_EQ(ball.StickDX, 52);
  EXPECT_EQ(ball.StickDY, 19);
  Steps(1);
  EXPECT_DOUBLE_EQ(ball.X, craft.X + 52);
  EXPECT_DOUBLE_EQ(ball.Y, craft.Y + 19);
}

TEST_F(BulletsTest, OpposingPlasmaBallsExplodeEachOther) {
  StartPlaying();
  AddBullet(Form, 400, 200, 9, 0, 0, 1, 0, 0);  // the player's
  AddBullet(Form, 420, 200, 6, 0, 0, 1, 1, 0);  // an enemy's
  TBullet& mine = Bullet(1);
  TBullet& theirs = Bullet(2);
  Steps(1);
  EXPECT_TRUE(mine.Exploded);
  EXPECT_TRUE(theirs.Exploded);
  EXPECT_EQ(mine.ImageItem, &Form.MDXImageList2.Lookup("PlasmaExplosion"));
  EXPECT_EQ(theirs.ImageItem, &Form.MDXImageList2.Lookup("PlasmaExplosion"));
  EXPECT_DOUBLE_EQ(mine.X, 400);
  EXPECT_EQ(mine.Z(), 9);
  EXPECT_DOUBLE_EQ(theirs.X, 420 - 32);
  EXPECT_EQ(theirs.Z(), 13);
  EXPECT_EQ(theirs.StepX, 0);
}

TEST_F(BulletsTest, SameSideShotsPassThroughEachOther) {
  StartPlaying();
  AddBullet(Form, 400, 200, 9, 0, 0, 1, 0, 0);
  AddBullet(Form, 420, 200, 9, 0, 0, 1, 0, 0);
  Steps(1);
  EXPECT_FALSE(Bullet(1).Exploded);
  EXPECT_FALSE(Bullet(2).Exploded);
}

TEST_F(BulletsTest, EnemyRocketOnTheGroundExplodesAndDriftsWithIt) {
  StartPlaying();
  AddBullet(Form, 400, 545, 6, 3, 64, 3, 1, 0);  // straight down at 3
  TBullet& rocket = Bullet(1);
  Steps(2);
  ASSERT_TRUE(rocket.Exploded);
  EXPECT_FALSE(rocket.FlameOn);
  EXPECT_EQ(rocket.Z(), 13);
  const double x = rocket.X;
  Steps(3);
  EXPECT_DOUBLE_EQ(rocket.X, x - 3 * 4);  // the ground's 4 pixels per frame
  EXPECT_EQ(rocket.ImageItem, &Form.MDXImageList2.Lookup("Explosion"));
}

struct TEnemyShotCase {
  uint8_t Kind;
  bool Shield;
  uint8_t WantState;
  bool WantRegistered;  // a rail beam is removed on contact, the others explode
};

TEST_F(BulletsTest, EnemyShotHittingTheActiveShip) {
  const TEnemyShotCase cases[] = {
      {1, true, 1, true}, {1, false, 2, true}, {0, false, 2, true}, {2, true, 1, false},
      {2, false, 2, false}, {3, true, 1, true}};
  for (const TEnemyShotCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(c.Kind) << " shield " << c.Shield);
    StartPlaying();
    UntilActive();
    Player().X = 300;
    Player().Y = 300;
    if (c.Shield) Player().ActivatePickup(4);
    // An enemy beam needs the battleship that fires it.
    const int32_t owner = c.Kind == 2 ? PlaceCraft(5, 600, 400).Slot : 0;
    AddBullet(Form, 340, 310, 6, 0, 0, c.Kind, 1, owner);
    TBullet& shot = Bullet(1);
    Form.MDXSpriteEngine.Move(kStepMs);  // looked at before the purge frees a removed beam
    EXPECT_EQ(Player().State, c.WantState);
    EXPECT_EQ(Form.Game.Bullets.Used(1), c.WantRegistered);
    EXPECT_FALSE(shot.CollisionEnabled);
    if (c.WantRegistered) {
      EXPECT_EQ(shot.StickMode, 1);
      EXPECT_TRUE(shot.Exploded);
    }
    Form.MDXSpriteEngine.PurgeDead();
    Form.LeaveGame();
  }
}

TEST_F(BulletsTest, RailBeamDamagesEachCraftOnceAndANewBeamAgain) {
  StartPlaying();
  Player().X = 100;
  Player().Y = 200;
  // Two carriers on the beam's line (y 218..226), far enough apart.
  TMonster& a = PlaceCraft(3, 500, 180);
  TMonster& b = PlaceCraft(3, 560, 180);
  Player().FireWeapon(3);
  ASSERT_EQ(Bullet(1).Kind, 2);
  const int32_t slot = Bullet(1).Slot;
  Steps(22);
  EXPECT_EQ(a.HitPoints, 25);
  EXPECT_EQ(b.HitPoints, 25);
  EXPECT_EQ(a.RailHitBy, slot);
  EXPECT_EQ(b.RailHitBy, slot);
  Steps(8);
  // At its full length (400 beyond the gun) the beam is removed, which frees
  // the craft for the next beam.
  EXPECT_FALSE(Form.Game.Bullets.Used(slot));
  EXPECT_EQ(a.RailHitBy, 0);
  EXPECT_EQ(b.RailHitBy, 0);

  Player().FireCooldown = 0;
  Player().FireWeapon(3);
  ASSERT_EQ(Form.Game.Bullets.At(slot)->Kind, 2);  // the same slot again
  Steps(30);
  EXPECT_EQ(a.HitPoints, 20);
  EXPECT_EQ(b.HitPoints, 20);
}

TEST_F(BulletsTest, RailBeamTouchingATurretDamagesItOnceAndKeepsSweeping) {
  StartPlaying();
  Player().X = 100;
  Player().Y = 200;
  AddTurret(Form, 900, 490, 6, 0);
  TGroundGun& turret = *Form.Game.Turrets.At(1);
  turret.X = 240;
  turret.Y = 150;
  TMonster& craft = PlaceCraft(3, 500, 180);
  AddBullet(Form, 208, 218, 9, 16, 0, 2, 0, 0);
  TBullet& beam = Bullet(1);
  Steps(1);
  EXPECT_TRUE(turret.Destroyed);
  EXPECT_EQ(Form.Game.Score, 10);
  EXPECT_FALSE(beam.CollisionEnabled);
  EXPECT_FALSE(beam.Exploded);
  Steps(20);
  EXPECT_EQ(craft.HitPoints, 25);
}

TEST_F(BulletsTest, DestroyedShipTakesItsBeamsAlong) {
  StartPlaying();
  UntilActive();
  AddBullet(Form, 300, 200, 9, 16, 0, 2, 0, 0);  // the player's beam
  AddBullet(Form, 300, 260, 9, 0, 0, 1, 0, 0);   // a player plasma ball
  AddBullet(Form, 500, 400, 6, 0, 0, 2, 1, 0);   // an enemy beam
  Player().X = 30;
  Player().Destroy();
  EXPECT_FALSE(Form.Game.Bullets.Used(1));
  EXPECT_TRUE(Form.Game.Bullets.Used(2));
  EXPECT_TRUE(Form.Game.Bullets.Used(3));
}

// --- references to craft and turrets that have left their registry ---

TEST_F(BulletsTest, StuckExplosionStaysWhenItsCraftIsSweptAndIgnoresTheNextCraftInTheSlot) {
  StartPlaying();
  TMonster& first = PlaceCraft(3, 500, 200);
  const int32_t slot = first.Slot;
  AddBullet(Form, 530, 220, 9, 0, 0, 1, 0, 0);
  TBullet& ball = Bullet(1);
  Steps(1);
  ASSERT_EQ(ball.StickMode, 2);
  ASSERT_EQ(ball.StickSlot, slot);
  const double x = ball.X, y = ball.Y;

  // The craft leaves the field and the sweep removes it; a new craft takes its slot.
  first.Y = -100;
  SweepRegistries(Form);
  ASSERT_FALSE(Form.Game.Monsters.Used(slot));
  Form.MDXSpriteEngine.PurgeDead();  // the old craft is freed
  TMonster& second = PlaceCraft(0, 100, 400);
  ASSERT_EQ(second.Slot, slot);

  Steps(3);
  EXPECT_DOUBLE_EQ(ball.X, x);
  EXPECT_DOUBLE_EQ(ball.Y, y);
  // It still finishes its animation and is then swept.
  for (int32_t i = 0; i < 200 && Form.Game.Bullets.Used(1); ++i) Frame();
  EXPECT_FALSE(Form.Game.Bullets.Used(1));
}

TEST_F(BulletsTest, StuckExplosionStaysWhenItsTurretIsRemoved) {
  StartPlaying();
  AddTurret(Form, 900, 490, 6, 1);
  TGroundGun& turret = *Form.Game.Turrets.At(1);
  turret.X = 400;
  turret.Y = 300;
  turret.HitPoints = 100;  // survives the hit
  AddBullet(Form, 410, 320, 9, 0, 0, 3, 0, 0);
  TBullet& rocket = Bullet(1);
  Steps(1);
  ASSERT_EQ(rocket.StickMode, 3);
  RemoveTurret(Form, 1);
  Form.MDXSpriteEngine.PurgeDead();
  AddTurret(Form, 100, 100, 6, 0);
  const double x = rocket.X;
  Steps(2);
  EXPECT_DOUBLE_EQ(rocket.X, x);
}

TEST_F(BulletsTest, EnemyBeamIsRemovedWithItsCraftAndNeverFollowsTheNextOne) {
  StartPlaying();
  TMonster& owner = PlaceCraft(5, 600, 200);
  const int32_t slot = owner.Slot;
  AddBullet(Form, 561, 246, 7, -10, 0, 2, 1, slot);
  TBullet& beam = Bullet(1);
  EXPECT_EQ(beam.ImageItem, &Form.MDXImageList2.Lookup("RailBulletR"));
  Steps(3);
  EXPECT_TRUE(Form.Game.Bullets.Used(1));

  RemoveMonster(Form, slot);
  Form.MDXSpriteEngine.PurgeDead();
  TMonster& next = PlaceCraft(0, 700, 100);
  ASSERT_EQ(next.Slot, slot);
  // Drawing before the next step must not touch the new craft either.
  Form.MDXSpriteEngine.Draw();
  Steps(1);
  EXPECT_FALSE(Form.Game.Bullets.Used(1));
}

TEST_F(BulletsTest, EnemyBeamEndsAtFullLengthFromItsGun) {
  StartPlaying();
  TMonster& owner = PlaceCraft(5, 600, 200);
  AddBullet(Form, 561, 246, 7, -10, 0, 2, 1, owner.Slot);
  // The head leaves the gun (x 561) at 10 per frame. The length is checked
  // before the move: at x 161 (400 from the gun) it stays, at 151 it is removed.
  Steps(41);
  EXPECT_TRUE(Form.Game.Bullets.Used(1));
  Steps(1);
  EXPECT_FALSE(Form.Game.Bullets.Used(1));
}

}  // namespace
}  // namespace selvira::testing
