#pragma once
// Keys by name, for key bindings written by people. The names are SDL's key
// names ("Up", "Space", "Return", "Left Ctrl", "Keypad 8", "P"), compared
// ignoring case; a letter means the key that types it in the current layout.
// Left and right modifier keys both stand for the modifier ("Left Ctrl" and
// "Right Ctrl" are the same Ctrl to the game).
#include <string_view>

namespace selvira {

// The virtual-key code of the named key; 0 when the name is unknown or the
// game has no code for that key.
int VirtualKeyFromName(std::string_view name);

}  // namespace selvira
