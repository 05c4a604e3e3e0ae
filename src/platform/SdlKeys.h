#pragma once
// SDL's keys and the game's virtual-key codes, in one table read both ways:
// events and key names become codes, and a polled code reads its scancodes.
#include <SDL.h>

#include <array>

namespace selvira {

// The code of a key by its position; letters A..Z included. 0 when none.
int VirtualKeyOfScancode(SDL_Scancode scancode);

// The scancodes (at most two) read for a code other than a letter.
std::array<SDL_Scancode, 2> ScancodesOfVirtualKey(int virtualKey);

}  // namespace selvira
