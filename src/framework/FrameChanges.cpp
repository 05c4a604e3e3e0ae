/*
 * Update is the only entry point and runs the helpers in a fixed order: MarkChangedTiles fills
 * Changed_, KeepChangedTiles copies those tiles into Previous_, and CollectRects reads Changed_
 * again to build rectangles. Changed_ therefore means something only between a Mark and the next
 * Mark. A size change rebuilds both buffers and forces a whole copy, and while Valid_ is false
 * every call returns false.
 */
#include "framework/FrameChanges.h"

#include <algorithm>
#include <cstring>

namespace selvira {

namespace {

// Calls visit(left, right) for each run of set entries in tiles[0, count).
template <typename Visit>
void ForEachRun(const uint8_t* tiles, int32_t count, Visit visit) {
  for (int32_t t = 0; t < count;) {
    if (!tiles[t]) {
      ++t;
      continue;
    }
    const int32_t first = t;
    while (t < count && tiles[t]) ++t;
    visit(first, t);
  }
}

}  // namespace

void TFrameChanges::Forget() {
  Valid_ = false;
  Wait_ = 0;
}

bool TFrameChanges::Update(const TSurface& frame, std::vector<TRect>& changed) {
  changed.clear();
  // Buffers are resized before anything reads them, so Previous_ and Changed_ always match the
  // frame's size; an empty frame leaves them empty and returns false below.
  if (frame.Width() != Width_ || frame.Height() != Height_) {
    Width_ = frame.Width();
    Height_ = frame.Height();
    TilesX_ = (Width_ + kTile - 1) / kTile;
    TilesY_ = (Height_ + kTile - 1) / kTile;
    Previous_.assign(size_t(Width_) * size_t(Height_), 0);
    Changed_.assign(size_t(TilesX_) * size_t(TilesY_), 0);
    Forget();
  }
  if (!frame.Exists()) return false;
  if (!Valid_) {
    // After a mostly-changed frame no copy is taken for kRetryFrames calls; the call after that
    // copies the whole frame and still reports false.
    if (Wait_ > 0) {
      --Wait_;
      return false;
    }
    KeepWhole(frame);
    return false;
  }
  const int32_t count = MarkChangedTiles(frame);
  // Most of the picture moves: stop comparing for a while.
  if (count * 4 >= TilesX_ * TilesY_ * 3) {
    Valid_ = false;
    Wait_ = kRetryFrames;
    return false;
  }
  // Previous_ must become this frame before the next Update compares against it.
  KeepChangedTiles(frame);
  CollectRects(changed);
  return true;
}

void TFrameChanges::KeepWhole(const TSurface& frame) {
  std::memcpy(Previous_.data(), frame.Data(), Previous_.size() * sizeof(uint32_t));
  Valid_ = true;
}

int32_t TFrameChanges::MarkChangedTiles(const TSurface& frame) {
  const size_t rowBytes = size_t(Width_) * sizeof(uint32_t);
  int32_t count = 0;
  for (int32_t band = 0; band < TilesY_; ++band) {
    uint8_t* tiles = &Changed_[size_t(band) * size_t(TilesX_)];
    std::fill_n(tiles, TilesX_, uint8_t{0});
    // Counts the tiles still unmarked; once it reaches zero, the band's remaining rows are
    // skipped.
    int32_t left = TilesX_;
    const int32_t bottom = std::min(Height_, (band + 1) * kTile);
    for (int32_t y = band * kTile; y < bottom && left > 0; ++y) {
      const uint32_t* now = frame.Row(y);
      const uint32_t* before = &Previous_[size_t(y) * size_t(Width_)];
      if (std::memcmp(now, before, rowBytes) == 0) continue;
      for (int32_t t = 0; t < TilesX_; ++t) {
        if (tiles[t]) continue;
        const int32_t x = t * kTile;
        // The last tile column may be narrower: at width 810 it starts at 800 and holds 10 pixels.
        const size_t bytes = size_t(std::min(kTile, Width_ - x)) * sizeof(uint32_t);
        if (std::memcmp(now + x, before + x, bytes) != 0) {
          tiles[t] = 1;
          --left;
        }
      }
    }
    count += TilesX_ - left;
  }
  return count;
}

void TFrameChanges::KeepChangedTiles(const TSurface& frame) {
  for (int32_t band = 0; band < TilesY_; ++band) {
    const int32_t top = band * kTile, bottom = std::min(Height_, top + kTile);
    ForEachRun(&Changed_[size_t(band) * size_t(TilesX_)], TilesX_, [&](int32_t first, int32_t last) {
      const int32_t x = first * kTile;
      const size_t bytes = size_t(std::min(last * kTile, Width_) - x) * sizeof(uint32_t);
      for (int32_t y = top; y < bottom; ++y)
        std::memcpy(&Previous_[size_t(y) * size_t(Width_) + size_t(x)], frame.Row(y) + x, bytes);
    });
  }
}

void TFrameChanges::CollectRects(std::vector<TRect>& changed) const {
  for (int32_t band = 0; band < TilesY_; ++band) {
    const int32_t top = band * kTile, bottom = std::min(Height_, top + kTile);
    ForEachRun(&Changed_[size_t(band) * size_t(TilesX_)], TilesX_, [&](int32_t first, int32_t last) {
      // Right and Bottom are exclusive and clipped to the frame's size.
      const TRect run{first * kTile, top, std::min(last * kTile, Width_), bottom};
      // The same columns changed in the band above: make that rectangle taller.
      for (TRect& r : changed)
        if (r.Bottom == top && r.Left == run.Left && r.Right == run.Right) {
          r.Bottom = bottom;
          return;
        }
      changed.push_back(run);
    });
  }
}

}  // namespace selvira
