#pragma once
// Small writers and a sprite host for the framework tests: bitmaps in every
// header, depth and compression, archive streams byte by byte, RIFF waves.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "framework/Display.h"
#include "framework/PictureList.h"
#include "framework/Sprite.h"
#include "framework/SpriteHost.h"
#include "core/Surface.h"

namespace selvira::test {

// Little-endian byte builder.
struct TBytes {
  std::vector<uint8_t> B;
  TBytes& U8(uint32_t v) { B.push_back(uint8_t(v)); return *this; }
  TBytes& U16(uint32_t v) { U8(v); return U8(v >> 8); }
  TBytes& U32(uint32_t v) { U16(v & 0xFFFF); return U16(v >> 16); }
  TBytes& Raw(const std::string& s) { B.insert(B.end(), s.begin(), s.end()); return *this; }
  TBytes& Raw(const std::vector<uint8_t>& v) { B.insert(B.end(), v.begin(), v.end()); return *this; }
  TBytes& Short(const std::string& s) { U8(uint32_t(s.size())); return Raw(s); }
  size_t Size() const { return B.size(); }
};

// An object-stream builder: values with their type bytes.
struct TStream : TBytes {
  TStream& Raw(const std::vector<uint8_t>& v) { TBytes::Raw(v); return *this; }
  TStream& Raw(const std::string& v) { TBytes::Raw(v); return *this; }
  TStream& U8(uint32_t v) { TBytes::U8(v); return *this; }
  TStream& U32(uint32_t v) { TBytes::U32(v); return *this; }
  TStream& Prop(const std::string& name) { Short(name); return *this; }
  TStream& Int8(int v) { U8(2); U8(uint32_t(v)); return *this; }
  TStream& Int16(int v) { U8(3); U16(uint32_t(v)); return *this; }
  TStream& Int32(int64_t v) { U8(4); U32(uint32_t(v)); return *this; }
  TStream& Str(const std::string& s) { U8(6); Short(s); return *this; }
  TStream& LStr(const std::string& s) { U8(12); U32(uint32_t(s.size())); Raw(s); return *this; }
  TStream& Ident(const std::string& s) { U8(7); Short(s); return *this; }
  TStream& Bool(bool v) { U8(v ? 9 : 8); return *this; }
  TStream& Binary(const std::vector<uint8_t>& v) { U8(10); U32(uint32_t(v.size())); Raw(v); return *this; }
};

// Resource header + "TPF0" + root with `List` around the given item bodies.
// Each body is the item's (name, value) pairs without the list-begin and end bytes.
std::vector<uint8_t> ArchiveOf(const std::vector<TStream>& items, const std::string& className = "TPictureCollectionComponent",
                               const std::vector<uint8_t>& prefix = {}, bool withIndex = false);

// Picture data "TBitmap" + length + file, and "TDIB" + dib.
std::vector<uint8_t> BitmapData(const std::vector<uint8_t>& bmpFile);
std::vector<uint8_t> DibData(const std::vector<uint8_t>& dib);

// A DIB writer for fixtures.
struct TDibSpec {
  int HeaderSize = 40;        // 12, 40, 108, 124
  int32_t Width = 0, Height = 0;  // negative height: top-down
  int Bits = 24;
  uint32_t Compression = 0;
  std::vector<uint32_t> Palette;  // 0x00RRGGBB entries
  uint32_t ColorsUsed = 0;        // written as is (40+ headers)
  uint32_t Masks[3] = {0, 0, 0};  // bit fields (R, G, B)
  std::vector<uint8_t> Pixels;    // rows as stored (padded), or RLE codes
};
std::vector<uint8_t> MakeDib(const TDibSpec& layout);
std::vector<uint8_t> MakeBmpFile(const TDibSpec& layout);

// A surface whose pixels are all distinct: (x, y) -> 0x100000 + y * 0x100 + x + 1.
TSurface Numbered(int32_t width, int32_t height);
uint32_t NumberedPixel(int32_t x, int32_t y);
TSurface Filled(int32_t width, int32_t height, uint32_t color);

// A whole RIFF image with the given chunks after "WAVE".
struct TChunk {
  std::string Id;
  std::vector<uint8_t> Data;
};
std::vector<uint8_t> Riff(const std::vector<TChunk>& chunks, bool pad = true);
std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

// Adds an item to a list and returns it (not yet initialized).
TPictureCollectionItem& AddItem(TPictureCollection& list, const std::string& name, TSurface picture,
                                int32_t patternWidth = 0, int32_t patternHeight = 0, int32_t skipWidth = 0,
                                int32_t skipHeight = 0);

// The form's side of the sprite framework, for sprites under test.
class TTestHost : public ISpriteHost {
 public:
  double Speed = 1.0;
  int32_t StepMs = 15;
  TScreen Screen = TScreen::Game;
  TDXImageList Lists[2];
  TDXDraw Draw;

  double SpeedFactor() const override { return Speed; }
  int32_t FrameStepMs() const override { return StepMs; }
  TDXImageList& ImageList(int index) override { return Lists[index == 1 ? 0 : 1]; }
  TDXDraw& Display() override { return Draw; }
  TScreen CurrentScreen() const override { return Screen; }
};

// An engine on a host drawing into its own surface.
struct TSpriteWorld {
  TTestHost Host;
  TSurface Surface;
  TSpriteEngine Engine;
  explicit TSpriteWorld(int32_t width = 40, int32_t height = 30) : Surface(width, height) {
    Engine.Host = &Host;
    Engine.AttachSurface(&Surface);
  }
  // Adds a picture to list 1 or 2 and cuts it.
  TPictureCollectionItem& Add(int list, const std::string& name, TSurface picture, int32_t patternWidth = 0,
                              int32_t patternHeight = 0);
};

}  // namespace selvira::test
