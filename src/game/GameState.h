#pragma once
// The state of one game: score, lives, level, the followers of the ship, the
// hill layers, the four registries of live objects and the spawning director's
// state. The game's host keeps it (the main form holds it as its Game) and hands it
// to the game through IGameHost::GameState; it outlives single games (the
// spawn timers and the steering samples carry over from one game to the next).
//
// Registries are fixed tables of slots numbered from 1. A slot holds a
// non-owning reference (the engine root owns every sprite), a used flag and a
// generation number that grows each time the slot is filled. Objects that
// refer to another object by slot keep a TSlotRef {slot, generation}; Resolve
// gives nullptr once that object has left its registry, even when a newer
// object has taken the same slot since.
#include <array>
#include <cstdint>

namespace selvira {

class IGameHost;
class TSprite;
class TMyImageSprite;
class TScrollBackground;

// Gameplay sprite classes.
class TPlayer;     // Player.h
class TBullet;     // Bullets.h
class TMonster;    // Craft.h
class TGroundGun;  // Turrets.h
class TBonus;      // Pickups.h

// A reference to a registry slot that survives the slot's reuse.
struct TSlotRef {
  int32_t Slot = 0;         // 1..N; 0 = none
  uint32_t Generation = 0;  // the slot's generation when the reference was taken
};

template <class T, int32_t N>
class TRegistry {
 public:
  static constexpr int32_t Size = N;

  bool InRange(int32_t slot) const { return slot >= 1 && slot <= N; }
  bool Used(int32_t slot) const { return InRange(slot) && Slots_[slot].Used; }
  // The object of a used slot, nullptr for a free or out-of-range slot.
  T* At(int32_t slot) const { return Used(slot) ? Slots_[slot].Ref : nullptr; }
  // First free slot from 1 upwards, 0 when every slot is used.
  int32_t FirstFree() const {
    for (int32_t s = 1; s <= N; ++s)
      if (!Slots_[s].Used) return s;
    return 0;
  }
  int32_t UsedCount() const {
    int32_t n = 0;
    for (int32_t s = 1; s <= N; ++s) n += Slots_[s].Used ? 1 : 0;
    return n;
  }
  // A reference to the current object of a slot (generation included).
  TSlotRef RefTo(int32_t slot) const {
    return Used(slot) ? TSlotRef{slot, Slots_[slot].Generation} : TSlotRef{};
  }
  // The object a reference was taken to, nullptr once it has left the registry.
  T* Resolve(TSlotRef ref) const {
    if (!Used(ref.Slot) || Slots_[ref.Slot].Generation != ref.Generation) return nullptr;
    return Slots_[ref.Slot].Ref;
  }

  // Registry bookkeeping, used by the add and remove operations only.
  void Store(int32_t slot, T* object) {
    Slots_[slot].Ref = object;
    Slots_[slot].Used = true;
    ++Slots_[slot].Generation;
  }
  void Release(int32_t slot) {
    Slots_[slot].Used = false;
    Slots_[slot].Ref = nullptr;
  }
  // Generation the next Store into this slot will give it.
  uint32_t NextGeneration(int32_t slot) const { return Slots_[slot].Generation + 1; }

 private:
  struct TSlot {
    T* Ref = nullptr;
    bool Used = false;
    uint32_t Generation = 0;
  };
  std::array<TSlot, N + 1> Slots_{};  // index 0 unused
};

struct TGameState {
  // --- the game ---
  int32_t Score = 0;      // points; raised only by the damage routines
  int32_t Lives = 3;      // ships left, the one in play included
  int32_t Level = 0;      // set by StartLevel
  int32_t KillsLeft = 0;  // craft kills still needed to finish the level

  TPlayer* Player = nullptr;  // the ship, nullptr outside a game
  TMyImageSprite* EngineFlame1 = nullptr;
  TMyImageSprite* EngineFlame2 = nullptr;
  TMyImageSprite* MuzzleFlash = nullptr;
  TMyImageSprite* ShieldSprite = nullptr;
  TMyImageSprite* PanelsSprite = nullptr;
  std::array<TMyImageSprite*, 4> LifeIcons{};  // index 1..3
  TMyImageSprite* WeaponIcon = nullptr;
  std::array<TScrollBackground*, 3> HillLayers{};  // 0 ground (near), 1, 2 (far)

