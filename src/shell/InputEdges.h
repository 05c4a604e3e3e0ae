#pragma once
// The one-frame presses the menus, the message window and the game's pause and
// leave read: each flag of the screen state is true only in the poll in which
// its input went from released to pressed. What was held at the last poll is
// kept in the screen state too, so a form's edges never leak into another's.
#include "framework/Input.h"
#include "shell/ScreenState.h"

namespace selvira {

// Sets UpPressed .. EscPressed from the input states held now (Up, Down, Left,
// Right, then P, Y, N and Esc as buttons 6..9), and remembers them.
void UpdateInputEdges(TScreenState& s, const TDXInputStates& held);

}  // namespace selvira
