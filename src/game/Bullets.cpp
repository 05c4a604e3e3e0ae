#include "game/Bullets.h"

#include <cmath>
#include <numbers>

#include "framework/Layers.h"
#include "framework/PictureList.h"
#include "game/Craft.h"
#include "game/Damage.h"
#include "game/GameFlow.h"
#include "game/Pickups.h"
#include "game/Player.h"
#include "game/Turrets.h"
#include "game/GameHost.h"

namespace selvira {

namespace {

struct TBulletKind {
  const char* Picture;       // the enemy rail beam has its own head picture
  const char* EnemyPicture;
  int32_t Damage;
  int32_t AnimPercent;
};

constexpr TBulletKind kBulletKinds[4] = {
    {"LaserBullet", "LaserBullet", 1, 0},
    {"PlasmaBullet", "PlasmaBullet", 2, 10},
    {"RailBullet", "RailBulletR", 5, 0},
    {"RocketBullet", "RocketBullet", 3, 0},
};

int32_t Trunc(double v) { return int32_t(std::trunc(v)); }

}  // namespace

void BulletVelocity(int32_t angle, int32_t speed, int32_t& stepX, int32_t& stepY) {
  const double a = angle * 2.0 * std::numbers::pi / 256.0;
  stepX = Trunc(std::cos(a) * speed);
  stepY = Trunc(std::sin(a) * speed);
}

TBullet::TBullet(IGameHost& host, int32_t slot, int32_t x, int32_t y, int32_t z, int32_t speed,
                 int32_t angle, uint8_t kind, uint8_t side, int32_t ownerRef, TSlotRef owner)
    : TMyImageSprite(host.SpriteEngine(), 2), Host_(host) {
  const TBulletKind& k = kBulletKinds[kind & 3];
  SetPicture(side == sdPlayer ? k.Picture : k.EnemyPicture);
  X = x;
  Y = y;
  ChangeZ(z);
  Damage = k.Damage;
  AnimPercent = k.AnimPercent;
  if (kind == skRocket) {
    AccelTimer = 100;
    Flame = CreateGameSprite(host, "EngineFire", Trunc(x - 27.0), Trunc(y - 26.0), z);
    Flame->AnimPercent = 30;
    Flame->Visible = false;  // drawn by the rocket itself, right after it
    FlameOn = true;
  }
  OwnerRef = ownerRef;
  Owner = owner;
  StickMode = stFree;
  PixelExact = false;
  Slot = slot;
  Side = side;
  Kind = kind;
  Speed = speed;
  Angle = angle;
  ComputeVelocity();
  Exploded = false;
}

void TBullet::ComputeVelocity() { BulletVelocity(Angle, Speed, StepX, StepY); }

bool TBullet::Registered() const { return Host_.GameState().Bullets.At(Slot) == this; }

// Removal by its own slot, only while the slot is still this bullet's: a
// bullet already removed earlier in the frame must not free a slot that a
// newer bullet has taken since.
void TBullet::RemoveSelf() {
  if (Registered()) RemoveBullet(Host_, Slot);
}

TMonster* TBullet::OwnerCraft() const { return Host_.GameState().Monsters.Resolve(Owner); }

void TBullet::Step(int32_t moveCount) {
  TMyImageSprite::Step(moveCount);
  // A removed bullet waits for the purge without acting any more.
  if (!Registered()) return;
  TGameState& game = Host_.GameState();

  if (Kind == skRail) {
    if (Side == sdPlayer) {
      TPlayer* player = game.Player;
      if (!player) return;
      if (X - (player->X + 108) > 400) {
        // Full length reached. The removed beam does not sweep again: a mark it
        // left on a craft would wrongly block the next beam to take this slot.
        RemoveSelf();
        return;
      }
      const int32_t cx = Trunc(Width / 2.0 + X);
      const int32_t cy = Trunc(Height / 2.0 + Y);
      for (int32_t s = 1; s <= game.Monsters.Size; ++s) {
        TMonster* craft = game.Monsters.At(s);
        if (!craft) continue;
        if (craft->X < cx && cx < craft->X + craft->Width && craft->Y < cy &&
            cy < craft->Y + craft->Height && craft->RailHitBy != Slot) {
          craft->RailHitBy = Slot;
          DamageMonster(*craft, Damage);
        }
      }
    } else {
      // An enemy beam lives only as long as the craft that fires it.
      TMonster* craft = OwnerCraft();
      if (!craft || (craft->X - 39) - X > 400) {
        RemoveSelf();
        return;
      }
    }
  }

  switch (StickMode) {
    case stPlayer:
      if (game.Player) {
        X = StickDX + game.Player->X;
        Y = StickDY + game.Player->Y;
      }
      break;
    case stCraft:
      // When the craft has left the registry the explosion stays where it was.
      if (TMonster* craft = game.Monsters.Resolve(StickTarget)) {
        X = StickDX + craft->X;
        Y = StickDY + craft->Y;
      }
      break;
    case stTurret:
      if (TGroundGun* turret = game.Turrets.Resolve(StickTarget)) {
        X = StickDX + turret->X;
        Y = StickDY + turret->Y;
      }
      break;
    case stFree:
      if (!Exploded) {
        Collide();
        const double speedFactor = Host_.SpeedFactor();
        X += StepX * speedFactor;
        Y += StepY * speedFactor;
        if (Kind == skRocket) {
          if (Flame) {
            Flame->X = X - 27;
            Flame->Y = Y - 26;
          }
          if (!CountDownMs(AccelTimer, Host_.FrameStepMs())) {
            AccelTimer = 50;
            Speed = std::min(Speed + 1, 7);
            ComputeVelocity();
            if (Angle > 0) ++Angle;  // used at the next recomputation
          }
        }
        if (Y > 550) Explode();
      } else if (Kind == skRocket) {
        // A rocket explosion on the ground drifts with the ground.
        X += GroundSpeedX(Host_) * Host_.SpeedFactor();
      }
      break;
    default:
      break;
  }
}

void TBullet::Collided(TSprite& other, bool& /*done*/) {
  if (!Registered()) return;
  if (X > 800) return;  // right of the visible field nothing is hit

  if (auto* bonus = dynamic_cast<TBonus*>(&other); bonus && Side == sdPlayer) bonus->Push();

  if (auto* bullet = dynamic_cast<TBullet*>(&other);
      bullet && bullet->Registered() && !Exploded && !bullet->Exploded && Side != bullet->Side) {
    Explode();
    bullet->Explode();
  }

  if (auto* player = dynamic_cast<TPlayer*>(&other); player && Side == sdEnemy && player->State == ssActive) {
    if (Kind == skRail) {
      RemoveSelf();
    } else {
      StickTo(stPlayer, 0);
      Explode();
    }
    if (!player->SlotActive[slShield]) player->Damage(Damage);
    CollisionEnabled = false;
  }

  if (auto* turret = dynamic_cast<TGroundGun*>(&other);
      turret && Side == sdPlayer && !turret->Destroyed) {
    if (Kind != skRail) {
      StickTo(stTurret, turret->Slot);
      Explode();
    }
    DamageTurret(*turret, Damage);
    CollisionEnabled = false;
  }

  if (auto* craft = dynamic_cast<TMonster*>(&other); craft && Side == sdPlayer && !craft->Dying) {
    if (Kind != skRail) {
      DamageMonster(*craft, Damage);
      StickTo(stCraft, craft->Slot);
      Explode();
    }
    // A beam damages craft only through its sweep.
    CollisionEnabled = false;
  }
}

void TBullet::StickTo(uint8_t mode, int32_t slot) {
  StickMode = mode;
  if (mode == stCraft || mode == stTurret) StickSlot = slot;
  TGameState& game = Host_.GameState();
  TSprite* target = nullptr;
  switch (mode) {
    case stPlayer:
      target = game.Player;
      break;
    case stCraft:
      target = game.Monsters.At(slot);
      StickTarget = game.Monsters.RefTo(slot);
      break;
    case stTurret:
      target = game.Turrets.At(slot);
      StickTarget = game.Turrets.RefTo(slot);
      break;
    default:
      return;
  }
  if (!target) return;
  const double bx = X + Width / 2.0, by = Y + Height / 2.0;
  const double tx = target->X + target->Width / 2.0, ty = target->Y + target->Height / 2.0;
  StickDX = Trunc((bx + tx) / 2 - target->X - Width / 2.0);
  StickDY = Trunc((by + ty) / 2 - target->Y - Height / 2.0);
}

void TBullet::Explode() {
  if (Kind == skRail) RemoveSelf();
  if (Kind == skRocket) PlayOnce("Explosion", 30);
  if (Kind == skPlasma) PlayOnce("PlasmaExplosion", 30);
  if (Kind == skLaser) Visible = false;  // a laser bolt just vanishes
  if (Kind == skRocket) FlameOn = false;
  if ((Kind == skPlasma || Kind == skRocket) && Side == sdEnemy) {
    // Enemy explosions are drawn above everything on the field.
    StepX = 0;
    X -= 32;
    ChangeZ(zExplosions);
  }
  Exploded = true;
}

void TBullet::Render() {
  TSurface* surface = Engine() ? Engine()->Surface : nullptr;
  if (Kind == skRail) {
    if (!surface || !ImageItem) return;
    TPictureCollectionItem& body = Host_.ImageList(2).Lookup("RailBulletBody");
    const int32_t w = body.ItemWidth();
    if (w <= 0) return;
    const int32_t pattern = Trunc(AnimFrame);
    if (Side == sdPlayer) {
      TPlayer* player = Host_.GameState().Player;
      if (!player) return;
      const int32_t n = Trunc(X - (player->X + 108)) / w;
      for (int32_t k = 0; k <= n; ++k)
        body.Draw(*surface, Trunc(player->X + k * w + 108), Trunc(player->Y + 18), pattern);
      ImageItem->Draw(*surface, Trunc(X), Trunc(player->Y + 18), pattern);
    } else {
      TMonster* craft = OwnerCraft();
      if (!craft) return;  // its craft is gone; the beam is removed in its next step
      const int32_t n = Trunc((craft->X - 39) - X) / w;
      for (int32_t k = 0; k <= n; ++k)
        body.Draw(*surface, Trunc(craft->X - k * w - 39), Trunc(craft->Y + 46), pattern);
      ImageItem->Draw(*surface, Trunc(X), Trunc(craft->Y + 46), pattern);
    }
    return;
  }

  if (Angle == 0 || Kind == skPlasma) {
    TMyImageSprite::Render();
  } else if (surface && ImageItem) {
    ImageItem->DrawRotatedScaled(*surface, Trunc(Width / 2.0 + X), Trunc(Height / 2.0 + Y), Width,
                                 Height, Trunc(AnimFrame), 0.5, 0.5, Angle);
  }

  if (Kind == skRocket && FlameOn && Flame) {
    if (Angle == 0) {
      Flame->Render();
    } else if (surface && Flame->ImageItem) {
      TPictureCollectionItem& fp = *Flame->ImageItem;
      fp.DrawRotatedScaled(*surface, Trunc(Flame->X + 27 + Width / 2.0),
                           Trunc(Flame->Y + 26 + Height / 2.0), fp.ItemWidth(), fp.ItemHeight(),
                           Trunc(Flame->AnimFrame), 0.78125, 0.515625, Angle);
    }
  }
}

}  // namespace selvira
