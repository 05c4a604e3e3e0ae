#include "game/GameFlow.h"

#include "framework/GameSprite.h"
#include "framework/ScrollBackground.h"
#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/Damage.h"
#include "game/GameState.h"
#include "game/Hud.h"
#include "game/Pickups.h"
#include "game/Player.h"
#include "game/Spawner.h"
#include "game/Turrets.h"
#include "shell/MForm.h"

namespace selvira {

namespace {

constexpr int32_t kKindToSlot[10] = {1, 2, 3, 4, 5, 9, 10, 6, 7, 8};
constexpr uint8_t kSlotToKind[11] = {0, 0, 1, 2, 3, 4, 7, 8, 9, 5, 6};

// An object leaves the field when its box crosses one of these limits.
bool OffField(const TSprite& s) {
  return s.X > 1400 || s.X + s.Width < -20 || s.Y < -20 || s.Y + s.Height > 680;
}

// Takes out, through the registry's own remove operation, every object for which `gone` holds,
// in slot order.
template <class T, int32_t N, class Gone>
void RemoveWhere(TMForm& form, const TRegistry<T, N>& reg, void (*remove)(TMForm&, int32_t), Gone gone) {
  for (int32_t s = 1; s <= N; ++s)
    if (T* object = reg.At(s); object && gone(*object)) remove(form, s);
}

constexpr auto kEvery = [](const TSprite&) { return true; };
// Out of the field or no longer shown.
constexpr auto kLeftOrHidden = [](const TSprite& s) { return OffField(s) || !s.Visible; };

}  // namespace

bool CountDownMs(int32_t& value, int32_t step) {
  if (value - step < 0) return false;
  value -= step;
  return true;
}

int32_t PickupKindToSlot(uint8_t kind) { return kind < 10 ? kKindToSlot[kind] : 0; }
uint8_t PickupSlotToKind(int32_t slot) { return slot >= 1 && slot <= 10 ? kSlotToKind[slot] : 0; }

TMyImageSprite* CreateGameSprite(TMForm& form, const char* picture, int32_t x, int32_t y, int32_t z) {
  return TMyImageSprite::CreateAt(form.MDXSpriteEngine.Engine(), 2, picture, x, y, z);
}

double GroundSpeedX(const TMForm& form) {
  const TScrollBackground* ground = form.Game.HillLayers[0];
  return ground ? ground->SpeedX : 0;
}

TMForm& FormOf(const TSprite& sprite) { return static_cast<TMForm&>(*sprite.Engine()->Host); }

// --- hill layers ---

void CreateHills(TMForm& form) {
  if (form.MenuBackground) {
    form.MenuBackground->SetPictureFrom("SkyTile", 2);
    form.MenuBackground->SpeedX = -1;
  }
  for (int i = 0; i < 3; ++i) {
    const THillLayerDesc& h = kHillLayers[i];
    auto* layer = new TScrollBackground(form.MDXSpriteEngine.Engine(), 2, h.Picture, 2, 1);
    layer->X = 0;
    layer->Y = h.Y;
    layer->ChangeZ(h.Z);
    layer->SpeedX = h.SpeedX;
    form.Game.HillLayers[i] = layer;
  }
}

void RemoveHills(TMForm& form) {
  for (TScrollBackground*& layer : form.Game.HillLayers) KillAndForget(layer);
}

// --- registries ---

void AddBullet(TMForm& form, int32_t x, int32_t y, int32_t z, int32_t speed, int32_t angle,
               uint8_t kind, uint8_t side, int32_t ownerRef) {
  auto& reg = form.Game.Bullets;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  // An enemy rail beam remembers which craft (and which generation of its
  // slot) fired it.
  const TSlotRef owner = form.Game.Monsters.RefTo(ownerRef);
  reg.Store(slot, new TBullet(form, slot, x, y, z, speed, angle, kind, side, ownerRef, owner));
}

void RemoveBullet(TMForm& form, int32_t slot) {
  TGameState& game = form.Game;
  TBullet* bullet = game.Bullets.At(slot);
  if (!bullet) return;  // a free slot is never released twice
  game.Bullets.Release(slot);
  if (bullet->Kind == 2) {
    for (int32_t s = 1; s <= game.Monsters.Size; ++s)
      if (TMonster* craft = game.Monsters.At(s); craft && craft->RailHitBy == slot) craft->RailHitBy = 0;
  }
  if (bullet->Kind == 3 && bullet->Flame) bullet->Flame->Kill();
  bullet->Kill();
}

void RemoveAllBullets(TMForm& form) { RemoveWhere(form, form.Game.Bullets, RemoveBullet, kEvery); }

void RemovePlayerBeams(TMForm& form) {
  for (int32_t s = 1; s <= form.Game.Bullets.Size; ++s)
    if (TBullet* b = form.Game.Bullets.At(s); b && b->Kind == 2 && b->Side == 0) RemoveBullet(form, b->Slot);
}

void AddTurret(TMForm& form, int32_t x, int32_t y, int32_t z, uint8_t kind) {
  auto& reg = form.Game.Turrets;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  reg.Store(slot, new TGroundGun(form, kind, slot, x, y, z));
  form.Game.TurretTimer = 0;
}

void RemoveTurret(TMForm& form, int32_t slot) {
  TGroundGun* turret = form.Game.Turrets.At(slot);
  if (!turret) return;
  form.Game.Turrets.Release(slot);
  if (turret->Kind == 0 && turret->GunFlash) turret->GunFlash->Kill();
  turret->Kill();
}

void RemoveAllTurrets(TMForm& form) { RemoveWhere(form, form.Game.Turrets, RemoveTurret, kEvery); }

void AddMonster(TMForm& form, int32_t x, int32_t y, int32_t z, uint8_t kind) {
  auto& reg = form.Game.Monsters;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  if (kind == 3) form.Game.CarrierPresent = true;
  if (kind == 5) form.Game.Kind5Present = true;
  reg.Store(slot, new TMonster(form, slot, x, y, z, kind));
  form.Game.MonsterTimer = 0;
}

void RemoveMonster(TMForm& form, int32_t slot) {
  TMonster* craft = form.Game.Monsters.At(slot);
  if (!craft) return;
  form.Game.Monsters.Release(slot);
  // A kind creates only the parts it uses; the others are nullptr.
  for (TMyImageSprite* part : craft->Flames)
    if (part) part->Kill();
  for (TMyImageSprite* part : craft->Flashes)
    if (part) part->Kill();
  if (craft->Kind == 3) form.Game.CarrierPresent = false;
  if (craft->Kind == 5) form.Game.Kind5Present = false;
  craft->Kill();
}

void RemoveAllMonsters(TMForm& form) { RemoveWhere(form, form.Game.Monsters, RemoveMonster, kEvery); }

void AddPickup(TMForm& form, int32_t x, int32_t y, int32_t z, uint8_t kind) {
  auto& reg = form.Game.Pickups;
  const int32_t slot = reg.FirstFree();
  if (slot == 0) return;
  reg.Store(slot, new TBonus(form, x, y, z, slot, kind));
  form.Game.PickupTimer = 0;
}

void RemovePickup(TMForm& form, int32_t slot) {
  TBonus* bonus = form.Game.Pickups.At(slot);
  if (!bonus) return;
  form.Game.Pickups.Release(slot);
  bonus->Kill();
}

void RemoveAllPickups(TMForm& form) { RemoveWhere(form, form.Game.Pickups, RemovePickup, kEvery); }

void SweepRegistries(TMForm& form) {
  TGameState& game = form.Game;
  RemoveWhere(form, game.Bullets, RemoveBullet, kLeftOrHidden);
  RemoveWhere(form, game.Turrets, RemoveTurret, kLeftOrHidden);
  RemoveWhere(form, game.Monsters, RemoveMonster, kLeftOrHidden);
  RemoveWhere(form, game.Pickups, RemovePickup, [](const TBonus& p) { return OffField(p) || p.PickedUp; });
}

void ClearLevel(TMForm& form) {
  TGameState& game = form.Game;
  game.Clearing = true;
  RemoveAllPickups(form);
  RemoveAllBullets(form);
  for (int32_t s = 1; s <= game.Monsters.Size; ++s)
    if (TMonster* m = game.Monsters.At(s)) ExplodeMonster(*m);
  for (int32_t s = 1; s <= game.Turrets.Size; ++s)
    if (TGroundGun* t = game.Turrets.At(s)) ExplodeTurret(*t);
}

// --- the form's game operations ---

void TMForm::StartGame() {
  TGameState& game = Game;
  Screen.CurrentScreen = TScreen::Game;
  PlayScreenMusic();
  HideMouseCursor();
  Game.MouseRelX = Game.MouseRelY = 0;
  Screen.FirstButton = 1;
  Screen.LastButton = 0;
  Screen.SelectedButton = 0;
  CreateHills(*this);

  game.Player = new TPlayer(*this);
  TPlayer& player = *game.Player;
  const auto px = [&](double dx) { return int32_t(player.X + dx); };
  const auto py = [&](double dy) { return int32_t(player.Y + dy); };
  game.EngineFlame1 = CreateGameSprite(*this, "EngineFire", px(-19), py(-25), 10);
  game.EngineFlame1->AnimPercent = 30;
  game.EngineFlame2 = CreateGameSprite(*this, "EngineFire", px(-19), py(-14), 10);
  game.EngineFlame2->AnimPercent = 30;
  game.MuzzleFlash = CreateGameSprite(*this, "LaserFire", px(75), py(-10), 11);
  game.MuzzleFlash->AnimPercent = 30;
  game.MuzzleFlash->HideAtAnimEnd = true;
  game.MuzzleFlash->Visible = false;
  game.ShieldSprite = CreateGameSprite(*this, "PlayerShield", px(90), py(-6), 11);
  game.ShieldSprite->Visible = false;

  player.Respawn();

  game.PanelsSprite = CreateGameSprite(*this, "Panels", 0, 0, 9);
  for (int i = 1; i <= 3; ++i) game.LifeIcons[i] = CreateGameSprite(*this, "PanelLife", 336 + 37 * (i - 1), 41, 10);
  game.WeaponIcon = TMyImageSprite::CreateCentred(MDXSpriteEngine.Engine(), 2, "Null", 567, 39, 10);
  DrawHud(*this);
  StartLevel(*this, 1);
}

void TMForm::GameFrame(int32_t lagCount) {
  TGameState& game = Game;
  MDXSpriteEngine.Move(lagCount);
  TPlayer* player = game.Player;
  if (!player) return;

  player->FireHeld = FireInputHeld();
  if (player->State == 0 || player->State == 1) {
    const TDXInputStates& held = MDXInput.InputStates;
    player->MoveUp = held[isUp];
    player->MoveDown = held[isDown];
    player->MoveLeft = held[isLeft];
    player->MoveRight = held[isRight];
  }

  if (game.KillsLeft <= 0 && !player->Warping) {
    ClearLevel(*this);
    player->WarpOut();
  }
  if (player->Warping && player->Alpha <= 0) {
    player->Respawn();
    StartLevel(*this, game.Level + 1);
  }

  SpawnTurrets(*this);
  SpawnMonsters(*this);
  SpawnPickups(*this);
  DrawHud(*this);
  SweepRegistries(*this);

  if (Screen.EscPressed) ShowDialog(2);
  if (Screen.PausePressed) ShowDialog(5);
}

void TMForm::LeaveGame() {
  TGameState& game = Game;
  Screen.CurrentScreen = TScreen::None;
  RemoveHills(*this);
  KillAndForget(game.Player);
  KillAndForget(game.EngineFlame1);
  KillAndForget(game.EngineFlame2);
  KillAndForget(game.MuzzleFlash);
  KillAndForget(game.ShieldSprite);
  if (game.PanelsSprite) game.PanelsSprite->MarkDead();
  game.PanelsSprite = nullptr;
  for (int i = 1; i <= 3; ++i) KillAndForget(game.LifeIcons[i]);
  KillAndForget(game.WeaponIcon);
  RemoveAllBullets(*this);
  RemoveAllTurrets(*this);
  RemoveAllMonsters(*this);
  RemoveAllPickups(*this);
  MDXSpriteEngine.PurgeDead();
}

void TMForm::PollInput() {
  MDXInput.Poll();
  // A pad unplugged, or out of reach while the window is in the background,
  // sends no release: its A stops firing here.
  if (!MDXInput.Gamepad.Present) Screen.PadFireHeld = false;
  // Up, Down, Left, Right, then P, Y, N and Esc.
  static constexpr int kEdgeStates[8] = {isUp,       isDown,     isLeft,     isRight,
                                         isButton(6), isButton(7), isButton(8), isButton(9)};
  bool* const edges[8] = {&Screen.UpPressed,    &Screen.DownPressed, &Screen.LeftPressed,
                          &Screen.RightPressed, &Screen.PausePressed, &Screen.YesPressed,
                          &Screen.NoPressed,    &Screen.EscPressed};
  for (int i = 0; i < 8; ++i) {
    const bool now = MDXInput.InputStates[size_t(kEdgeStates[i])];
    *edges[i] = now && !Game.PrevInput[i];
    Game.PrevInput[i] = now;
  }
}

}  // namespace selvira
