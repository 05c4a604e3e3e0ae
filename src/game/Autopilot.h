#pragma once
// A small scripted pilot for soak tests and benchmarks: each frame it looks at
// the field and says which controls a player would hold. It lines the ship up
// with the nearest craft ahead, keeps the ship in the left part of the screen,
// holds fire, and steps up, down, left or right out of the way of anything that would hit
// the ship within the next half second. It only reads the game; the caller
// turns its choice into key presses.
#include <cstdint>

namespace selvira {

class TMForm;

struct TPilotControls {
  bool Up = false, Down = false, Left = false, Right = false;
  bool Fire = false;
  friend bool operator==(const TPilotControls&, const TPilotControls&) = default;
};

class TAutopilot {
 public:
  // Frames ahead the pilot looks for danger (at 85 fps).
  int32_t LookAheadFrames = 40;
  // Extra pixels around the ship counted as a hit.
  int32_t Margin = 12;

  // The controls to hold for the coming frame; all off outside play or while
  // the ship is destroyed.
  TPilotControls Decide(const TMForm& form);

 private:
  int32_t Dodge_ = 0;  // way the ship is dodging: 1 up, 2 down, 3 left, 4 right, 0 not dodging
};

}  // namespace selvira
