/*
 * TImageSprite draws one pattern of a picture item centred in its box and moves an animation
 * position each Step, either looping or stopping at the ends. TBackgroundSprite keeps a row-major
 * grid of pattern indices and solid flags. It draws only the cells that land on the engine's
 * surface, and it answers collisions from the solid, non-empty cells under the other sprite's box.
 * Both read the surface from Engine() at draw time and draw nothing without it.
 */
#include "framework/ImageSprite.h"

#include <algorithm>
#include <cmath>

#include "framework/PictureList.h"

namespace selvira {

// ---------------------------------------------------------------- TImageSprite

TImageSprite::TImageSprite(TSprite* parent) : TSprite(parent) {}

// A null item gives a 0 by 0 box, and Render then draws nothing.
void TImageSprite::AssignImage(TPictureCollectionItem* item) {
  ImageItem = item;
  Width = item ? item->ItemWidth() : 0;
  Height = item ? item->ItemHeight() : 0;
}

// AnimFrame 2.5 gives 2 and 3.5 gives 4, and AnimFirst is added after rounding.
int32_t TImageSprite::FrameIndex() const { return RoundHalfEven(AnimFrame) + AnimFirst; }

TRect TImageSprite::PictureRect() {
  TRect r = GetBounds();
  if (!ImageItem) return r;
  // Integer division truncates toward zero: the picture is centred in the box.
  const int32_t dx = (Width - ImageItem->ItemWidth()) / 2;
  const int32_t dy = (Height - ImageItem->ItemHeight()) / 2;
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

void TImageSprite::Render() {
  TSurface* surface = Engine() ? Engine()->Surface : nullptr;
  if (!ImageItem || !surface) return;
  const TRect r = PictureRect();
  ImageItem->Draw(*surface, r.Left, r.Top, FrameIndex());
}

void TImageSprite::Step(int32_t moveCount) {
  AnimFrame += AnimRate * moveCount;
  if (AnimLoop) {
    if (AnimLength <= 0) {
      AnimFrame = 0;
    } else {
      // Reduce into [0, AnimLength) with the quotient rounded half to even.
      double r = AnimFrame - std::nearbyint(AnimFrame / AnimLength) * AnimLength;
      // The rounded quotient can overshoot. AnimFrame 13 with AnimLength 5 gives 2.6, rounded to
      // 3, so r = -2, which this line lifts to 3. AnimFrame 7.2 gives 1.44, rounded to 1, so r =
      // 2.2.
      if (r < 0) r += AnimLength;
      AnimFrame = r;
    }
  } else {
    // Without looping, the position stops at the last frame and the rate drops to 0, so later
    // steps stay put. With AnimLength 0 this sets -1, and the next test turns it into 0.
    if (AnimFrame >= AnimLength) {
      AnimFrame = AnimLength - 1;
      AnimRate = 0;
    }
    if (AnimFrame < 0) {
      AnimFrame = 0;
      AnimRate = 0;
    }
  }
}

TRect TImageSprite::GetBounds() { return DefaultBounds(); }

// Pixel-exact testing is never enabled; the overlapping boxes decide.
bool TImageSprite::HitTest(TSprite&) { return true; }

// ----------------------------------------------------------- TBackgroundSprite

TBackgroundSprite::TBackgroundSprite(TSprite* parent) : TSprite(parent) { CollisionEnabled = false; }

// The early return keeps the cells and solid flags when the size does not change. Width and Height
// are not touched here: SetTileImage uses the map size at the time it is called, so the map must
// be sized before the tile image is set for them to match.
void TBackgroundSprite::SetMapDimensions(int32_t columns, int32_t rows) {
  if (columns == MapColumns_ && rows == MapRows_) return;
  if (columns <= 0 || rows <= 0) columns = rows = 0;
  MapColumns_ = columns;
  MapRows_ = rows;
  Cells_.assign(size_t(columns) * size_t(rows), 0);
  Solid_.assign(size_t(columns) * size_t(rows), 1);
}

void TBackgroundSprite::SetTileImage(TPictureCollectionItem* item) {
  TileImage = item;
  Width = item ? item->ItemWidth() * MapColumns_ : 0;
  Height = item ? item->ItemHeight() * MapRows_ : 0;
}

int32_t TBackgroundSprite::Cell(int32_t column, int32_t row) const {
  if (column < 0 || column >= MapColumns_ || row < 0 || row >= MapRows_) return -1;
  return Cells_[size_t(column) + size_t(row) * size_t(MapColumns_)];
}

void TBackgroundSprite::SetCell(int32_t column, int32_t row, int32_t pattern) {
  if (column < 0 || column >= MapColumns_ || row < 0 || row >= MapRows_) return;
  Cells_[size_t(column) + size_t(row) * size_t(MapColumns_)] = pattern;
}

bool TBackgroundSprite::CellSolid(int32_t column, int32_t row) const {
  if (column < 0 || column >= MapColumns_ || row < 0 || row >= MapRows_) return false;
  return Solid_[size_t(column) + size_t(row) * size_t(MapColumns_)] != 0;
}

void TBackgroundSprite::SetCellSolid(int32_t column, int32_t row, bool solid) {
  if (column < 0 || column >= MapColumns_ || row < 0 || row >= MapRows_) return;
  Solid_[size_t(column) + size_t(row) * size_t(MapColumns_)] = solid ? 1 : 0;
}

void TBackgroundSprite::Render() {
  TSurface* surface = Engine() ? Engine()->Surface : nullptr;
  if (!TileImage || !surface || MapColumns_ <= 0 || MapRows_ <= 0) return;
  const TRect tile = TileImage->PatternRect(0);
  const int32_t tw = tile.Width(), th = tile.Height();
  if (tw <= 0 || th <= 0) return;  // not cut yet
  // This covers the surface with one spare cell: a surface 640 wide with 32-pixel tiles gives 672
  // / 32 + 1 = 22.
  const int32_t across = (surface->Width() + tw) / tw + 1;
  const int32_t down = (surface->Height() + th) / th + 1;
  const int32_t x0 = RoundHalfEven(AbsoluteX()), y0 = RoundHalfEven(AbsoluteY());
  // Truncating division and remainder: cell (i, j) lands at (x0 + i*tw, y0 + j*th).
  const int32_t ox = x0 % tw, oy = y0 % th;
  int32_t sx = x0 / tw, sy = y0 / th;
  int32_t skipX = 0, skipY = 0;
  // Example: x0 = -40 with 32-pixel tiles gives ox = -8 and sx = -1. One map column is skipped,
  // and screen cell 0 draws column 1 at -8, which is x0 + 32.
  if (sx < 0) { skipX = -sx; sx = 0; }
  if (sy < 0) { skipY = -sy; sy = 0; }
  const int32_t ex = std::min(sx + MapColumns_ - skipX, across);
  const int32_t ey = std::min(sy + MapRows_ - skipY, down);
  for (int32_t cy = sy; cy < ey; ++cy)
    for (int32_t cx = sx; cx < ex; ++cx) {
      const int32_t p = Cell(cx - sx + skipX, cy - sy + skipY);
      if (p >= 0) TileImage->Draw(*surface, cx * tw + ox, cy * th + oy, p);
    }
}

TRect TBackgroundSprite::GetBounds() {
  // With WrapMap set, the map claims the whole surface, or an empty box when there is no engine.
  if (WrapMap) return Engine() ? Engine()->SurfaceBounds : TRect{};
  if (!TileImage) return {};
  const int32_t x = RoundHalfEven(AbsoluteX()), y = RoundHalfEven(AbsoluteY());
  return {x, y, x + TileImage->ItemWidth() * MapColumns_, y + TileImage->ItemHeight() * MapRows_};
}

// A sprite hits the map where it overlaps a solid, non-empty cell.
bool TBackgroundSprite::HitTest(TSprite& other) {
  if (!TileImage) return false;
  const int32_t tw = TileImage->ItemWidth(), th = TileImage->ItemHeight();
  if (tw <= 0 || th <= 0) return false;
  const TRect me = GetBounds(), o = other.GetBounds();
  // These are the columns and rows under the other box, clamped to the map. With 32-pixel tiles,
  // the map at 0 and a box from 40 to 72, columns 1 to 2 are tested.
  const int32_t c0 = std::max(0, (o.Left - me.Left) / tw), c1 = std::min(MapColumns_ - 1, (o.Right - 1 - me.Left) / tw);
  const int32_t r0 = std::max(0, (o.Top - me.Top) / th), r1 = std::min(MapRows_ - 1, (o.Bottom - 1 - me.Top) / th);
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c)
      if (Cell(c, r) >= 0 && CellSolid(c, r)) return true;
  return false;
}

}  // namespace selvira
