// The heads-up display: icon choice, seconds, life icons.
#include <gtest/gtest.h>

#include "framework/PictureList.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "world/WorldFixture.h"

namespace selvira::testing {
namespace {

// Builds the nine slot flags indexed directly by slot number, with only the listed slots set.
std::array<bool, 9> Active(std::initializer_list<int32_t> slots) {
  std::array<bool, 9> a{};
  for (int32_t s : slots) a[size_t(s)] = true;
  return a;
}

TEST(HudIcon, ShowsTheLastWeaponFoundElseTheShieldNeverTheLaser) {
  struct Case {
    std::initializer_list<int32_t> Slots;
    int32_t Icon;
  } cases[] = {
      {{}, 0},
      {{1}, 0},            // the default laser alone: "Null"
      {{1, 5}, 5},         // shield and only the laser: the shield
      {{2, 5}, 2},         // shield and plasma: the plasma
      {{5, 8}, 8},
      {{2, 3, 4}, 4},      // the last one found wins
      {{4, 6}, 6},         // 6..8 come after 2..4
      {{2, 7}, 7},
      {{1, 2, 3, 4, 5, 6, 7, 8}, 8},
  };
  // Spells the slots out so a failure names the case.
  for (const Case& c : cases) {
    std::string name;
    for (int32_t s : c.Slots) name += std::to_string(s) + " ";
    EXPECT_EQ(HudIconSlot(Active(c.Slots)), c.Icon) << name;
  }
}

// Seconds are truncated, not rounded, and zero-padded to two digits: 14999 ms gives "14" and 999
// ms gives "00".
TEST(HudSeconds, TensThenUnits) {
  struct Case {
    int32_t Ms;
    const char* Text;
  } cases[] = {{15000, "15"}, {14999, "14"}, {9000, "09"}, {999, "00"}, {0, "00"}, {5000, "05"},
               {10000, "10"}, {59999, "59"}};
  for (const Case& c : cases) EXPECT_EQ(HudSecondsText(c.Ms), c.Text) << c.Ms;
}

class HudTest : public WorldTest {
 protected:
  // Creates life icons 1..3 spaced 37 apart from x 336 and a weapon icon centred on (567, 39).
  // Movement is disabled so the player stays put while DrawHud reads its slots.
  HudTest() {
    TSpriteEngine& e = Form.MDXSpriteEngine.Engine();
    for (int32_t i = 1; i <= 3; ++i)
      Form.Game.LifeIcons[size_t(i)] = TMyImageSprite::CreateAt(e, 2, "PanelLife", 336 + 37 * (i - 1), 41, 10);
    Form.Game.WeaponIcon = TMyImageSprite::CreateCentred(e, 2, "Null", 567, 39, 10);
    Form.Game.Player = new TPlayer(Form);
    Form.Game.Player->MoveEnabled = false;
  }
  std::string IconName() const { return Form.Game.WeaponIcon->ImageItem->Name(); }
};

TEST_F(HudTest, LifeIconsFollowLives) {
  struct Case {
    int32_t Lives;
    bool Shown[3];
  } cases[] = {{0, {0, 0, 0}}, {1, {1, 0, 0}}, {2, {1, 1, 0}}, {3, {1, 1, 1}}, {5, {1, 1, 1}}, {-2, {0, 0, 0}}};
  for (const Case& c : cases) {
    Form.Game.Lives = c.Lives;
    DrawHud(Form);
    for (int32_t i = 1; i <= 3; ++i)
      EXPECT_EQ(Form.Game.LifeIcons[size_t(i)]->Visible, c.Shown[i - 1]) << c.Lives << " icon " << i;
  }
}

TEST_F(HudTest, WeaponIconIsRepicturedAndCentred) {
  TPlayer& p = *Form.Game.Player;
  p.SlotActive[1] = true;
  p.SlotActive[5] = true;
  DrawHud(Form);
  EXPECT_EQ(IconName(), "BonusShield");
  p.SlotActive[2] = true;
  DrawHud(Form);
  EXPECT_EQ(IconName(), "BonusPlasmaGun");
  // Bonus pictures are 40 x 40, so centring on (567, 39) puts the top-left corner 20 up and to the
  // left.
  EXPECT_DOUBLE_EQ(Form.Game.WeaponIcon->X, 567 - 20);
  EXPECT_DOUBLE_EQ(Form.Game.WeaponIcon->Y, 39 - 20);
  // Leaves only the laser in slot 1, which maps back to "Null".
  p.SlotActive[2] = p.SlotActive[5] = false;
  DrawHud(Form);
  EXPECT_EQ(IconName(), "Null");
}

}  // namespace
}  // namespace selvira::testing
