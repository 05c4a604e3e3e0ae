// Level set-up and the three per-frame spawners.
#include "game/Spawner.h"

#include <algorithm>

#include "framework/Layers.h"
#include "game/CraftKinds.h"
#include "game/GameFlow.h"
#include "game/GameState.h"
#include "game/Slots.h"
#include "game/GameHost.h"

namespace selvira {

namespace {

// SpawnAllowed entries: monster kinds 0, 1, 2, 3, 5, then turret kinds 0, 1.
enum : size_t { kMonster0, kMonster1, kMonster2, kMonster3, kMonster5, kTurret0, kTurret1 };

struct TLevelRule {
  std::array<bool, 7> Spawn;   // SpawnAllowed
  std::array<bool, 11> Pickup; // PickupAllowed, index 1..10 (5, 9 and 10 on every level)
};

constexpr bool T = true, F = false;
// Levels 1..7; level 7 stands for every later level.
constexpr TLevelRule kLevelRules[7] = {
    {{T, F, F, F, F, F, F}, {F, T, F, F, F, T, T, F, F, T, T}},
    {{T, T, F, F, F, F, F}, {F, T, T, F, F, T, T, T, F, T, T}},
    {{T, T, F, F, F, T, F}, {F, T, T, T, F, T, T, T, T, T, T}},
    {{T, T, T, F, F, T, F}, {F, T, T, T, T, T, T, T, T, T, T}},
    {{T, T, T, F, F, T, T}, {F, T, T, T, T, T, T, T, T, T, T}},
    {{T, T, T, T, F, T, T}, {F, T, T, T, T, T, T, T, T, T, T}},
    {{T, T, T, T, T, T, T}, {F, T, T, T, T, T, T, T, T, T, T}},
};

struct TMonsterRow {
  size_t Entry;      // SpawnAllowed entry
  uint8_t Kind;
  int32_t Numerator;
  bool AloneOnly;    // only while no kind-3 and no kind-5 craft is registered
};

constexpr TMonsterRow kMonsterRows[5] = {
    {kMonster0, ckFighter, 500, false},   {kMonster1, ckSaucer, 500, true},
    {kMonster2, ckRocketBoat, 200, true}, {kMonster3, ckCarrier, 100, true},
    {kMonster5, ckBattleship, 100, true},
};

constexpr int32_t kSpawnX = 900;     // right of the screen
constexpr int32_t kTurretY = 490;    // on the ground

}  // namespace

void StartLevel(IGameHost& host, int32_t n) {
  TGameState& g = host.GameState();
  g.Level = n;
  g.Clearing = false;
  // Levels below 1 do not occur; they get level 1's rules so the spawners'
  // divisors stay at least 1.
  const TLevelRule& rule = kLevelRules[std::clamp(n, 1, 7) - 1];
  g.SpawnAllowed = rule.Spawn;
  g.PickupAllowed = rule.Pickup;
  g.KillsLeft = 10 * n;
  g.SpawnKindCount = int32_t(std::count(g.SpawnAllowed.begin(), g.SpawnAllowed.end(), true));
  g.PickupKindCount = int32_t(std::count(g.PickupAllowed.begin() + 1, g.PickupAllowed.end(), true));
  host.LevelStarted(n);  // the level banner; play waits while it is open
}

void SpawnTurrets(IGameHost& host) {
  TGameState& g = host.GameState();
  g.TurretTimer += host.FrameStepMs();
  if (g.TurretTimer <= 2000 || g.Clearing || g.SpawnKindCount <= 0) return;
  // 500 x 0.5, 500 x 0.3 and 500 x 1.0 truncated; the double 0.3 makes the
  // middle product fall just short of 150.
  const int32_t numerator = g.CarrierPresent ? 250 : g.Kind5Present ? 149 : 500;
  const int32_t q = numerator / g.SpawnKindCount;
  // Both kinds may come in the same frame; the timer is only tested above.
  if (g.SpawnAllowed[kTurret0] && q > host.Random(10000)) AddTurret(host, kSpawnX, kTurretY, zCraft, tkGun);
  if (g.SpawnAllowed[kTurret1] && q > host.Random(10000)) AddTurret(host, kSpawnX, kTurretY, zCraft, tkLauncher);
}

void SpawnMonsters(IGameHost& host) {
  TGameState& g = host.GameState();
  g.MonsterTimer += host.FrameStepMs();
  if (g.MonsterTimer <= 1000 || g.KillsLeft <= 0 || g.Clearing || g.SpawnKindCount <= 0) return;
  for (const TMonsterRow& row : kMonsterRows) {
    if (!g.SpawnAllowed[row.Entry]) continue;
    // AddMonster raises the presence flags at once, so a carrier or battleship
    // created here blocks the later rows of this frame.
    if (row.AloneOnly && (g.CarrierPresent || g.Kind5Present)) continue;
    if (row.Numerator / g.SpawnKindCount > host.Random(10000)) AddMonster(host, kSpawnX, 0, zCraft, row.Kind);
  }
}

void SpawnPickups(IGameHost& host) {
  TGameState& g = host.GameState();
  g.PickupTimer += host.FrameStepMs();
  if (g.PickupTimer <= 1000 || g.Clearing || g.PickupKindCount <= 0) return;
  for (int32_t slot = slLaser; slot <= slLast; ++slot) {
    if (!g.PickupAllowed[size_t(slot)]) continue;
    const int32_t r = host.Random(20000);
    const double v = double(500 / g.PickupKindCount) * g.PickupWeights[size_t(slot)] * 0.8;
    // The height is drawn only for a pick-up that is created.
    if (v >= r) AddPickup(host, kSpawnX, 100 + host.Random(370), zPlayerShots, PickupSlotToKind(slot));
  }
}

}  // namespace selvira
