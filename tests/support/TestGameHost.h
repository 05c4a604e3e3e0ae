#pragma once
// A game host without the shell: a headless display, the gameplay pictures in
// memory, one seeded generator, the controls a test sets, and one log of
// everything the game tells its host (sounds, text, events) in the order it
// arrived. The events act as the shell's windows do: each one "opens a
// window", and the frame driver runs no game frame until the test closes it.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "framework/Display.h"
#include "framework/PictureList.h"
#include "framework/Sprite.h"
#include "game/GameFlow.h"
#include "game/GameHost.h"
#include "game/GameState.h"
#include "platform/Headless.h"
#include "support/GamePictures.h"

namespace selvira::testing {

class TTestGameHost : public IGameHost {
 public:
  // 85 frames per second: speed factor 1, 11 ms per frame.
  static constexpr int32_t kStepMs = 11;

  explicit TTestGameHost(uint32_t seed = 20261212u) : Rng(seed) {
    Pictures2.SetDXDraw(&Draw);
    Pictures1.SetDXDraw(&Draw);
    Pictures2.LoadItems(GamePictures());
    Engine.SetDXDraw(&Draw);
    Engine.Engine().Host = this;
  }
  ~TTestGameHost() override {
    Engine.Engine().Clear();
    Engine.SetDXDraw(nullptr);
    Pictures1.SetDXDraw(nullptr);
    Pictures2.SetDXDraw(nullptr);
  }
  TTestGameHost(const TTestGameHost&) = delete;
  TTestGameHost& operator=(const TTestGameHost&) = delete;

  // --- what the test drives ---
  TGameInput Controls;      // the input every frame reads
  bool WindowOpen = false;  // an event has "opened a window"; frames wait
  std::vector<std::string> Log;  // "sound NAME", "font N", "text S", "right S", "level N", ...
  int64_t RandomDraws = 0;

  // One frame as the shell runs it: the game frame while play runs, then the purge.
  void Frame() {
    if (PlayRunning()) RunGameFrame(*this, kStepMs);
    Engine.PurgeDead();
    // Edges last one poll.
    Controls.PausePressed = Controls.LeavePressed = false;
  }
  void Frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Frame();
  }
  // The log lines that start with `prefix` ("sound ", "level "...), in order.
  std::vector<std::string> LogOf(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const std::string& line : Log)
      if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
  }

  // --- ISpriteHost ---
  double SpeedFactor() const override { return 1.0; }
  int32_t FrameStepMs() const override { return kStepMs; }
  TDXImageList& ImageList(int index) override { return index == 1 ? Pictures1 : Pictures2; }
  TDXDraw& Display() override { return Draw; }
  TScreen CurrentScreen() const override { return TScreen::Game; }

  // --- IGameHost ---
  TGameState& GameState() override { return Game; }
  const TGameState& GameState() const override { return Game; }
  int32_t Random(int32_t n) override {
    ++RandomDraws;
    if (n <= 0) return 0;
    return int32_t((uint64_t(Rng()) * uint64_t(n)) >> 32);
  }
  TSpriteEngine& SpriteEngine() override { return Engine.Engine(); }
  TScrollBackground* Sky() override { return nullptr; }
  void PlaySound(const std::string& name) override { Log.push_back("sound " + name); }
  void SetFont(int32_t preset) override { Log.push_back("font " + std::to_string(preset)); }
  void DrawText(std::string_view text, int32_t x, int32_t y, bool centreX, bool centreY) override {
    Log.push_back("text " + std::string(text) + " " + std::to_string(x) + "," + std::to_string(y) +
                  (centreX ? " cx" : "") + (centreY ? " cy" : ""));
  }
  void DrawTextRight(std::string_view text, int32_t x, int32_t y) override {
    Log.push_back("right " + std::string(text) + " " + std::to_string(x) + "," + std::to_string(y));
  }
  TGameInput Input() const override { return Controls; }
  bool PlayRunning() const override { return !WindowOpen; }
  void LevelStarted(int32_t level) override { Open("level " + std::to_string(level)); }
  void GameOver() override { Open("game over"); }
  void PauseRequested() override { Open("pause"); }
  void LeaveRequested() override { Open("leave"); }

  THeadlessPlatform Headless;
  TDXDraw Draw{&Headless.Video};
  TDXImageList Pictures1;  // empty: the game draws nothing from the menu list
  TDXImageList Pictures2;
  TDXSpriteEngine Engine;
  TGameState Game;
  std::mt19937 Rng;

 private:
  void Open(const std::string& event) {
    Log.push_back(event);
    WindowOpen = true;
  }
};

}  // namespace selvira::testing
