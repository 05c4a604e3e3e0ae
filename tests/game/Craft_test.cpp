// Enemy craft: creation ranges, the movement patterns and the attacks.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/Bullets.h"
#include "game/Craft.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

class CraftTest : public WorldTest {
 protected:
  // A craft outside the registry (movement tests); no ammunition so it never fires.
  TMonster& Unarmed(uint8_t kind, int32_t x, int32_t y = 0) {
    auto* c = new TMonster(Form, 1, x, y, 6, kind);
    c->Ammo = 0;
    return *c;
  }
  // A registered craft, as the spawner makes them.
  TMonster& Registered(uint8_t kind, int32_t x, int32_t y = 0) {
    const int32_t slot = Form.Game.Monsters.FirstFree();
    AddMonster(Form, x, y, 6, kind);
    TMonster* c = Form.Game.Monsters.At(slot);
    EXPECT_NE(c, nullptr);
    return *c;
  }
};

struct TKindRange {
  uint8_t Kind;
  int32_t YMin, YMax;          // start Y range (inclusive)
  int32_t SpeedXMin, SpeedXMax;
  int32_t SpeedYMin, SpeedYMax;
  int32_t HitPoints;
  int32_t AmmoMin, AmmoMax;
  int32_t Flames, Flashes;
};

// Random start values stay inside their ranges and every value of a range occurs.
TEST_F(CraftTest, CreationDrawsEachKindsRanges) {
  const TKindRange kinds[] = {
      {0, 75, 479, -5, -5, 0, 0, 1, 10, 10, 1, 1},
      {1, 175, 339, -2, -2, 0, 0, 2, 10, 10, 0, 1},
      {2, 100, 399, -2, -2, -2, 1, 4, 5, 5, 2, 0},
      {3, 100, 399, -1, -1, -2, 1, 30, 1, 10, 5, 0},
      {4, 333, 333, -3, -2, -2, 1, 1, 0, 0, 1, 0},  // takes the given Y
      {5, 100, 399, -2, -2, 0, 0, 100, 100, 100, 2, 2},
  };
  for (const TKindRange& k : kinds) {
    SCOPED_TRACE(int(k.Kind));
    std::set<int32_t> ys, sxs, sys, ammos;
    for (int i = 0; i < 3000; ++i) {
      auto* c = new TMonster(Form, 1, 900, 333, 6, k.Kind);
      ASSERT_EQ(c->X, 900);
      ys.insert(int32_t(c->Y));
      sxs.insert(c->SpeedX);
      sys.insert(c->SpeedY);
      ammos.insert(c->Ammo);
      ASSERT_EQ(c->HitPoints, k.HitPoints);
      ASSERT_EQ(c->MaxHitPoints, k.HitPoints);
      ASSERT_FALSE(c->Dying);
      for (int f = 0; f < 5; ++f) ASSERT_EQ(c->Flames[size_t(f)] != nullptr, f < k.Flames);
      for (int f = 0; f < 2; ++f) {
        TMyImageSprite* flash = c->Flashes[size_t(f)];
        ASSERT_EQ(flash != nullptr, f < k.Flashes);
        if (flash) {
          EXPECT_FALSE(flash->Visible);
          EXPECT_TRUE(flash->HideAtAnimEnd);
        }
      }
      for (TMyImageSprite* f : c->Flames)
        if (f) f->Kill();
      for (TMyImageSprite* f : c->Flashes)
        if (f) f->Kill();
      c->Kill();
      if (i % 100 == 0) Form.MDXSpriteEngine.PurgeDead();
    }
    EXPECT_EQ(*ys.begin(), k.YMin);
    EXPECT_EQ(*ys.rbegin(), k.YMax);
    EXPECT_EQ(int32_t(ys.size()), k.YMax - k.YMin + 1);
    EXPECT_EQ(*sxs.begin(), k.SpeedXMin);
    EXPECT_EQ(*sxs.rbegin(), k.SpeedXMax);
    EXPECT_EQ(*sys.begin(), k.SpeedYMin);
    EXPECT_EQ(*sys.rbegin(), k.SpeedYMax);
    EXPECT_EQ(*ammos.begin(), k.AmmoMin);
    EXPECT_EQ(*ammos.rbegin(), k.AmmoMax);
    Form.MDXSpriteEngine.PurgeDead();
  }
}

