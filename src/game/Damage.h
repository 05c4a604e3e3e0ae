#pragma once
// The damage model of the enemy side: hit points taken from craft and
// turrets, their death explosions and the points a kill scores.
#include <cstdint>

namespace selvira {

class TMonster;
class TGroundGun;

// Takes `amount` hit points from a craft. When they run out for the first
// time the player scores 5 x the craft's starting hit points and one kill is
// counted toward the level; the craft then explodes.
void DamageMonster(TMonster& craft, int32_t amount);
// Blows a craft up without points or kill: sound, one-shot explosion, parts hidden.
void ExplodeMonster(TMonster& craft);
// Takes hit points from a turret; its death scores 5 x its starting hit points.
void DamageTurret(TGroundGun& turret, int32_t amount);
// Blows a turret up without points.
void ExplodeTurret(TGroundGun& turret);

}  // namespace selvira
