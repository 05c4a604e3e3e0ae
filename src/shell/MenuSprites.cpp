/*
 * Builds the two menu sprite kinds on TMyImageSprite: a button that swaps between an active and an
 * inactive picture-and-pattern pair, and a cursor whose Step toggles its visibility by counting
 * frame time down from BlinkPeriod.
 */
#include "shell/MenuSprites.h"

#include "framework/Layers.h"
#include "framework/SpriteHost.h"

namespace selvira {

TMenuButton::TMenuButton(TSpriteEngine& engine, uint8_t listIndex, std::string_view activePicture,
                         std::string_view inactivePicture, int32_t activeFrame, int32_t inactiveFrame,
                         int32_t x, int32_t y)
    : TMyImageSprite(engine, 1),
      ActivePicture(activePicture),
      InactivePicture(inactivePicture),
      ActiveFrame(activeFrame),
      InactiveFrame(inactiveFrame) {
  ImageListIndex = listIndex;
  ShowInactive();
  X = x;
  Y = y;
  ChangeZ(zMenuButtons);
  AlphaEnabled = false;
  Highlighted = false;
}

void TMenuButton::ShowActive() {
  SetPicture(ActivePicture);
  AnimFrame = ActiveFrame;
}

void TMenuButton::ShowInactive() {
  SetPicture(InactivePicture);
  AnimFrame = InactiveFrame;
}

TMyCursor::TMyCursor(TSpriteEngine& engine, uint8_t listIndex, std::string_view picture, int32_t x, int32_t y,
                     int32_t z, int32_t blinkPeriod)
    : TMyImageSprite(engine, listIndex), BlinkPeriod(blinkPeriod) {
  SetPicture(picture);
  X = x;
  Y = y;
  ChangeZ(z);
  Blinking = false;
  Visible = false;
}

void TMyCursor::Step(int32_t moveCount) {
  TMyImageSprite::Step(moveCount);
  if (Blinking) {
    const int32_t step = Engine() && Engine()->Host ? Engine()->Host->FrameStepMs() : 15;
    // BlinkLeft starts at 0, so the first blinking step fails and shows the cursor at once; with
    // 500 ms and 15 ms steps, 500 falls to 5 in 33 steps and the 34th toggles.
    if (!CountDown(BlinkLeft, 0, step)) {
      BlinkLeft = BlinkPeriod;
      Visible = !Visible;
    }
  } else {
    // BlinkLeft is not reset, so a later restart resumes the old countdown.
    Visible = false;
  }
}

}  // namespace selvira
