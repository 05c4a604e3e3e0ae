/*
 * Runs the ship's timed weapon and shield slots and turns the active slots into volleys.
 * ActivatePickup switches off every weapon slot before it fills a new one, so a new weapon
 * replaces the old one, while the shield slot runs beside it. Each slot has its own millisecond
 * budget. UpdateWeapons brings the laser back when no weapon is on and counts every active slot
 * down. FireAll then maps the active slots through kSlotPattern to FireWeapon, which spawns the
 * bullets and starts the shared volley cooldown.
 */
#include "game/Weapons.h"

#include <cmath>

#include "framework/Layers.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/Player.h"
#include "game/ShotKinds.h"
#include "game/Slots.h"
#include "game/GameHost.h"

namespace selvira {

// Indexed by the values in kSlotPattern. Offsets are from the ship's top-left corner, and only the
// first ShotCount of the three Shots are fired.
const TFirePattern kFirePatterns[7] = {
    {"Laser", "LaserFire", 1, {{107, 20, skLaser, 0, 10}}},
    {"Plasma", "PlasmaFire", 1, {{90, -10, skPlasma, 0, 6}}},
    {"Rocket", nullptr, 1, {{58, 50, skRocket, 10, 2}}},
    {"Rail", nullptr, 1, {{108, 18, skRail, 0, 16}}},
    {"Laser2", "LaserFire", 2, {{107, 10, skLaser, 0, 10}, {107, 30, skLaser, 0, 10}}},
    {"Plasma", "PlasmaFire", 3,
     {{90, -10, skPlasma, -15, 7}, {90, -10, skPlasma, 0, 6}, {90, -10, skPlasma, 15, 7}}},
    {"Rocket", nullptr, 2, {{58, 50, skRocket, 10, 2}, {58, 36, skRocket, 0, 2}}},
};

namespace {
// ActivatePickup sets these times. Taking the same kind again restarts its time at 15 s or 5 s;
// the times do not add up.
constexpr int32_t kWeaponMs = 15000;
constexpr int32_t kShieldMs = 5000;
// The weapon pick-up kinds, in the order they are switched off.
constexpr uint8_t kWeaponKinds[7] = {pkLaser, pkPlasma, pkRocket, pkRail, pkTwinLaser, pkTriplePlasma, pkTwinRocket};
// Fire pattern of each slot 1..8 (-1: the shield fires nothing).
constexpr int32_t kSlotPattern[slLastHeld + 1] = {-1, 0, 1, 2, 3, -1, 4, 5, 6};
}  // namespace

// kind must be a held kind (slot 1..8). A shield leaves the current weapon running.
void TPlayer::ActivatePickup(uint8_t kind) {
  if (kind != pkShield) DropWeapons();
  const int32_t slot = PickupKindToSlot(kind);
  SlotActive[slot] = true;
  SlotTime[slot] = kind == pkShield ? kShieldMs : kWeaponMs;
  if (kind == pkShield && Host_.GameState().ShieldSprite) Host_.GameState().ShieldSprite->Visible = true;
}

// Only the flag is cleared; SlotTime keeps its leftover value until the next activation overwrites
// it.
void TPlayer::DeactivatePickup(uint8_t kind) {
  SlotActive[PickupKindToSlot(kind)] = false;
  if (kind == pkShield && Host_.GameState().ShieldSprite) Host_.GameState().ShieldSprite->Visible = false;
}

void TPlayer::DropWeapons() {
  for (uint8_t kind : kWeaponKinds) DeactivatePickup(kind);
}

void TPlayer::DropAll() {
  DropWeapons();
  DeactivatePickup(pkShield);
}

// The shield slot is skipped, so a shield alone counts as having no weapon.
bool TPlayer::HasWeapon() const {
  for (int32_t slot = slLaser; slot <= slLastHeld; ++slot)
    if (slot != slShield && SlotActive[slot]) return true;
  return false;
}

// A laser that runs out is switched off here and comes back with a full 15 s on the next call.
void TPlayer::UpdateWeapons() {
  // The laser comes back whenever no other weapon is on.
  if (!HasWeapon()) ActivatePickup(pkLaser);
  for (int32_t slot = slLaser; slot <= slLastHeld; ++slot)
    if (SlotActive[slot] && !CountDownMs(SlotTime[slot], Host_.FrameStepMs()))
      DeactivatePickup(PickupSlotToKind(slot));
}

// FireWeapon sets FireCooldown on the first volley, so later slots in the same call return early.
// Only the lowest-numbered active weapon slot fires.
void TPlayer::FireAll() {
  for (int32_t slot = slLaser; slot <= slLastHeld; ++slot)
    if (SlotActive[slot] && kSlotPattern[slot] >= 0) FireWeapon(uint8_t(kSlotPattern[slot]));
}

void TPlayer::FireWeapon(uint8_t pattern) {
  // FireCooldown is set here but not counted down in this file.
  if (FireCooldown > 0 || Warping || pattern >= 7) return;
  const TFirePattern& p = kFirePatterns[pattern];
  // Sound and flash come with every volley, even one the full registry refuses.
  Host_.PlaySound(p.Sound);
  if (p.Flash && Host_.GameState().MuzzleFlash) {
    TMyImageSprite& flash = *Host_.GameState().MuzzleFlash;
    flash.SetPicture(p.Flash);
    flash.RestartAnim();
    flash.Visible = true;
  }
  for (int32_t i = 0; i < p.ShotCount; ++i) {
    const TShot& s = p.Shots[i];
    AddBullet(Host_, int32_t(std::trunc(X + s.DX)), int32_t(std::trunc(Y + s.DY)), zPlayerShots, s.Speed,
              s.Angle, s.Kind, sdPlayer, 0);
  }
  FireCooldown = kVolleyIntervalMs;
}

}  // namespace selvira
