#pragma once
// The menu button, the blinking text cursor, and the small stepping routines
// the screens and the message window use to move a selection.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/GameSprite.h"

namespace selvira {

// A button with an active (selected) and an inactive look, each a picture name
// and a pattern of it. Created on the menu buttons' layer (zMenuButtons); the
// message window raises its own to zWindowButtons.
class TMenuButton : public TMyImageSprite {
 public:
  TMenuButton(TSpriteEngine& engine, uint8_t listIndex, std::string_view activePicture,
              std::string_view inactivePicture, int32_t activeFrame, int32_t inactiveFrame, int32_t x,
              int32_t y);

  std::string ActivePicture;
  std::string InactivePicture;
  int32_t ActiveFrame = 0;
  int32_t InactiveFrame = 0;
  bool Highlighted = false;  // shown in its selected form

  void ShowActive();
  void ShowInactive();
};

// A picture that blinks while Blinking (toggling every BlinkPeriod ms of
// accumulated frame time) and is hidden otherwise. Starts hidden; becomes
// visible in its first blinking step.
class TMyCursor : public TMyImageSprite {
 public:
  TMyCursor(TSpriteEngine& engine, uint8_t listIndex, std::string_view picture, int32_t x, int32_t y,
            int32_t z, int32_t blinkPeriod);

  int32_t BlinkPeriod = 0;  // ms between two toggles
  int32_t BlinkLeft = 0;    // ms until the next toggle
  bool Blinking = false;

  void Step(int32_t moveCount) override;
};

// Selection stepping; v changes in place, bounds inclusive.
inline void StepNextWrap(int32_t& v, int32_t first, int32_t last) { v = (v < first || v >= last) ? first : v + 1; }
inline void StepPrevWrap(int32_t& v, int32_t first, int32_t last) { v = (v <= first || v > last) ? last : v - 1; }
inline void StepUpTo(int32_t& v, int32_t ceiling, int32_t step) {
  if (v + step <= ceiling) v += step;
}
inline void StepDownTo(int32_t& v, int32_t floor, int32_t step) {
  if (v - step >= floor) v -= step;
}
inline void ClampToFirst(int32_t& v, int32_t first, int32_t last) {
  if (v < first || v > last) v = first;
}
inline void ClampToLast(int32_t& v, int32_t first, int32_t last) {
  if (v < first || v > last) v = last;
}
// Subtracts step only if the result stays at or above floor; reports whether it did.
inline bool CountDown(int32_t& v, int32_t floor, int32_t step) {
  if (v - step < floor) return false;
  v -= step;
  return true;
}

}  // namespace selvira
