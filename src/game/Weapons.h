#pragma once
// The ship's weapon slots and fire patterns (operations of TPlayer, Player.h).
#include <cstdint>

namespace selvira {

// One bullet of a volley, relative to the ship's top-left corner.
struct TShot {
  int32_t DX, DY;
  uint8_t Kind;  // a TShotKind
  int32_t Angle;
  int32_t Speed;
};

// One volley pattern: its sound, its muzzle flash (nullptr: none) and its shots.
struct TFirePattern {
  const char* Sound;
  const char* Flash;
  int32_t ShotCount;
  TShot Shots[3];
};

// Patterns 0..6: laser, plasma, rocket, rail, twin laser, triple plasma, twin rocket.
extern const TFirePattern kFirePatterns[7];

// Milliseconds between two volleys.
constexpr int32_t kVolleyIntervalMs = 300;

}  // namespace selvira
