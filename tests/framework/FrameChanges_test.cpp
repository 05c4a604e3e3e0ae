// What a presented frame changed: the rectangles must cover every changed
// pixel (a screen told only them shows the frame), merge side by side and
// down, and give way to whole frames where nothing is known or most moved.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "framework/FrameChanges.h"

namespace selvira {

void PrintTo(const TRect& r, std::ostream* os) {
  *os << "{" << r.Left << ", " << r.Top << ", " << r.Right << ", " << r.Bottom << "}";
}

namespace {

constexpr int32_t kW = 800, kH = 600, T = TFrameChanges::kTile;

struct TPoint {
  int32_t X, Y;
};

TEST(FrameChanges, ChangedPixelsGiveTheirTilesMerged) {
  struct TCase {
    const char* Name;
    std::vector<TPoint> Pixels;
    std::vector<TRect> Want;
  };
  const TCase cases[] = {
      {"nothing", {}, {}},
      {"top left corner", {{0, 0}}, {{0, 0, T, T}}},
      // 800 = 25 tiles; 600 = 18 whole bands and one of 24 rows.
      {"bottom right corner, a short band", {{kW - 1, kH - 1}}, {{768, 576, kW, kH}}},
      {"two pixels in one tile", {{40, 40}, {63, 63}}, {{T, T, 2 * T, 2 * T}}},
      {"tiles side by side", {{31, 5}, {32, 5}, {64, 5}}, {{0, 0, 3 * T, T}}},
      {"tiles one under the other", {{100, 31}, {100, 32}, {100, 95}}, {{96, 0, 128, 3 * T}}},
      {"apart", {{0, 0}, {500, 300}}, {{0, 0, T, T}, {480, 288, 512, 320}}},
      // Runs of other widths in the next band start rectangles of their own.
      {"an L", {{0, 0}, {0, 40}, {40, 40}}, {{0, 0, T, T}, {0, T, 2 * T, 2 * T}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TSurface frame(kW, kH);
    TFrameChanges changes;
    std::vector<TRect> rects;
    ASSERT_FALSE(changes.Update(frame, rects)) << "the first frame is whole";
    for (TPoint p : c.Pixels) frame.SetPixel(p.X, p.Y, 0x123456);
    ASSERT_TRUE(changes.Update(frame, rects));
    EXPECT_EQ(rects, c.Want);
    // The change is kept: the same frame again changed nothing.
    ASSERT_TRUE(changes.Update(frame, rects));
    EXPECT_TRUE(rects.empty());
  }
}

TEST(FrameChanges, WholeFramesWhenNothingIsKnownOrMostMoved) {
  TSurface frame(kW, kH);
  TFrameChanges changes;
  std::vector<TRect> rects;
  EXPECT_FALSE(changes.Update(frame, rects));
  EXPECT_TRUE(changes.Update(frame, rects));
  changes.Forget();
  EXPECT_FALSE(changes.Update(frame, rects)) << "after Forget";
  EXPECT_TRUE(changes.Update(frame, rects));
  // Another size is another picture.
  TSurface small(640, 480);
  EXPECT_FALSE(changes.Update(small, rects));
  EXPECT_TRUE(changes.Update(small, rects));
  EXPECT_FALSE(changes.Update(frame, rects)) << "back to the first size";
  EXPECT_TRUE(changes.Update(frame, rects));
  // Everything moved: whole frames, unlooked-at, until a fresh copy is taken.
  frame.Fill(0xFFFFFF);
  EXPECT_FALSE(changes.Update(frame, rects));
  for (int32_t i = 0; i < TFrameChanges::kRetryFrames; ++i) EXPECT_FALSE(changes.Update(frame, rects)) << i;
  EXPECT_FALSE(changes.Update(frame, rects)) << "the fresh copy";
  EXPECT_TRUE(changes.Update(frame, rects));
  EXPECT_TRUE(rects.empty());
}

// A screen that only ever receives the rectangles (or a whole frame when
// told so) shows exactly each frame, through a run of scattered changes,
// still frames, and frames that change almost everything.
TEST(FrameChanges, AScreenToldOnlyTheRectanglesShowsEveryFrame) {
  std::mt19937 random(7);
  auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  TSurface frame(kW, kH), screen(kW, kH);
  TFrameChanges changes;
  std::vector<TRect> rects;
  for (int32_t n = 0; n < 300; ++n) {
    const int32_t kind = between(0, 9);
    const int32_t spots = kind == 0 ? 0 : kind == 9 ? 400 : between(1, 6);
    for (int32_t s = 0; s < spots; ++s) {
      const int32_t x = between(0, kW - 1), y = between(0, kH - 1);
      const int32_t w = between(1, 70), h = between(1, 70);
      const uint32_t color = uint32_t(between(0, 0xFFFFFF));
      for (int32_t yy = y; yy < std::min(kH, y + h); ++yy)
        for (int32_t xx = x; xx < std::min(kW, x + w); ++xx) frame.SetPixel(xx, yy, color);
    }
    if (changes.Update(frame, rects)) {
      for (const TRect& r : rects) {
        ASSERT_FALSE(r.Empty());
        ASSERT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= kW && r.Bottom <= kH);
        for (int32_t y = r.Top; y < r.Bottom; ++y)
          std::memcpy(screen.Row(y) + r.Left, frame.Row(y) + r.Left, size_t(r.Width()) * 4u);
      }
    } else {
      screen = frame;
    }
    ASSERT_EQ(std::memcmp(screen.Data(), frame.Data(), size_t(kW) * kH * 4u), 0) << "frame " << n;
  }
}

}  // namespace
}  // namespace selvira
