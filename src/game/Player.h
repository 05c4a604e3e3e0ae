#pragma once
// TPlayer: the player's ship. Steered by the mouse and the arrow keys, fires
// while a fire control is held, collides with turrets, craft and pick-ups,
// fades in after each (re)spawn, explodes when hit and fades out at the end of
// a level. It also keeps the weapon slot table (Weapons.cpp) and the life count.
#include <array>
#include <cstdint>

#include "framework/GameSprite.h"
#include "game/Slots.h"

namespace selvira {

class IGameHost;

// TPlayer::State.
enum TShipState : uint8_t {
  ssAppearing = 0,  // fading in after a (re)spawn; steers and fires, cannot be hit
  ssActive = 1,     // in play
  ssDestroyed = 2   // exploding; respawns when its death timer runs out
};

class TPlayer : public TMyImageSprite {
 public:
  // Puts the ship at (30, 221) and starts a game: Lives 3, Score 0.
  explicit TPlayer(IGameHost& host);

  void Collided(TSprite& other, bool& done) override;
  void Render() override;
  void Step(int32_t moveCount) override;

  void Respawn();
  void BecomeActive();
  void WarpOut();
  void Damage(int32_t n);
  void Destroy();
  void GainLife();
  void MegaBomb();
  void PlaceFollowers();

  // Weapon slots (Weapons.cpp). Slots 1..8: 1 laser, 2 plasma, 3 rocket,
  // 4 rail, 5 shield, 6 twin laser, 7 triple plasma, 8 twin rocket.
  void ActivatePickup(uint8_t kind);
  void DeactivatePickup(uint8_t kind);
  void DropWeapons();
  void DropAll();
  bool HasWeapon() const;
  void UpdateWeapons();
  void FireAll();
  void FireWeapon(uint8_t pattern);

  bool MoveLeft = false, MoveRight = false, MoveUp = false, MoveDown = false;
  std::array<bool, slLastHeld + 1> SlotActive{};   // index slLaser..slLastHeld (1..8)
  std::array<int32_t, slLastHeld + 1> SlotTime{};  // ms left per slot, index 1..8
  int32_t FireCooldown = 0;             // ms until the next volley
  uint8_t State = ssAppearing;          // a TShipState
  int32_t DeathTimer = 0;               // ms until the respawn while destroyed
  int32_t HitPoints = 0;
  bool Warping = false;                 // the level-complete fade-out runs
  bool FireHeld = false;

 private:
  IGameHost& Host_;
};

}  // namespace selvira
