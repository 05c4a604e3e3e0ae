// Pick-ups: drift with the ground, pushed back by the player's shots.
#include "game/Pickups.h"

#include "game/GameFlow.h"
#include "shell/MForm.h"

namespace selvira {

const char* const kPickupPictures[10] = {
    "BonusLaserGun",   "BonusPlasmaGun", "BonusRocketGun",   "BonusRailGun",      "BonusShield",
    "BonusMegaBomb",   "BonusLife",      "BonusLaserGun_2x", "BonusPlasmaGun_3x", "BonusRocketGun_2x",
};

TBonus::TBonus(TMForm& form, int32_t x, int32_t y, int32_t z, int32_t slot, uint8_t kind)
    : TMyImageSprite(form.MDXSpriteEngine.Engine(), 2), Form_(form) {
  Kind = kind < 10 ? kind : 0;
  Slot = slot;
  PickedUp = false;
  PushSpeed = 0;
  SetPicture(kPickupPictures[Kind]);
  X = x;
  Y = y;
  ChangeZ(z);
}

void TBonus::Step(int32_t moveCount) {
  TMyImageSprite::Step(moveCount);
  X += (GroundSpeedX(Form_) + PushSpeed) * Form_.SpeedFactor();  // Y never changes
  if (PushSpeed > 0) {
    PushTime -= Form_.FrameStepMs();
    if (PushTime <= 0) PushSpeed = 0;
  }
}

void TBonus::Push() {
  PushTime = 300;
  PushSpeed = 6;
}

}  // namespace selvira
