#pragma once
// TGroundGun: a gun emplacement standing on the ground. It rides with the
// ground layer, turns its barrel toward a point 100 pixels ahead of the ship
// and fires at random moments: the gun kind plasma balls with a muzzle flash,
// the launcher kind rockets. The barrel is no sprite: the turret draws it
// rotated about its pivot in its own Render.
//
// Created only by AddTurret (GameState.h), which passes the slot number.
#include <cstdint>

#include "framework/GameSprite.h"

namespace selvira {

class IGameHost;
class TPictureCollectionItem;

class TGroundGun : public TMyImageSprite {
 public:
  TGroundGun(IGameHost& host, uint8_t kind, int32_t slot, int32_t x, int32_t y, int32_t z);

  void Render() override;
  void Step(int32_t moveCount) override;

  // Barrel angle toward the ship's centre moved `lead` pixels right, in 256ths
  // of a turn from straight up, clamped to -64..64 (never below the horizon).
  int32_t AimAngle(int32_t lead) const;
  // One shot from the muzzle, 70 pixels from the pivot along the barrel.
  void Fire();
  // Angle the muzzle flash is drawn at (bullet convention: 0 = right).
  int32_t FlashAngle() const { return (TrunkAngle == 0 ? 1 : TrunkAngle) - 64; }

  uint8_t Kind = 0;          // a TTurretKind (CraftKinds.h)
  bool Destroyed = false;    // its death explosion is running
  int32_t Slot = 0;          // Turrets slot 1..5
  int32_t TrunkAngle = 0;    // 256ths of a turn, 0 = up, positive = clockwise; -64..64
  TMyImageSprite* GunFlash = nullptr;  // the gun: the flash sprite (drawn by the turret)
  TPictureCollectionItem* TrunkImage = nullptr;  // the barrel picture
  int32_t PivotX = 0, PivotY = 0;          // barrel pivot relative to X/Y, pixels
  double PivotFracX = 0, PivotFracY = 0;   // the pivot as a fraction of the barrel picture
  bool FlashOn = false;      // the muzzle flash is being drawn
  int32_t MaxHitPoints = 0;
  int32_t HitPoints = 0;

 private:
  IGameHost& Host_;
};

// The barrel angle for a target (dx, dy) from the turret's corner: atan-based,
// 0 straight up, clamped to -64..64 and truncated toward zero.
int32_t TurretAngleTo(double dx, double dy);

}  // namespace selvira
