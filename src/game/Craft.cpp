// Enemy craft: one table row per kind, one piece of code that reads it.
#include "game/Craft.h"

#include <cmath>

#include "game/CraftKinds.h"
#include "game/GameState.h"
#include "game/ShotKinds.h"
#include "game/GameHost.h"

namespace selvira {

namespace {

struct TOffset {
  int32_t DX, DY;
};

// A value given as base + Random(range); range 0 means no draw.
struct TDraw {
  int32_t Base, Range;
};

using TCraftRoutine = void (*)(TMonster& craft, IGameHost& host);

struct TCraftKindRow {
  const char* Picture;
  TDraw StartY;        // Range 0: the Y given to the constructor
  TDraw SpeedX, SpeedY;  // pixels per frame at 85 fps
  int32_t HitPoints;
  TDraw Ammo;
  int32_t FlameCount;  // "EngineFireR" parts
  TOffset Flames[5];
  const char* FlashPicture;  // muzzle flash parts, nullptr: none
  int32_t FlashCount;
  TOffset Flashes[2];
  int32_t FlashZOffset;  // flashes stand this far above the craft's Z
  bool FlashFollowsZ;    // the flash is given the craft's Z every step
  TCraftRoutine Move;    // the kind's movement pattern
  TCraftRoutine Attack;  // one attack; sets FireCooldown itself
};

void MoveStraight(TMonster&, IGameHost&) {}

void MoveSaucer(TMonster& c, IGameHost&) {
  if (!c.Dying) c.Y = SaucerPathY(c.WaveOffset, c.X);
}

// New random vertical speed every 1000 ms.
void Drift(TMonster& c, IGameHost& host) {
  c.DriftTimer -= host.FrameStepMs();
  if (c.DriftTimer <= 0) {
    c.SpeedY = host.Random(4) - 2;
    c.DriftTimer = 1000;
  }
}

// Keeps Y at top or below, reversing the vertical speed there.
void BounceTop(TMonster& c, int32_t top) {
  if (c.Y < top) {
    c.Y = top;
    c.SpeedY = -c.SpeedY;
  }
}

// Keeps the bottom edge at `bottom` or above, reversing the vertical speed there.
void BounceBottom(TMonster& c, int32_t bottom) {
  if (c.Y + c.Height > bottom) {
    c.Y = bottom - c.Height;
    c.SpeedY = -c.SpeedY;
  }
}

void MoveRocketBoat(TMonster& c, IGameHost& host) {
  Drift(c, host);
  BounceBottom(c, 400);  // bottom tested first
  BounceTop(c, 100);
}

void MoveCarrier(TMonster& c, IGameHost& host) {
  BounceTop(c, 75);
  BounceBottom(c, 550);
  // The three phase tests follow one another in the same frame.
  if (c.Phase == 0 && c.X < 500) {
    c.X = 500;
    c.SpeedX = 0;
    c.PhaseTimer = 10000;
    c.Phase = 1;
  }
  if (c.Phase == 1) {
    c.PhaseTimer -= host.FrameStepMs();
    if (c.PhaseTimer <= 0) {
      c.SpeedX = -1;
      c.Phase = 2;
    }
  }
  if (c.Phase == 2 && c.X < 200) {
    c.X = 200;
    c.SpeedX = 0;
    c.Phase = 3;  // parked for good, still bobbing
  }
}

void MoveInterceptor(TMonster& c, IGameHost& host) {
  Drift(c, host);
  BounceTop(c, 75);
  BounceBottom(c, 550);
}

void MoveBattleship(TMonster& c, IGameHost& host) {
  if (c.Phase == 0 && c.X <= 450) {
    c.X = 450;
    c.Phase = 1;
    c.WanderTimer = -1;  // a new heading at once
  }
  if (c.Phase != 1) return;
  c.WanderTimer -= host.FrameStepMs();
  if (c.WanderTimer <= 0) {
    c.WanderTimer = 4000;
    c.SpeedX = host.Random(4) - 2;
    c.SpeedY = host.Random(4) - 2;
  }
  // The box holds X/Y themselves, not the far edges.
  if (c.X < 260) { c.X = 260; c.SpeedX = -c.SpeedX; }
  if (c.X > 540) { c.X = 540; c.SpeedX = -c.SpeedX; }
  if (c.Y < 82) { c.Y = 82; c.SpeedY = -c.SpeedY; }
  if (c.Y > 386) { c.Y = 386; c.SpeedY = -c.SpeedY; }
}

int32_t Trunc(double v) { return int32_t(std::trunc(v)); }

void RestartFlash(TMyImageSprite* flash) {
  if (!flash) return;
  flash->RestartAnim();
  flash->Visible = true;
}

// Enemy bullet: no owner unless a beam names its craft.
void Shoot(IGameHost& host, double x, double y, int32_t z, int32_t speed, int32_t angle, uint8_t kind,
           int32_t ownerRef = 0) {
  AddBullet(host, Trunc(x), Trunc(y), z, speed, angle, kind, sdEnemy, ownerRef);
}

void FireFighter(TMonster& c, IGameHost& host) {
  RestartFlash(c.Flashes[0]);
  Shoot(host, c.X - 25, c.Y + 17, c.Z(), -7, 0, skLaser);
  c.FireCooldown = 500;
}

void FireSaucer(TMonster& c, IGameHost& host) {
  RestartFlash(c.Flashes[0]);
  Shoot(host, c.X - 42, c.Y + 0, c.Z(), -6, 0, skPlasma);
  c.FireCooldown = 1500;
}

void FireRocketBoat(TMonster& c, IGameHost& host) {
  Shoot(host, c.X + 17, c.Y + 26, c.Z(), 3, -128, skRocket);
  c.FireCooldown = 1500;
}

void FireCarrier(TMonster& c, IGameHost& host) {
  AddMonster(host, Trunc(c.X + 100), Trunc(c.Y + 80), c.Z(), ckInterceptor);
  c.FireCooldown = 500;
}

void FireNothing(TMonster&, IGameHost&) {}

// Five independent chances of 1/2; the cool-down is set even when none came up.
void FireBattleship(TMonster& c, IGameHost& host) {
  const int32_t z = c.Z() + 1;
  if (host.Random(2) == 1) Shoot(host, c.X + 98, c.Y + 14, z, 2, -128, skRocket);
  if (host.Random(2) == 1) Shoot(host, c.X + 98, c.Y + 69, z, 2, -128, skRocket);
  if (host.Random(2) == 1) {
    Shoot(host, c.X + 45, c.Y + 36, z, -5, host.Random(64) - 32, skPlasma);
    RestartFlash(c.Flashes[0]);
  }
  if (host.Random(2) == 1) {
    Shoot(host, c.X + 13, c.Y + 35, z, -5, host.Random(64) - 32, skPlasma);
    RestartFlash(c.Flashes[1]);
  }
  if (host.Random(2) == 1) Shoot(host, c.X - 39, c.Y + 46, z, -10, 0, skRail, c.Slot);
  c.FireCooldown = 1000;
}

const TCraftKindRow kCraftKinds[ckBattleship + 1] = {
    // 0 fighter
    {"CosmoStorm", {75, 405}, {-5, 0}, {0, 0}, 1, {10, 0},
     1, {{48, -14}}, "LaserFireR", 1, {{-30, -12}}, 0, true, MoveStraight, FireFighter},
    // 1 saucer
    {"UFO", {175, 165}, {-2, 0}, {0, 0}, 2, {10, 0},
     0, {}, "PlasmaFireR", 1, {{-31, 0}}, 0, false, MoveSaucer, FireSaucer},
    // 2 rocket boat
    {"Rocketer", {100, 300}, {-2, 0}, {-2, 4}, 4, {5, 0},
     2, {{67, -14}, {67, 2}}, nullptr, 0, {}, 0, false, MoveRocketBoat, FireRocketBoat},
    // 3 carrier
    {"Truck", {100, 300}, {-1, 0}, {-2, 4}, 30, {1, 10},
     5, {{117, -27}, {117, -15}, {137, -10}, {135, 4}, {137, 19}}, nullptr, 0, {}, 0, false,
     MoveCarrier, FireCarrier},
    // 4 interceptor
    {"Destroyer", {0, 0}, {-3, 2}, {-2, 4}, 1, {0, 0},
     1, {{5, -23}}, nullptr, 0, {}, 0, false, MoveInterceptor, FireNothing},
    // 5 battleship
    {"Mega", {100, 300}, {-2, 0}, {0, 0}, 100, {100, 0},
     2, {{128, 3}, {128, 39}}, "PlasmaFireR", 2, {{20, 5}, {22, 36}}, 1, false,
     MoveBattleship, FireBattleship},
};

int32_t DrawValue(IGameHost& host, TDraw d) { return d.Range > 0 ? d.Base + host.Random(d.Range) : d.Base; }

}  // namespace

double SaucerPathY(int32_t waveOffset, double x) {
  return std::sin((waveOffset + x) / 150.0) * 82.5 + 257.5;
}

TMonster::TMonster(IGameHost& host, int32_t slot, int32_t x, int32_t y, int32_t z, uint8_t kind)
    : TMyImageSprite(host.SpriteEngine(), 2), Host_(host) {
  // An unknown kind would index past the table; such a craft is a fighter.
  Kind = kind <= ckBattleship ? kind : uint8_t{ckFighter};
  Dying = false;
  Slot = slot;
  Visible = true;
  const TCraftKindRow& k = kCraftKinds[Kind];

  // Random draws in this order: start Y, wave offset, speeds, ammunition.
  const int32_t startY = k.StartY.Range > 0 ? DrawValue(host, k.StartY) : y;
  SetPicture(k.Picture);
  X = x;
  Y = startY;
  ChangeZ(z);
  if (Kind == ckSaucer) WaveOffset = host.Random(800);
  SpeedX = DrawValue(host, k.SpeedX);
  SpeedY = DrawValue(host, k.SpeedY);

  TSpriteEngine& engine = host.SpriteEngine();
  for (int32_t i = 0; i < k.FlameCount; ++i) {
    Flames[size_t(i)] = TMyImageSprite::CreateAt(engine, 2, "EngineFireR", Trunc(X + k.Flames[i].DX),
                                                 Trunc(Y + k.Flames[i].DY), z);
    Flames[size_t(i)]->AnimPercent = 30;
  }
  for (int32_t i = 0; i < k.FlashCount; ++i) {
    TMyImageSprite* flash = TMyImageSprite::CreateAt(engine, 2, k.FlashPicture, Trunc(X + k.Flashes[i].DX),
                                                     Trunc(Y + k.Flashes[i].DY), z + k.FlashZOffset);
    flash->AnimPercent = 30;
    flash->HideAtAnimEnd = true;
    flash->Visible = false;
    Flashes[size_t(i)] = flash;
  }
  if (Kind == ckRocketBoat || Kind == ckInterceptor) DriftTimer = 1000;
  if (Kind == ckCarrier || Kind == ckBattleship) Phase = 0;

  HitPoints = k.HitPoints;
  Ammo = DrawValue(host, k.Ammo);
  PixelExact = false;
  MaxHitPoints = HitPoints;
  RailHitBy = 0;
  FireCooldown = 0;
}

void TMonster::Step(int32_t moveCount) {
  TMyImageSprite::Step(moveCount);
  IGameHost& host = Host_;
  const TCraftKindRow& k = kCraftKinds[Kind];
  const double speed = host.SpeedFactor();
  X += SpeedX * speed;
  Y += SpeedY * speed;

  // Parts follow the craft's new position (before the movement pattern adjusts it).
  for (int32_t i = 0; i < k.FlameCount; ++i) {
    TMyImageSprite* f = Flames[size_t(i)];
    if (!f) continue;
    f->X = X + k.Flames[i].DX;
    f->Y = Y + k.Flames[i].DY;
    f->ChangeZ(Z());
  }
  for (int32_t i = 0; i < k.FlashCount; ++i) {
    TMyImageSprite* f = Flashes[size_t(i)];
    if (!f) continue;
    f->X = X + k.Flashes[i].DX;
    f->Y = Y + k.Flashes[i].DY;
    if (k.FlashFollowsZ) f->ChangeZ(Z());
  }

  k.Move(*this, host);

  if (FireCooldown > 0) FireCooldown -= host.FrameStepMs();
  // The dice are rolled only when everything else allows a shot.
  if (!Dying && X < 800 && Ammo > 0 && FireCooldown <= 0 && host.Random(100) == 1) {
    Ammo -= 1;
    Fire();
  }
}

void TMonster::Fire() { kCraftKinds[Kind].Attack(*this, Host_); }

}  // namespace selvira
