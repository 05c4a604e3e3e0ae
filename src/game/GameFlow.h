#pragma once
// One game from start to leave: the hill layers, the registries' helpers and
// small shared routines of the gameplay code. StartGame, GameFrame, LeaveGame
// and PollInput are operations of the main form (MForm.h) defined in
// GameFlow.cpp; the registry operations are declared in GameState.h.
#include <cstdint>

namespace selvira {

class TMForm;
class TMyImageSprite;

// Lowers `value` by `step` only if it stays at or above 0; reports whether it did.
bool CountDownMs(int32_t& value, int32_t step);

// Pick-up kind 0..9 -> slot 1..10 of the ship's slot table and the spawn tables, and back.
int32_t PickupKindToSlot(uint8_t kind);
uint8_t PickupSlotToKind(int32_t slot);

// A plain game sprite from picture list 2 with its top-left corner at (x, y).
TMyImageSprite* CreateGameSprite(TMForm& form, const char* picture, int32_t x, int32_t y, int32_t z);

// SpeedX of the ground layer (pixels per frame at 85 fps); -4 while a game runs.
double GroundSpeedX(const TMForm& form);

void CreateHills(TMForm& form);
void RemoveHills(TMForm& form);

}  // namespace selvira
