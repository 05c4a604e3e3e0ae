// Ground turrets: a base sprite with a barrel drawn rotated about its pivot.
#include "game/Turrets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "framework/Layers.h"
#include "framework/PictureList.h"
#include "game/CraftKinds.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/Player.h"
#include "game/ShotKinds.h"
#include "game/GameHost.h"

namespace selvira {

namespace {

struct TTurretKindRow {
  const char* Base;
  const char* Trunk;
  int32_t PivotX, PivotY;  // the same pixel of the base and of the barrel picture
  const char* Flash;       // muzzle flash picture, nullptr: none
  int32_t ShotSpeed;       // pixels per frame at 85 fps
  uint8_t ShotKind;        // a TShotKind
};

const TTurretKindRow kTurretKinds[tkLauncher + 1] = {
    {"GroundGunBase", "GroundGunTrunk", 37, 63, "PlasmaFire", 6, skPlasma},
    {"GroundRocketBase", "GroundRocketTrunk", 30, 78, nullptr, 5, skRocket},
};

constexpr double kTurn = 2.0 * std::numbers::pi;
constexpr double kMuzzleDistance = 70.0;  // pixels from the pivot along the barrel

int32_t Trunc(double v) { return int32_t(std::trunc(v)); }

}  // namespace

int32_t TurretAngleTo(double dx, double dy) {
  double a = 0;
  if (dx < 0)
    a = std::atan(dy / dx) * 256.0 / kTurn - 64.0;
  else if (dx > 0)
    a = std::atan(dy / dx) * 256.0 / kTurn + 64.0;
  return Trunc(std::clamp(a, -64.0, 64.0));
}

TGroundGun::TGroundGun(IGameHost& host, uint8_t kind, int32_t slot, int32_t x, int32_t y, int32_t z)
    : TMyImageSprite(host.SpriteEngine(), 2), Host_(host) {
  Kind = kind <= tkLauncher ? kind : uint8_t{tkGun};
  Slot = slot;
  const TTurretKindRow& k = kTurretKinds[Kind];
  SetPicture(k.Base);
  X = x;
  Y = y;
  ChangeZ(z);
  TrunkImage = &host.ImageList(2).Lookup(k.Trunk);
  PivotX = k.PivotX;
  PivotY = k.PivotY;
  const int32_t tw = TrunkImage->ItemWidth(), th = TrunkImage->ItemHeight();
  PivotFracX = tw > 0 ? double(PivotX) / tw : 0.0;
  PivotFracY = th > 0 ? double(PivotY) / th : 0.0;
  if (k.Flash) {
    GunFlash = TMyImageSprite::CreateAt(host.SpriteEngine(), 2, k.Flash, Trunc(X + PivotX),
                                        Trunc(Y + PivotY), zCraft);
    GunFlash->Visible = false;  // never drawn by the engine: Render draws it rotated
    GunFlash->HideAtAnimEnd = true;
    GunFlash->AnimPercent = 30;
  }
  HitPoints = 2;
  MaxHitPoints = HitPoints;
  TrunkAngle = -16;
  FlashOn = false;
  Destroyed = false;
}

int32_t TGroundGun::AimAngle(int32_t lead) const {
  const TPlayer* player = Host_.GameState().Player;
  if (!player) return TrunkAngle;  // no ship to aim at: hold the barrel
  // The turret's top-left corner is the origin, not its pivot.
  const double dx = player->MidX - X + lead;
  const double dy = player->MidY - Y;
  return TurretAngleTo(dx, dy);
}

void TGroundGun::Step(int32_t moveCount) {
  TMyImageSprite::Step(moveCount);
  // The flash's one-shot animation wrapped in its last step.
  if (FlashOn && GunFlash && GunFlash->StepStartFrame > GunFlash->AnimFrame) FlashOn = false;
  if (!Destroyed && Host_.Random(100) == 1) Fire();  // uses last frame's angle
  X += GroundSpeedX(Host_) * Host_.SpeedFactor();
  TrunkAngle = AimAngle(100);
}

void TGroundGun::Fire() {
  const TTurretKindRow& k = kTurretKinds[Kind];
  const double a = TrunkAngle * kTurn / 256.0;
  const int32_t mx = Trunc(std::sin(a) * kMuzzleDistance + (PivotX + X));
  const int32_t my = Trunc((PivotY + Y) - std::cos(a) * kMuzzleDistance);
  if (GunFlash) {
    FlashOn = true;
    GunFlash->RestartAnim();
  }
  // Barrel angle (0 = up) to bullet angle (0 = right).
  AddBullet(Host_, mx, my, Z(), k.ShotSpeed, TrunkAngle - 64, k.ShotKind, sdEnemy, 0);
}

void TGroundGun::Render() {
  TMyImageSprite::Render();
  if (Destroyed) return;
  TSurface* surface = Engine() ? Engine()->Surface : nullptr;
  if (!surface || !TrunkImage) return;
  TrunkImage->DrawRotatedScaled(*surface, Trunc(PivotX + X), Trunc(PivotY + Y), TrunkImage->ItemWidth(),
                                TrunkImage->ItemHeight(), 0, PivotFracX, PivotFracY, TrunkAngle);
  if (FlashOn && Kind == tkGun && GunFlash && GunFlash->ImageItem) {
    // The centre lies left of the picture, so the flash shows beyond the muzzle.
    const TPictureCollectionItem& item = *GunFlash->ImageItem;
    item.DrawRotatedScaled(*surface, Trunc(X + 38), Trunc(Y + 63), item.ItemWidth(), item.ItemHeight(),
                           Trunc(GunFlash->AnimFrame), -0.45, 0.5, FlashAngle());
  }
}

}  // namespace selvira
