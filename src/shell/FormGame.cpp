// The form as the game's host: the game screen's start, frame and leave
// around the game's own (game/GameFlow.h), the input the game frame reads, and
// the windows the game's events open.
#include "game/GameFlow.h"
#include "shell/MForm.h"

namespace selvira {

void TMForm::StartGame() {
  Screen.CurrentScreen = uint8_t(TScreen::Game);
  PlayScreenMusic();
  HideMouseCursor();
  Screen.FirstButton = 1;
  Screen.LastButton = 0;
  Screen.SelectedButton = 0;
  BuildGame(*this);
}

void TMForm::GameFrame(int32_t lagCount) { RunGameFrame(*this, lagCount); }

void TMForm::LeaveGame() {
  Screen.CurrentScreen = uint8_t(TScreen::None);
  TearDownGame(*this);
}

void TMForm::PollInput() {
  MDXInput.Poll();
  // A pad unplugged, or out of reach while the window is in the background,
  // sends no release: its A stops firing here.
  if (!MDXInput.Gamepad.Present) Screen.PadFireHeld = false;
  // Up, Down, Left, Right, then P, Y, N and Esc.
  static constexpr int kEdgeStates[8] = {isUp,       isDown,     isLeft,     isRight,
                                         isButton(6), isButton(7), isButton(8), isButton(9)};
  bool* const edges[8] = {&Screen.UpPressed,    &Screen.DownPressed, &Screen.LeftPressed,
                          &Screen.RightPressed, &Screen.PausePressed, &Screen.YesPressed,
                          &Screen.NoPressed,    &Screen.EscPressed};
  for (int i = 0; i < 8; ++i) {
    const bool now = MDXInput.InputStates[size_t(kEdgeStates[i])];
    *edges[i] = now && !Game.PrevInput[i];
    Game.PrevInput[i] = now;
  }
}

TGameInput TMForm::Input() const {
  const TDXInputStates& held = MDXInput.InputStates;
  TGameInput in;
  in.Fire = FireInputHeld();
  in.Up = held[isUp];
  in.Down = held[isDown];
  in.Left = held[isLeft];
  in.Right = held[isRight];
  in.PausePressed = Screen.PausePressed;
  in.LeavePressed = Screen.EscPressed;
  return in;
}

bool TMForm::PlayRunning() const {
  return Screen.CurrentScreen == uint8_t(TScreen::Game) && Screen.DialogKind == 0;
}

void TMForm::LevelStarted(int32_t /*level*/) { ShowDialog(6); }  // the banner reads Game.Level
void TMForm::GameOver() { ShowDialog(7); }
void TMForm::PauseRequested() { ShowDialog(5); }
void TMForm::LeaveRequested() { ShowDialog(2); }

}  // namespace selvira
