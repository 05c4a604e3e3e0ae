#pragma once
// Where a frame differs from the frame presented before it, as rectangles the
// window system can be told instead of the whole picture.
//
// The frame is compared with a kept copy of the previous one in tiles of
// kTile x kTile pixels (rows that are equal as a whole are passed with one
// comparison); changed tiles are copied into the copy and merged into
// rectangles, side by side within a band of tiles and then down the bands.
// The rectangles always cover every changed pixel, so a screen that is told
// only them shows exactly the frame.
//
// Where most of the frame changes (a scrolling game), comparing and keeping a
// copy buy nothing: the tracker then reports whole frames without looking,
// and takes a fresh copy every kRetryFrames frames to see whether the picture
// has come to rest.
#include <cstdint>
#include <vector>

#include "core/Surface.h"

namespace selvira {

class TFrameChanges {
 public:
  static constexpr int32_t kTile = 32;
  static constexpr int32_t kRetryFrames = 16;

  // Notes `frame` as presented next. True with the changed rectangles in
  // `changed` (empty when nothing changed); false when the whole frame must be
  // presented (no earlier frame of this size is known, or most of it changed).
  bool Update(const TSurface& frame, std::vector<TRect>& changed);
  // The next frame is presented whole (the screen no longer shows the kept one).
  void Forget();

 private:
  // Marks the tiles of each band that differ from the kept copy; returns how many.
  int32_t MarkChangedTiles(const TSurface& frame);
  void KeepChangedTiles(const TSurface& frame);
  void CollectRects(std::vector<TRect>& changed) const;
  void KeepWhole(const TSurface& frame);

  int32_t Width_ = 0, Height_ = 0;
  int32_t TilesX_ = 0, TilesY_ = 0;
  bool Valid_ = false;  // Previous_ holds the last presented frame
  int32_t Wait_ = 0;    // frames left before a fresh copy is taken again
  std::vector<uint32_t> Previous_;
  std::vector<uint8_t> Changed_;  // one per tile, band after band
};

}  // namespace selvira
