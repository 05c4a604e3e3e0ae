#pragma once
// The heads-up display: level, score, life icons, the active weapon's (or the
// shield's) icon and its seconds left. The icons are sprites created by
// StartGame; DrawHud re-pictures them and writes the numbers on the back
// surface once per frame (also behind message windows over the game).
#include <array>
#include <cstdint>
#include <string>

namespace selvira {

class IGameHost;

// Icon pictures by slot number 0..8 (0: none).
extern const char* const kPickupIconNames[9];

void DrawHud(IGameHost& host);

// Slot whose icon the HUD shows: the last active of 2..4, 6..8; else the
// shield (5) when it is on; else 0. The default laser (1) is never shown.
int32_t HudIconSlot(const std::array<bool, 9>& slotActive);
// Seconds left as two digits: tens of seconds, then seconds (9000 ms -> "09").
std::string HudSecondsText(int32_t ms);

}  // namespace selvira
