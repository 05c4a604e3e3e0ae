#include "framework/Dib.h"

#include "framework/Archive.h"

namespace selvira {

TSurface DecodeBitmapFile(std::span<const uint8_t>) { throw EInvalidGraphic("DIB is invalid"); }
TSurface DecodeDIB(std::span<const uint8_t>) { throw EInvalidGraphic("DIB is invalid"); }
TSurface DecodePictureData(std::span<const uint8_t> bytes) {
  if (bytes.empty()) return {};
  throw EInvalidGraphic("DIB is invalid");
}

}  // namespace selvira
