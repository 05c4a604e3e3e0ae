#pragma once
// Windows bitmap decoding into the framework's 0x00RRGGBB surfaces: core (12
// byte) and info (40 byte, V4, V5) headers; 1, 4, 8, 16, 24 and 32 bits per
// pixel; uncompressed, RLE8, RLE4 and bit fields; bottom-up and top-down rows.
// Anything else, or data shorter than its header promises, raises
// EInvalidGraphic "DIB is invalid".
#include <cstdint>
#include <span>

#include "core/Surface.h"

namespace selvira {

// The largest picture accepted (pixels); a bigger header is "DIB is invalid".
inline constexpr int64_t kMaxDibPixels = int64_t(1) << 24;

// A whole bitmap file: 14-byte "BM" file header, then the DIB.
TSurface DecodeBitmapFile(std::span<const uint8_t> bytes);
// A device-independent bitmap without file header.
TSurface DecodeDIB(std::span<const uint8_t> bytes);
// A stored picture: short string naming the graphic class ("TBitmap": 4-byte
// length + bitmap file; "TDIB": a DIB), then its data. Empty data: empty picture.
TSurface DecodePictureData(std::span<const uint8_t> bytes);

}  // namespace selvira
