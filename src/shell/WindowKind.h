#pragma once
// The kinds of the message window. The numbers are the ones the screen state
// has always held (3 was never used); the determinism hash folds them in, so
// they keep their values.
#include <cstdint>

namespace selvira {

enum class TDialogKind : uint8_t {
  None = 0,         // no window open
  QuitProgram = 1,  // "quit the game?" on the menus
  LeaveGame = 2,    // "leave for the menu?" during play
  ClearScores = 4,  // "clear the high-score table?"
  Pause = 5,        // play paused until P or Esc
  LevelBanner = 6,  // "level n" at the start of every level, timed
  GameOver = 7,     // "game over", timed
  NameEntry = 8,    // the player types a name for the high-score table
  OfferToSend = 9,  // "send the result to the world table?"
  Sending = 10,     // the result is being sent
};

}  // namespace selvira
