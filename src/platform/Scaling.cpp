/*
 * Places the 800 x 600 picture in an output: a centred whole multiple for Integer, otherwise the
 * largest centred 4:3 rectangle; a non-positive output size gives the default 800 x 600 at 0, 0.
 */
#include "platform/Scaling.h"

#include <algorithm>
#include <cstdint>

namespace selvira {

namespace {
constexpr int kSurfaceW = 800, kSurfaceH = 600;
}

TDestination DestinationRect(int outputW, int outputH, TScaleMode mode) {
  if (outputW <= 0 || outputH <= 0) return {};
  TDestination d;
  const int factor = std::min(outputW / kSurfaceW, outputH / kSurfaceH);
  if (mode == TScaleMode::Integer && factor >= 1) {
    d.W = kSurfaceW * factor;
    d.H = kSurfaceH * factor;
  } else if (int64_t(outputW) * kSurfaceH >= int64_t(outputH) * kSurfaceW) {
    d.H = outputH;
    d.W = int(int64_t(outputH) * kSurfaceW / kSurfaceH);
  } else {
    d.W = outputW;
    d.H = int(int64_t(outputW) * kSurfaceH / kSurfaceW);
  }
  d.X = (outputW - d.W) / 2;
  d.Y = (outputH - d.H) / 2;
  return d;
}

}  // namespace selvira
