// The SDL_ttf font layer with the game's fontconfig stand-ins, no display needed.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/Surface.h"
#include "platform/Cp1251.h"
#include "platform/SdlFonts.h"

namespace selvira {
namespace {

const std::string kAliases = SELVIRA_SOURCE_DIR "/src/platform/fonts.conf";

struct FontsFixture : ::testing::Test {
  TSdlFonts Fonts{kAliases};
  TSurface Surface{200, 80};
};

TEST_F(FontsFixture, EveryRequestedFamilyResolvesToAnInstalledFaceWithCyrillic) {
  ASSERT_TRUE(Fonts.AliasesLoaded());
  for (const char* family : {"DS Crystal", "Arial"}) {
    const TFontSpec face{family, 26, false};
    const std::string file = Fonts.FontFile(face);
    ASSERT_FALSE(file.empty()) << family;
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    // Cyrillic letters are real glyphs, not the narrow box of a missing glyph:
    // "Ж" is wider than "i" in every proportional face.
    EXPECT_GT(Fonts.TextWidth(face, Cp1251("Ж")), Fonts.TextWidth(face, "i")) << family;
  }
  EXPECT_NE(Fonts.FontFile({"Arial", 24, true}), Fonts.FontFile({"Arial", 24, false}));
}

TEST_F(FontsFixture, WindowTextsFitInsideTheMessageWindow) {
  // The message window is 380 pixels wide with its texts centred; the longest
  // lines must stay inside its 360-pixel interior.
  const TFontSpec preset11{"DS Crystal", 26, false};
  for (const char* text : {"Отправка результата...", "на страницу мировых", "Отправить результат"})
    EXPECT_LE(Fonts.TextWidth(preset11, Cp1251(text)), 340) << text;
  EXPECT_LE(Fonts.TextWidth({"DS Crystal", 32, false}, Cp1251("Выйти из игры?")), 340);
  EXPECT_LE(Fonts.TextWidth({"DS Crystal", 26, false}, Cp1251("Очистить рекорды?")), 340);
  // A full name entry (12 wide letters) stays inside the window too.
  EXPECT_LE(Fonts.TextWidth({"DS Crystal", 28, false}, Cp1251("ЖЖЖЖЖЖЖЖЖЖЖЖ")), 360);
}

TEST_F(FontsFixture, SizesArePointsAtNinetySixDpi) {
  // 24 pt at 96 dpi is a 32-pixel em: a line is taller than 32 and well under 48.
  const int h = Fonts.TextHeight({"Arial", 24, true}, "Ag");
  EXPECT_GE(h, 32);
  EXPECT_LT(h, 48);
}

TEST_F(FontsFixture, DrawingBlendsThePresetColourInsideTheTextBoxOnly) {
  const TFontSpec face{"Arial", 15, false};
  const std::string text = Cp1251("Имя 42");
  const int w = Fonts.TextWidth(face, text), h = Fonts.TextHeight(face, text);
  Surface.Fill(RGB(0, 0, 40));
  Fonts.DrawText(Surface, face, 30, 20, RGB(230, 218, 218), text);
  int inked = 0, full = 0;
  for (int y = 0; y < Surface.Height(); ++y)
    for (int x = 0; x < Surface.Width(); ++x) {
      const uint32_t p = Surface.Pixel(x, y);
      if (p == RGB(0, 0, 40)) continue;
      ++inked;
      EXPECT_TRUE(x >= 30 && x < 30 + w + 2 && y >= 20 && y < 20 + h) << x << "," << y;
      if (p == RGB(230, 218, 218)) ++full;
    }
  EXPECT_GT(inked, 50);
  EXPECT_GT(full, 5);  // the stems are drawn in the full colour
}

TEST_F(FontsFixture, ClippedAndEmptyTextIsSafe) {
  const TFontSpec face{"DS Crystal", 36, false};
  Fonts.DrawText(Surface, face, -60, -20, RGB(255, 255, 255), "WWWW");
  Fonts.DrawText(Surface, face, 190, 70, RGB(255, 255, 255), "WWWW");
  Fonts.DrawText(Surface, face, 5000, 5000, RGB(255, 255, 255), "W");
  Fonts.DrawText(Surface, face, 10, 10, RGB(255, 255, 255), "");
  TSurface none;
  Fonts.DrawText(none, face, 0, 0, RGB(255, 255, 255), "W");
  EXPECT_EQ(Fonts.TextWidth(face, ""), 0);
  // Both clipped texts left ink in their corners of the surface.
  auto inkIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Surface.Pixel(x, y) != 0;
    return n;
  };
  EXPECT_GT(inkIn(0, 0, 60, 30), 0);
  EXPECT_GT(inkIn(190, 70, 200, 80), 0);
}

TEST_F(FontsFixture, RenderedStringsAreCachedAndTheCacheIsBounded) {
  const TFontSpec face{"DS Crystal", 16, false};
  Fonts.DrawText(Surface, face, 0, 0, RGB(255, 255, 255), "15");
  const size_t once = Fonts.CachedRenderings();
  for (int i = 0; i < 50; ++i) Fonts.DrawText(Surface, face, 0, 0, RGB(255, 255, 255), "15");
  EXPECT_EQ(Fonts.CachedRenderings(), once);
  for (int i = 0; i < 2000; ++i) Fonts.DrawText(Surface, face, 0, 0, RGB(255, 255, 255), std::to_string(i));
  EXPECT_LE(Fonts.CachedRenderings(), 1024u);
  // Same text in another colour is a different rendering.
  TSurface a(60, 30), b(60, 30);
  Fonts.DrawText(a, face, 0, 0, RGB(255, 0, 0), "88");
  Fonts.DrawText(b, face, 0, 0, RGB(0, 255, 0), "88");
  bool redSeen = false, greenSeen = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      redSeen |= (a.Pixel(x, y) & 0xFF0000u) != 0;
      greenSeen |= (b.Pixel(x, y) & 0x00FF00u) != 0;
      EXPECT_EQ(a.Pixel(x, y) & 0x00FF00u, 0u);
    }
  EXPECT_TRUE(redSeen);
  EXPECT_TRUE(greenSeen);
}

TEST(FontsAliasFile, IsFoundRelativeToTheWorkingDirectory) {
  // The game names its alias file relative to its folder.
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(SELVIRA_SOURCE_DIR "/src/platform");
  TSdlFonts fonts("fonts.conf");
  std::filesystem::current_path(old);
  EXPECT_TRUE(fonts.AliasesLoaded());
  TSdlFonts reference(kAliases);
  const TFontSpec lcd{"DS Crystal", 26, false};
  EXPECT_EQ(fonts.TextWidth(lcd, "Selvira 12345"), reference.TextWidth(lcd, "Selvira 12345"));
}

TEST(FontsWithoutAliases, MissingAliasFileStillDrawsWithSystemMatching) {
  TSdlFonts fonts("/nonexistent/fonts.conf");
  EXPECT_FALSE(fonts.AliasesLoaded());
  EXPECT_GT(fonts.TextWidth({"Arial", 15, false}, "abc"), 0);
}

}  // namespace
}  // namespace selvira
