#pragma once
// The message window's kinds as a table: one row says everything a kind shows
// and does; ShowDialog, DialogFrame, CloseDialog and DialogClick (the form's
// members, MessageWindow.cpp) read it and hold no kind of their own.
//
// Every window is drawn over the screen behind it, which stands still while
// the window is open. Texts are centred on x 400 of the 800 x 600 surface.
#include <array>
#include <cstdint>

#include "shell/WindowKind.h"

namespace selvira {

// What answering a window, or its running out, does. Every action but None
// closes the window first (StoreName and SendScore: right after their own step).
enum class TWindowAction : uint8_t {
  None,          // nothing; the window stays open
  Close,         // back to what was behind it
  QuitProgram,   // the sky and the main menu go; the program saves and exits
  EndGame,       // name entry for a score that makes the table, else the main menu
  ClearScores,   // the default high-score table
  StoreName,     // (first) the typed name and the score into the table; then the offer to send
  StartSending,  // the dead sprites are freed; the sending window
  ToHighScores,  // from the game to the high-score table, the main menu behind it
  SendScore,     // (first) the result is sent, failures swallowed; then as ToHighScores
};

// How a window ends without being answered.
enum class TWindowEnd : uint8_t {
  Answered,         // only by its answer (Yes/No, or Enter)
  PauseOrEsc,       // when P or Esc is pressed
  Countdown,        // when CountdownMs of frame time has run out
  AfterFirstFrame,  // in its second frame: it is drawn once before it acts
};

// What follows a line's text.
enum class TLineValue : uint8_t { None, Level, Score, EntryName };

struct TWindowLine {
  const char* Text;  // UTF-8 (drawn in Windows-1251); nullptr ends the lines
  TLineValue Value;  // appended in decimal (the level, the score), or the typed name
  int32_t Preset;    // font preset, 1..11
  int32_t CentreY;   // surface pixels; every line is centred on x 400
};

struct TWindowKindRow {
  TDialogKind Kind;
  bool Picture;           // the "Window" picture behind the texts
  bool YesNo;             // Yes and No buttons (the pointer is shown while they are)
  int32_t DefaultButton;  // with YesNo: kYesButton or kNoButton selected at the start
  bool TypesName;         // EntryName is typed here, with a blinking cursor after it
  std::array<TWindowLine, 3> Lines;
  TWindowAction OnYes;    // Yes activated (Y, a click or Enter on it)
  TWindowAction OnNo;     // No activated (N, a click or Enter on it)
  TWindowAction OnOther;  // activated with any other selection (Enter, a click)
  TWindowEnd EndsBy;
  int32_t CountdownMs;    // EndsBy Countdown: ms of accumulated frame steps
  TWindowAction OnEnd;    // when it ends by itself
};

// The row of a kind; nullptr for None and for numbers that are no kind.
const TWindowKindRow* WindowKindRow(TDialogKind kind);

// Where the window's parts stand.
inline constexpr int32_t kWindowX = 210, kWindowY = 200;
inline constexpr int32_t kYesX = 304, kNoX = 427, kYesNoY = 353;
inline constexpr int32_t kNameCursorX = 220, kNameCursorY = 374, kNameCursorBlinkMs = 500;
inline constexpr int32_t kWindowTextCentreX = 400;

}  // namespace selvira