TEST_F(CraftTest, BattleshipFlashesStandAboveTheHullAndKeepTheirZ) {
  TMonster& c = Unarmed(5, 900);
  ASSERT_NE(c.Flashes[1], nullptr);
  EXPECT_EQ(c.Flashes[0]->Z(), 7);
  EXPECT_EQ(c.Flashes[1]->Z(), 7);
  EXPECT_EQ(c.Flames[0]->Z(), 6);
  StepFrames(3);
  EXPECT_EQ(c.Flashes[0]->Z(), 7);
  // Parts are placed from the craft's position after its own move.
  EXPECT_DOUBLE_EQ(c.Flashes[1]->X, c.X + 22);
  EXPECT_DOUBLE_EQ(c.Flashes[1]->Y, c.Y + 36);
  EXPECT_DOUBLE_EQ(c.Flames[1]->X, c.X + 128);
}

TEST_F(CraftTest, CarrierParksAt500ForTenSecondsThenCreepsTo200) {
  TMonster& c = Unarmed(3, 510);
  c.SpeedY = 0;
  int32_t frame = 0;
  while (c.Phase == 0) {
    StepFrames(1);
    ASSERT_LT(++frame, 100);
  }
  EXPECT_EQ(c.X, 500);  // exactly, not 499
  EXPECT_EQ(c.SpeedX, 0);
  // 10000 ms of frame steps, counting the arrival frame: 667 frames at 15 ms.
  int32_t parked = 1;
  while (c.Phase == 1) {
    StepFrames(1);
    ASSERT_EQ(c.X, 500);
    ++parked;
    ASSERT_LT(parked, 2000);
  }
  EXPECT_EQ(parked, 667);
  EXPECT_EQ(c.SpeedX, -1);
  const double leaving = c.X;
  StepFrames(1);
  EXPECT_DOUBLE_EQ(c.X, leaving - 1);  // one pixel per frame
  while (c.Phase == 2) {
    StepFrames(1);
    ASSERT_GE(c.X, 200);
  }
  EXPECT_EQ(c.Phase, 3);
  EXPECT_EQ(c.X, 200);
  StepFrames(500);
  EXPECT_EQ(c.X, 200);  // parked for good
}

TEST_F(CraftTest, CarrierBobsBetween75And550) {
  TMonster& c = Unarmed(3, 900);
  c.Y = 76;
  c.SpeedY = -2;
  StepFrames(1);
  EXPECT_EQ(c.Y, 75);
  EXPECT_EQ(c.SpeedY, 2);
  c.Y = 550 - c.Height - 1;
  StepFrames(1);
  EXPECT_EQ(c.Y + c.Height, 550);
  EXPECT_EQ(c.SpeedY, -2);
}

TEST_F(CraftTest, BattleshipIsHeldAt450ThenWandersInsideItsBox) {
  TMonster& c = Unarmed(5, 460);
  while (c.Phase == 0) StepFrames(1);
  EXPECT_EQ(c.X, 450);  // 460 - 5 x 2, held there on arrival
  EXPECT_EQ(c.WanderTimer, 4000);  // the first heading is drawn on arrival
  // The box holds for every step; headings are redrawn every 4000 ms of steps.
  int32_t sinceHeading = 0;
  std::set<int32_t> headingGaps;
  double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
  for (int i = 0; i < 20000; ++i) {
    StepFrames(1);
    ++sinceHeading;
    if (c.WanderTimer == 4000) {
      headingGaps.insert(sinceHeading);
      sinceHeading = 0;
    }
    ASSERT_GE(c.X, 260);
    ASSERT_LE(c.X, 540);
    ASSERT_GE(c.Y, 82);
    ASSERT_LE(c.Y, 386);
    minX = std::min(minX, c.X), maxX = std::max(maxX, c.X);
    minY = std::min(minY, c.Y), maxY = std::max(maxY, c.Y);
  }
  EXPECT_EQ(headingGaps, std::set<int32_t>{267});  // ceil(4000 / 15)
  EXPECT_EQ(minX, 260);
  EXPECT_EQ(maxX, 540);
  EXPECT_EQ(minY, 82);
  EXPECT_EQ(maxY, 386);
}

