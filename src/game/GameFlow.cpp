/*
 * Runs one game's life on the host's state. BuildGame creates the hills, the ship with its
 * follower sprites and the HUD sprites, then starts level 1. RunGameFrame moves the sprites, feeds
 * the input to the ship, ends a level once no kills are left and starts the next when the warp
 * fade is over, then spawns, draws and sweeps. TearDownGame kills every game sprite and purges
 * them. The four registries are filled only by the Add functions, at the first free slot. They are
 * emptied only by the Remove functions, which release the slot before killing the sprite and its
 * parts. RemoveWhere drives both the per-frame sweep and the remove-all operations.
 */
#include "game/GameFlow.h"

#include "framework/GameSprite.h"
#include "framework/Layers.h"
#include "framework/ScrollBackground.h"
#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/CraftKinds.h"
#include "game/Damage.h"
#include "game/GameHost.h"
#include "game/GameState.h"
#include "game/Hud.h"
#include "game/Pickups.h"
#include "game/ShotKinds.h"
#include "game/Slots.h"
#include "game/Player.h"
#include "game/Spawner.h"
#include "game/Turrets.h"

namespace selvira {

namespace {

// By pick-up kind, and by slot (slot 0 is no slot).
constexpr int32_t kKindToSlot[pkTwinRocket + 1] = {slLaser,  slPlasma,     slRocket,    slRail,
                                                   slShield, slMegaBomb,   slLife,      slTwinLaser,
                                                   slTriplePlasma, slTwinRocket};
// Index 0 is filled but never read, because PickupSlotToKind answers pkLaser itself for any slot
// outside slLaser..slLast.
constexpr uint8_t kSlotToKind[slLast + 1] = {pkLaser,      pkLaser,       pkPlasma,     pkRocket,
                                             pkRail,       pkShield,      pkTwinLaser,  pkTriplePlasma,
                                             pkTwinRocket, pkMegaBomb,    pkLife};

// An object leaves the field when its box crosses one of these limits.
bool OffField(const TSprite& s) {
  // Each side has its own limit. With Width 50, X = -70 gives a right edge of -20, which is not
  // below -20, so the object stays; at X = -71 it is off the field.
  return s.X > 1400 || s.X + s.Width < -20 || s.Y < -20 || s.Y + s.Height > 680;
}

// Takes out, through the registry's own remove operation, every object for which `gone` holds,
// in slot order.
template <class T, int32_t N, class Gone>
void RemoveWhere(IGameHost& host, const TRegistry<T, N>& reg, void (*remove)(IGameHost&, int32_t), Gone gone) {
  // Removing slot s frees only that slot, so the later slots are still visited and checked against
  // their current objects.
  for (int32_t s = 1; s <= N; ++s)
    if (T* object = reg.At(s); object && gone(*object)) remove(host, s);
}

// Matches every object; the remove-all operations use it.
constexpr auto kEvery = [](const TSprite&) { return true; };
// Out of the field or no longer shown.
constexpr auto kLeftOrHidden = [](const TSprite& s) { return OffField(s) || !s.Visible; };

}  // namespace

// The value never goes below 0. With value 10 and step 12 it returns false and leaves 10. With
// value 12 and step 12 it becomes 0 and returns true.
bool CountDownMs(int32_t& value, int32_t step) {
  if (value - step < 0) return false;
  value -= step;
  return true;
}

// Kinds above pkTwinRocket map to slNone rather than reading past the table.
int32_t PickupKindToSlot(uint8_t kind) { return kind <= pkTwinRocket ? kKindToSlot[kind] : slNone; }
uint8_t PickupSlotToKind(int32_t slot) { return slot >= slLaser && slot <= slLast ? kSlotToKind[slot] : uint8_t{pkLaser}; }

TMyImageSprite* CreateGameSprite(IGameHost& host, const char* picture, int32_t x, int32_t y, int32_t z) {
  // Every game sprite is created under the host's engine, which HostOf relies on to get back to
  // the host.
  return TMyImageSprite::CreateAt(host.SpriteEngine(), 2, picture, x, y, z);
}

double GroundSpeedX(const IGameHost& host) {
  const TScrollBackground* ground = host.GameState().HillLayers[0];
  // Gives 0 while HillLayers[0] is null, so drifting objects then stand still relative to the
  // field.
  return ground ? ground->SpeedX : 0;
}

// The cast holds because every game sprite's engine is hosted by an IGameHost.
IGameHost& HostOf(const TSprite& sprite) { return static_cast<IGameHost&>(*sprite.Engine()->Host); }

// --- hill layers ---

void CreateHills(IGameHost& host) {
  // The sky is shared with the menus and may be absent, so it is only re-pictured and given a
  // speed.
  if (TScrollBackground* sky = host.Sky()) {
    sky->SetPictureFrom("SkyTile", 2);
    sky->SpeedX = -1;
  }
  for (int i = 0; i < 3; ++i) {
    const THillLayerDesc& h = kHillLayers[i];
    auto* layer = new TScrollBackground(host.SpriteEngine(), 2, h.Picture, 2, 1);
    layer->X = 0;
    layer->Y = h.Y;
    layer->ChangeZ(h.Z);
    layer->SpeedX = h.SpeedX;
    host.GameState().HillLayers[i] = layer;
  }
}

void RemoveHills(IGameHost& host) {
  // Takes the pointers by reference so that KillAndForget works on the state's own entries.
  for (TScrollBackground*& layer : host.GameState().HillLayers) KillAndForget(layer);
}

// --- registries ---

void AddBullet(IGameHost& host, int32_t x, int32_t y, int32_t z, int32_t speed, int32_t angle,
               uint8_t kind, uint8_t side, int32_t ownerRef) {
  auto& reg = host.GameState().Bullets;
  const int32_t slot = reg.FirstFree();
  // With every bullet slot in use, the shot is dropped silently.
  if (slot == 0) return;
  // An enemy rail beam remembers which craft (and which generation of its
  // slot) fired it.
  const TSlotRef owner = host.GameState().Monsters.RefTo(ownerRef);
  reg.Store(slot, new TBullet(host, slot, x, y, z, speed, angle, kind, side, ownerRef, owner));
}

void RemoveBullet(IGameHost& host, int32_t slot) {
  TGameState& game = host.GameState();
  TBullet* bullet = game.Bullets.At(slot);
  if (!bullet) return;  // a free slot is never released twice
  // The slot is released before the kill, so nothing found through the registry points at a dying
  // sprite.
  game.Bullets.Release(slot);
  // Craft record a rail beam's Bullets slot in RailHitBy. Clearing it keeps a later bullet that
  // reuses the slot from being taken for this beam.
  if (bullet->Kind == skRail) {
    for (int32_t s = 1; s <= game.Monsters.Size; ++s)
      if (TMonster* craft = game.Monsters.At(s); craft && craft->RailHitBy == slot) craft->RailHitBy = 0;
  }
  if (bullet->Kind == skRocket && bullet->Flame) bullet->Flame->Kill();
  bullet->Kill();
}

void RemoveAllBullets(IGameHost& host) { RemoveWhere(host, host.GameState().Bullets, RemoveBullet, kEvery); }

// Used when the ship is destroyed, so its rail beams vanish with it; enemy beams stay.
void RemovePlayerBeams(IGameHost& host) {
  for (int32_t s = 1; s <= host.GameState().Bullets.Size; ++s)
    if (TBullet* b = host.GameState().Bullets.At(s); b && b->Kind == skRail && b->Side == sdPlayer) RemoveBullet(host, b->Slot);
}

void AddTurret(IGameHost& host, int32_t x, int32_t y, int32_t z, uint8_t kind) {
  auto& reg = host.GameState().Turrets;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  reg.Store(slot, new TGroundGun(host, kind, slot, x, y, z));
  // TurretTimer counts ms since the last creation, so a successful add restarts it; a dropped add
  // does not.
  host.GameState().TurretTimer = 0;
}

void RemoveTurret(IGameHost& host, int32_t slot) {
  TGroundGun* turret = host.GameState().Turrets.At(slot);
  if (!turret) return;
  host.GameState().Turrets.Release(slot);
  if (turret->Kind == tkGun && turret->GunFlash) turret->GunFlash->Kill();
  turret->Kill();
}

void RemoveAllTurrets(IGameHost& host) { RemoveWhere(host, host.GameState().Turrets, RemoveTurret, kEvery); }

void AddMonster(IGameHost& host, int32_t x, int32_t y, int32_t z, uint8_t kind) {
  auto& reg = host.GameState().Monsters;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  // These flags follow the craft's life and are cleared again in RemoveMonster.
  if (kind == ckCarrier) host.GameState().CarrierPresent = true;
  if (kind == ckBattleship) host.GameState().Kind5Present = true;
  reg.Store(slot, new TMonster(host, slot, x, y, z, kind));
  host.GameState().MonsterTimer = 0;
}

void RemoveMonster(IGameHost& host, int32_t slot) {
  TMonster* craft = host.GameState().Monsters.At(slot);
  if (!craft) return;
  host.GameState().Monsters.Release(slot);
  // A kind creates only the parts it uses; the others are nullptr.
  for (TMyImageSprite* part : craft->Flames)
    if (part) part->Kill();
  for (TMyImageSprite* part : craft->Flashes)
    if (part) part->Kill();
  if (craft->Kind == ckCarrier) host.GameState().CarrierPresent = false;
  if (craft->Kind == ckBattleship) host.GameState().Kind5Present = false;
  craft->Kill();
}

void RemoveAllMonsters(IGameHost& host) { RemoveWhere(host, host.GameState().Monsters, RemoveMonster, kEvery); }

void AddPickup(IGameHost& host, int32_t x, int32_t y, int32_t z, uint8_t kind) {
  auto& reg = host.GameState().Pickups;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  reg.Store(slot, new TBonus(host, x, y, z, slot, kind));
  host.GameState().PickupTimer = 0;
}

void RemovePickup(IGameHost& host, int32_t slot) {
  TBonus* bonus = host.GameState().Pickups.At(slot);
  if (!bonus) return;
  host.GameState().Pickups.Release(slot);
  bonus->Kill();
}

void RemoveAllPickups(IGameHost& host) { RemoveWhere(host, host.GameState().Pickups, RemovePickup, kEvery); }

// Bullets, turrets and craft leave when they are off the field or hidden. Pick-ups leave when they
// are off the field or taken.
void SweepRegistries(IGameHost& host) {
  TGameState& game = host.GameState();
  RemoveWhere(host, game.Bullets, RemoveBullet, kLeftOrHidden);
  RemoveWhere(host, game.Turrets, RemoveTurret, kLeftOrHidden);
  RemoveWhere(host, game.Monsters, RemoveMonster, kLeftOrHidden);
  RemoveWhere(host, game.Pickups, RemovePickup, [](const TBonus& p) { return OffField(p) || p.PickedUp; });
}

void ClearLevel(IGameHost& host) {
  TGameState& game = host.GameState();
  // Set before anything else, so the spawners create nothing while the level is wound up.
  game.Clearing = true;
  RemoveAllPickups(host);
  RemoveAllBullets(host);
  // Craft and turrets are handed to the explode routines here instead of being removed directly.
  for (int32_t s = 1; s <= game.Monsters.Size; ++s)
    if (TMonster* m = game.Monsters.At(s)) ExplodeMonster(*m);
  for (int32_t s = 1; s <= game.Turrets.Size; ++s)
    if (TGroundGun* t = game.Turrets.At(s)) ExplodeTurret(*t);
}

// --- one game: start, frame, leave ---

void BuildGame(IGameHost& host) {
  TGameState& game = host.GameState();
  // Drops any mouse motion gathered before the game, so the ship does not jump on its first step.
  game.MouseRelX = game.MouseRelY = 0;
  CreateHills(host);

  // The ship's constructor resets Lives to 3 and Score to 0.
  game.Player = new TPlayer(host);
  TPlayer& player = *game.Player;
  // These offsets match those in TPlayer::PlaceFollowers, so the followers start where each step
  // puts them.
  const auto px = [&](double dx) { return int32_t(player.X + dx); };
  const auto py = [&](double dy) { return int32_t(player.Y + dy); };
  game.EngineFlame1 = CreateGameSprite(host, "EngineFire", px(-19), py(-25), zShip);
  game.EngineFlame1->AnimPercent = 30;
  game.EngineFlame2 = CreateGameSprite(host, "EngineFire", px(-19), py(-14), zShip);
  game.EngineFlame2->AnimPercent = 30;
  game.MuzzleFlash = CreateGameSprite(host, "LaserFire", px(75), py(-10), zShipFlash);
  game.MuzzleFlash->AnimPercent = 30;
  game.MuzzleFlash->HideAtAnimEnd = true;
  game.MuzzleFlash->Visible = false;
  game.ShieldSprite = CreateGameSprite(host, "PlayerShield", px(90), py(-6), zShipFlash);
  game.ShieldSprite->Visible = false;

  // Runs after the followers exist, because Respawn resets their alpha and visibility.
  player.Respawn();

  game.PanelsSprite = CreateGameSprite(host, "Panels", 0, 0, zPlayerShots);
  for (int i = 1; i <= 3; ++i)
    game.LifeIcons[i] = CreateGameSprite(host, "PanelLife", 336 + 37 * (i - 1), 41, zShip);
  // Starts as "Null"; DrawHud re-pictures it every frame.
  game.WeaponIcon = TMyImageSprite::CreateCentred(host.SpriteEngine(), 2, "Null", 567, 39, zShip);
  DrawHud(host);
  StartLevel(host, 1);
}

void RunGameFrame(IGameHost& host, int32_t lagCount) {
  TGameState& game = host.GameState();
  // Sprites step before this frame's input is read, so the ship moves on the flags set in the
  // previous frame.
  host.SpriteEngine().Move(lagCount);
  TPlayer* player = game.Player;
  // Without a ship no game is running, and none of the game logic below applies.
  if (!player) return;

  const TGameInput input = host.Input();
  player->FireHeld = input.Fire;
  // Movement flags are updated only while the ship is appearing or active, the states in which its
  // step reads them.
  if (player->State == ssAppearing || player->State == ssActive) {
    player->MoveUp = input.Up;
    player->MoveDown = input.Down;
    player->MoveLeft = input.Left;
    player->MoveRight = input.Right;
  }

  // The Warping test lets the level end run only once. The next branch then waits for the fade-out
  // to finish.
  if (game.KillsLeft <= 0 && !player->Warping) {
    ClearLevel(host);
    player->WarpOut();
  }
  // WarpOut sets Alpha to 255 and each step lowers it by 2, so this fires after 128 steps (255 −
  // 256 = −1).
  if (player->Warping && player->Alpha <= 0) {
    player->Respawn();
    StartLevel(host, game.Level + 1);
  }

  SpawnTurrets(host);
  SpawnMonsters(host);
  SpawnPickups(host);
  DrawHud(host);
  // Sweeping comes last, so objects that left, were hidden or were taken during this frame go now.
  SweepRegistries(host);

  // Requests are reported only after the frame's work is done.
  if (input.LeavePressed) host.LeaveRequested();
  if (input.PausePressed) host.PauseRequested();
}

void TearDownGame(IGameHost& host) {
  TGameState& game = host.GameState();
  RemoveHills(host);
  KillAndForget(game.Player);
  KillAndForget(game.EngineFlame1);
  KillAndForget(game.EngineFlame2);
  KillAndForget(game.MuzzleFlash);
  KillAndForget(game.ShieldSprite);
  if (game.PanelsSprite) game.PanelsSprite->MarkDead();
  game.PanelsSprite = nullptr;
  for (int i = 1; i <= 3; ++i) KillAndForget(game.LifeIcons[i]);
  KillAndForget(game.WeaponIcon);
  RemoveAllBullets(host);
  RemoveAllTurrets(host);
  RemoveAllMonsters(host);
  RemoveAllPickups(host);
  // Purging clears out the dead sprites at once instead of waiting for a later frame.
  host.SpriteEngine().PurgeDead();
}

}  // namespace selvira
