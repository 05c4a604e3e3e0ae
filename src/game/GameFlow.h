#pragma once
// One game from start to leave: building it, its frame, tearing it down, the
// hill layers and small shared routines of the gameplay code. Everything here
// works through the game's host (GameHost.h); the registry operations are
// declared in GameState.h.
#include <cstdint>

namespace selvira {

class IGameHost;
class TMyImageSprite;

// Lowers `value` by `step` only if it stays at or above 0; reports whether it did.
bool CountDownMs(int32_t& value, int32_t step);

// Pick-up kind 0..9 -> slot 1..10 of the ship's slot table and the spawn tables, and back.
int32_t PickupKindToSlot(uint8_t kind);
uint8_t PickupSlotToKind(int32_t slot);

// A plain game sprite from picture list 2 with its top-left corner at (x, y).
TMyImageSprite* CreateGameSprite(IGameHost& host, const char* picture, int32_t x, int32_t y, int32_t z);

// SpeedX of the ground layer (pixels per frame at 85 fps); -4 while a game runs.
double GroundSpeedX(const IGameHost& host);

void CreateHills(IGameHost& host);
void RemoveHills(IGameHost& host);

// Builds a game on the host's engine: the hills, the ship and its followers,
// the HUD sprites, then level 1 (which reports LevelStarted).
void BuildGame(IGameHost& host);
// One frame of play: moves every sprite, steers the ship from the host's
// input, finishes and starts levels, spawns, draws the HUD, sweeps the
// registries, then reports a leave or pause request.
void RunGameFrame(IGameHost& host, int32_t lagCount);
// Kills every sprite of the game and purges them; the state's timers stay.
void TearDownGame(IGameHost& host);

}  // namespace selvira
