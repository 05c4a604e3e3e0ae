#pragma once
// Sprites that show picture items: TImageSprite shows one pattern of an item
// and steps an animation through its patterns; TBackgroundSprite draws a map
// of tiles (patterns of one item). Both draw on their engine's Surface.
#include <cstdint>
#include <vector>

#include "framework/Sprite.h"

namespace selvira {

class TPictureCollectionItem;

class TImageSprite : public TSprite {
 public:
  explicit TImageSprite(TSprite* parent);

  int32_t AnimLength = 0;   // frames of the animation
  bool AnimLoop = false;    // wrap instead of stopping on the last frame
  double AnimFrame = 0;     // current position, frames
  double AnimRate = 0;      // frames per move-count unit (per millisecond)
  int32_t AnimFirst = 0;    // pattern index of frame 0
  TPictureCollectionItem* ImageItem = nullptr;  // not owned
  bool PixelExact = false;  // flag only: collisions are decided by the boxes
  bool WrapAround = false;  // flag only
  bool Transparent = true;  // flag only: the item's own Transparent decides

  void Render() override;
  void Step(int32_t moveCount) override;
  TRect GetBounds() override;
  bool HitTest(TSprite& other) override;
  bool IsImageSprite() const override { return true; }
  // ImageItem = item; Width/Height = its ItemWidth/ItemHeight (0 for nullptr).
  virtual void AssignImage(TPictureCollectionItem* item);

  // round(AnimFrame) + AnimFirst, halves to even.
  int32_t FrameIndex() const;
  // GetBounds moved so the picture is centred in the sprite's box.
  TRect PictureRect();
};

class TBackgroundSprite : public TSprite {
 public:
  explicit TBackgroundSprite(TSprite* parent);  // does not collide

  TPictureCollectionItem* TileImage = nullptr;  // not owned
  bool WrapMap = false;                         // flag only: the game never wraps

  int32_t MapColumns() const { return MapColumns_; }
  int32_t MapRows() const { return MapRows_; }
  // New size: all cells 0 and solid; <= 0 in either clears the map; same size: nothing.
  void SetMapDimensions(int32_t columns, int32_t rows);
  // TileImage = item; Width/Height = the item's size times the map's.
  void SetTileImage(TPictureCollectionItem* item);
  int32_t Cell(int32_t column, int32_t row) const;  // -1 outside the map
  void SetCell(int32_t column, int32_t row, int32_t pattern);  // ignored outside
  bool CellSolid(int32_t column, int32_t row) const;           // false outside
  void SetCellSolid(int32_t column, int32_t row, bool solid);  // ignored outside

  void Render() override;
  TRect GetBounds() override;
  bool HitTest(TSprite& other) override;

 private:
  int32_t MapColumns_ = 0, MapRows_ = 0;
  std::vector<int32_t> Cells_;     // row-major pattern indices, negative: empty
  std::vector<uint8_t> Solid_;     // row-major
};

}  // namespace selvira
