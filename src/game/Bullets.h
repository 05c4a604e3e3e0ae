#pragma once
// TBullet: every shot of the game, the player's and the enemies'. Laser bolts,
// plasma balls, rail beams and rockets, each with its flight, its collision
// rules, its impact explosion (which may stick to what it hit) and its drawing.
// Created only through AddBullet, removed only through the Bullets registry.
#include <cstdint>

#include "framework/GameSprite.h"
#include "game/GameState.h"
#include "game/ShotKinds.h"

namespace selvira {

class TBullet : public TMyImageSprite {
 public:
  // `owner` is the registry reference of the craft that fired an enemy rail
  // beam (OwnerRef's slot, taken when the beam is created).
  TBullet(IGameHost& host, int32_t slot, int32_t x, int32_t y, int32_t z, int32_t speed, int32_t angle,
          uint8_t kind, uint8_t side, int32_t ownerRef, TSlotRef owner);

  void Collided(TSprite& other, bool& done) override;
  void Render() override;
  void Step(int32_t moveCount) override;

  // Shows the impact: rail beams are removed, rockets and plasma play their
  // explosion, laser bolts vanish.
  void Explode();
  // Pins the bullet to the player, a craft or a turret (a TStickMode), centred on
  // the midpoint between the two at the moment of the hit.
  void StickTo(uint8_t mode, int32_t slot);
  // StepX/StepY from Speed and Angle, truncated toward zero.
  void ComputeVelocity();
  // True while the Bullets registry still holds this bullet in its slot.
  bool Registered() const;

  uint8_t Side = sdPlayer; // a TSide
  int32_t Slot = 0;        // Bullets slot 1..50
  int32_t Speed = 0;       // pixels per frame at 85 fps along Angle; negative flies backwards
  int32_t StepX = 0;       // pixels per frame at 85 fps
  int32_t StepY = 0;
  int32_t Angle = 0;       // 1/256 turn, 0 = right, 64 = down
  int32_t OwnerRef = 0;    // enemy rail beam: Monsters slot of its craft; 0 otherwise
  int32_t AccelTimer = 0;  // rockets: ms until the next acceleration step
  uint8_t Kind = skLaser;  // a TShotKind
  TMyImageSprite* Flame = nullptr;  // rockets: exhaust flame (killed by RemoveBullet)
  bool FlameOn = false;
  bool Exploded = false;
  int32_t Damage = 0;      // hit points taken from what it hits
  uint8_t StickMode = stFree;  // a TStickMode
  int32_t StickSlot = 0;   // Monsters or Turrets slot while stuck
  int32_t StickDX = 0;     // offset from the target's X/Y while stuck
  int32_t StickDY = 0;

  // The craft that fired an enemy rail beam, and the target a stuck explosion
  // rides on. Once that object leaves its registry the reference resolves to
  // nothing: the beam is removed, the explosion stays where it was.
  TSlotRef Owner;
  TSlotRef StickTarget;

 private:
  IGameHost& Host_;
  TMonster* OwnerCraft() const;
  void RemoveSelf();
};

// Velocity of a shot: (trunc(cos(a) x speed), trunc(sin(a) x speed)), a = angle x 2pi/256.
void BulletVelocity(int32_t angle, int32_t speed, int32_t& stepX, int32_t& stepY);

}  // namespace selvira
