#pragma once
// Names for the enemy kinds: the craft (TMonster::Kind, rows of kCraftKinds)
// and the ground turrets (TGroundGun::Kind).
#include <cstdint>

namespace selvira {

enum TCraftKind : uint8_t {
  ckFighter = 0,
  ckSaucer = 1,
  ckRocketBoat = 2,
  ckCarrier = 3,      // parks on the field and launches interceptors
  ckInterceptor = 4,  // launched by a carrier
  ckBattleship = 5
};

enum TTurretKind : uint8_t { tkGun = 0, tkLauncher = 1 };

}  // namespace selvira
