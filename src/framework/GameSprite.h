#pragma once
// TMyImageSprite: the base of every on-screen game object except the tiled
// layers. It adds to TImageSprite picture lookup by name in one of the form's
// two picture lists, an animation pace in hundredths of a pattern per frame
// (so animations look the same at any frame rate), a one-shot mode that hides
// the sprite when its animation wraps, an alpha-blended drawing path and an
// idempotent Kill.
//
// Ownership: a game sprite is always created with `new` (or the factories
// below) as a direct child of the engine root, which owns it from then on.
// Game code keeps plain pointers and ends a sprite's life only with Kill; the
// purge at the end of the frame frees it. Never delete one directly.
// The list, the display, FrameStepMs and CurrentScreen come from Engine()->Host.
#include <cstdint>
#include <string_view>

#include "framework/ImageSprite.h"

namespace selvira {

class TDXImageList;

class TMyImageSprite : public TImageSprite {
 public:
  // Base construction: a child of `engine` taking names from list `listIndex`
  // (1 menus, 2 gameplay); AnimLoop true, everything else cleared.
  TMyImageSprite(TSpriteEngine& engine, uint8_t listIndex);

  // SetPicture(name); X, Y = x, y; ChangeZ(z). Returns the new sprite, owned by the engine.
  static TMyImageSprite* CreateAt(TSpriteEngine& engine, uint8_t listIndex, std::string_view name,
                                  int32_t x, int32_t y, int32_t z);
  // SetPicture(name); X = x - Width/2, Y = y - Height/2 (exact halves); ChangeZ(z).
  static TMyImageSprite* CreateCentred(TSpriteEngine& engine, uint8_t listIndex, std::string_view name,
                                       int32_t x, int32_t y, int32_t z);

  bool AlphaEnabled = false;   // with Alpha != 255, Render blends
  int32_t Alpha = 0;           // 0 invisible .. 255 opaque
  int32_t AnimPercent = 0;     // hundredths of a pattern per frame; <= 0 leaves AnimRate alone
  uint8_t ImageListIndex = 1;  // 1 or 2
  bool HideAtAnimEnd = false;  // one-shot: Visible = false when the animation wraps
  double LastAnimFrame = 0;    // AnimFrame at the end of the previous Step
  double StepStartFrame = 0;   // AnimFrame at the start of the current (last) Step
  int32_t MidX = 0, MidY = 0;  // centre of the box, truncated; refreshed in Step
  bool Killed = false;         // Kill was requested

  // Looks the name up (EPictureCollectionError when missing), shows pattern 0,
  // AnimLength = PatternTotal. Leaves AnimPercent, AnimRate, AnimLoop, HideAtAnimEnd.
  void SetPicture(std::string_view name);
  void SetPictureCentred(std::string_view name, int32_t x, int32_t y);
  // SetPicture, loop from frame 0 at `percent` hundredths of a pattern per frame.
  void Animate(std::string_view name, int32_t percent);
  // Animate, then hide when the animation wraps.
  void PlayOnce(std::string_view name, int32_t percent);
  void RestartAnim();  // AnimFrame = LastAnimFrame = 0
  void Kill();         // marks dead once; later calls do nothing

  void Render() override;
  void Step(int32_t moveCount) override;

 protected:
  TDXImageList& ImageList() const;
};

// Kills the sprite a pointer holds, if any, and clears the pointer (for game
// sprites and the tiled layers alike).
template <class T>
void KillAndForget(T*& sprite) {
  if (sprite) sprite->Kill();
  sprite = nullptr;
}

}  // namespace selvira
