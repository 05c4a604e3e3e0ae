#include "framework/Dib.h"

#include <array>
#include <bit>
#include <optional>
#include <string>

#include "framework/Archive.h"
#include "framework/ByteReader.h"

namespace selvira {

namespace {

[[noreturn]] void Invalid() { throw EInvalidGraphic("DIB is invalid"); }
struct TFailDib {
  [[noreturn]] void operator()() const { Invalid(); }
};
using TReader = TByteReader<TFailDib>;

// One colour channel of a bit-field pixel: mask position and width, scaled to 8 bits.
struct TChannel {
  uint32_t Mask = 0;
  int Shift = 0, Bits = 0;
  explicit TChannel(uint32_t mask = 0) : Mask(mask) {
    if (!mask) return;
    Shift = std::countr_zero(mask);
    Bits = std::popcount(mask);
    // A mask with holes is not a field; use its contiguous low part only.
    const uint32_t run = mask >> Shift;
    if ((run & (run + 1)) != 0) Bits = std::countr_one(run);
    if (Bits > 16) { Shift += Bits - 16; Bits = 16; }  // keep the top 16 bits
  }
  uint32_t Get(uint32_t px) const {
    if (!Bits) return 0;
    const uint32_t max = (1u << Bits) - 1;
    const uint32_t v = (px >> Shift) & max;
    return (v * 255 + max / 2) / max;
  }
};

struct TBitFields {
  TChannel R, G, B;
  uint32_t Pixel(uint32_t px) const { return (R.Get(px) << 16) | (G.Get(px) << 8) | B.Get(px); }
};

struct THeader {
  int64_t Width = 0, Height = 0;  // Height > 0: bottom-up
  uint32_t Bits = 0, Compression = 0;
  bool Core = false;
  uint32_t ColorsUsed = 0;
  uint32_t Masks[3] = {0, 0, 0};
  bool HasMasks = false;
};

// Decodes a DIB whose pixel rows start at `pixelOffset` (from the header's
// start) when given, else right after the colour table.
TSurface Decode(std::span<const uint8_t> bytes, std::optional<uint64_t> pixelOffset) {
  TReader r(bytes, TFailDib{});
  THeader h;
  const uint32_t headerSize = r.U32();
  if (headerSize == 12) {
    h.Core = true;
    h.Width = r.U16();
    h.Height = r.U16();
    r.U16();  // planes
    h.Bits = r.U16();
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 || headerSize == 124) {
    h.Width = r.I32();
    h.Height = r.I32();
    r.U16();  // planes
    h.Bits = r.U16();
    h.Compression = r.U32();
    r.Skip(12);  // image size, resolution
    h.ColorsUsed = r.U32();
    r.U32();  // important colours
    if (headerSize >= 52) {
      // V2 and later headers carry the masks themselves.
      for (uint32_t& m : h.Masks) m = r.U32();
      h.HasMasks = true;
    }
    r.Seek(headerSize);
    if (h.Compression == 3 && headerSize == 40) {
      for (uint32_t& m : h.Masks) m = r.U32();
      h.HasMasks = true;
    }
  } else {
    Invalid();
  }

  const bool known = h.Bits == 1 || h.Bits == 4 || h.Bits == 8 || h.Bits == 16 || h.Bits == 24 || h.Bits == 32;
  if (!known || h.Width < 0) Invalid();
  switch (h.Compression) {
    case 0: break;
    case 1: if (h.Bits != 8) Invalid(); break;
    case 2: if (h.Bits != 4) Invalid(); break;
    case 3: if (h.Bits != 16 && h.Bits != 32) Invalid(); break;
    default: Invalid();
  }
  const bool topDown = h.Height < 0;
  const int64_t height = topDown ? -h.Height : h.Height;
  if (h.Width == 0 || height == 0) return {};
  if (h.Width * height > kMaxDibPixels) Invalid();

  // Colour table: as many entries as the header says, or a full table for
  // 8 bits or fewer when it says 0; never more than 256.
  uint32_t entries = h.ColorsUsed;
  if (h.Core || (entries == 0 && h.Bits <= 8)) entries = h.Bits <= 8 ? (1u << h.Bits) : 0;
  if (entries > 256) entries = 256;
  std::array<uint32_t, 256> palette{};
  const uint32_t entrySize = h.Core ? 3 : 4;
  for (uint32_t i = 0; i < entries; ++i) {
    const auto e = r.Bytes(entrySize);
    palette[i] = (uint32_t(e[2]) << 16) | (uint32_t(e[1]) << 8) | e[0];
  }
  if (pixelOffset) r.Seek(*pixelOffset);

  const int32_t w = int32_t(h.Width), ht = int32_t(height);
  const uint64_t stride = ((uint64_t(w) * h.Bits + 31) / 32) * 4;
  // Uncompressed rows must all be there before the picture is allocated.
  if (h.Compression != 1 && h.Compression != 2) r.Need(stride * uint64_t(ht));
  TSurface out(w, ht);
  auto row = [&](int32_t stored) { return out.Row(topDown ? stored : ht - 1 - stored); };

  if (h.Compression == 1 || h.Compression == 2) {
    // Run-length data: pixels no run reaches keep colour 0 of the table.
    out.Fill(palette[0]);
    const bool rle4 = h.Compression == 2;
    int32_t x = 0, y = 0;
    auto put = [&](uint32_t index) {
      if (x < w && y < ht) row(y)[x] = palette[index & 0xFF];
      ++x;
    };
    while (r.Left() >= 2 && y < ht) {
      const uint8_t count = r.U8(), value = r.U8();
      if (count > 0) {
        for (uint32_t i = 0; i < count; ++i)
          put(rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value);
      } else if (value == 0) {  // end of line
        x = 0;
        ++y;
      } else if (value == 1) {  // end of bitmap
        break;
      } else if (value == 2) {  // delta
        x += r.U8();
        y += r.U8();
      } else {  // absolute run of `value` pixels, padded to a 16-bit boundary
        const uint32_t bytesUsed = rle4 ? (value + 1u) / 2 : value;
        const auto run = r.Bytes(bytesUsed + (bytesUsed & 1));
        for (uint32_t i = 0; i < value; ++i)
          put(rle4 ? ((i & 1) ? run[i / 2] & 0x0F : run[i / 2] >> 4) : run[i]);
      }
    }
    return out;
  }

  TBitFields fields;
  if (h.Bits == 16 || h.Bits == 32) {
    if (h.Compression == 3) {
      fields = {TChannel(h.Masks[0]), TChannel(h.Masks[1]), TChannel(h.Masks[2])};
    } else if (h.Bits == 16) {
      fields = {TChannel(0x7C00), TChannel(0x03E0), TChannel(0x001F)};
    } else {
      fields = {TChannel(0xFF0000), TChannel(0xFF00), TChannel(0xFF)};
    }
  }
  for (int32_t y = 0; y < ht; ++y) {
    const uint8_t* src = r.Bytes(stride).data();
    uint32_t* dst = row(y);
    switch (h.Bits) {
      case 1:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[(src[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        break;
      case 8:
        for (int32_t x = 0; x < w; ++x) dst[x] = palette[src[x]];
        break;
      case 16:
        for (int32_t x = 0; x < w; ++x) dst[x] = fields.Pixel(uint32_t(src[2 * x] | (src[2 * x + 1] << 8)));
        break;
      case 24:
        for (int32_t x = 0; x < w; ++x)
          dst[x] = (uint32_t(src[3 * x + 2]) << 16) | (uint32_t(src[3 * x + 1]) << 8) | src[3 * x];
        break;
      case 32:
        if (h.Compression == 0) {
          for (int32_t x = 0; x < w; ++x)
            dst[x] = (uint32_t(src[4 * x + 2]) << 16) | (uint32_t(src[4 * x + 1]) << 8) | src[4 * x];
        } else {
          for (int32_t x = 0; x < w; ++x) {
            const uint32_t px = uint32_t(src[4 * x]) | (uint32_t(src[4 * x + 1]) << 8) |
                                (uint32_t(src[4 * x + 2]) << 16) | (uint32_t(src[4 * x + 3]) << 24);
            dst[x] = fields.Pixel(px);
          }
        }
        break;
    }
  }
  return out;
}

}  // namespace

TSurface DecodeDIB(std::span<const uint8_t> bytes) { return Decode(bytes, std::nullopt); }

TSurface DecodeBitmapFile(std::span<const uint8_t> bytes) {
  TReader r(bytes, TFailDib{});
  if (!r.Matches("BM", 2)) Invalid();
  r.Skip(10);
  const uint32_t offBits = r.U32();
  const auto dib = bytes.subspan(14);
  // The file header's pixel offset is used when it points past the info header
  // and into the file; writers that leave it 0 get the packed layout.
  std::optional<uint64_t> pixels;
  if (dib.size() >= 4) {
    const uint32_t headerSize = uint32_t(dib[0]) | (uint32_t(dib[1]) << 8) | (uint32_t(dib[2]) << 16) |
                                (uint32_t(dib[3]) << 24);
    if (offBits >= 14 + uint64_t(headerSize) && offBits <= bytes.size()) pixels = offBits - 14;
  }
  return Decode(dib, pixels);
}

TSurface DecodePictureData(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  TReader r(bytes, TFailDib{});
  const std::string cls = r.ShortString();
  if (cls == "TBitmap") {
    const uint32_t size = r.U32();
    if (size == 0) return {};
    return DecodeBitmapFile(r.Bytes(size));
  }
  if (cls == "TDIB") {
    if (r.AtEnd()) return {};
    return DecodeDIB(r.Bytes(r.Left()));
  }
  throw EInvalidGraphic("Unsupported graphic class \"" + cls + "\"");
}

}  // namespace selvira
