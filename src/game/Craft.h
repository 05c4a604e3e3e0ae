#pragma once
// TMonster: every flying enemy. Six kinds, each named by its picture: a fast
// fighter, a saucer weaving along a sine wave, a rocket boat, a carrier that
// parks on the field and launches interceptors, the interceptor, and a large
// battleship. A craft enters from the right, flies its kind's movement
// pattern, fires at random moments while on screen and has ammunition, and
// leaves through the Monsters registry (exploded or off the field).
//
// Created only by AddMonster (GameState.h), which passes the slot number.
// Everything a kind differs in is one row of kCraftKinds (Craft.cpp).
#include <array>
#include <cstdint>

#include "framework/GameSprite.h"

namespace selvira {

class IGameHost;

class TMonster : public TMyImageSprite {
 public:
  // Every kind but the interceptor ignores `y` and draws its own start height; all take `x`.
  TMonster(IGameHost& host, int32_t slot, int32_t x, int32_t y, int32_t z, uint8_t kind);

  // Movement, part placement and firing, once per frame.
  void Step(int32_t moveCount) override;
  // One attack of the craft's kind.
  void Fire();

  int32_t Slot = 0;          // Monsters slot 1..10
  int32_t MaxHitPoints = 0;  // hit points at creation; a kill scores 5 x this
  int32_t HitPoints = 0;
  uint8_t Kind = 0;          // a TCraftKind (CraftKinds.h)
  std::array<TMyImageSprite*, 5> Flames{};   // engine flames; unused entries nullptr
  int32_t Phase = 0;         // carrier and battleship: 0 approaching, then 1, 2, 3
  int32_t PhaseTimer = 0;    // carrier: ms left parked
  int32_t WanderTimer = 0;   // battleship: ms until the next random heading
  std::array<TMyImageSprite*, 2> Flashes{};  // muzzle flashes; unused entries nullptr
  int32_t SpeedX = 0;        // pixels per frame at 85 fps
  int32_t SpeedY = 0;
  int32_t WaveOffset = 0;    // saucer: phase of its sine path, 0..799
  int32_t DriftTimer = 0;    // rocket boat and interceptor: ms until the next vertical speed
  int32_t RailHitBy = 0;     // Bullets slot of the player beam that last hit it; 0 none
  int32_t FireCooldown = 0;  // ms until it may fire again
  int32_t Ammo = 0;          // volleys or launches left
  bool Dying = false;        // its death explosion is running

  IGameHost& Host() const { return Host_; }

 private:
  IGameHost& Host_;
};

// The saucer's height on its sine path at horizontal position x.
double SaucerPathY(int32_t waveOffset, double x);

}  // namespace selvira
