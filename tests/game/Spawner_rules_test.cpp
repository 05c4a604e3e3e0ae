// The spawners' chances row by row: each craft row's quotient and its place in
// the order of draws, each pick-up slot's weight, and the rows a battleship
// blocks as a carrier does.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

#include "game/Craft.h"
#include "game/GameFlow.h"
#include "game/Pickups.h"
#include "game/Spawner.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

class SpawnRulesTest : public WorldTest {
 protected:
  SpawnRulesTest() { MakeGround(); }
  TGameState& G() { return Form.Game; }

  // A seed whose draws of Random(range) satisfy `fits` (draw index, value) for
  // the first `count` draws; the generator is left seeded with it.
  uint32_t SeedForDraws(int32_t range, int count, const std::function<bool(int, int32_t)>& fits) {
    for (uint32_t seed = 1; seed < 20'000'000u; ++seed) {
      Form.Randomize(seed);
      bool ok = true;
      for (int i = 0; i < count && ok; ++i) ok = fits(i, Form.Random(range));
      if (ok) {
        Form.Randomize(seed);
        return seed;
      }
    }
    ADD_FAILURE() << "no seed found";
    return 0;
  }
  std::vector<int32_t> MonsterKinds() {
    std::vector<int32_t> kinds;
    for (int32_t s = 1; s <= 10; ++s)
      if (TMonster* m = G().Monsters.At(s)) kinds.push_back(m->Kind);
    return kinds;
  }
  std::vector<int32_t> PickupKinds() {
    std::vector<int32_t> kinds;
    for (int32_t s = 1; s <= 5; ++s)
      if (TBonus* b = G().Pickups.At(s)) kinds.push_back(b->Kind);
    return kinds;
  }
  void ClearField() {
    for (int32_t s = 1; s <= 10; ++s)
      if (G().Monsters.Used(s)) RemoveMonster(Form, s);
    RemoveAllPickups(Form);
    Form.MDXSpriteEngine.PurgeDead();
  }
};

// Level 7 allows every row; SpawnKindCount is 7. Row k draws the k-th number
// (the rows before it all missing); it creates its kind exactly when
// numerator div 7 > R.
TEST_F(SpawnRulesTest, EachCraftRowHasItsQuotientAndItsPlaceInTheOrder) {
  const struct {
    int Row;  // 0-based place in the order of draws
    int32_t Kind;
    int32_t Q;  // numerator div 7
  } rows[] = {
      {0, 0, 500 / 7}, {1, 1, 500 / 7}, {2, 2, 200 / 7}, {3, 3, 100 / 7}, {4, 5, 100 / 7},
  };
  for (const auto& row : rows) {
    for (int32_t r : {row.Q - 1, row.Q}) {
      SCOPED_TRACE(::testing::Message() << "kind " << row.Kind << ", R = " << r);
      StartLevel(Form, 7);
      Form.Screen.DialogKind = TDialogKind::None;
      G().KillsLeft = 100;
      G().MonsterTimer = 5000;
      SeedForDraws(10000, row.Row + 1, [&](int i, int32_t v) { return i < row.Row ? v >= rows[i].Q : v == r; });
      SpawnMonsters(Form);
      const std::vector<int32_t> made = MonsterKinds();
      if (r < row.Q) {
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.front(), row.Kind);
        EXPECT_EQ(G().Monsters.At(1)->X, 900);
        EXPECT_EQ(G().MonsterTimer, 0);
      } else {
        EXPECT_TRUE(made.empty() || made.front() != row.Kind);
      }
      ClearField();
    }
  }
}

// A battleship (kind 5) on the field holds back kinds 1, 2, 3 and 5 as a
// carrier (kind 3) does, with one draw per frame (kind 0's).
TEST_F(SpawnRulesTest, ABattleshipBlocksRowsAsACarrierDoes) {
  for (int32_t blocker : {3, 5}) {
    SCOPED_TRACE(::testing::Message() << "kind " << blocker);
    StartLevel(Form, 7);
    Form.Screen.DialogKind = TDialogKind::None;
    G().KillsLeft = 1000;
    AddMonster(Form, 600, 0, 6, uint8_t(blocker));
    ASSERT_EQ(G().CarrierPresent, blocker == 3);
    ASSERT_EQ(G().Kind5Present, blocker == 5);

    std::set<int32_t> kinds;
    for (int i = 0; i < 5000; ++i) {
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

    // One draw per blocked frame: the generator is where one draw leaves it.
    const uint32_t seed = SeedForDraws(10000, 1, [](int, int32_t v) { return v >= 71; });  // kind 0 misses
    Form.Random(10000);
    const int32_t next = Form.Random(1 << 30);
    Form.Randomize(seed);
    G().MonsterTimer = 2000;
    SpawnMonsters(Form);
    EXPECT_EQ(Form.Random(1 << 30), next);
    ClearField();
    ASSERT_FALSE(G().CarrierPresent || G().Kind5Present);
  }
}

// From level 4 on all ten slots are allowed: V = (500 div 10) x weight x 0.8,
// and slot k's draw creates its pick-up exactly when V >= R.
TEST_F(SpawnRulesTest, EachPickupSlotHasItsWeight) {
  const struct {
    int32_t Slot, Kind;
    int32_t MaxR;  // the largest draw that still creates: floor(40 x weight)
  } slots[] = {
      {1, 0, 20}, {2, 1, 20}, {3, 2, 20}, {4, 3, 20}, {5, 4, 24},
      {6, 7, 12}, {7, 8, 8},  {8, 9, 12}, {9, 5, 6},  {10, 6, 4},
  };
  const int32_t maxR[] = {20, 20, 20, 20, 24, 12, 8, 12, 6, 4};
  for (const auto& slot : slots) {
    for (int32_t r : {slot.MaxR, slot.MaxR + 1}) {
      SCOPED_TRACE(::testing::Message() << "slot " << slot.Slot << ", R = " << r);
      StartLevel(Form, 4);
      Form.Screen.DialogKind = TDialogKind::None;
      ASSERT_EQ(G().PickupKindCount, 10);
      G().PickupTimer = 5000;
      const int before = slot.Slot - 1;
      SeedForDraws(20000, slot.Slot, [&](int i, int32_t v) { return i < before ? v > maxR[i] : v == r; });
      SpawnPickups(Form);
      const std::vector<int32_t> made = PickupKinds();
      if (r <= slot.MaxR) {
        ASSERT_FALSE(made.empty());
        EXPECT_EQ(made.front(), slot.Kind);
        EXPECT_EQ(PickupSlotToKind(slot.Slot), slot.Kind);
      } else {
        EXPECT_TRUE(made.empty() || made.front() != slot.Kind);
      }
      ClearField();
    }
  }
}

}  // namespace
}  // namespace selvira::testing
