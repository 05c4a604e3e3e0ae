#pragma once
// Where the 800 x 600 picture lands in an output of a given size: the one
// decision shared by every way of presenting it.
#include "platform/Platform.h"

namespace selvira {

struct TDestination {
  int X = 0, Y = 0, W = 800, H = 600;
  friend bool operator==(const TDestination&, const TDestination&) = default;
};

// Fit: the largest 4:3 rectangle that fits, centred (letter- or pillar-boxed).
// Integer: the largest whole multiple of 800 x 600 that fits, centred; an
// output smaller than the picture gets the fitted rectangle instead.
TDestination DestinationRect(int outputW, int outputH, TScaleMode mode);

}  // namespace selvira