  // --- the registries ---
  TRegistry<TBullet, 50> Bullets;
  TRegistry<TGroundGun, 5> Turrets;
  TRegistry<TMonster, 10> Monsters;
  TRegistry<TBonus, 5> Pickups;

  // --- the spawning director ---
  bool Clearing = false;  // the level is finished; no spawner creates anything
  // Entries: monster kinds 0, 1, 2, 3, 5, then turret kinds 0, 1.
  std::array<bool, 7> SpawnAllowed{};
  int32_t SpawnKindCount = 0;
  std::array<bool, 11> PickupAllowed{};  // index 1..10, pick-up slot numbers
  int32_t PickupKindCount = 0;
  std::array<double, 11> PickupWeights{0.0, 0.5, 0.5, 0.5, 0.5, 0.6, 0.3, 0.2, 0.3, 0.15, 0.1};
  bool CarrierPresent = false;  // a kind-3 craft is registered
  bool Kind5Present = false;    // a kind-5 craft is registered
  int32_t TurretTimer = 0;      // ms since the last turret was created
  int32_t MonsterTimer = 0;     // ms since the last craft was created
  int32_t PickupTimer = 0;      // ms since the last pick-up was created

  // --- the ship's steering (never reset) ---
  // Relative mouse motion since the ship's last step, in surface pixels. The
  // host adds each mouse event's RelX/RelY while it steers; the ship's step
  // consumes and zeroes them.
  int32_t MouseRelX = 0;
  int32_t MouseRelY = 0;
  int32_t TiltCountdown = 0;  // frames until the next tilt sample
  int32_t TiltSampleY = 0;    // the ship's truncated Y at the last sample
};

// --- registry operations (GameFlow.cpp) ---
// An add finds the first free slot and creates the object there; with every
// slot used it does nothing at all. Removal clears the slot first, then kills
// the object (and its part sprites).
// Bullet kind: a TShotKind; side: a TSide (ShotKinds.h). Craft kind: a
// TCraftKind, turret kind: a TTurretKind (CraftKinds.h). Pick-up kind: a
// TPickupKind (Slots.h).
// Angle in 1/256 turn, 0 = right. OwnerRef: the Monsters slot of the craft
// that fired an enemy rail beam, otherwise 0.
void AddBullet(IGameHost& host, int32_t x, int32_t y, int32_t z, int32_t speed, int32_t angle,
               uint8_t kind, uint8_t side, int32_t ownerRef);
void RemoveBullet(IGameHost& host, int32_t slot);
void RemoveAllBullets(IGameHost& host);
void RemovePlayerBeams(IGameHost& host);

void AddTurret(IGameHost& host, int32_t x, int32_t y, int32_t z, uint8_t kind);
void RemoveTurret(IGameHost& host, int32_t slot);
void RemoveAllTurrets(IGameHost& host);

void AddMonster(IGameHost& host, int32_t x, int32_t y, int32_t z, uint8_t kind);
void RemoveMonster(IGameHost& host, int32_t slot);
void RemoveAllMonsters(IGameHost& host);

void AddPickup(IGameHost& host, int32_t x, int32_t y, int32_t z, uint8_t kind);
void RemovePickup(IGameHost& host, int32_t slot);
void RemoveAllPickups(IGameHost& host);

void SweepRegistries(IGameHost& host);
void ClearLevel(IGameHost& host);


// What the registry code expects of the classes in Craft.h, Turrets.h and
// Pickups.h (besides deriving from TMyImageSprite):
//   TMonster(IGameHost&, int32_t slot, int32_t x, int32_t y, int32_t z, uint8_t kind);
//     fields Slot, MaxHitPoints, HitPoints, Kind, Flames (5 x TMyImageSprite*,
//     unused ones nullptr), Flashes (2 x TMyImageSprite*, unused nullptr),
//     RailHitBy (int32 Bullets slot), Dying.
//   TGroundGun(IGameHost&, uint8_t kind, int32_t slot, int32_t x, int32_t y, int32_t z);
//     fields Kind, Destroyed, Slot, GunFlash (nullptr for kind 1), MaxHitPoints, HitPoints.
//   TBonus(IGameHost&, int32_t x, int32_t y, int32_t z, int32_t slot, uint8_t kind);
//     fields Slot, PickedUp, Kind; Push().

}  // namespace selvira