TEST_F(CraftTest, BattleshipArrivalSetsExactly450) {
  TMonster& c = Unarmed(5, 451);
  StepFrames(1);  // 451 - 2 = 449 -> held at 450, then its first heading
  EXPECT_EQ(c.Phase, 1);
  EXPECT_EQ(c.X, 450);  // the new heading applies from the next frame
}

TEST_F(CraftTest, RocketBoatStaysWithin100And340) {
  for (double speed : {1.0, 85.0 / 60.0, 85.0 / 30.0}) {
    Form.SetSpeed(speed, int32_t(1000 / (85.0 / speed)));
    TMonster& c = Unarmed(2, 900);
    ASSERT_EQ(c.Height, 60);
    for (int i = 0; i < 5000; ++i) {
      StepFrames(1);
      ASSERT_GE(c.Y, 100);
      ASSERT_LE(c.Y, 340);
    }
    c.Kill();
  }
}

TEST_F(CraftTest, RocketBoatBouncesOffBothLimits) {
  TMonster& c = Unarmed(2, 900);
  c.DriftTimer = 100000;
  c.Y = 339;
  c.SpeedY = 2;
  StepFrames(1);
  EXPECT_EQ(c.Y, 340);
  EXPECT_EQ(c.SpeedY, -2);
  c.Y = 101;
  StepFrames(1);
  EXPECT_EQ(c.Y, 100);
  EXPECT_EQ(c.SpeedY, 2);
}

TEST_F(CraftTest, DriftRedrawsTheVerticalSpeedEverySecond) {
  TMonster& c = Unarmed(4, 900, 300);
  // 1000 ms at 15 ms per frame: the 67th step draws a new speed.
  StepFrames(66);
  EXPECT_EQ(c.DriftTimer, 10);
  StepFrames(1);
  EXPECT_EQ(c.DriftTimer, 1000);
}

TEST_F(CraftTest, SaucerWeavesOnItsSinePath) {
  EXPECT_DOUBLE_EQ(SaucerPathY(0, 0), 257.5);
  TMonster& c = Unarmed(1, 2);
  c.WaveOffset = 0;
  StepFrames(1);  // X 2 - 2 = 0
  EXPECT_EQ(c.X, 0);
  EXPECT_DOUBLE_EQ(c.Y, 257.5);
  // Across the screen it stays between 175 and 340.
  c.X = 900;
  for (int i = 0; i < 500; ++i) {
    StepFrames(1);
    ASSERT_GE(c.Y, 175);
    ASSERT_LE(c.Y, 340);
  }
  // A dying saucer keeps its height and drifts on.
  c.Dying = true;
  const double y = c.Y, x = c.X;
  StepFrames(5);
  EXPECT_EQ(c.Y, y);
  EXPECT_DOUBLE_EQ(c.X, x - 10);
}

TEST_F(CraftTest, FighterHoldsFireUntilItHasCrossed800) {
  TMonster& c = Registered(0, 900);
  while (c.X >= 800) {
    StepFrames(1);
    ASSERT_EQ(c.Ammo, 10);
    ASSERT_EQ(Form.Game.Bullets.UsedCount(), 0);
  }
  // On screen it fires with chance 1/100 per frame; within 2000 frames it empties.
  c.Y = 200;
  c.SpeedX = 0;
  for (int i = 0; i < 3000 && c.Ammo > 0; ++i) {
    StepFrames(1);
    for (int32_t s = 1; s <= 50; ++s)
      if (Form.Game.Bullets.Used(s)) RemoveBullet(Form, s);
  }
  EXPECT_EQ(c.Ammo, 0);
}

