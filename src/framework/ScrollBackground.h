#pragma once
// TScrollBackground: a parallax layer. A row (map) of copies of one tile
// picture's first pattern that moves SpeedX pixels per frame (at 85 fps,
// scaled by the host's SpeedFactor) and jumps right by one tile width when it
// has moved a whole tile off the left edge, so it scrolls forever. Outside the
// game screen the layer also paints the fixed menu backdrop over itself.
//
// The layer that starts a frame (drawn first, on the waiting clear) and looks
// exactly as in the frame before keeps its pixels: it draws itself again only
// where the surface logged other drawing since, clipped there.
//
// Ownership: created with `new` as a child of the engine root, which owns it;
// ended only with Kill and freed by the purge.
#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/ImageSprite.h"

namespace selvira {

class TDXImageList;

// The three hill layers, nearest first (index 0 is the ground): tile picture
// (list 2), Y, Z and SpeedX. The game's layers and the menu backdrop share it.
struct THillLayerDesc {
  const char* Picture;
  int32_t Y, Z, SpeedX;
};
inline constexpr THillLayerDesc kHillLayers[3] = {
    {"Hills1", 485, 5, -4}, {"Hills2", 495, 4, -3}, {"Hills3", 498, 3, -2}};

class TScrollBackground : public TBackgroundSprite {
 public:
  // Map columns x rows of pattern 0 of `name` from list `listIndex`, at (0, 0), Z 2.
  TScrollBackground(TSpriteEngine& engine, uint8_t listIndex, std::string_view name,
                    int32_t columns, int32_t rows);

  uint8_t ImageListIndex = 2;  // 1 menus, 2 gameplay
  int32_t SpeedX = 0;          // pixels per frame at 85 fps
  int32_t SpeedY = 0;          // same unit; the game keeps it 0
  bool Killed = false;

  // Tile picture by name; Width/Height become one tile's size.
  void SetPicture(std::string_view name);
  void SetPictureFrom(std::string_view name, uint8_t listIndex);
  void Kill();  // marks dead once

  void Step(int32_t moveCount) override;
  void Render() override;

 private:
  // Everything the layer's pixels depend on, for a given surface and clear.
  struct TLook {
    const TSurface* Surface = nullptr;
    uint32_t Clear = 0;
    const void* Tile = nullptr;
    int32_t X = 0, Y = 0;
    bool Backdrop = false;
    std::vector<int32_t> Cells;
    friend bool operator==(const TLook&, const TLook&) = default;
  };
  TLook CurrentLook(const TSurface& surface) const;
  void DrawWhole(TSurface& surface);
  // Draws only the areas drawn over since the last frame; false when it cannot.
  bool RedrawWhereDrawnOver(TSurface& surface, const TLook& look);
  TDXImageList& ImageList(uint8_t index) const;

  TLook Drawn_;  // how the layer looked when it last started a frame
};

}  // namespace selvira
