#include "framework/GameSprite.h"

#include <algorithm>

#include "framework/PictureList.h"
#include "framework/SpriteHost.h"

namespace selvira {

TMyImageSprite::TMyImageSprite(TSpriteEngine& engine, uint8_t listIndex)
    : TImageSprite(&engine), ImageListIndex(listIndex) {
  AnimFrame = 0;
  AnimRate = 0;
  AnimLoop = true;
}

TMyImageSprite* TMyImageSprite::CreateAt(TSpriteEngine& engine, uint8_t listIndex, std::string_view name,
                                         int32_t x, int32_t y, int32_t z) {
  auto* s = new TMyImageSprite(engine, listIndex);  // owned by the engine root from here on
  try {
    s->SetPicture(name);
  } catch (...) {
    delete s;  // never reached a pass: freeing it here leaves no dangling reference
    throw;
  }
  s->X = x;
  s->Y = y;
  s->ChangeZ(z);
  return s;
}

TMyImageSprite* TMyImageSprite::CreateCentred(TSpriteEngine& engine, uint8_t listIndex, std::string_view name,
                                              int32_t x, int32_t y, int32_t z) {
  TMyImageSprite* s = CreateAt(engine, listIndex, name, x, y, z);
  s->X -= s->Width / 2.0;
  s->Y -= s->Height / 2.0;
  return s;
}

TDXImageList& TMyImageSprite::ImageList() const {
  if (!Engine() || !Engine()->Host) throw ESpriteError("Sprite engine has no host");
  return Engine()->Host->ImageList(ImageListIndex);
}

void TMyImageSprite::SetPicture(std::string_view name) {
  TPictureCollectionItem& item = ImageList().Lookup(name);
  AssignImage(&item);  // sets Width and Height too
  AnimFrame = LastAnimFrame = StepStartFrame = 0;
  AnimLength = item.PatternTotal();
}

void TMyImageSprite::SetPictureCentred(std::string_view name, int32_t x, int32_t y) {
  SetPicture(name);
  X = x - Width / 2.0;
  Y = y - Height / 2.0;
}

void TMyImageSprite::Animate(std::string_view name, int32_t percent) {
  SetPicture(name);  // restarts at the first pattern, over all of them
  AnimLoop = true;
  AnimPercent = percent;
}

void TMyImageSprite::PlayOnce(std::string_view name, int32_t percent) {
  Animate(name, percent);
  HideAtAnimEnd = true;
}

void TMyImageSprite::RestartAnim() {
  AnimFrame = 0;
  LastAnimFrame = 0;
}

void TMyImageSprite::Kill() {
  if (Killed) return;
  MarkDead();
  Killed = true;
}

void TMyImageSprite::Step(int32_t moveCount) {
  StepStartFrame = AnimFrame;
  TImageSprite::Step(moveCount);
  // Keep the rounded frame index below AnimLength.
  if (!(AnimLength - 0.5 >= AnimFrame)) AnimFrame = 0;
  MidX = int32_t(Width / 2.0 + X);
  MidY = int32_t(Height / 2.0 + Y);
  if (HideAtAnimEnd && AnimFrame < LastAnimFrame) Visible = false;
  LastAnimFrame = AnimFrame;
  if (AnimPercent > 0) {
    // A step of 0 ms would give an infinite rate; the host never reports less than 1.
    const int32_t frameMs = (Engine() && Engine()->Host) ? std::max(1, Engine()->Host->FrameStepMs()) : 1;
    AnimRate = (1.0 / frameMs) * AnimPercent / 100.0;
  }
}

void TMyImageSprite::Render() {
  if (!AlphaEnabled || Alpha == 255) {
    TImageSprite::Render();
    return;
  }
  // The fade path: truncated box, truncated frame, no AnimFirst.
  TSurface* surface = Engine() ? Engine()->Surface : nullptr;
  if (!ImageItem || !surface) return;
  const TRect r{int32_t(X), int32_t(Y), int32_t(X + Width), int32_t(Y + Height)};
  ImageItem->DrawBlended(*surface, r, int32_t(AnimFrame), Alpha);
}

}  // namespace selvira
