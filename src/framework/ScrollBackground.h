#pragma once
// TScrollBackground: a parallax layer. A row (map) of copies of one tile
// picture's first pattern that moves SpeedX pixels per frame (at 85 fps,
// scaled by the host's SpeedFactor) and jumps right by one tile width when it
// has moved a whole tile off the left edge, so it scrolls forever. Outside the
// game screen the layer also paints the fixed menu backdrop over itself.
//
// The layer that starts a frame (drawn first, on the waiting clear) is the
// frame's base for the surface's gate: a still screen is not drawn again
// (see TFrameReplay).
//
// Ownership: created with `new` as a child of the engine root, which owns it;
// ended only with Kill and freed by the purge.
#include <cstdint>
#include <string_view>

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
  void DrawWhole(TSurface& surface);
  TDXImageList& ImageList(uint8_t index) const;
};

}  // namespace selvira
