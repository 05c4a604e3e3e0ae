#pragma once
// Screen and message-window state, the menu buttons and the input edge flags.
// Owned by the main form as TMForm::Screen.
//
// Sprite references here do not own: the engine's root owns every sprite and
// frees it in the purge after it has been killed.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "framework/SpriteHost.h"
#include "shell/ButtonIndex.h"
#include "shell/WindowKind.h"

namespace selvira {

class TMyImageSprite;
class TMyCursor;

constexpr size_t kEdgeInputCount = 8;  // the one-frame edges below

struct TSavedSelection {
  int32_t Selected = 0, First = 0, Last = 0;
};

struct TScreenState {
  TScreen CurrentScreen = TScreen::None;
  TDialogKind DialogKind = TDialogKind::None;  // the open message window

  // 1..6 the current screen's buttons (TMenuButton), kYesButton and kNoButton
  // the window's (TMenuButton), kLowerLogo the main menu's lower logo (a plain
  // picture); 7..10 unused (ButtonIndex.h).
  std::array<TMyImageSprite*, kNoButton + 1> MenuButtons{};
  int32_t SelectedButton = kNoButtonSelected;  // index into MenuButtons
  int32_t FirstButton = 0;                     // range the keys and the mouse may select
  int32_t LastButton = 0;
  TSavedSelection SavedSelection;  // the three above, as they were when the window opened

  // Pointer and held inputs, set by window events between frames.
  int32_t MouseX = 0, MouseY = 0;  // surface pixels
  bool MouseButtonDown = false;    // any mouse button held over the display (fire)
  bool SpaceHeld = false;          // fire: Space held, while Space is a fire key
  bool CtrlHeld = false;           // fire: Ctrl held, while Ctrl is a fire key
  std::bitset<256> OtherFireKeysHeld;  // fire: the other keys bound to fire, by virtual-key code
  bool PadFireHeld = false;        // fire: the gamepad's A

  // One-frame edges, set by the frame's input poll (InputEdges.h): true only in
  // the poll in which the input went from released to pressed.
  bool UpPressed = false, DownPressed = false, LeftPressed = false, RightPressed = false;
  bool PausePressed = false;  // P
  bool YesPressed = false;    // Y
  bool NoPressed = false;     // N
  bool EscPressed = false;    // Esc
  // Each of those inputs as it was at the last poll, in the order above.
  std::array<bool, kEdgeInputCount> HeldAtLastPoll{};

  // Message window.
  TMyImageSprite* DialogWindow = nullptr;  // the window's background picture, for the kinds that have one
  int32_t DialogCountdown = 0;             // ms left for the timed kinds (level banner, game over)
  bool SendStarted = false;                // the sending window has shown its first frame
  std::string EntryName;                   // Windows-1251; kept between games
  bool FireSpaceHeld = false;  // Space was held (as fire) when the name entry opened and still is
  // Other fire keys that type (letters, digits, signs) held when the name entry
  // opened and still held: while any is, typed characters are refused.
  std::bitset<256> TypingFireKeysHeld;
  TMyCursor* TextCursor = nullptr;         // name entry's and options' blinking cursor

  // Menu screens.
  TMyImageSprite* UpperLogo = nullptr;
  TMyImageSprite* ScreenPanel = nullptr;  // options, high-score and help background panel
  int32_t IntroPhase = 0;  // 0 normal; 1 just built at start-up (transparent); 2 inside the first frame
  int32_t HelpPage = 1;    // 1..3
  bool NameEditing = false;  // the options text field is being edited
};

}  // namespace selvira
