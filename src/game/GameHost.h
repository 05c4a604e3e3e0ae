#pragma once
// IGameHost: everything the game needs from the program around it, and the
// events it reports back. The game code holds a host and nothing else of the
// program: game sprites reach it through Engine()->Host (HostOf below), the
// game's free functions take it as their first argument. The main form
// implements it; tests build a game on a small host of their own.
//
// What the host decides is the shell's business: which message window an event
// opens, where the input comes from, where the sounds go.
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/SpriteHost.h"

namespace selvira {

class TSprite;
class TSpriteEngine;
class TScrollBackground;
struct TGameState;

// The controls the game frame reads, as the host polled them for this frame.
struct TGameInput {
  bool Fire = false;  // a fire control is held (a fire key, a mouse button, the pad's A)
  bool Up = false, Down = false, Left = false, Right = false;  // directions held
  bool PausePressed = false;  // the pause control went down in this frame's poll
  bool LeavePressed = false;  // the leave control (Esc) went down in this frame's poll
};

class IGameHost : public ISpriteHost {
 public:
  // --- the time base: SpeedFactor and FrameStepMs (ISpriteHost) ---

  // --- the state the game works on (it outlives single games) ---
  virtual TGameState& GameState() = 0;
  virtual const TGameState& GameState() const = 0;

  // --- random numbers: one seeded generator; the game's order of draws is part of its rules ---
  virtual int32_t Random(int32_t n) = 0;  // 0 .. n-1; 0 when n <= 0

  // --- sprites: the engine every game sprite is a child of, the picture lists (ISpriteHost) ---
  virtual TSpriteEngine& SpriteEngine() = 0;
  // The shared scrolling sky the menus show too; nullptr when there is none.
  virtual TScrollBackground* Sky() = 0;

  // --- sound: a sound effect by its name in the sound list (silent when sound is off) ---
  virtual void PlaySound(const std::string& name) = 0;

  // --- text on the back surface, in Windows-1251 ---
  virtual void SetFont(int32_t preset) = 0;  // font presets 1..11
  virtual void DrawText(std::string_view text, int32_t x, int32_t y, bool centreX = false,
                        bool centreY = false) = 0;
  virtual void DrawTextRight(std::string_view text, int32_t x, int32_t y) = 0;  // ends at x

  // --- input ---
  virtual TGameInput Input() const = 0;
  // The game screen is shown and no message window is open: the game frame runs.
  virtual bool PlayRunning() const = 0;

  // --- events the game reports; the host opens its windows for them ---
  virtual void LevelStarted(int32_t level) = 0;  // the level banner; play waits while it is open
  virtual void GameOver() = 0;                   // the last ship is gone
  virtual void PauseRequested() = 0;             // the player asks to pause during play
  virtual void LeaveRequested() = 0;             // the player asks to leave the game during play
};

// The host that owns a game sprite's engine (every game sprite lives under one).
IGameHost& HostOf(const TSprite& sprite);

}  // namespace selvira
