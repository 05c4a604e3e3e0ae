#pragma once
// The three copies picture items draw with, on the framework's own surfaces.
// Each clips once at its top (to the destination and to the source surface)
// and then runs one loop, specialised by a small pixel functor for the
// colour-keyed, opaque and blended cases.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/Surface.h"

namespace selvira {

// When Keyed, source pixels equal to Key (0x00RRGGBB) are left out.
struct TBlitKey {
  bool Keyed = false;
  uint32_t Key = 0;
};

// Copies srcRect of src with its top-left corner at (x, y).
void BlitCopy(TSurface& dst, int32_t x, int32_t y, const TSurface& src, TRect srcRect, TBlitKey key);

// Where a picture is not its key colour, row by row: the spans a keyed copy
// moves, so that transparent runs are skipped instead of compared pixel by
// pixel. Left empty when the drawn pixels are too scattered for spans to pay.
class TKeyRuns {
 public:
  TKeyRuns() = default;
  // minAverageSpan: the fewest drawn pixels per span, on average, for the runs to be kept.
  TKeyRuns(const TSurface& picture, uint32_t key, size_t minAverageSpan = 8);
  bool Empty() const { return Starts_.empty(); }
  // Different for every set of runs built (a drawing call names its runs by it).
  uint64_t Stamp() const { return Stamp_; }

  using TSpan = std::pair<uint16_t, uint16_t>;  // [first, last) column
  const TSpan* RowBegin(int32_t y) const { return Spans_.data() + Starts_[size_t(y)]; }
  const TSpan* RowEnd(int32_t y) const { return Spans_.data() + Starts_[size_t(y) + 1]; }

 private:
  std::vector<uint32_t> Starts_;  // row y's spans: Spans_[Starts_[y] .. Starts_[y + 1])
  std::vector<TSpan> Spans_;
  uint64_t Stamp_ = 0;
};

// BlitCopy keyed by the runs built from src and its key: the same pixels, fewer touched.
void BlitCopyRuns(TSurface& dst, int32_t x, int32_t y, const TSurface& src, TRect srcRect, const TKeyRuns& runs);

// srcRect of src scaled (independently in x and y) into destRect and blended
// with opacity alpha/255: alpha <= 0 draws nothing, >= 255 copies.
void BlitScaled(TSurface& dst, TRect destRect, const TSurface& src, TRect srcRect, int32_t alpha, TBlitKey key);

// srcRect of src scaled to width x height; the point (width*centerX,
// height*centerY) of the scaled image lands on (x, y) and the image turns about
// it by angle 256ths of a turn, clockwise on the screen (only the low 8 bits
// count). Destination pixel centres are mapped back to the source in 16.16
// fixed point over the box of the turned corners.
void BlitRotated(TSurface& dst, int32_t x, int32_t y, int32_t width, int32_t height, const TSurface& src,
                 TRect srcRect, double centerX, double centerY, int32_t angle, TBlitKey key);

// Draws a call recorded by a gated surface (TDrawCall) again, onto dst as it
// is clipped now.
void ReplayDraw(TSurface& dst, const TDrawCall& call);

// cos(i * 2 pi / 256); sin(i) is CosTable(i + 192).
double CosTable(int32_t i);

}  // namespace selvira
