// libFuzzer target: the archive reader and the bitmap and wave decoders must
// turn any input into items or an archive error, never a crash or a read
// outside the input.
#include <cstddef>
#include <cstdint>
#include <span>

#include "framework/Archive.h"
#include "framework/Dib.h"
#include "framework/PictureList.h"
#include "framework/Wave.h"

using namespace selvira;

// The fuzzer links the picture list without the display device: lists here
// are never bound to one.
#include "framework/Display.h"
void TDXDraw::RegisterNotification(const void*, TNotify) {}
void TDXDraw::UnregisterNotification(const void*) {}

namespace {
template <class F>
void Expect(F f) {
  try {
    f();
  } catch (const EArchiveError&) {
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  Expect([&] {
    // Cut every item as the display would and draw each pattern once.
    auto items = ReadPictureArchive(bytes, "fuzz.dxg");
    TPictureCollection list;
    TSurface target(64, 48);
    for (auto& a : items) {
      TPictureCollectionItem& item = list.Add();
      item.PatternWidth = a.PatternWidth;
      item.PatternHeight = a.PatternHeight;
      item.SkipWidth = a.SkipWidth;
      item.SkipHeight = a.SkipHeight;
      item.Picture = std::move(a.Picture);
      item.SetName(a.Name);
      (void)item.PatternTotal();
      try {
        item.Initialize();
      } catch (const EPictureCollectionError&) {
        continue;
      }
      const int32_t n = std::min(item.PatternTotal(), 8);
      for (int32_t p = 0; p < n; ++p) {
        item.Draw(target, -3, 5, p);
        item.DrawBlended(target, {-5, 2, 40, 30}, p, 100);
        item.DrawRotatedScaled(target, 30, 20, 40, 17, p, 0.5, -0.45, 37);
      }
      list.Find(a.Name);
    }
  });
  Expect([&] {
    for (auto& w : ReadWaveArchive(bytes, "fuzz.dxw")) ParseWave(w.Riff);
  });
  Expect([&] { DecodeBitmapFile(bytes); });
  Expect([&] { DecodeDIB(bytes); });
  Expect([&] { DecodePictureData(bytes); });
  Expect([&] { ParseWave(bytes); });
  return 0;
}
