// Text layer: presets, centring arithmetic, name typing rules, the code page.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Surface.h"
#include "platform/Cp1251.h"
#include "shell/Text.h"

namespace selvira {
namespace {

// Fonts whose widths the test chooses: every character is CharWidth pixels wide
// unless the whole text has an explicit width.
class TFixedFonts : public IFonts {
 public:
  // One recorded DrawText call, with the font, position, colour and text exactly as the canvas
  // passed them, so tests can check where text landed.
  struct TDraw {
    TFontSpec Font;
    int X, Y;
    uint32_t Rgb;
    std::string Text;
  };
  // Default widths and heights for any text not listed in Widths; tests overwrite them per case.
  int CharWidth = 10;
  int Height = 41;
  // Exact widths keyed by the whole text; an entry here overrides CharWidth for that string only.
  std::map<std::string, int> Widths;
  std::vector<TDraw> Draws;

  // The width is looked up by whole string first; otherwise it is the byte count times CharWidth,
  // so a six-byte name at CharWidth 40 measures 240.
  int TextWidth(const TFontSpec&, std::string_view t) override {
    auto it = Widths.find(std::string(t));
    return it != Widths.end() ? it->second : int(t.size()) * CharWidth;
  }
  int TextHeight(const TFontSpec&, std::string_view) override { return Height; }
  // Nothing is rasterised; every call is only appended to Draws for inspection.
  void DrawText(TSurface&, const TFontSpec& f, int x, int y, uint32_t rgb, std::string_view t) override {
    Draws.push_back({f, x, y, rgb, std::string(t)});
  }
};

// The canvas draws through Fonts onto an 800 by 600 surface, so each test reads positions from
// Fonts.Draws.
struct TextFixture : ::testing::Test {
  TFixedFonts Fonts;
  TSurface Surface{800, 600};
  TTextCanvas Canvas{&Fonts, &Surface};
};

TEST_F(TextFixture, CentringTruncatesHalfWidthsTowardZero) {
  struct TCase {
    int Width, Height, X, Y;
    bool CentreX, CentreY;
    int WantX, WantY;
  } cases[] = {
      {101, 41, 400, 300, true, false, 349, 300},  // 400 - 50.5
      {100, 41, 400, 300, true, false, 350, 300},
      {101, 41, 400, 300, false, true, 400, 279},  // 300 - 20.5
      {101, 41, 400, 300, true, true, 349, 279},
      {101, 41, 50, 20, true, true, 0, 0},         // -0.5 -> 0, not -1
      {103, 43, 10, 10, true, true, -41, -11},     // -41.5 -> -41, -11.5 -> -11
  };
  // Each case pins the width of "T" and the font height, and clears earlier draws, so exactly one
  // recorded draw is checked.
  for (const auto& c : cases) {
    Fonts.Widths["T"] = c.Width;
    Fonts.Height = c.Height;
    Fonts.Draws.clear();
    Canvas.SetFont(1);
    Canvas.DrawText("T", c.X, c.Y, c.CentreX, c.CentreY);
    ASSERT_EQ(Fonts.Draws.size(), 1u);
    // The exact coordinate minus half the size is truncated toward zero: 400 - 50.5 = 349.5 gives
    // 349, and 50 - 50.5 = -0.5 gives 0, not -1.
    EXPECT_EQ(Fonts.Draws[0].X, c.WantX) << "width " << c.Width << " at " << c.X;
    EXPECT_EQ(Fonts.Draws[0].Y, c.WantY) << "height " << c.Height << " at " << c.Y;
  }
}

TEST_F(TextFixture, RightAlignedTextEndsAtXAndIsCentredOnY) {
  Fonts.Widths["12345"] = 57;
  Fonts.Height = 27;
  Canvas.SetFont(7);
  // Right alignment subtracts the full width from x, while y is still centred: 46 - 27/2 = 32.5,
  // truncated to 32.
  Canvas.DrawTextRight("12345", 282, 46);
  ASSERT_EQ(Fonts.Draws.size(), 1u);
  EXPECT_EQ(Fonts.Draws[0].X, 282 - 57);
  EXPECT_EQ(Fonts.Draws[0].Y, 32);  // 46 - 13.5
}

TEST_F(TextFixture, PresetsSelectFaceSizeStyleAndColour) {
  struct TCase {
    int Preset;
    const char* Face;
    int Size;
    bool Bold;
    uint32_t Rgb;
  } cases[] = {
      {1, "DS Crystal", 32, false, RGB(244, 9, 9)},    {2, "Arial", 15, false, RGB(230, 218, 218)},
      {4, "Arial", 24, true, RGB(255, 153, 0)},        {5, "DS Crystal", 36, false, RGB(244, 9, 9)},
      {8, "DS Crystal", 16, false, RGB(255, 255, 255)}, {10, "DS Crystal", 28, false, RGB(255, 255, 255)},
      {11, "DS Crystal", 26, false, RGB(244, 9, 9)},
  };
  // Each preset is selected and drawn once, and the recorded font spec and colour show what it
  // chose.
  for (const auto& c : cases) {
    Fonts.Draws.clear();
    Canvas.SetFont(c.Preset);
    Canvas.DrawText("x", 0, 0);
    ASSERT_EQ(Fonts.Draws.size(), 1u);
    const auto& d = Fonts.Draws[0];
    EXPECT_EQ(d.Font.Family, c.Face) << "preset " << c.Preset;
    EXPECT_EQ(d.Font.SizePt, c.Size) << "preset " << c.Preset;
    EXPECT_EQ(d.Font.Bold, c.Bold) << "preset " << c.Preset;
    EXPECT_EQ(d.Rgb, c.Rgb) << "preset " << c.Preset;
  }
  // A number outside the table keeps the current font.
  Canvas.SetFont(4);
  // Neither 0 nor 12 changes the selection, so preset 4 and its bold face stay current.
  Canvas.SetFont(0);
  Canvas.SetFont(12);
  EXPECT_EQ(Canvas.CurrentPreset(), 4);
  EXPECT_TRUE(Canvas.CurrentFont().Bold);
}

TEST_F(TextFixture, MeasureWithFontLeavesThePresetSelected) {
  Canvas.SetFont(1);
  // Measuring switches the canvas to the preset it measured with and does not restore the earlier
  // one.
  Canvas.MeasureWithFont("abc", 10);
  EXPECT_EQ(Canvas.CurrentPreset(), 10);
}

TEST(NameChars, AcceptsSpaceDigitsLettersAndCyrillicOnly) {
  struct TCase {
    uint8_t Code;
    bool Accepted;
  } cases[] = {
      {'-', false}, {'.', false}, {'!', false}, {'/', false}, {'\t', false}, {1, false},  {31, false},
      {13, false},  {8, false},   {' ', true},  {'0', true},  {'9', true},   {':', true}, {'A', true},
      {'z', true},  {0xC0, true}, {0xFF, true}, {0xA8, true},
  };
  // Codes 8 and 13 are refused here as name characters even though EditName treats 8 as Backspace.
  for (const auto& c : cases) EXPECT_EQ(IsNameChar(char(c.Code)), c.Accepted) << "code " << int(c.Code);
}

TEST_F(TextFixture, TypingRefusesPunctuationTheThirteenthCharacterAndWideNames) {
  Fonts.CharWidth = 1;  // narrow: only the length limit applies
  std::string name;
  // CharWidth 1 keeps every name far below the pixel limit; '-' and '.' are dropped, leaving the
  // seven characters "abcd e1".
  for (char c : std::string("ab-c.d e1")) EditName(name, c, Canvas, 10);
  EXPECT_EQ(name, "abcd e1");
  // Only five of the ten x's fit, because a name holds at most 12 characters.
  for (int i = 0; i < 10; ++i) EditName(name, 'x', Canvas, 10);
  EXPECT_EQ(name.size(), 12u);
  EXPECT_EQ(name, "abcd e1xxxxx");

  // The width check is made before appending: a name of exactly 240 pixels
  // takes one more character, one of 241 does not.
  Fonts.CharWidth = 40;  // 6 characters = 240
  name = "aaaaaa";
  // 240 px does not exceed the limit, so 'b' is appended; at 280 px the next character is refused.
  EditName(name, 'b', Canvas, 4);
  EXPECT_EQ(name, "aaaaaab");  // 280 px now
  EditName(name, 'c', Canvas, 4);
  EXPECT_EQ(name, "aaaaaab");
  EXPECT_EQ(Canvas.CurrentPreset(), 4);  // measured in the preset asked for
}

TEST_F(TextFixture, BackspaceDeletesOneCharacterAndIsHarmlessOnAnEmptyName) {
  std::string name = "ab";
  // Character code 8 removes the last character; on an empty name it does nothing.
  EditName(name, 8, Canvas, 10);
  EXPECT_EQ(name, "a");
  EditName(name, 8, Canvas, 10);
  EditName(name, 8, Canvas, 10);
  EXPECT_EQ(name, "");
  // Backspace works even on a name too wide to grow.
  Fonts.CharWidth = 100;
  name = "abcd";
  // Backspace skips the width check, so it works on a name too wide to grow.
  EditName(name, 8, Canvas, 10);
  EXPECT_EQ(name, "abc");
}

TEST(CodePage, LiteralsAndRoundTrips) {
  EXPECT_EQ(Cp1251("Пауза"), "\xCF\xE0\xF3\xE7\xE0");
  EXPECT_EQ(Cp1251("Ёё№"), "\xA8\xB8\xB9");
  EXPECT_EQ(Cp1251("Жü"), "\xC6?");  // outside the code page

  // Every assigned byte survives the trip through UTF-8.
  for (int b = 1; b < 256; ++b) {
    // Byte 0x98 is left out of the round trip, and the loop starts at 1, so byte 0 is never tried.
    if (b == 0x98) continue;
    const std::string one(1, char(b));
    std::string back;
    // Conversion reports success through its return value and writes the bytes into back.
    ASSERT_TRUE(Utf8ToCp1251(Cp1251ToUtf8(one), back)) << "byte " << b;
    EXPECT_EQ(back, one) << "byte " << b;
  }
}

TEST(CodePage, TypedTextOutsideTheCodePageOrMalformedIsRefused) {
  std::string out;
  const char* refused[] = {
      "\xC3\xBC",          // U+00FC, not in the code page
      "\xE4\xB8\xAD",      // CJK
      "\xF0\x9F\x98\x80",  // emoji
      "\xD0",              // truncated two-byte sequence
      "\xC0\xAF",          // overlong '/'
      "\xED\xA0\x80",      // surrogate
      "\xFF",
  };
  // Each of these inputs must make the conversion return false.
  for (const char* s : refused) EXPECT_FALSE(Utf8ToCp1251(s, out)) << s;
  ASSERT_TRUE(Utf8ToCp1251("Я1", out));
  EXPECT_EQ(out, "\xDF" "1");
}

}  // namespace
}  // namespace selvira
