// The clear that waits until pixels are used, with opaque blits noting what
// they cover, and the back surface drawn in pixels the window lends. Each case
// draws the same sequence twice, once on a surface whose fill waits and once
// on one filled at once (Row() before drawing), and wants the same pixels.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Blit.h"
#include "framework/Display.h"
#include "platform/Headless.h"

namespace selvira {
namespace {

constexpr uint32_t kKey = 0x000000, kClear = 0x102030;

TSurface Pattern(int32_t w, int32_t h, bool withKeyHoles) {
  TSurface s(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      s.SetPixel(x, y, withKeyHoles && (x + y) % 3 == 0 ? kKey : RGB(uint8_t(40 + x), uint8_t(60 + y), 7));
  return s;
}

struct TStep {
  enum { Copy, Keyed, Blend, Scaled, Turned, Text } Kind;
  int32_t X, Y;
};

struct TCase {
  const char* Name;
  std::vector<TStep> Steps;
};

void DrawSteps(TSurface& dst, const std::vector<TStep>& steps) {
  const TSurface opaque = Pattern(10, 8, false), holes = Pattern(10, 8, true);
  for (const TStep& s : steps) {
    switch (s.Kind) {
      case TStep::Copy: BlitCopy(dst, s.X, s.Y, opaque, opaque.Bounds(), {}); break;
      case TStep::Keyed: BlitCopy(dst, s.X, s.Y, holes, holes.Bounds(), {true, kKey}); break;
      case TStep::Blend: BlitScaled(dst, {s.X, s.Y, s.X + 10, s.Y + 8}, opaque, opaque.Bounds(), 128, {}); break;
      case TStep::Scaled: BlitScaled(dst, {s.X, s.Y, s.X + 17, s.Y + 5}, opaque, opaque.Bounds(), 255, {}); break;
      case TStep::Turned: BlitRotated(dst, s.X, s.Y, 10, 8, opaque, opaque.Bounds(), 0.5, 0.5, 37, {}); break;
      case TStep::Text: dst.Row(s.Y)[s.X] = 0xFFFFFF; break;  // a direct writer, as the fonts are
    }
  }
}

TEST(DeferredFill, DrawsWhatAnImmediateFillWouldHaveDrawn) {
  using K = TStep;
  const TCase cases[] = {
      {"nothing drawn", {}},
      {"one opaque copy inside", {{K::Copy, 5, 5}}},
      {"opaque copies tiling the surface", {{K::Copy, 0, 0}, {K::Copy, 10, 0}, {K::Copy, 0, 8}, {K::Copy, 10, 8},
                                            {K::Copy, 0, 16}, {K::Copy, 10, 16}}},
      {"opaque copies clipped at every edge", {{K::Copy, -4, -3}, {K::Copy, 15, 18}, {K::Copy, -20, 0}}},
      {"overlapping opaque copies then a keyed one", {{K::Copy, 2, 2}, {K::Copy, 6, 4}, {K::Keyed, 4, 3}}},
      {"keyed first: the fill happens before it", {{K::Keyed, 3, 3}, {K::Copy, 8, 8}}},
      {"blend over an opaque copy and the clear", {{K::Copy, 0, 0}, {K::Blend, 5, 5}}},
      {"scaled opaque copy", {{K::Scaled, 3, 10}, {K::Keyed, 0, 12}}},
      {"turned copy: its box corners keep the clear", {{K::Turned, 10, 12}}},
      {"a direct write after an opaque copy", {{K::Copy, 0, 0}, {K::Text, 15, 20}, {K::Text, 2, 2}}},
  };
  for (const TCase& c : cases) {
    TSurface deferred(20, 24), immediate(20, 24);
    deferred.Fill(0x777777);  // yesterday's frame
    immediate.Fill(0x777777);
    deferred.Row(0);
    immediate.Row(0);
    deferred.Fill(kClear);
    immediate.Fill(kClear);
    immediate.Row(0);  // done at once
    DrawSteps(deferred, c.Steps);
    DrawSteps(immediate, c.Steps);
    for (int32_t y = 0; y < 24; ++y)
      for (int32_t x = 0; x < 20; ++x)
        ASSERT_EQ(deferred.Pixel(x, y), immediate.Pixel(x, y)) << c.Name << " at " << x << "," << y;
  }
}

TEST(DeferredFill, ManyOpaqueAreasStillFillTheRest) {
  // More opaque areas than the surface keeps track of: it fills at once and goes on.
  TSurface s(80, 4);
  s.Fill(0x777777);
  s.Row(0);
  s.Fill(kClear);
  const TSurface dot = Pattern(1, 1, false);
  for (int32_t x = 0; x < 80; x += 2) BlitCopy(s, x, 1, dot, dot.Bounds(), {});
  for (int32_t x = 0; x < 80; ++x) {
    EXPECT_EQ(s.Pixel(x, 0), kClear) << x;
    EXPECT_EQ(s.Pixel(x, 1), x % 2 == 0 ? dot.Pixel(0, 0) : kClear) << x;
  }
}

TEST(DeferredFill, CopiesAreWholeAndOwnTheirPixels) {
  TSurface s(4, 3);
  s.Fill(kClear);
  const TSurface copy = s;  // the fill is done before the copy is taken
  EXPECT_EQ(copy.Pixel(3, 2), kClear);
  s.SetPixel(0, 0, 1);
  EXPECT_EQ(copy.Pixel(0, 0), kClear);
}

TEST(LentPixels, TheBackSurfaceDrawsInTheWindowsPixelsAndLeavesThemOnFinalize) {
  THeadlessVideo video;
  video.Lend = true;
  TDXDraw display(&video);
  display.Initialize();
  TSurface* back = display.Surface();
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->Lent());
  EXPECT_EQ(back->Data(), video.Window.Data());
  back->Fill(0x0000FF);
  back->SetPixel(5, 5, 0x00FF00);
  display.Flip();
  EXPECT_EQ(video.Window.Pixel(5, 5), 0x00FF00u);
  EXPECT_EQ(video.Presented.Pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(video.Presented.Pixel(5, 5), 0x00FF00u);

  // A video that stops lending gets frames of the surface's own again.
  video.Lend = false;
  display.Flip();
  EXPECT_FALSE(display.Surface()->Lent());
  EXPECT_EQ(display.Surface()->Width(), 800);
  display.Finalize();
  EXPECT_EQ(display.Surface(), nullptr);
}

}  // namespace
}  // namespace selvira

namespace selvira {
namespace {

// A picture with long drawn runs, single pixels and empty rows, keyed by `key`.
TSurface RunPicture(int32_t w, int32_t h, uint32_t key) {
  TSurface s(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const bool hole = y % 5 == 4 || (x / 6 + y) % 4 == 0 || x == y;
      s.SetPixel(x, y, hole ? key : RGB(uint8_t(x * 9), uint8_t(y * 13), uint8_t(x ^ y)));
    }
  return s;
}

TEST(KeyRuns, CopiesTheSamePixelsAsTheKeyedLoop) {
  struct TRunCase {
    int32_t W, H;
    uint32_t Key;
    TRect Src;
    int32_t X, Y;
  };
  const TRunCase cases[] = {
      {40, 20, 0x000000, {0, 0, 40, 20}, 3, 2},       // whole, inside
      {40, 20, 0x000000, {0, 0, 40, 20}, -11, -7},    // clipped left and top
      {40, 20, 0x000000, {0, 0, 40, 20}, 50, 30},     // clipped right and bottom
      {40, 20, 0xFF00FF, {8, 4, 24, 15}, 10, 10},     // one pattern of a sheet, another key
      {40, 20, 0x000000, {-5, -5, 60, 30}, 0, 0},     // source rectangle past the picture
      {40, 20, 0x000000, {30, 0, 40, 20}, 65, 1},     // a pattern at the right edge, clipped
      {1, 1, 0x000000, {0, 0, 1, 1}, 0, 0},           // one pixel
      {300, 3, 0x123456, {100, 0, 300, 3}, -150, 5},  // wide, clipped on the left
  };
  for (const TRunCase& c : cases) {
    const TSurface pic = RunPicture(c.W, c.H, c.Key);
    const TKeyRuns runs(pic, c.Key, 0);  // kept however short the spans
    ASSERT_FALSE(runs.Empty());
    TSurface a(80, 40), b(80, 40);
    a.Fill(0x0A0B0C);
    b.Fill(0x0A0B0C);
    BlitCopy(a, c.X, c.Y, pic, c.Src, {true, c.Key});
    BlitCopyRuns(b, c.X, c.Y, pic, c.Src, runs);
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 80; ++x)
        ASSERT_EQ(b.Pixel(x, y), a.Pixel(x, y)) << c.W << "x" << c.H << " at " << c.X << "," << c.Y << ": pixel "
                                                << x << "," << y;
  }
}

TEST(KeyRuns, ScatteredPicturesKeepTheKeyedLoop) {
  TSurface checker(16, 16);
  for (int32_t y = 0; y < 16; ++y)
    for (int32_t x = 0; x < 16; ++x) checker.SetPixel(x, y, (x + y) % 2 ? 0x00FF00 : 0);
  EXPECT_TRUE(TKeyRuns(checker, 0).Empty());
  EXPECT_FALSE(TKeyRuns(RunPicture(40, 20, 0), 0).Empty());
}

}  // namespace
}  // namespace selvira
