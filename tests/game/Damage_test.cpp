// The damage model: hit points, kill scores, kills counted toward the level,
// explosions and their sounds, and the end-of-level clear-out.
#include "support/GameplayFixture.h"

#include "game/Damage.h"

namespace selvira::testing {
namespace {

using DamageTest = GameplayTest;

// One row per craft kind: the score a kill adds, the one explosion sound expected, and how many
// flame and flash sprites that kind carries, so hiding them on death is checked on every part.
struct TKillCase {
  uint8_t Kind;
  int32_t Score;
  const char* Sound;
  int32_t Parts;  // flames and flashes the kind shows
};

// Each kind is killed from a score of 1000 with 7 kills left; kind 3, for instance, must end at
// 1150 with 6 left, and only kind 5 plays Explosion1.
TEST_F(DamageTest, KillScoresByCraftKind) {
  const TKillCase cases[] = {
      {0, 5, "Explosion2", 2},   {1, 10, "Explosion2", 1}, {2, 20, "Explosion2", 2},
      {3, 150, "Explosion2", 5}, {4, 5, "Explosion2", 1},  {5, 500, "Explosion1", 4},
  };
  StartPlaying();
  for (const TKillCase& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    Form.Game.Score = 1000;
    Form.Game.KillsLeft = 7;
    TMonster& craft = PlaceCraft(c.Kind, 600, 200);
    int32_t parts = 0;
    for (TMyImageSprite* p : craft.Flames) parts += p ? 1 : 0;
    for (TMyImageSprite* p : craft.Flashes) parts += p ? 1 : 0;
    // The part count is checked first, so a kind that grew or lost a part fails here rather than
    // passing the hide checks vacuously.
    ASSERT_EQ(parts, c.Parts);
    // Parts are forced visible so the checks after the kill prove the kill hid them, not that they
    // started hidden.
    for (TMyImageSprite* p : craft.Flames)
      if (p) p->Visible = true;
    for (TMyImageSprite* p : craft.Flashes)
      if (p) p->Visible = true;
    // Clearing the log lets PlayedSounds see only the sounds of this kill.
    Audio.Log.clear();

    // Damage equal to the full hit points is exactly lethal: HitPoints reaches 0 and the craft
    // turns dying.
    DamageMonster(craft, craft.HitPoints);
    EXPECT_EQ(Form.Game.Score, 1000 + c.Score);
    EXPECT_EQ(Form.Game.KillsLeft, 6);
    EXPECT_TRUE(craft.Dying);
    EXPECT_EQ(PlayedSounds(), std::vector<std::string>{c.Sound});
    EXPECT_EQ(craft.ImageItem, &Form.MDXImageList2.Lookup("Explosion"));
    EXPECT_TRUE(craft.HideAtAnimEnd);
    for (TMyImageSprite* p : craft.Flames)
      if (p) {
        EXPECT_FALSE(p->Visible);
      }
    for (TMyImageSprite* p : craft.Flashes)
      if (p) {
        EXPECT_FALSE(p->Visible);
      }

    // A dying craft hit again loses hit points but scores and counts nothing.
    DamageMonster(craft, 5);
    EXPECT_EQ(Form.Game.Score, 1000 + c.Score);
    EXPECT_EQ(Form.Game.KillsLeft, 6);
    // The kill left 0, so 5 more gives -5: hit points keep falling below zero once dying.
    EXPECT_EQ(craft.HitPoints, -5);
    EXPECT_EQ(CountPlayed(c.Sound), 1);
    // Every craft is removed per row so the next kind starts with an empty registry.
    RemoveAllMonsters(Form);
  }
}

// Nineteen hits of 5 take the battleship from 100 to 5 without a kill or score; the twentieth
// reaches 0 and adds its 500.
TEST_F(DamageTest, CraftSurvivesUntilItsHitPointsRunOut) {
  StartPlaying();
  TMonster& battleship = PlaceCraft(5, 600, 200);
  for (int32_t i = 0; i < 19; ++i) DamageMonster(battleship, 5);
  EXPECT_EQ(battleship.HitPoints, 5);
  EXPECT_FALSE(battleship.Dying);
  EXPECT_EQ(Form.Game.Score, 0);
  DamageMonster(battleship, 5);
  EXPECT_TRUE(battleship.Dying);
  EXPECT_EQ(Form.Game.Score, 500);
}

// The turret survives one hit of 1 and is destroyed by the second; a later hit on the wreck adds
// no score, and KillsLeft never moves.
TEST_F(DamageTest, TurretScoresTenOnceAndNeverCountsAKill) {
  StartPlaying();
  AddTurret(Form, 600, 490, 6, 0);
  TGroundGun& turret = *Form.Game.Turrets.At(1);
  const int32_t kills = Form.Game.KillsLeft;
  DamageTurret(turret, 1);
  EXPECT_FALSE(turret.Destroyed);
  EXPECT_EQ(Form.Game.Score, 0);
  DamageTurret(turret, 1);
  EXPECT_TRUE(turret.Destroyed);
  EXPECT_EQ(Form.Game.Score, 10);
  EXPECT_EQ(CountPlayed("Explosion2"), 1);
  DamageTurret(turret, 3);
  EXPECT_EQ(Form.Game.Score, 10);
  EXPECT_EQ(Form.Game.KillsLeft, kills);
}

// Both shots overlap the fighter in the same step; the first kills it and explodes, the craft then
// ignores the second, and only one kill score of 5 is added.
TEST_F(DamageTest, SecondBulletOnADyingCraftIsIgnoredByIt) {
  StartPlaying();
  TMonster& fighter = PlaceCraft(0, 500, 200);
  AddBullet(Form, 520, 210, 9, 0, 0, 1, 0, 0);
  AddBullet(Form, 530, 212, 9, 0, 0, 1, 0, 0);
  Steps(1);
  EXPECT_TRUE(fighter.Dying);
  EXPECT_EQ(fighter.HitPoints, -1);
  EXPECT_EQ(Form.Game.Score, 5);
  EXPECT_TRUE(Bullet(1).Exploded);
  EXPECT_FALSE(Bullet(2).Exploded);  // flies on
}

// With KillsLeft already 0, ClearLevel explodes every craft and turret without adding score, and
// removes bullets and pick-ups at once.
TEST_F(DamageTest, ClearLevelExplodesEverythingWithoutScore) {
  StartPlaying();
  UntilActive();
  Form.Game.Score = 70;
  Form.Game.KillsLeft = 0;
  PlaceCraft(0, 500, 100);
  PlaceCraft(2, 550, 200);
  PlaceCraft(5, 600, 300);
  AddTurret(Form, 700, 490, 6, 1);
  AddBullet(Form, 300, 300, 9, 10, 0, 0, 0, 0);
  AddBullet(Form, 320, 300, 9, 2, 0, 3, 1, 0);
  AddPickup(Form, 400, 200, 9, 2);
  // Clearing the log keeps the sound counts to what ClearLevel alone requests.
  Audio.Log.clear();

  ClearLevel(Form);
  EXPECT_TRUE(Form.Game.Clearing);
  EXPECT_EQ(Form.Game.Score, 70);
  EXPECT_EQ(Form.Game.KillsLeft, 0);
  EXPECT_EQ(Form.Game.Bullets.UsedCount(), 0);
  EXPECT_EQ(Form.Game.Pickups.UsedCount(), 0);
  for (int32_t s = 1; s <= 3; ++s) EXPECT_TRUE(Craft(s).Dying) << s;
  EXPECT_TRUE(Form.Game.Turrets.At(1)->Destroyed);
  // Four play requests; the wrapper stops a sound before replaying it.
  EXPECT_EQ(CountPlayed("Explosion2"), 3);
  EXPECT_EQ(CountPlayed("Explosion1"), 1);
  // The exploded objects stay registered until their explosions have ended.
  EXPECT_EQ(Form.Game.Monsters.UsedCount(), 3);
  EXPECT_EQ(Form.Game.Turrets.UsedCount(), 1);
  // The 200-frame cap ends the loop if an explosion never finishes.
  for (int32_t i = 0; i < 200 && Form.Game.Monsters.UsedCount() + Form.Game.Turrets.UsedCount() > 0; ++i)
    Frame();
  EXPECT_EQ(Form.Game.Monsters.UsedCount(), 0);
  EXPECT_EQ(Form.Game.Turrets.UsedCount(), 0);
  // The kind-5 flag drops only once that craft leaves the registry; no carrier was placed, so its
  // flag stays false.
  EXPECT_FALSE(Form.Game.CarrierPresent);
  EXPECT_FALSE(Form.Game.Kind5Present);
}

}  // namespace
}  // namespace selvira::testing
