#pragma once
// A small scripted pilot for soak tests and benchmarks: each frame it looks at
// the field and says which controls a player would hold. It lines the ship up
// with the nearest craft ahead, keeps the ship in the left part of the screen,
// holds fire, and, when that course would meet a shot, a craft or a turret
// within the next half second, flies the clear way closest to it. It only
// reads the game; the caller turns its choice into key presses.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace selvira {

class IGameHost;

struct TPilotControls {
  bool Up = false, Down = false, Left = false, Right = false;
  bool Fire = false;
  friend bool operator==(const TPilotControls&, const TPilotControls&) = default;
};

// The keys a player holds for these controls: the arrows and Space, each with
// whether it is down.
std::array<std::pair<int, bool>, 5> PilotKeys(const TPilotControls& c);

class TAutopilot {
 public:
  // Frames ahead the pilot looks for danger (at 85 fps).
  int32_t LookAheadFrames = 40;
  // Extra pixels around the ship counted as a hit.
  int32_t Margin = 12;

  // The controls to hold for the coming frame; all off outside play or while
  // the ship is destroyed.
  TPilotControls Decide(const IGameHost& host);

 private:
  struct TMove {
    int8_t DX = 0, DY = 0;  // -1, 0 or 1 on each axis
  };
  // Something that hurts the ship on contact: its box and its motion per frame.
  struct TMover {
    double Left, Top, Right, Bottom;
    double VX, VY;
  };
  bool Dodging_ = false;
  TMove Dodge_;                  // the way taken while dodging
  std::vector<TMover> Movers_;   // scratch, kept to avoid allocating every frame
};

}  // namespace selvira
