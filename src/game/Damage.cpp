#include "game/Damage.h"

#include "game/Craft.h"
#include "game/CraftKinds.h"
#include "game/GameState.h"
#include "game/Turrets.h"
#include "game/GameHost.h"

namespace selvira {

void DamageMonster(TMonster& craft, int32_t amount) {
  // Hit points may go below zero and keep falling on later hits.
  craft.HitPoints -= amount;
  if (craft.HitPoints > 0) return;
  if (!craft.Dying) {
    TGameState& game = HostOf(craft).GameState();
    game.Score += 5 * craft.MaxHitPoints;
    game.KillsLeft -= 1;
  }
  ExplodeMonster(craft);
}

void ExplodeMonster(TMonster& craft) {
  if (craft.Dying) return;
  HostOf(craft).PlaySound(craft.Kind == ckBattleship ? "Explosion1" : "Explosion2");
  craft.PlayOnce("Explosion", 20);
  // A kind creates only the parts it uses; the others stay nullptr.
  for (TMyImageSprite* part : craft.Flames)
    if (part) part->Visible = false;
  for (TMyImageSprite* part : craft.Flashes)
    if (part) part->Visible = false;
  craft.Dying = true;
}

void DamageTurret(TGroundGun& turret, int32_t amount) {
  turret.HitPoints -= amount;
  if (turret.HitPoints > 0) return;
  if (!turret.Destroyed) HostOf(turret).GameState().Score += 5 * turret.MaxHitPoints;
  ExplodeTurret(turret);
}

void ExplodeTurret(TGroundGun& turret) {
  if (turret.Destroyed) return;
  HostOf(turret).PlaySound("Explosion2");
  turret.PlayOnce("Explosion", 20);
  turret.Destroyed = true;
}

}  // namespace selvira
