#pragma once
// Names for a bullet's kind, its side and what an impact sticks to
// (TBullet's Kind, Side and StickMode; the registry's AddBullet takes the first two).
#include <cstdint>

namespace selvira {

enum TShotKind : uint8_t { skLaser = 0, skPlasma = 1, skRail = 2, skRocket = 3 };

// Who fired a bullet: a player's bullet hurts only enemies, an enemy's only the ship.
enum TSide : uint8_t { sdPlayer = 0, sdEnemy = 1 };

// What an exploding bullet rides on.
enum TStickMode : uint8_t { stFree = 0, stPlayer = 1, stCraft = 2, stTurret = 3 };

}  // namespace selvira
