/*
 * Builds the byte images and surfaces the framework tests read, all through TBytes' little-endian
 * appends: archive streams inside a resource header, bitmap and DIB picture data, BMP files, RIFF
 * waves and PCM format blocks. MakeBmpFile wraps MakeDib's output. TSpriteWorld::Add goes through
 * AddItem and then initializes the item.
 */
#include "support/FrameworkFixtures.h"

#include <cctype>

namespace selvira::test {

std::vector<uint8_t> ArchiveOf(const std::vector<TStream>& items, const std::string& className,
                               const std::vector<uint8_t>& prefix, bool withIndex) {
  TBytes s;
  s.Raw("TPF0").Raw(prefix).Short(className).Short("");
  s.Short("List").U8(14);
  int index = 0;
  for (const TStream& item : items) {
    // With withIndex, each item gets a 2 type byte and its index as one byte, which is truncated
    // past 255.
    if (withIndex) s.U8(2).U8(uint32_t(index++));
    s.U8(1).Raw(item.B).U8(0);
  }
  s.U8(0).U8(0).U8(0);
  std::string res = className;
  // The resource name is the upper-cased class name; the unsigned char cast keeps toupper's
  // argument non-negative.
  for (char& c : res) c = char(std::toupper(static_cast<unsigned char>(c)));
  TBytes f;
  // The size field counts only the stream s, not this header.
  f.U8(0xFF).U16(10).Raw(res).U8(0).U16(0x1030).U32(uint32_t(s.Size())).Raw(s.B);
  return f.B;
}

std::vector<uint8_t> BitmapData(const std::vector<uint8_t>& bmpFile) {
  TBytes b;
  b.Short("TBitmap").U32(uint32_t(bmpFile.size())).Raw(bmpFile);
  return b.B;
}

std::vector<uint8_t> DibData(const std::vector<uint8_t>& dib) {
  TBytes b;
  b.Short("TDIB").Raw(dib);
  return b.B;
}

std::vector<uint8_t> MakeDib(const TDibSpec& d) {
  TBytes b;
  // The 12-byte header uses 16-bit width and height and 3-byte palette entries; larger headers use
  // 32-bit fields and 4-byte entries.
  if (d.HeaderSize == 12) {
    b.U32(12).U16(uint32_t(d.Width)).U16(uint32_t(d.Height)).U16(1).U16(uint32_t(d.Bits));
    for (uint32_t c : d.Palette) b.U8(c).U8(c >> 8).U8(c >> 16);
  } else {
    b.U32(uint32_t(d.HeaderSize)).U32(uint32_t(d.Width)).U32(uint32_t(d.Height)).U16(1).U16(uint32_t(d.Bits));
    b.U32(d.Compression).U32(uint32_t(d.Pixels.size())).U32(2835).U32(2835).U32(d.ColorsUsed).U32(0);
    // Headers above 40 get the three masks plus a zero alpha mask, then zero fill; 108 gives 56
    // bytes written and 52 zeros.
    if (d.HeaderSize > 40) {
      b.U32(d.Masks[0]).U32(d.Masks[1]).U32(d.Masks[2]).U32(0);  // alpha mask
      while (b.Size() < size_t(d.HeaderSize)) b.U8(0);
    } else if (d.Compression == 3) {
      // A 40-byte header with compression 3 takes the three masks right after it.
      b.U32(d.Masks[0]).U32(d.Masks[1]).U32(d.Masks[2]);
    }
    for (uint32_t c : d.Palette) b.U8(c).U8(c >> 8).U8(c >> 16).U8(0);
  }
  b.Raw(d.Pixels);
  return b.B;
}

std::vector<uint8_t> MakeBmpFile(const TDibSpec& layout) {
  const std::vector<uint8_t> dib = MakeDib(layout);
  // The pixel offset is 14 plus the DIB bytes before the pixels: a 40-byte header with no palette
  // and 12 pixel bytes gives 14+52-12=54.
  const size_t pixelsAt = 14 + dib.size() - layout.Pixels.size();
  TBytes b;
  b.Raw("BM").U32(uint32_t(14 + dib.size())).U32(0).U32(uint32_t(pixelsAt)).Raw(dib);
  return b.B;
}

// For example, (2, 1) gives 0x100000+0x100+3 = 0x100103.
uint32_t NumberedPixel(int32_t x, int32_t y) { return 0x100000u + uint32_t(y) * 0x100u + uint32_t(x) + 1u; }

TSurface Numbered(int32_t width, int32_t height) {
  TSurface s(width, height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) s.SetPixel(x, y, NumberedPixel(x, y));
  return s;
}

TSurface Filled(int32_t width, int32_t height, uint32_t color) {
  TSurface s(width, height);
  s.Fill(color);
  return s;
}

std::vector<uint8_t> Riff(const std::vector<TChunk>& chunks, bool pad) {
  TBytes body;
  body.Raw("WAVE");
  for (const TChunk& c : chunks) {
    body.Raw(c.Id).U32(uint32_t(c.Data.size())).Raw(c.Data);
    // The pad byte follows an odd chunk, but the chunk's size field keeps the unpadded length.
    if (pad && (c.Data.size() & 1)) body.U8(0);
  }
  TBytes b;
  b.Raw("RIFF").U32(uint32_t(body.Size())).Raw(body.B);
  return b.B;
}

std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  TBytes b;
  // Two channels of 16 bits give align 4 and 4×rate bytes per second.
  const uint16_t align = uint16_t(channels * bits / 8);
  b.U16(1).U16(channels).U32(rate).U32(rate * align).U16(align).U16(bits);
  return b.B;
}

TPictureCollectionItem& AddItem(TPictureCollection& list, const std::string& name, TSurface picture,
                                int32_t patternWidth, int32_t patternHeight, int32_t skipWidth, int32_t skipHeight) {
  TPictureCollectionItem& item = list.Add();
  item.Picture = std::move(picture);
  item.PatternWidth = patternWidth;
  item.PatternHeight = patternHeight;
  item.SkipWidth = skipWidth;
  item.SkipHeight = skipHeight;
  item.SetName(name);
  return item;
}

TPictureCollectionItem& TSpriteWorld::Add(int list, const std::string& name, TSurface picture, int32_t patternWidth,
                                          int32_t patternHeight) {
  TPictureCollectionItem& item =
      AddItem(Host.ImageList(list).Items, name, std::move(picture), patternWidth, patternHeight);
  // ImageList maps list 1 to Lists[0] and any other list to Lists[1].
  item.Initialize();
  return item;
}

}  // namespace selvira::test
