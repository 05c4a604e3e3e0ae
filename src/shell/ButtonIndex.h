#pragma once
// The indices of TScreenState::MenuButtons that mean something: the message
// window's Yes and No, the main menu's lower logo, and each screen's buttons
// in the order they stand (the keys step through them by these numbers).
#include <cstdint>

namespace selvira {

enum TButtonIndex : int32_t {
  kNoButtonSelected = 0,  // SelectedButton: nothing selected
  kLowerLogo = 0,         // MenuButtons[0]: the main menu's lower logo, a plain picture
  kYesButton = 11,        // the message window's Yes
  kNoButton = 12,         // and its No
};

enum TMainMenuButton : int32_t {
  mmNewGame = 1,
  mmOptions = 2,
  mmHighScores = 3,
  mmHelp = 4,
  mmMoreGames = 5,
  mmQuit = 6,
};

enum TOptionsButton : int32_t {
  obFullScreen = 1,
  obMusic = 2,
  obSound = 3,
  obTextField = 4,  // the editable text under the options
  obBack = 5,
};

enum THighScoresButton : int32_t {
  hsClear = 1,
  hsWorldTable = 2,  // opens the service's world table
  hsBack = 3,
};

enum THelpButton : int32_t {
  hpPrevPage = 1,
  hpNextPage = 2,
  hpBack = 3,
};

}  // namespace selvira