TEST_F(CraftTest, FighterShotLeavesItsNoseWithTheFlash) {
  TMonster& c = Registered(0, 700);
  c.Y = 201.7;
  c.Fire();
  TBullet* b = Form.Game.Bullets.At(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->X, 675);
  EXPECT_EQ(b->Y, 218);  // trunc(201.7 + 17)
  EXPECT_EQ(b->Side, 1);
  EXPECT_EQ(b->Kind, 0);
  EXPECT_EQ(b->Speed, -7);
  EXPECT_EQ(c.FireCooldown, 500);
  EXPECT_TRUE(c.Flashes[0]->Visible);
}

TEST_F(CraftTest, CarrierWithOneRoundLaunchesExactlyOneInterceptor) {
  TMonster& c = Registered(3, 600);
  c.Ammo = 1;
  c.Y = 150;
  c.SpeedY = 0;
  const int32_t slot = c.Slot;
  for (int i = 0; i < 3000; ++i) StepFrames(1);
  EXPECT_EQ(c.Ammo, 0);
  int32_t interceptors = 0;
  for (int32_t s = 1; s <= 10; ++s) {
    TMonster* m = Form.Game.Monsters.At(s);
    if (m && m->Kind == 4) ++interceptors;
  }
  EXPECT_EQ(interceptors, 1);
  // Launched 100 right of and 80 below the carrier's corner, at its Z.
  TMonster& carrier = *Form.Game.Monsters.At(slot);
  carrier.Ammo = 1;
  carrier.Fire();
  TMonster* launched = nullptr;
  for (int32_t s = 1; s <= 10; ++s) {
    TMonster* m = Form.Game.Monsters.At(s);
    if (m && m->Kind == 4 && m->X == std::trunc(carrier.X + 100)) launched = m;
  }
  ASSERT_NE(launched, nullptr);
  EXPECT_EQ(launched->Y, std::trunc(carrier.Y + 80));
  EXPECT_EQ(launched->Z(), carrier.Z());
  EXPECT_EQ(carrier.FireCooldown, 500);
}

TEST_F(CraftTest, BattleshipVolleyWithNoChanceStillWaits) {
  TMonster& c = Registered(5, 400);
  bool sawEmpty = false, sawFull = false;
  for (int i = 0; i < 400 && !(sawEmpty && sawFull); ++i) {
    c.FireCooldown = 0;
    c.Fire();
    EXPECT_EQ(c.FireCooldown, 1000);
    const int32_t shots = Form.Game.Bullets.UsedCount();
    if (shots == 0) sawEmpty = true;
    if (shots == 5) {
      sawFull = true;
      // The beam names its craft; the plasma balls fan out within +-32.
      bool beam = false;
      for (int32_t s = 1; s <= 50; ++s) {
        TBullet* b = Form.Game.Bullets.At(s);
        if (!b) continue;
        EXPECT_EQ(b->Z(), 7);
        if (b->Kind == 2) {
          beam = true;
          EXPECT_EQ(b->OwnerRef, c.Slot);
          EXPECT_EQ(b->X, std::trunc(c.X - 39));
        }
        if (b->Kind == 1) {
          EXPECT_GE(b->Angle, -32);
          EXPECT_LE(b->Angle, 31);
        }
      }
      EXPECT_TRUE(beam);
    }
    RemoveAllBullets(Form);
  }
  EXPECT_TRUE(sawEmpty);
  EXPECT_TRUE(sawFull);
}

TEST_F(CraftTest, DyingCraftNeverFires) {
  TMonster& c = Registered(0, 500);
  c.Dying = true;
  for (int i = 0; i < 2000; ++i) StepFrames(1);
  EXPECT_EQ(c.Ammo, 10);
}

}  // namespace
}  // namespace selvira::testing
