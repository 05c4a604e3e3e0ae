#pragma once
// The pick-up kinds and the slot numbers they map to. A pick-up capsule has a
// kind 0..9 (its picture, kPickupPictures); the ship's slot table (1..8) and
// the spawn tables (1..10) count in slots. PickupKindToSlot and
// PickupSlotToKind (GameFlow.h) convert between the two.
#include <cstdint>

namespace selvira {

// What a capsule gives, by its kind number.
enum TPickupKind : uint8_t {
  pkLaser = 0,
  pkPlasma = 1,
  pkRocket = 2,
  pkRail = 3,
  pkShield = 4,
  pkMegaBomb = 5,
  pkLife = 6,
  pkTwinLaser = 7,
  pkTriplePlasma = 8,
  pkTwinRocket = 9
};

// Slot numbers: 1..8 are the ship's weapon and shield slots, 9 and 10 exist only
// in the spawn tables (a bomb or a life is used at once, never held).
enum TPickupSlot : int32_t {
  slNone = 0,
  slLaser = 1,
  slPlasma = 2,
  slRocket = 3,
  slRail = 4,
  slShield = 5,
  slTwinLaser = 6,
  slTriplePlasma = 7,
  slTwinRocket = 8,
  slMegaBomb = 9,
  slLife = 10,
  slLastHeld = slTwinRocket,  // the ship's table ends here
  slLast = slLife
};

}  // namespace selvira
