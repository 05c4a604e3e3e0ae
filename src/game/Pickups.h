#pragma once
// TBonus: a collectable capsule drifting in from the right with the ground.
// The ship's collision takes it (PickedUp); a player's shot pushes it back to
// the right for a moment. Created only by AddPickup (GameState.h).
#include <cstdint>

#include "framework/GameSprite.h"

namespace selvira {

class IGameHost;

// Pictures of the ten pick-up kinds, index = kind.
extern const char* const kPickupPictures[10];

class TBonus : public TMyImageSprite {
 public:
  TBonus(IGameHost& host, int32_t x, int32_t y, int32_t z, int32_t slot, uint8_t kind);

  void Step(int32_t moveCount) override;
  // A player's shot touched it: 300 ms moving right (ground speed + 6).
  void Push();

  int32_t Slot = 0;        // Pickups slot 1..5
  bool PickedUp = false;   // the ship has taken it; the next sweep removes it
  uint8_t Kind = 0;        // a TPickupKind (Slots.h)
  int32_t PushSpeed = 0;   // extra pixels per frame at 85 fps; 0 when not pushed
  int32_t PushTime = 0;    // ms of push left

 private:
  IGameHost& Host_;
};

}  // namespace selvira
