/*
 * Controls the player's ship. Each step handles collisions and applies clamped mouse motion. While
 * the ship is appearing or active, it also applies the keys and fire. It then keeps the ship
 * inside the play area, picks a tilt pattern, moves the follower sprites held in the game state,
 * fades for warping or appearing, and counts down the death and fire timers. The ship moves from
 * appearing to active when its alpha reaches 255. Destroy puts it in the destroyed state, and
 * after 1000 ms Respawn brings it back as appearing, or reports the game over when no lives are
 * left.
 */
#include "game/Player.h"

#include <algorithm>
#include <cmath>

#include "framework/PictureList.h"
#include "framework/Layers.h"
#include "game/Craft.h"
#include "game/CraftKinds.h"
#include "game/Damage.h"
#include "game/GameFlow.h"
#include "game/GameHost.h"
#include "game/GameState.h"
#include "game/Pickups.h"
#include "game/Turrets.h"

namespace selvira {

namespace {
// Relative mouse motion per frame is clamped to this many pixels per axis.
constexpr int32_t kMouseClamp = 20;
}  // namespace

// Creating a ship resets Lives and Score, so each new ship starts a new game's count.
TPlayer::TPlayer(IGameHost& host) : TMyImageSprite(host.SpriteEngine(), 2), Host_(host) {
  SetPicture("Player");
  X = 30;
  Y = 221;
  ChangeZ(zShip);
  PixelExact = false;
  AnimFrame = 0;
  AnimLength = ImageItem ? ImageItem->PatternTotal() : 0;
  AnimRate = 0;
  MoveLeft = MoveRight = MoveUp = MoveDown = false;
  host.GameState().Lives = 3;
  host.GameState().Score = 0;
}

void TPlayer::Render() { TMyImageSprite::Render(); }

void TPlayer::Step(int32_t moveCount) {
  TMyImageSprite::Step(moveCount);
  Collide();
  TGameState& game = Host_.GameState();

  // Mouse steering, in every state: the motion since the last step, clamped,
  // not scaled by the speed factor.
  const int32_t dx = std::clamp(game.MouseRelX, -kMouseClamp, kMouseClamp);
  // Each axis is capped at 20 pixels; a full 20 then moves the ship about 13.3 pixels across and
  // 11.1 down.
  const int32_t dy = std::clamp(game.MouseRelY, -kMouseClamp, kMouseClamp);
  game.MouseRelX = 0;
  game.MouseRelY = 0;
  X += dx / 1.5;
  Y += dy / 1.8;

  if (State == ssAppearing || State == ssActive) {
    const double speedFactor = Host_.SpeedFactor();
    // At speed factor 1, the keys move the ship 8 pixels across or 6 pixels up or down per step.
    if (MoveLeft) X -= 8 * speedFactor;
    if (MoveRight) X += 8 * speedFactor;
    if (MoveUp) Y -= 6 * speedFactor;
    if (MoveDown) Y += 6 * speedFactor;
    if (FireHeld) FireAll();
  }

  // The play area.
  if (X + Width > 800) X = 800 - Width;
  // This is checked after the right edge, so the left limit wins when both apply.
  if (X < 15) X = 15;
  if (Y + Height > 550) Y = 550 - Height;
  if (Y < 75) Y = 75;

  // Tilt: the vertical movement over the last 10 frames picks the pattern.
  if (--game.TiltCountdown <= 0) {
    // A sample is taken every 10 steps. Y grown since the last sample picks pattern 1, Y shrunk
    // picks 2, and unchanged picks 0.
    const int32_t y = int32_t(std::trunc(Y));
    if (game.TiltSampleY < y)
      AnimFrame = 1;
    else if (game.TiltSampleY > y)
      AnimFrame = 2;
    else
      AnimFrame = 0;
    game.TiltCountdown = 10;
    game.TiltSampleY = y;
  }

  PlaceFollowers();

  if (Warping) {
    // The warp fade-out is watched by RunGameFrame, which respawns the ship once Alpha reaches 0
    // or less.
    Alpha -= 2;
    if (game.EngineFlame1) game.EngineFlame1->Alpha -= 2;
    if (game.EngineFlame2) game.EngineFlame2->Alpha -= 2;
  }
  if (State == ssAppearing) {
    // From 0, five points per step reaches 255 in 51 steps.
    Alpha += 5;
    if (game.EngineFlame1) game.EngineFlame1->Alpha += 5;
    if (game.EngineFlame2) game.EngineFlame2->Alpha += 5;
    if (Alpha >= 255) BecomeActive();
  }
  // DeathTimer starts at 1000. Respawn comes once less than one frame step is left.
  if (State == ssDestroyed && !CountDownMs(DeathTimer, Host_.FrameStepMs())) Respawn();

  UpdateWeapons();
  // The cooldown settles at 0 instead of holding a remainder smaller than a step.
  if (!CountDownMs(FireCooldown, Host_.FrameStepMs())) FireCooldown = 0;
}

void TPlayer::PlaceFollowers() {
  TGameState& game = Host_.GameState();
  auto place = [](TMyImageSprite* s, double x, double y) {
    if (!s) return;
    s->X = x;
    s->Y = y;
  };
  place(game.EngineFlame1, X - 19, Y - 25);
  place(game.EngineFlame2, X - 19, Y - 14);
  place(game.ShieldSprite, X + 90, Y - 6);
  place(game.MuzzleFlash, X + 75, Y - 10);
}

void TPlayer::Collided(TSprite& other, bool& /*done*/) {
  // Turrets and craft hurt only an active ship, so an appearing ship passes through them.
  if (auto* turret = dynamic_cast<TGroundGun*>(&other); turret && !turret->Destroyed && State == ssActive) {
    Destroy();
    ExplodeTurret(*turret);
  }
  if (auto* craft = dynamic_cast<TMonster*>(&other); craft && !craft->Dying && State == ssActive) {
    // The small interceptor only scratches the ship (and not at all through
    // the shield); any other craft destroys it, shield or not.
    if (craft->Kind == ckInterceptor) {
      if (!SlotActive[slShield]) Damage(1);
    } else {
      Destroy();
    }
    ExplodeMonster(*craft);
  }
  // Pick-ups are taken in every state except destroyed, including while appearing.
  if (auto* bonus = dynamic_cast<TBonus*>(&other); bonus && State != ssDestroyed) {
    Host_.PlaySound("Bonus");
    // Slots above slLastHeld are one-shot effects rather than held weapons.
    if (PickupKindToSlot(bonus->Kind) > slLastHeld) {
      if (bonus->Kind == pkLife) GainLife();
      if (bonus->Kind == pkMegaBomb) MegaBomb();
    } else {
      ActivatePickup(bonus->Kind);
    }
    bonus->PickedUp = true;
  }
}

void TPlayer::Respawn() {
  TGameState& game = Host_.GameState();
  State = ssAppearing;
  Warping = false;
  // With no lives left, the game-over report is made and the sprite is not restored.
  if (game.Lives == 0) {
    Host_.PlaySound("GameOver");
    Host_.GameOver();
    return;
  }
  for (TMyImageSprite* flame : {game.EngineFlame1, game.EngineFlame2}) {
    if (!flame) continue;
    flame->Alpha = 0;
    flame->AlphaEnabled = true;
    flame->Visible = true;
  }
  if (game.MuzzleFlash) game.MuzzleFlash->Visible = false;
  SetPicture("Player");
  X = 30;
  Y = 221;
  AlphaEnabled = true;
  Alpha = 0;
  Visible = true;
  HideAtAnimEnd = false;
  PlaceFollowers();
  // One point of damage, such as an interceptor's scratch, destroys the ship.
  HitPoints = 1;
  AnimPercent = 0;
  AnimRate = 0;
}

void TPlayer::BecomeActive() {
  TGameState& game = Host_.GameState();
  State = ssActive;
  if (game.EngineFlame1) game.EngineFlame1->Visible = true;
  if (game.EngineFlame2) game.EngineFlame2->Visible = true;
  SetPicture("Player");
  // Blending is switched off once the fade-in is done.
  AlphaEnabled = false;
  Alpha = 0;
  Visible = true;
  HideAtAnimEnd = false;
  PlaceFollowers();
}

void TPlayer::WarpOut() {
  TGameState& game = Host_.GameState();
  Host_.PlaySound("Reborn");
  Warping = true;
  DropAll();
  // Alpha starts at 255 so that the per-step fade in Step runs down to 0.
  for (TMyImageSprite* s : {static_cast<TMyImageSprite*>(this), game.EngineFlame1, game.EngineFlame2}) {
    if (!s) continue;
    s->AlphaEnabled = true;
    s->Alpha = 255;
  }
}

void TPlayer::Damage(int32_t n) {
  HitPoints -= n;
  if (HitPoints <= 0) Destroy();
}

void TPlayer::Destroy() {
  TGameState& game = Host_.GameState();
  State = ssDestroyed;
  Host_.PlaySound("Explosion1");
  DeathTimer = 1000;
  // Lives never goes below 0. At 1 it drops to 0, and the next Respawn reports the game over.
  if (game.Lives > 0) --game.Lives;
  for (TMyImageSprite* s : {game.EngineFlame1, game.EngineFlame2, game.ShieldSprite, game.MuzzleFlash})
    if (s) s->Visible = false;
  PlayOnce("Explosion", 10);
  DropAll();
  RemovePlayerBeams(Host_);
}

void TPlayer::GainLife() {
  // Capped at 3, the number of life icons.
  if (Host_.GameState().Lives < 3) ++Host_.GameState().Lives;
}

void TPlayer::MegaBomb() {
  TGameState& game = Host_.GameState();
  // Every registered turret and craft takes 10 damage.
  for (int32_t s = 1; s <= game.Turrets.Size; ++s)
    if (TGroundGun* turret = game.Turrets.At(s)) DamageTurret(*turret, 10);
  for (int32_t s = 1; s <= game.Monsters.Size; ++s)
    if (TMonster* craft = game.Monsters.At(s)) DamageMonster(*craft, 10);
}

}  // namespace selvira
