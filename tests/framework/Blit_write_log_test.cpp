// The surface's log of what is drawn and its clip, which let a still first
// layer keep its pixels between frames: every blit logs the box it draws in
// and draws nothing outside the clip; a carried-out clear logs the whole
// surface; new pixels end the log.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Blit.h"

namespace selvira {
namespace {

constexpr uint32_t kKey = 0x000000;

TSurface Picture(int32_t w, int32_t h) {
  TSurface s(w, h);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) s.SetPixel(x, y, (x + y) % 4 == 0 ? kKey : RGB(uint8_t(90 + x), uint8_t(y), 50));
  return s;
}

using TDraw = void (*)(TSurface&, const TSurface&, int32_t, int32_t);
struct TBlitCase {
  const char* Name;
  TDraw Draw;
};
const TBlitCase kBlits[] = {
    {"opaque copy", [](TSurface& d, const TSurface& s, int32_t x, int32_t y) { BlitCopy(d, x, y, s, s.Bounds(), {}); }},
    {"keyed copy",
     [](TSurface& d, const TSurface& s, int32_t x, int32_t y) { BlitCopy(d, x, y, s, s.Bounds(), {true, kKey}); }},
    {"keyed runs",
     [](TSurface& d, const TSurface& s, int32_t x, int32_t y) { BlitCopyRuns(d, x, y, s, s.Bounds(), TKeyRuns(s, kKey, 1)); }},
    {"blended",
     [](TSurface& d, const TSurface& s, int32_t x, int32_t y) {
       BlitScaled(d, {x, y, x + s.Width(), y + s.Height()}, s, s.Bounds(), 128, {});
     }},
    {"turned",
     [](TSurface& d, const TSurface& s, int32_t x, int32_t y) {
       BlitRotated(d, x, y, s.Width(), s.Height(), s, s.Bounds(), 0.0, 0.0, 20, {true, kKey});
     }},
};

// Drawn inside a clip, a blit leaves every pixel outside it alone and inside
// it draws what it draws unclipped; what it drew is inside the box it logged.
TEST(WriteLog, BlitsLogWhatTheyDrawAndKeepToTheClip) {
  const TSurface picture = Picture(40, 30);
  const TRect clip{30, 20, 50, 38};
  for (const TBlitCase& c : kBlits) {
    SCOPED_TRACE(c.Name);
    TSurface whole(100, 80), clipped(100, 80), before(100, 80);
    for (TSurface* s : {&whole, &clipped, &before})
      for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) s->SetPixel(x, y, RGB(uint8_t(x), 200, uint8_t(y)));
    whole.BeginWriteLog();
    c.Draw(whole, picture, 25, 15);
    ASSERT_TRUE(whole.WriteLogOn());
    clipped.SetClip(clip);
    c.Draw(clipped, picture, 25, 15);
    clipped.ResetClip();
    for (int32_t y = 0; y < 80; ++y)
      for (int32_t x = 0; x < 100; ++x) {
        const bool inClip = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
        ASSERT_EQ(clipped.Pixel(x, y), inClip ? whole.Pixel(x, y) : before.Pixel(x, y)) << x << "," << y;
        if (whole.Pixel(x, y) == before.Pixel(x, y)) continue;
        bool logged = false;
        for (const TRect& r : whole.WrittenAreas()) logged |= x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
        ASSERT_TRUE(logged) << "drawn but not logged: " << x << "," << y;
      }
  }
}

TEST(WriteLog, ClearsLogTheWholeSurfaceAndNewPixelsEndTheLog) {
  TSurface s(64, 48);
  s.BeginWriteLog();
  s.Fill(0x123456);
  EXPECT_TRUE(s.Untouched());
  (void)s.Data();  // the clear is carried out
  ASSERT_EQ(s.WrittenAreas().size(), 1u);
  EXPECT_EQ(s.WrittenAreas()[0], s.Bounds());

  // Keeping the pixels drops a waiting clear: nothing is filled.
  s.SetPixel(3, 3, 0xABCDEF);
  s.Fill(0);
  s.KeepPixels({{0, 0, 8, 8}});
  EXPECT_FALSE(s.Untouched());
  EXPECT_EQ(s.Pixel(3, 3), 0xABCDEFu);
  s.BeginWriteLog();
  EXPECT_TRUE(s.ChangesKnown());
  s.Fill(0);
  EXPECT_FALSE(s.ChangesKnown()) << "a new frame forgets what the last one kept";

  uint32_t lent[64 * 48] = {};
  s.BeginWriteLog();
  s.Lend(lent, 64, 48);
  EXPECT_FALSE(s.WriteLogOn());
  s.BeginWriteLog();
  s.Resize(64, 48);
  EXPECT_FALSE(s.WriteLogOn());
  s.BeginWriteLog();
  const TSurface copy = s;
  EXPECT_FALSE(copy.WriteLogOn());
}

}  // namespace
}  // namespace selvira
