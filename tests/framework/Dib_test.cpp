// Bitmap decoding: every header, depth and compression the archives may hold,
// row order, and the refusal of everything else.
#include <gtest/gtest.h>

#include "framework/Archive.h"
#include "framework/Dib.h"
#include "support/FrameworkFixtures.h"

// Fixtures name only the fields they set; the rest keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace selvira::test {
namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x808080;

// Expected picture rows, top to bottom.
using TRows = std::vector<std::vector<uint32_t>>;

void ExpectPicture(const TSurface& s, const TRows& rows) {
  ASSERT_EQ(s.Height(), int32_t(rows.size()));
  ASSERT_EQ(s.Width(), int32_t(rows[0].size()));
  for (int32_t y = 0; y < s.Height(); ++y)
    for (int32_t x = 0; x < s.Width(); ++x)
      EXPECT_EQ(s.Pixel(x, y), rows[size_t(y)][size_t(x)]) << "at " << x << "," << y;
}

struct TCase {
  const char* What;
  TDibSpec Layout;
  TRows Expected;
};

// 3 x 2 pictures, stored bottom row first unless the height is negative.
std::vector<TCase> Cases() {
  std::vector<TCase> c;
  const std::vector<uint32_t> pal4 = {kRed, kGreen, kBlue, kWhite};
  const TRows rgbw = {{kRed, kGreen, kBlue}, {kWhite, kRed, kGreen}};
  {
    TDibSpec d{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 24};
    d.Pixels = {0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0,   // bottom: white red green
                0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0};        // top: red green blue
    c.push_back({"24 bits", d, rgbw});
    d.HeaderSize = 12;
    c.push_back({"24 bits, core header", d, rgbw});
    TDibSpec t = d;
    t.HeaderSize = 40;
    t.Height = -2;  // top-down: first stored row is the top
    std::swap_ranges(t.Pixels.begin(), t.Pixels.begin() + 12, t.Pixels.begin() + 12);
    c.push_back({"24 bits, top-down", t, rgbw});
  }
  {
    TDibSpec d{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 32};
    d.Pixels = {0xFF, 0xFF, 0xFF, 0x11, 0, 0, 0xFF, 0x22, 0, 0xFF, 0, 0x33,
                0, 0, 0xFF, 0x44, 0, 0xFF, 0, 0x55, 0xFF, 0, 0, 0x66};
    c.push_back({"32 bits, top byte ignored", d, rgbw});
    d.Compression = 3;
    d.Masks[0] = 0x00FF0000, d.Masks[1] = 0x0000FF00, d.Masks[2] = 0x000000FF;
    c.push_back({"32 bits, bit fields", d, rgbw});
    d.HeaderSize = 108;
    c.push_back({"32 bits, V4 header masks", d, rgbw});
    d.HeaderSize = 124;
    d.Compression = 3;
    c.push_back({"32 bits, V5 header masks", d, rgbw});
  }
  {
    // 8 bits with a 4-entry table (ColorsUsed 4): indices 3 0 1 / 0 1 2.
    TDibSpec d{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 8, .Palette = pal4, .ColorsUsed = 4};
    d.Pixels = {3, 0, 1, 0, 0, 1, 2, 0};
    c.push_back({"8 bits, short table", d, rgbw});
    // ColorsUsed 0 means a full table of 256.
    TDibSpec full = d;
    full.ColorsUsed = 0;
    full.Palette.resize(256, kGrey);
    c.push_back({"8 bits, full table", full, rgbw});
    TDibSpec core = full;
    core.HeaderSize = 12;
    c.push_back({"8 bits, core header (3-byte entries)", core, rgbw});
  }
  {
    TDibSpec d{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 4, .Palette = pal4, .ColorsUsed = 4};
    d.Pixels = {0x30, 0x10, 0, 0, 0x01, 0x20, 0, 0};  // nibbles 3 0 1 / 0 1 2, rows padded to 4 bytes
    c.push_back({"4 bits", d, rgbw});
  }
  {
    TDibSpec d{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 1, .Palette = {kBlue, kWhite}};
    d.Pixels = {0b10100000, 0, 0, 0, 0b01100000, 0, 0, 0};  // bottom 1 0 1, top 0 1 1
    c.push_back({"1 bit", d, {{kBlue, kWhite, kWhite}, {kWhite, kBlue, kWhite}}});
  }
  {
    // 16 bits without compression: 5-5-5. Red 0x7C00, green 0x03E0, blue 0x001F.
    TDibSpec d{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 16};
    d.Pixels = {0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03, 0, 0,
                0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0, 0};
    c.push_back({"16 bits 5-5-5", d, rgbw});
    // 5-6-5 bit fields: red 0xF800, green 0x07E0, blue 0x001F; a mid grey 0x8410.
    TDibSpec f{.HeaderSize = 40, .Width = 3, .Height = 2, .Bits = 16, .Compression = 3};
    f.Masks[0] = 0xF800, f.Masks[1] = 0x07E0, f.Masks[2] = 0x001F;
    f.Pixels = {0xFF, 0xFF, 0x10, 0x84, 0x00, 0x00, 0, 0,
                0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0, 0};
    c.push_back({"16 bits 5-6-5 bit fields", f, {{kRed, kGreen, kBlue}, {kWhite, 0x848284, 0x000000}}});
  }
  {
    // RLE8, 4 x 3: a run, end of line, a delta, an absolute run with its pad byte, end of bitmap.
    TDibSpec d{.HeaderSize = 40, .Width = 4, .Height = 3, .Bits = 8, .Compression = 1, .Palette = pal4,
               .ColorsUsed = 4};
    d.Pixels = {4, 1,           // bottom row: 4 x green
                0, 0,           // end of line
                0, 2, 1, 0,     // delta: right 1, down 0 -> (1, middle)
                0, 3, 2, 3, 2,  // absolute: blue white blue
                0,              // pad to 16 bits
                0, 0,           // end of line -> top row
                2, 3,           // 2 x white
                0, 1};          // end of bitmap; the rest stays colour 0
    c.push_back({"RLE8", d, {{kWhite, kWhite, kRed, kRed}, {kRed, kBlue, kWhite, kBlue}, {kGreen, kGreen, kGreen, kGreen}}});
  }
  {
    // RLE4, 5 x 2: a run alternates two nibbles; an absolute run of 3 nibbles takes 2 bytes, padded.
    TDibSpec d{.HeaderSize = 40, .Width = 5, .Height = 2, .Bits = 4, .Compression = 2, .Palette = pal4,
               .ColorsUsed = 4};
    d.Pixels = {5, 0x12,              // bottom: green blue green blue green
                0, 0,                 // end of line
                0, 3, 0x32, 0x10,     // absolute: white blue green (2 bytes, even: no pad)
                0, 2, 1, 0,           // delta right 1
                1, 0x30,              // one white
                0, 1};                // end of bitmap
    c.push_back({"RLE4", d, {{kWhite, kBlue, kGreen, kRed, kWhite}, {kGreen, kBlue, kGreen, kBlue, kGreen}}});
    TDibSpec odd = d;
    // Bottom: absolute w b g, one white, the last pixel unwritten; top: absolute
    // r g b w r from 5 nibbles in 3 bytes, padded to 4.
    odd.Pixels = {0, 3, 0x32, 0x10, 1, 0x30, 0, 0, 0, 5, 0x01, 0x23, 0x00, 0, 0, 1};
    c.push_back({"RLE4 absolute run padded", odd, {{kRed, kGreen, kBlue, kWhite, kRed}, {kWhite, kBlue, kGreen, kWhite, kRed}}});
  }
  return c;
}

