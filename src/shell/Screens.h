#pragma once
// The screens as a table: for each, the form's frame while no window is open,
// what activating one of its buttons does, and what it keeps drawing behind an
// open window. ButtonClick and ScreenFrame (Screens.cpp) read it; each screen's
// own functions stand in its file (MainMenu.cpp, OptionsScreen.cpp,
// HighScoresScreen.cpp, HelpScreen.cpp; the game's in the game's files).
#include <cstdint>

#include "framework/SpriteHost.h"

namespace selvira {

class TMForm;

struct TScreenRow {
  TScreen Screen;
  void (TMForm::*Frame)(int32_t lagCount);  // nullptr: nothing runs
  void (TMForm::*Click)(int32_t button);    // nullptr: its buttons do nothing
  void (TMForm::*UnderWindow)();            // drawn after the window's frame; nullptr: nothing
};

// The row of a screen (the row of None for a number that is no screen).
const TScreenRow& ScreenRow(TScreen screen);

}  // namespace selvira
