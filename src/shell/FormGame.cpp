// The form as the game's host: the game screen's start, frame and leave
// around the game's own (game/GameFlow.h), the input the game frame reads, and
// the windows the game's events open.
#include "game/GameFlow.h"
#include "shell/InputEdges.h"
#include "shell/MForm.h"

namespace selvira {

void TMForm::StartGame() {
  Screen.CurrentScreen = TScreen::Game;
  PlayScreenMusic();
  HideMouseCursor();
  // No button during play: an empty range, nothing selected.
  Screen.FirstButton = 1;
  Screen.LastButton = 0;
  Screen.SelectedButton = kNoButtonSelected;
  BuildGame(*this);
}

void TMForm::GameFrame(int32_t lagCount) { RunGameFrame(*this, lagCount); }

void TMForm::LeaveGame() {
  Screen.CurrentScreen = TScreen::None;
  TearDownGame(*this);
}

void TMForm::PollInput() {
  MDXInput.Poll();
  // A pad unplugged, or out of reach while the window is in the background,
  // sends no release: its A stops firing here.
  if (!MDXInput.Gamepad.Present) Screen.PadFireHeld = false;
  UpdateInputEdges(Screen, MDXInput.InputStates);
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
  return Screen.CurrentScreen == TScreen::Game && Screen.DialogKind == TDialogKind::None;
}

void TMForm::LevelStarted(int32_t /*level*/) { ShowDialog(TDialogKind::LevelBanner); }  // the banner reads Game.Level
void TMForm::GameOver() { ShowDialog(TDialogKind::GameOver); }
void TMForm::PauseRequested() { ShowDialog(TDialogKind::Pause); }
void TMForm::LeaveRequested() { ShowDialog(TDialogKind::LeaveGame); }

}  // namespace selvira