TEST(Dib, DecodesEveryDepthHeaderAndCompression) {
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.What);
    ExpectPicture(DecodeDIB(MakeDib(c.Layout)), c.Expected);
    // The same as a bitmap file and as stored picture data of both classes.
    ExpectPicture(DecodeBitmapFile(MakeBmpFile(c.Layout)), c.Expected);
    ExpectPicture(DecodePictureData(BitmapData(MakeBmpFile(c.Layout))), c.Expected);
    ExpectPicture(DecodePictureData(DibData(MakeDib(c.Layout))), c.Expected);
  }
}

TEST(Dib, FileHeaderPixelOffsetIsHonoured) {
  // A writer that leaves a gap between the table and the pixels.
  TDibSpec d{.HeaderSize = 40, .Width = 1, .Height = 1, .Bits = 24};
  d.Pixels = {0x03, 0x02, 0x01, 0};
  std::vector<uint8_t> file = MakeBmpFile(d);
  file.insert(file.end() - 4, {0xEE, 0xEE, 0xEE, 0xEE});
  file[10] += 4;
  ExpectPicture(DecodeBitmapFile(file), {{0x010203}});
}

TEST(Dib, RefusesWhatItCannotDecode) {
  auto base = [] {
    TDibSpec d{.HeaderSize = 40, .Width = 2, .Height = 2, .Bits = 24};
    d.Pixels.assign(16, 0);
    return d;
  };
  std::vector<std::pair<const char*, std::vector<uint8_t>>> bad;
  auto add = [&](const char* what, TDibSpec d) { bad.push_back({what, MakeDib(d)}); };
  { auto d = base(); d.Compression = 4; add("compression 4 (JPEG)", d); }
  { auto d = base(); d.Compression = 1; add("RLE8 on 24 bits", d); }
  { auto d = base(); d.Bits = 4; d.Compression = 1; add("RLE8 on 4 bits", d); }
  { auto d = base(); d.Compression = 3; add("bit fields on 24 bits", d); }
  { auto d = base(); d.Bits = 2; add("2 bits per pixel", d); }
  { auto d = base(); d.HeaderSize = 64; add("unknown header size", d); }
  { auto d = base(); d.Width = -2; add("negative width", d); }
  { auto d = base(); d.Pixels.resize(15); add("one byte short", d); }
  { auto d = base(); d.Width = 1 << 14, d.Height = 1 << 14; add("over the size limit", d); }
  { auto d = base(); d.Bits = 8; d.ColorsUsed = 200; d.Palette.assign(10, 0); add("table runs past the end", d); }
  bad.push_back({"header cut", {40, 0, 0, 0, 2, 0}});
  bad.push_back({"nothing", {}});
  for (const auto& [what, bytes] : bad) {
    SCOPED_TRACE(what);
    try {
      DecodeDIB(bytes);
      ADD_FAILURE() << "decoded";
    } catch (const EInvalidGraphic& e) {
      EXPECT_EQ(e.Message(), "DIB is invalid");
    }
  }
  // A file without "BM", and a byte count longer than the data.
  EXPECT_THROW(DecodeBitmapFile(std::vector<uint8_t>{'B', 'X', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}), EInvalidGraphic);
  TBytes overlong;
  overlong.Short("TBitmap").U32(1000).U8('B').U8('M');
  EXPECT_THROW(DecodePictureData(overlong.B), EInvalidGraphic);
  TBytes icon;
  icon.Short("TIcon").U32(0);
  EXPECT_THROW(DecodePictureData(icon.B), EInvalidGraphic);
}

TEST(Dib, EmptyDataGivesAnEmptyPicture) {
  EXPECT_FALSE(DecodePictureData({}).Exists());
  EXPECT_FALSE(DecodePictureData(BitmapData({})).Exists());
  TDibSpec zero{.HeaderSize = 40, .Width = 0, .Height = 5, .Bits = 24};
  EXPECT_FALSE(DecodeDIB(MakeDib(zero)).Exists());
}

TEST(Dib, RunsPastTheEdgesAreClippedNotWritten) {
  // Runs longer than the row and deltas off the picture must not write outside it.
  TDibSpec d{.HeaderSize = 40, .Width = 2, .Height = 2, .Bits = 8, .Compression = 1, .Palette = {kRed, kGreen},
             .ColorsUsed = 2};
  d.Pixels = {255, 1, 0, 2, 200, 200, 0, 5, 1, 1, 1, 1, 1, 0, 0, 1};
  ExpectPicture(DecodeDIB(MakeDib(d)), {{kRed, kRed}, {kGreen, kGreen}});
}

}  // namespace
}  // namespace selvira::test
