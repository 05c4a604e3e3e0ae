// The scripted pilot: aim at the nearest craft, dodge what is coming.
#include "game/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/GameFlow.h"
#include "game/Player.h"
#include "game/ShotKinds.h"
#include "game/Turrets.h"
#include "platform/Platform.h"
#include "game/GameHost.h"

namespace selvira {

namespace {

struct TBox {
  double Left, Top, Right, Bottom;
  bool Overlaps(const TBox& o) const {
    return Left < o.Right && Right > o.Left && Top < o.Bottom && Bottom > o.Top;
  }
  TBox Moved(double dx, double dy) const { return {Left + dx, Top + dy, Right + dx, Bottom + dy}; }
};

// The ship's play area and its speeds per frame at 85 fps.
constexpr double kAreaLeft = 15, kAreaTop = 75, kAreaRight = 800, kAreaBottom = 550;
constexpr double kShipSpeedX = 8, kShipSpeedY = 6;

int8_t Sign(double v, double deadZone) { return v > deadZone ? 1 : v < -deadZone ? -1 : 0; }

}  // namespace

TPilotControls TAutopilot::Decide(const IGameHost& host) {
  TPilotControls c;
  const TGameState& g = host.GameState();
  const TPlayer* ship = g.Player;
  if (!host.PlayRunning() || !ship || ship->State == ssDestroyed) {
    Dodging_ = false;
    return c;
  }
  c.Fire = true;

  const double speed = host.SpeedFactor();
  std::vector<TMover>& movers = Movers_;
  auto add = [&](const TBox& b, double vx, double vy) {
    movers.push_back({b.Left, b.Top, b.Right, b.Bottom, vx, vy});
  };
  movers.clear();
  for (int32_t s = 1; s <= g.Bullets.Size; ++s) {
    const TBullet* b = g.Bullets.At(s);
    if (!b || b->Side != sdEnemy || b->Exploded || !b->Visible) continue;
    TBox box{b->X, b->Y, b->X + b->Width, b->Y + b->Height};
    if (b->Kind == skRail) box.Right = 800;  // a beam reaches back to its gun
    add(box, b->StepX * speed, b->StepY * speed);
  }
  const TMonster* target = nullptr;
  for (int32_t s = 1; s <= g.Monsters.Size; ++s) {
    const TMonster* m = g.Monsters.At(s);
    if (!m || m->Dying) continue;
    add({m->X, m->Y, m->X + m->Width, m->Y + m->Height}, m->SpeedX * speed, m->SpeedY * speed);
    if (m->X > ship->X + ship->Width && m->X < 800 && (!target || m->X < target->X)) target = m;
  }
  for (int32_t s = 1; s <= g.Turrets.Size; ++s) {
    const TGroundGun* t = g.Turrets.At(s);
    if (!t || t->Destroyed) continue;
    add({t->X, t->Y, t->X + t->Width, t->Y + t->Height}, GroundSpeedX(host) * speed, 0);
  }

  const TBox shipBox{ship->X - Margin, ship->Y - Margin, ship->X + ship->Width + Margin,
                     ship->Y + ship->Height + Margin};
  // First frame (0..LookAheadFrames) in which the ship, holding `move` for at
  // most `reachX`/`reachY` pixels, meets anything; LookAheadFrames + 1 when it
  // meets nothing.
  auto firstContact = [&](TMove move, double reachX = 1e9, double reachY = 1e9) {
    const double vx = move.DX * kShipSpeedX * speed, vy = move.DY * kShipSpeedY * speed;
    for (int32_t t = 0; t <= LookAheadFrames; ++t) {
      // The ship stops at the edges of its play area.
      const double dx = std::clamp(std::clamp(vx * t, -reachX, reachX), kAreaLeft - ship->X,
                                   kAreaRight - ship->X - ship->Width);
      const double dy = std::clamp(std::clamp(vy * t, -reachY, reachY), kAreaTop - ship->Y,
                                   kAreaBottom - ship->Y - ship->Height);
      const TBox at = shipBox.Moved(dx, dy);
      for (const TMover& m : movers)
        if (at.Overlaps(TBox{m.Left, m.Top, m.Right, m.Bottom}.Moved(m.VX * t, m.VY * t))) return t;
    }
    return LookAheadFrames + 1;
  };

  // Unhurried: stay in the left part of the screen, level with the nearest craft ahead.
  const double midY = ship->Y + ship->Height / 2.0;
  const double wantY = target ? target->Y + target->Height / 2.0 : 300.0;
  const double wantX = std::clamp(ship->X, 60.0, 160.0);
  const TMove aim{Sign(wantX - ship->X, 4), Sign(wantY - midY, 4)};
  TMove move = aim;
  // The aim stops where it wants to be.
  const bool aimHits = firstContact(aim, std::abs(wantX - ship->X), std::abs(wantY - midY)) <= LookAheadFrames;
  // A dodge lasts until both holding still and the aim are safe again.
  if (Dodging_ && !aimHits && firstContact(TMove{}) > LookAheadFrames) Dodging_ = false;
  if (aimHits || Dodging_) {
    // Keep the way chosen before while it stays clear (the keys act a frame
    // late, so re-deciding every frame would only shake the ship); otherwise
    // take the clear way closest to the aim, or the one that meets trouble last.
    if (!Dodging_ || firstContact(Dodge_) <= LookAheadFrames) {
      int32_t bestContact = -1, bestDistance = 0;
      for (int8_t dy = -1; dy <= 1; ++dy)
        for (int8_t dx = -1; dx <= 1; ++dx) {
          const TMove m{dx, dy};
          const int32_t contact = firstContact(m);
          const int32_t distance = std::abs(dx - aim.DX) + std::abs(dy - aim.DY);
          if (contact > bestContact || (contact == bestContact && distance < bestDistance)) {
            bestContact = contact;
            bestDistance = distance;
            Dodge_ = m;
          }
        }
    }
    Dodging_ = true;
    // Out of the way: wait there until the aim is safe again.
    move = firstContact(TMove{}) > LookAheadFrames ? TMove{} : Dodge_;
  }
  c.Up = move.DY < 0;
  c.Down = move.DY > 0;
  c.Left = move.DX < 0;
  c.Right = move.DX > 0;
  return c;
}

std::array<std::pair<int, bool>, 5> PilotKeys(const TPilotControls& c) {
  return {{{vk::Up, c.Up}, {vk::Down, c.Down}, {vk::Left, c.Left}, {vk::Right, c.Right}, {vk::Space, c.Fire}}};
}

}  // namespace selvira
