// The heads-up display: icon choice, seconds, life icons.
#include <gtest/gtest.h>

#include "framework/PictureList.h"
#include "game/Hud.h"
#include "game/Player.h"
#include "shell/Text.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

// Turns a list of slot numbers into the nine flags HudIconSlot takes; slots not listed stay false,
// so the empty list gives all false.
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
  // The slots are joined into a label such as "2 3 4 " because an initializer_list cannot be
  // streamed into the failure message.
  for (const Case& c : cases) {
    std::string name;
    for (int32_t s : c.Slots) name += std::to_string(s) + " ";
    EXPECT_EQ(HudIconSlot(Active(c.Slots)), c.Icon) << name;
  }
}

// Seconds are truncated, not rounded, and always shown as two digits: 14999 ms gives "14", 9000
// gives "09" and anything under 1000 gives "00".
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
  HudTest() {
    TSpriteEngine& e = Form.MDXSpriteEngine.Engine();
    // Life icons are indexed 1 to 3, 37 px apart: x 336, 373 and 410.
    for (int32_t i = 1; i <= 3; ++i)
      Form.Game.LifeIcons[size_t(i)] = TMyImageSprite::CreateAt(e, 2, "PanelLife", 336 + 37 * (i - 1), 41, 10);
    Form.Game.WeaponIcon = TMyImageSprite::CreateCentred(e, 2, "Null", 567, 39, 10);
    Form.Game.Player = new TPlayer(Form);
    Form.Game.Player->MoveEnabled = false;
  }
  // DrawHud swaps the weapon icon's picture, so the name of its current image shows which icon was
  // chosen.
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
  // After the picture is swapped, its top-left sits 20 px left of and above (567, 39), so the new
  // picture stays centred on that point.
  EXPECT_DOUBLE_EQ(Form.Game.WeaponIcon->X, 567 - 20);
  EXPECT_DOUBLE_EQ(Form.Game.WeaponIcon->Y, 39 - 20);
  // With the plasma and the shield cleared, only the laser in slot 1 is left, and that shows
  // "Null".
  p.SlotActive[2] = p.SlotActive[5] = false;
  DrawHud(Form);
  EXPECT_EQ(IconName(), "Null");
}

// Fonts that measure 10 px per character, 20 px high, and remember what was drawn.
class TRecordingFonts final : public IFonts {
 public:
  struct TCall {
    std::string Text;
    int X, Y;
    TFontSpec Font;
  };
  // Fixed metrics make every position computable by hand: a string is 10 px per character wide and
  // always 20 px high.
  int TextWidth(const TFontSpec&, std::string_view s) override { return 10 * int(s.size()); }
  int TextHeight(const TFontSpec&, std::string_view) override { return 20; }
  void DrawText(TSurface&, const TFontSpec& font, int x, int y, uint32_t, std::string_view s) override {
    Calls.push_back({std::string(s), x, y, font});
  }
  std::vector<TCall> Calls;
};

class HudTextTest : public HudTest {
 protected:
  HudTextTest() {
    // The recording fonts are installed before the draw surface is initialized.
    Headless.Platform.Fonts = &Fonts;
    Form.MDXDraw.Initialize();
  }
  static void ExpectPreset(const TFontSpec& font, int32_t preset) {
    const TFontPreset* p = FontPreset(preset);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(font.Family, p->Face);
    EXPECT_EQ(font.SizePt, p->SizePt);
  }
  TRecordingFonts Fonts;
};

TEST_F(HudTextTest, LevelScoreAndSecondsAtTheirPlaces) {
  ASSERT_NE(Form.MDXDraw.Surface(), nullptr);
  Form.Game.Level = 3;
  Form.Game.Score = 0;
  TPlayer& p = *Form.Game.Player;
  p.SlotActive[5] = true;
  p.SlotTime[5] = 4999;
  DrawHud(Form);
  // The order is level, then score, then seconds.
  ASSERT_EQ(Fonts.Calls.size(), 3u);
  // Level centred on (106, 43) in preset 6.
  EXPECT_EQ(Fonts.Calls[0].Text, "3");
  // "3" is 10 px wide, centred on 106, so it starts at 101; at 20 px high, centred on 43, its top
  // is 33.
  EXPECT_EQ(Fonts.Calls[0].X, 101);
  EXPECT_EQ(Fonts.Calls[0].Y, 33);
  ExpectPreset(Fonts.Calls[0].Font, 6);
  // A score of 0 is "0", right-aligned at 282 and centred on 46, preset 7.
  EXPECT_EQ(Fonts.Calls[1].Text, "0");
  // "0" is right-aligned at 282, so it starts 10 px earlier, at 272.
  EXPECT_EQ(Fonts.Calls[1].X, 272);
  EXPECT_EQ(Fonts.Calls[1].Y, 36);
  ExpectPreset(Fonts.Calls[1].Font, 7);
  // The shield's seconds centred on (515, 46), preset 8.
  EXPECT_EQ(Fonts.Calls[2].Text, "04");
  EXPECT_EQ(Fonts.Calls[2].X, 505);
  EXPECT_EQ(Fonts.Calls[2].Y, 36);
  ExpectPreset(Fonts.Calls[2].Font, 8);
}

TEST_F(HudTextTest, NoSecondsWithOnlyTheLaser) {
  Form.Game.Player->SlotActive[1] = true;
  Form.Game.Player->SlotTime[1] = 15000;
  Form.Game.Score = 1234567;
  DrawHud(Form);
  // With only the laser active, no seconds are drawn, so there are just the level and the score.
  ASSERT_EQ(Fonts.Calls.size(), 2u);
  EXPECT_EQ(Fonts.Calls[1].Text, "1234567");
  // "1234567" is 70 px wide, so right-aligning it at 282 puts it at 212.
  EXPECT_EQ(Fonts.Calls[1].X, 282 - 70);
}

}  // namespace
}  // namespace selvira::testing
