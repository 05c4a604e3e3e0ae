#pragma once
// The drawing target of the framework: a 32-bit pixel buffer owned by the
// program. Pixels are 0x00RRGGBB (the top byte is ignored and kept 0), rows
// top to bottom, no padding. The back surface of the display is 800 x 600;
// picture items keep their source pixels in surfaces of their own.
#include <cstdint>
#include <algorithm>
#include <vector>

namespace selvira {

struct TRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;  // Right and Bottom exclusive
  constexpr int32_t Width() const { return Right - Left; }
  constexpr int32_t Height() const { return Bottom - Top; }
  constexpr bool Empty() const { return Right <= Left || Bottom <= Top; }
  friend constexpr bool operator==(const TRect&, const TRect&) = default;
};

// Strict overlap: rectangles that only touch along an edge do not overlap.
constexpr bool OverlapRect(const TRect& a, const TRect& b) {
  return a.Left < b.Right && a.Right > b.Left && a.Top < b.Bottom && a.Bottom > b.Top;
}

constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b) {
  return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

class TSurface {
 public:
  TSurface() = default;
  TSurface(int32_t width, int32_t height) { Resize(width, height); }

  void Resize(int32_t width, int32_t height) {
    Width_ = width < 0 ? 0 : width;
    Height_ = height < 0 ? 0 : height;
    Pixels_.assign(size_t(Width_) * size_t(Height_), 0u);
  }
  int32_t Width() const { return Width_; }
  int32_t Height() const { return Height_; }
  TRect Bounds() const { return {0, 0, Width_, Height_}; }
  bool Exists() const { return !Pixels_.empty(); }

  uint32_t* Row(int32_t y) { return Pixels_.data() + size_t(y) * size_t(Width_); }
  const uint32_t* Row(int32_t y) const { return Pixels_.data() + size_t(y) * size_t(Width_); }
  uint32_t Pixel(int32_t x, int32_t y) const { return Row(y)[x]; }
  void SetPixel(int32_t x, int32_t y, uint32_t c) { Row(y)[x] = c; }
  uint32_t* Data() { return Pixels_.data(); }
  const uint32_t* Data() const { return Pixels_.data(); }

  // Fills the whole surface with a device colour (0 is black).
  void Fill(uint32_t color) { std::fill(Pixels_.begin(), Pixels_.end(), color & 0xFFFFFFu); }

 private:
  int32_t Width_ = 0, Height_ = 0;
  std::vector<uint32_t> Pixels_;
};

}  // namespace selvira
