// Level set-up and the three spawners: their tables, their integer
// arithmetic and the order of their random draws.
#include <gtest/gtest.h>

#include <set>

#include "game/Craft.h"
#include "game/Pickups.h"
#include "game/Spawner.h"
#include "game/Turrets.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

class SpawnerTest : public WorldTest {
 protected:
  SpawnerTest() { MakeGround(); }
  TGameState& G() { return Form.Game; }
  std::set<int32_t> MonsterKinds() {
    std::set<int32_t> kinds;
    for (int32_t s = 1; s <= 10; ++s)
      if (TMonster* m = G().Monsters.At(s)) kinds.insert(m->Kind);
    return kinds;
  }
};

TEST_F(SpawnerTest, LevelRules) {
  struct Case {
    int32_t Level;
    std::array<bool, 7> Spawn;  // monster kinds 0, 1, 2, 3, 5; turret kinds 0, 1
    int32_t SpawnKinds;
    std::set<int32_t> PickupSlots;
  } cases[] = {
      {1, {1, 0, 0, 0, 0, 0, 0}, 1, {1, 5, 6, 9, 10}},
      {2, {1, 1, 0, 0, 0, 0, 0}, 2, {1, 2, 5, 6, 7, 9, 10}},
      {3, {1, 1, 0, 0, 0, 1, 0}, 3, {1, 2, 3, 5, 6, 7, 8, 9, 10}},
      {4, {1, 1, 1, 0, 0, 1, 0}, 4, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {5, {1, 1, 1, 0, 0, 1, 1}, 5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {6, {1, 1, 1, 1, 0, 1, 1}, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {7, {1, 1, 1, 1, 1, 1, 1}, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {12, {1, 1, 1, 1, 1, 1, 1}, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Level);
    G().Clearing = true;
    Form.Screen.DialogKind = TDialogKind::None;
    StartLevel(Form, c.Level);
    EXPECT_EQ(Form.Screen.DialogKind, TDialogKind::LevelBanner);  // the level banner
    EXPECT_EQ(G().Level, c.Level);
    EXPECT_FALSE(G().Clearing);
    EXPECT_EQ(G().KillsLeft, 10 * c.Level);
    EXPECT_EQ(G().SpawnAllowed, c.Spawn);
    EXPECT_EQ(G().SpawnKindCount, c.SpawnKinds);
    std::set<int32_t> slots;
    for (int32_t s = 1; s <= 10; ++s)
      if (G().PickupAllowed[size_t(s)]) slots.insert(s);
    EXPECT_EQ(slots, c.PickupSlots);
    EXPECT_EQ(G().PickupKindCount, int32_t(c.PickupSlots.size()));
  }
}

// Level 1 over many frames: only fighters, no turrets, pick-ups of slots 1, 5, 6, 9, 10.
TEST_F(SpawnerTest, LevelOneMakesOnlyFightersAndItsPickups) {
  StartLevel(Form, 1);
  std::set<int32_t> kinds, pickupKinds;
  for (int i = 0; i < 20000; ++i) {
    SpawnTurrets(Form);
    SpawnMonsters(Form);
    SpawnPickups(Form);
    for (int32_t s = 1; s <= 10; ++s)
      if (TMonster* m = G().Monsters.At(s)) {
        kinds.insert(m->Kind);
        RemoveMonster(Form, s);
      }
    for (int32_t s = 1; s <= 5; ++s)
      if (TBonus* b = G().Pickups.At(s)) {
        pickupKinds.insert(b->Kind);
        EXPECT_EQ(b->X, 900);
        EXPECT_GE(b->Y, 100);
        EXPECT_LE(b->Y, 469);
        RemovePickup(Form, s);
      }
    ASSERT_EQ(G().Turrets.UsedCount(), 0);
    if (i % 64 == 0) Form.MDXSpriteEngine.PurgeDead();
  }
  EXPECT_EQ(kinds, std::set<int32_t>{0});
  // Kinds of slots 1, 5, 6, 9, 10: laser, shield, twin laser, mega bomb, life.
  EXPECT_EQ(pickupKinds, (std::set<int32_t>{0, 4, 7, 5, 6}));
}

// The turret chance is Q / 10000 with Q = numerator div SpawnKindCount;
// a draw R creates a turret exactly when Q > R.
TEST_F(SpawnerTest, TurretQuotientBoundaries) {
  struct Case {
    int32_t Level;
    bool Carrier, Kind5;
    int32_t Q;
  } cases[] = {
      {3, false, false, 166},  // 500 div 3
      {7, false, true, 21},    // 149 div 7
      {7, true, false, 35},    // 250 div 7
      {7, false, false, 71},   // 500 div 7
      {3, false, true, 49},    // 149 div 3: 150 would give 50
      {5, false, true, 29},    // 149 div 5: 150 would give 30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "level " << c.Level << " carrier " << c.Carrier << " kind5 "
                                      << c.Kind5);
    for (int32_t r : {c.Q - 1, c.Q}) {
      StartLevel(Form, c.Level);
      G().CarrierPresent = c.Carrier;
      G().Kind5Present = c.Kind5;
      G().TurretTimer = 5000;
      SeedForFirstDraw(10000, r);
      SpawnTurrets(Form);
      const bool made = G().Turrets.Used(1);
      EXPECT_EQ(made, r < c.Q) << "R = " << r;
      if (made) {
        EXPECT_EQ(G().Turrets.At(1)->Kind, 0);
        EXPECT_EQ(G().Turrets.At(1)->X, 900);
        EXPECT_EQ(G().Turrets.At(1)->Y, 490);
        EXPECT_EQ(G().TurretTimer, 0);
      }
      RemoveAllTurrets(Form);
    }
  }
}

TEST_F(SpawnerTest, TurretsWaitTwoSecondsAfterTheLastOne) {
  StartLevel(Form, 7);
  G().TurretTimer = 0;
  // 2000 ms is not enough: the timer must exceed it. No draws until then.
  for (int i = 0; i < 133; ++i) {
    Form.Randomize(99);
    SpawnTurrets(Form);
    Form.Randomize(99);
  }
  EXPECT_EQ(G().TurretTimer, 1995);
  EXPECT_EQ(G().Turrets.UsedCount(), 0);
}

// The rows after kind 0 need the field free of carriers and battleships, and
// a blocked row draws no random number.
TEST_F(SpawnerTest, CarrierOnTheFieldBlocksKinds1235) {
  StartLevel(Form, 7);
  G().KillsLeft = 1000;
  AddMonster(Form, 600, 0, 6, 3);
  ASSERT_TRUE(G().CarrierPresent);
  const int32_t carrierSlot = 1;
  std::set<int32_t> kinds;
  for (int i = 0; i < 20000; ++i) {
    G().MonsterTimer = 2000;
    SpawnMonsters(Form);
    for (int32_t s = 2; s <= 10; ++s)
      if (TMonster* m = G().Monsters.At(s)) {
        kinds.insert(m->Kind);
        RemoveMonster(Form, s);
      }
    if (i % 64 == 0) Form.MDXSpriteEngine.PurgeDead();
  }
  EXPECT_EQ(kinds, std::set<int32_t>{0});

  // Exactly one draw per frame while blocked: the generator is where one draw leaves it.
  Form.Randomize(7);
  Form.Random(10000);
  const int32_t expectedNext = Form.Random(1 << 30);
  Form.Randomize(7);
  G().MonsterTimer = 2000;
  SpawnMonsters(Form);
  EXPECT_EQ(Form.Random(1 << 30), expectedNext);

  // Once the carrier has left the registry every kind comes again.
  RemoveMonster(Form, carrierSlot);
  EXPECT_FALSE(G().CarrierPresent);
  kinds.clear();
  for (int i = 0; i < 50000; ++i) {
    G().MonsterTimer = 2000;
    SpawnMonsters(Form);
    for (int32_t s = 1; s <= 10; ++s)
      if (TMonster* m = G().Monsters.At(s)) {
        kinds.insert(m->Kind);
        RemoveMonster(Form, s);
      }
    if (i % 64 == 0) Form.MDXSpriteEngine.PurgeDead();
  }
  EXPECT_EQ(kinds, (std::set<int32_t>{0, 1, 2, 3, 5}));
}

TEST_F(SpawnerTest, NothingIsCreatedAfterTheLastKillOrWhileClearing) {
  struct Case {
    int32_t KillsLeft;
    bool Clearing;
    bool PickupsAndTurrets;  // still created (only craft stop at 0 kills)
  } cases[] = {{0, false, true}, {-1, false, true}, {5, true, false}, {0, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.KillsLeft << " " << c.Clearing);
    StartLevel(Form, 7);
    G().KillsLeft = c.KillsLeft;
    G().Clearing = c.Clearing;
    int32_t turrets = 0, pickups = 0;
    for (int i = 0; i < 5000; ++i) {
      SpawnTurrets(Form);
      SpawnMonsters(Form);
      SpawnPickups(Form);
      ASSERT_EQ(G().Monsters.UsedCount(), 0);
      turrets += G().Turrets.UsedCount();
      pickups += G().Pickups.UsedCount();
      RemoveAllTurrets(Form);
      RemoveAllPickups(Form);
      if (i % 64 == 0) Form.MDXSpriteEngine.PurgeDead();
    }
    EXPECT_EQ(turrets > 0, c.PickupsAndTurrets);
    EXPECT_EQ(pickups > 0, c.PickupsAndTurrets);
  }
}

// Level 1: V = (500 div 5) x 0.5 x 0.8 = 40 for slot 1, the first draw.
TEST_F(SpawnerTest, PickupChanceBoundaryAndDrawOrder) {
  for (int32_t r : {40, 41}) {
    StartLevel(Form, 1);
    G().PickupTimer = 5000;
    const uint32_t seed = SeedForFirstDraw(20000, r);
    SpawnPickups(Form);
    TBonus* b = G().Pickups.At(1);
    // Replay the generator: the height follows slot 1's draw only when created.
    Form.Randomize(seed);
    Form.Random(20000);
    if (r == 40) {
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->Kind, 0);
      EXPECT_EQ(b->Y, 100 + Form.Random(370));
      EXPECT_EQ(G().PickupTimer, 0);
    } else {
      EXPECT_TRUE(b == nullptr || b->Kind != 0);
    }
    RemoveAllPickups(Form);
    Form.MDXSpriteEngine.PurgeDead();
  }
}

TEST_F(SpawnerTest, FullRegistryLeavesTheTimerRunning) {
  StartLevel(Form, 1);
  G().KillsLeft = 100;
  for (int i = 0; i < 10; ++i) AddMonster(Form, 900, 0, 6, 0);
  G().MonsterTimer = 5000;
  for (int i = 0; i < 1000; ++i) SpawnMonsters(Form);
  EXPECT_EQ(G().MonsterTimer, 5000 + 1000 * kStepMs);
}

}  // namespace
}  // namespace selvira::testing
