// Pick-ups: drift with the ground, pushed back by the player's shots.
#include "game/Pickups.h"

#include "game/GameFlow.h"
#include "game/Slots.h"
#include "game/GameHost.h"

namespace selvira {

// Indexed by TPickupKind, 0..9.
const char* const kPickupPictures[10] = {
    "BonusLaserGun",   "BonusPlasmaGun", "BonusRocketGun",   "BonusRailGun",      "BonusShield",
    "BonusMegaBomb",   "BonusLife",      "BonusLaserGun_2x", "BonusPlasmaGun_3x", "BonusRocketGun_2x",
};

TBonus::TBonus(IGameHost& host, int32_t x, int32_t y, int32_t z, int32_t slot, uint8_t kind)
    : TMyImageSprite(host.SpriteEngine(), 2), Host_(host) {
  // Any kind above pkTwinRocket becomes a laser, which keeps the picture lookup in range.
  Kind = kind <= pkTwinRocket ? kind : uint8_t{pkLaser};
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
  // With ground speed −4 and a push of 6 at factor 1, the capsule moves right by 2 per frame.
  X += (GroundSpeedX(Host_) + PushSpeed) * Host_.SpeedFactor();  // Y never changes
  if (PushSpeed > 0) {
    // PushTime only counts down while a push is on.
    PushTime -= Host_.FrameStepMs();
    if (PushTime <= 0) PushSpeed = 0;
  }
}

void TBonus::Push() {
  // A repeated push restarts the full 300 ms.
  PushTime = 300;
  PushSpeed = 6;
}

}  // namespace selvira
