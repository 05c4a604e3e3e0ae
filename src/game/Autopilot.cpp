// The scripted pilot: aim at the nearest craft, dodge what is coming.
#include "game/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/Player.h"
#include "game/Turrets.h"
#include "shell/MForm.h"

namespace selvira {

namespace {

struct TBox {
  double Left, Top, Right, Bottom;
  bool Overlaps(const TBox& o) const {
    return Left < o.Right && Right > o.Left && Top < o.Bottom && Bottom > o.Top;
  }
};

// A thing moving at (vx, vy) pixels per frame: the first frame (0..frames)
// in which its box meets `ship`, or -1.
int32_t FirstContact(TBox box, double vx, double vy, const TBox& ship, int32_t frames) {
  for (int32_t t = 0; t <= frames; ++t) {
    if (box.Overlaps(ship)) return t;
    box.Left += vx, box.Right += vx, box.Top += vy, box.Bottom += vy;
  }
  return -1;
}

struct TThreat {
  int32_t Frames = -1;  // frames until contact, -1 none
  TBox Box{};
};

void Consider(TThreat& worst, int32_t frames, const TBox& box) {
  if (frames < 0) return;
  if (worst.Frames < 0 || frames < worst.Frames) worst = {frames, box};
}

// The ship's play area and its speeds per frame at 85 fps.
constexpr double kAreaLeft = 15, kAreaTop = 75, kAreaRight = 800, kAreaBottom = 550;
constexpr double kSpeedX = 8, kSpeedY = 6;

}  // namespace

TPilotControls TAutopilot::Decide(const TMForm& form) {
  TPilotControls c;
  const TGameState& g = form.Game;
  const TPlayer* ship = g.Player;
  if (form.Screen.CurrentScreen != 5 || form.Screen.DialogKind != 0 || !ship || ship->State == 2) {
    Dodge_ = 0;
    return c;
  }
  c.Fire = true;

  const double speed = form.SpeedFactor();
  const double midY = ship->Y + ship->Height / 2.0;  // the ship's centre line
  const TBox shipBox{ship->X - Margin, ship->Y - Margin, ship->X + ship->Width + Margin,
                     ship->Y + ship->Height + Margin};

  // What would hit the ship soonest.
  TThreat threat;
  for (int32_t s = 1; s <= g.Bullets.Size; ++s) {
    const TBullet* b = g.Bullets.At(s);
    if (!b || b->Side != 1 || b->Exploded || !b->Visible) continue;
    TBox box{b->X, b->Y, b->X + b->Width, b->Y + b->Height};
    if (b->Kind == 2) box.Right = 800;  // a beam reaches back to its gun
    Consider(threat, FirstContact(box, b->StepX * speed, b->StepY * speed, shipBox, LookAheadFrames), box);
  }
  const TMonster* target = nullptr;
  for (int32_t s = 1; s <= g.Monsters.Size; ++s) {
    const TMonster* m = g.Monsters.At(s);
    if (!m || m->Dying) continue;
    const TBox box{m->X, m->Y, m->X + m->Width, m->Y + m->Height};
    Consider(threat, FirstContact(box, m->SpeedX * speed, m->SpeedY * speed, shipBox, LookAheadFrames), box);
    if (m->X > ship->X + ship->Width && m->X < 800 && (!target || m->X < target->X)) target = m;
  }

  double wantY = target ? target->Y + target->Height / 2.0 : 300.0;
  double wantX = std::clamp(ship->X, 60.0, 160.0);
  if (threat.Frames >= 0) {
    // Frames each way needs to clear the threat (or "never" when the play
    // area is too small). The way is kept while the danger lasts: the keys act
    // a frame late, so re-deciding every frame would only shake the ship.
    const TBox& t = threat.Box;
    const double never = 1e9;
    const double need[4] = {
        ship->Y - (shipBox.Bottom - t.Top) >= kAreaTop ? (shipBox.Bottom - t.Top) / kSpeedY : never,  // up
        ship->Y + ship->Height + (t.Bottom - shipBox.Top) <= kAreaBottom ? (t.Bottom - shipBox.Top) / kSpeedY
                                                                         : never,  // down
        ship->X - (shipBox.Right - t.Left) >= kAreaLeft ? (shipBox.Right - t.Left) / kSpeedX : never,  // left
        ship->X + ship->Width + (t.Right - shipBox.Left) <= kAreaRight ? (t.Right - shipBox.Left) / kSpeedX
                                                                       : never,  // right
    };
    if (Dodge_ == 0 || need[Dodge_ - 1] >= never) {
      int32_t best = 0;
      for (int32_t i = 1; i < 4; ++i)
        if (need[i] < need[best]) best = i;
      Dodge_ = best + 1;
    }
    if (Dodge_ == 1) wantY = midY - 100;
    if (Dodge_ == 2) wantY = midY + 100;
    if (Dodge_ == 3) wantX = ship->X - 100;
    if (Dodge_ == 4) wantX = ship->X + 100;
  } else {
    Dodge_ = 0;
  }
  c.Up = wantY < midY - 4;
  c.Down = wantY > midY + 4;
  c.Left = wantX < ship->X - 4;
  c.Right = wantX > ship->X + 4;
  return c;
}

}  // namespace selvira
