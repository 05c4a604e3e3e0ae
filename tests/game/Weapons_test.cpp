// The ship's weapons: volley rhythm, fire patterns, the full bullet registry,
// slot expiry and the shield.
#include "support/GameplayFixture.h"

namespace selvira::testing {
namespace {

using WeaponsTest = GameplayTest;

TEST_F(WeaponsTest, LaserHeldAt85FpsFiresEvery28Frames) {
  StartPlaying();
  Form.Screen.SpaceHeld = true;
  std::vector<int32_t> volleyFrames;
  for (int32_t frame = 0; frame < 120; ++frame) {
    const int32_t before = CountPlayed("Laser");
    Frame();
    if (CountPlayed("Laser") > before) volleyFrames.push_back(frame);
  }
  ASSERT_GE(volleyFrames.size(), 4u);
  for (size_t i = 1; i < volleyFrames.size(); ++i)
    EXPECT_EQ(volleyFrames[i] - volleyFrames[i - 1], 28) << "volley " << i;
  // Each volley is one laser bolt from (X + 107, Y + 20), flying right at 10.
  EXPECT_EQ(Form.Game.Bullets.UsedCount(), int32_t(volleyFrames.size()));
  const TBullet& first = Bullet(1);
  EXPECT_EQ(first.Kind, 0);
  EXPECT_EQ(first.Side, 0);
  EXPECT_EQ(first.StepX, 10);
  EXPECT_EQ(first.StepY, 0);
  EXPECT_EQ(first.Z(), 9);
}

TEST_F(WeaponsTest, FullBulletRegistryStillPlaysTheSoundShowsTheFlashAndWaits) {
  StartPlaying();
  // Fifty enemy bolts standing right of the field, where they hit nothing.
  for (int32_t i = 0; i < 50; ++i) AddBullet(Form, 1000, 100 + i, 9, 0, 0, 0, 1, 0);
  ASSERT_EQ(Form.Game.Bullets.FirstFree(), 0);
  AddBullet(Form, 1000, 100, 9, 0, 0, 0, 1, 0);  // refused without harm

  Player().FireWeapon(0);
  EXPECT_EQ(CountPlayed("Laser"), 1);
  EXPECT_TRUE(Form.Game.MuzzleFlash->Visible);
  EXPECT_EQ(Player().FireCooldown, 300);
  for (int32_t s = 1; s <= 50; ++s) EXPECT_EQ(Bullet(s).X, 1000) << s;

  // The cool-down holds the next volley back.
  Player().FireWeapon(0);
  EXPECT_EQ(CountPlayed("Laser"), 1);
}

struct TPatternCase {
  uint8_t Pattern;
  const char* Sound;
  bool Flash;
  std::vector<TShot> Shots;  // DX, DY, kind, angle, speed
};

TEST_F(WeaponsTest, EachPatternFiresItsBulletsFromTheShip) {
  const std::vector<TPatternCase> cases = {
      {0, "Laser", true, {{107, 20, 0, 0, 10}}},
      {1, "Plasma", true, {{90, -10, 1, 0, 6}}},
      {2, "Rocket", false, {{58, 50, 3, 10, 2}}},
      {3, "Rail", false, {{108, 18, 2, 0, 16}}},
      {4, "Laser2", true, {{107, 10, 0, 0, 10}, {107, 30, 0, 0, 10}}},
      {5, "Plasma", true, {{90, -10, 1, -15, 7}, {90, -10, 1, 0, 6}, {90, -10, 1, 15, 7}}},
      {6, "Rocket", false, {{58, 50, 3, 10, 2}, {58, 36, 3, 0, 2}}},
  };
  StartPlaying();
  for (const TPatternCase& c : cases) {
    SCOPED_TRACE(int(c.Pattern));
    RemoveAllBullets(Form);
    Form.MDXSpriteEngine.PurgeDead();
    Audio.Log.clear();
    Form.Game.MuzzleFlash->Visible = false;
    Player().X = 100.7;
    Player().Y = 200.2;
    Player().FireCooldown = 0;
    Player().FireWeapon(c.Pattern);
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{c.Sound});
    EXPECT_EQ(Form.Game.MuzzleFlash->Visible, c.Flash);
    ASSERT_EQ(Form.Game.Bullets.UsedCount(), int32_t(c.Shots.size()));
    for (size_t i = 0; i < c.Shots.size(); ++i) {
      const TShot& s = c.Shots[i];
      const TBullet& b = Bullet(int32_t(i) + 1);
      EXPECT_EQ(b.X, int32_t(100.7 + s.DX)) << i;
      EXPECT_EQ(b.Y, int32_t(200.2 + s.DY)) << i;
      EXPECT_EQ(b.Kind, s.Kind) << i;
      EXPECT_EQ(b.Angle, s.Angle) << i;
      EXPECT_EQ(b.Speed, s.Speed) << i;
      EXPECT_EQ(b.Side, 0) << i;
      EXPECT_EQ(b.OwnerRef, 0) << i;
    }
  }
}

TEST_F(WeaponsTest, NoVolleyWhileWarping) {
  StartPlaying();
  Player().Warping = true;
  Player().FireWeapon(0);
  EXPECT_EQ(CountPlayed("Laser"), 0);
  EXPECT_EQ(Form.Game.Bullets.UsedCount(), 0);
  EXPECT_EQ(Player().FireCooldown, 0);
}

TEST_F(WeaponsTest, WeaponAndShieldSlots) {
  StartPlaying();
  TPlayer& p = Player();
  p.UpdateWeapons();  // the first update switches the laser on
  EXPECT_TRUE(p.SlotActive[1]);

  p.ActivatePickup(1);  // plasma replaces the laser
  EXPECT_FALSE(p.SlotActive[1]);
  EXPECT_TRUE(p.SlotActive[2]);
  EXPECT_EQ(p.SlotTime[2], 15000);

  p.ActivatePickup(4);  // the shield leaves the weapon alone
  EXPECT_TRUE(p.SlotActive[2]);
  EXPECT_TRUE(p.SlotActive[5]);
  EXPECT_EQ(p.SlotTime[5], 5000);
  EXPECT_TRUE(Form.Game.ShieldSprite->Visible);

  p.ActivatePickup(9);  // twin rocket: plasma off at once, shield stays
  EXPECT_FALSE(p.SlotActive[2]);
  EXPECT_TRUE(p.SlotActive[8]);
  EXPECT_TRUE(p.SlotActive[5]);

  p.UpdateWeapons();  // the HUD, drawn after this, shows 14 seconds
  EXPECT_EQ(p.SlotTime[8], 15000 - kStepMs);

  p.DropAll();
  for (int32_t slot = 1; slot <= 8; ++slot) EXPECT_FALSE(p.SlotActive[slot]) << slot;
  EXPECT_FALSE(Form.Game.ShieldSprite->Visible);
}

TEST_F(WeaponsTest, ShieldRunsOutAfter5000MsOfStepsAndTheWeaponAfter15000) {
  StartPlaying();
  TPlayer& p = Player();
  p.ActivatePickup(4);
  p.ActivatePickup(1);
  // 5000 / 11: 454 steps down to 6, the 455th is refused and switches off.
  for (int32_t i = 0; i < 454; ++i) p.UpdateWeapons();
  EXPECT_TRUE(p.SlotActive[5]);
  p.UpdateWeapons();
  EXPECT_FALSE(p.SlotActive[5]);
  EXPECT_FALSE(Form.Game.ShieldSprite->Visible);
  // 15000 / 11: 1363 steps to 7, the 1364th switches the plasma off; the laser
  // comes back in the next update.
  for (int32_t i = 455; i < 1363; ++i) p.UpdateWeapons();
  EXPECT_TRUE(p.SlotActive[2]);
  p.UpdateWeapons();
  EXPECT_FALSE(p.SlotActive[2]);
  EXPECT_FALSE(p.SlotActive[1]);
  p.UpdateWeapons();
  EXPECT_TRUE(p.SlotActive[1]);
  EXPECT_EQ(p.SlotTime[1], 15000 - kStepMs);
}

}  // namespace
}  // namespace selvira::testing
