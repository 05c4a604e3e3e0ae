/*
 * Carries out TSurface's copies, moves, resizes and lends, its clip and write log, and its delayed
 * fill. Fill only records a colour. PrepareArea in the header either adds an opaque area to
 * Covered_ or calls FinishFill, and Settled and Touched call FinishFill before any raw access, so
 * the fill reaches only clipped pixels that no opaque area has claimed. Every change of buffer
 * ends in Forget, which resets the clip, log and kept state and draws a new Id.
 */
#include "core/Surface.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace selvira {

void TSurface::NewIdentity() {
  // One process-wide counter starting at 1 hands out Ids. Relaxed ordering is enough because only
  // distinct values matter, and Version restarts since the Id is new.
  static std::atomic<uint64_t> next{1};
  Id_ = next.fetch_add(1, std::memory_order_relaxed);
  Version_ = 0;
}

TSurface& TSurface::operator=(const TSurface& other) {
  if (this == &other) return *this;
  // other.Data() is the const overload, so it finishes other's waiting fill and the copy gets the
  // filled pixels. Resize makes the copy own its pixels even when other's were lent.
  const uint32_t* from = other.Data();
  Resize(other.Width_, other.Height_);
  if (from && Pixels_) std::memcpy(Pixels_, from, Own_.size() * sizeof(uint32_t));
  return *this;
}

TSurface& TSurface::operator=(TSurface&& other) noexcept {
  if (this == &other) return *this;
  Width_ = other.Width_;
  Height_ = other.Height_;
  // Lent is read before Own_ is moved: afterwards other's vector is empty, and Lent() would then
  // call owned pixels lent.
  const bool lent = other.Lent();
  Own_ = std::move(other.Own_);
  Pixels_ = lent ? other.Pixels_ : (Own_.empty() ? nullptr : Own_.data());
  FillWaiting_ = other.FillWaiting_;
  FillColor_ = other.FillColor_;
  Covered_ = std::move(other.Covered_);
  other.Width_ = other.Height_ = 0;
  other.Pixels_ = nullptr;
  other.Own_.clear();
  other.FillWaiting_ = false;
  other.Covered_.clear();
  // Both sides forget, so each gets a new Id and no call record matches them against the old
  // pixels; Gate_ is not moved.
  other.Forget();
  Forget();
  return *this;
}

void TSurface::Forget() {
  Clip_ = Bounds();
  Logging_ = false;
  Written_.clear();
  Kept_ = false;
  Restored_.clear();
  NewIdentity();
}

void TSurface::SetClip(const TRect& clip) {
  // Example: {-10, 5, 900, 700} on 800 x 600 gives {0, 5, 800, 600}; a clip wholly outside comes
  // out Empty().
  Clip_ = {std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, Width_), std::min(clip.Bottom, Height_)};
}

void TSurface::BeginWriteLog() {
  Written_.clear();
  // A surface without pixels never logs.
  Logging_ = Pixels_ != nullptr;
}

void TSurface::KeepPixels(std::vector<TRect> restored) {
  FillWaiting_ = false;
  Covered_.clear();
  Kept_ = true;
  Restored_ = std::move(restored);
}

void TSurface::Resize(int32_t width, int32_t height) {
  Width_ = width < 0 ? 0 : width;
  Height_ = height < 0 ? 0 : height;
  // Negative sizes become 0, and a zero area leaves Pixels_ null, so Exists() is false.
  Own_.assign(size_t(Width_) * size_t(Height_), 0u);
  Pixels_ = Own_.empty() ? nullptr : Own_.data();
  FillWaiting_ = false;
  Covered_.clear();
  Forget();
}

void TSurface::Lend(uint32_t* pixels, int32_t width, int32_t height) {
  // Dropping Own_ is what makes Lent() true.
  Own_.clear();
  Own_.shrink_to_fit();
  Width_ = width < 0 ? 0 : width;
  Height_ = height < 0 ? 0 : height;
  Pixels_ = Width_ > 0 && Height_ > 0 ? pixels : nullptr;
  FillWaiting_ = false;
  Covered_.clear();
  Forget();
}

void TSurface::Fill(uint32_t color) {
  // The version moves even with no pixels; the 24-bit mask keeps the top byte 0, and Kept_ false
  // ends ChangesKnown.
  ++Version_;
  if (!Pixels_) return;
  FillWaiting_ = true;
  FillColor_ = color & 0xFFFFFFu;
  Covered_.clear();
  Kept_ = false;
  Restored_.clear();
}

void TSurface::FinishFill() const {
  FillWaiting_ = false;
  const TRect c = Clip_;
  if (c.Empty()) return;
  if (Logging_) Log(c);
  const uint32_t color = FillColor_;
  // Fast path: nothing covered and the clip is the whole surface.
  if (Covered_.empty() && c == Bounds()) {
    std::fill(Pixels_, Pixels_ + size_t(Width_) * size_t(Height_), color);
    return;
  }
  // Row by row, the gaps between the covered spans of that row, inside the clip.
  std::vector<std::pair<int32_t, int32_t>> spans;
  spans.reserve(Covered_.size());
  for (int32_t y = c.Top; y < c.Bottom; ++y) {
    spans.clear();
    for (const TRect& r : Covered_)
      if (r.Top <= y && y < r.Bottom) spans.emplace_back(r.Left, r.Right);
    std::sort(spans.begin(), spans.end());
    uint32_t* row = Pixels_ + size_t(y) * size_t(Width_);
    // Example on an 800-wide clip with covered spans [100,300) and [200,400): fill 0 to 100, x
    // becomes 300, the second span starts before x so it only moves x to 400, then 400 to 800 is
    // filled after the loop.
    int32_t x = c.Left;
    for (auto [left, right] : spans) {
      if (left > x) std::fill(row + x, row + std::min(left, c.Right), color);
      x = std::max(x, right);
      if (x >= c.Right) break;
    }
    if (x < c.Right) std::fill(row + x, row + c.Right, color);
  }
  Covered_.clear();
}

}  // namespace selvira
