// The screen table, the frame and button dispatch that read it, and the
// selection highlight the screens share with the message window.
#include "shell/Screens.h"

#include "shell/MForm.h"

namespace selvira {
namespace {

const TScreenRow kScreens[] = {
    {TScreen::None, nullptr, nullptr, nullptr},
    {TScreen::MainMenu, &TMForm::MainMenuFrame, &TMForm::MainMenuClick, nullptr},
    // The options' indicators stay up to date behind a window (Alt+Enter, the quit question).
    {TScreen::Options, &TMForm::OptionsFrame, &TMForm::OptionsClick, &TMForm::DrawOptions},
    {TScreen::HighScores, &TMForm::HighScoresFrame, &TMForm::HighScoresClick, nullptr},
    {TScreen::Help, &TMForm::HelpFrame, &TMForm::HelpClick, nullptr},
    // During play the keys and the pointer select nothing: no buttons.
    {TScreen::Game, &TMForm::GameFrame, nullptr, nullptr},
};

}  // namespace

const TScreenRow& ScreenRow(TScreen screen) {
  for (const TScreenRow& row : kScreens)
    if (row.Screen == screen) return row;
  return kScreens[0];
}

void TMForm::ScreenFrame(int32_t lagCount) {
  if (Screen.DialogKind != TDialogKind::None) {
    // The screen behind the window stands still: its own frame does not run.
    DialogFrame(lagCount);
    // The screen as the window's frame left it (an answer may have left it).
    if (const auto draw = ScreenRow(Screen.CurrentScreen).UnderWindow) (this->*draw)();
  } else if (const auto frame = ScreenRow(Screen.CurrentScreen).Frame) {
    (this->*frame)(lagCount);
  }
}

void TMForm::ClickButton(int32_t index) {
  Screen.SelectedButton = index;
  ButtonClick();
}

void TMForm::ButtonClick() {
  auto& s = Screen;
  if (!PlayRunning()) PlaySound("Button");
  if (s.DialogKind != TDialogKind::None) {
    DialogClick(s.SelectedButton);
  } else if (const auto click = ScreenRow(s.CurrentScreen).Click) {
    (this->*click)(s.SelectedButton);
  }
}

TMenuButton* TMForm::Button(int32_t index) const {
  if (index == kLowerLogo || index < 0 || size_t(index) >= Screen.MenuButtons.size()) return nullptr;
  return static_cast<TMenuButton*>(Screen.MenuButtons[size_t(index)]);
}

void TMForm::UpdateButtonHighlight() {
  auto& s = Screen;
  for (int32_t i = s.FirstButton; i <= s.LastButton; ++i) {
    if (i == s.SelectedButton) continue;
    if (TMenuButton* b = Button(i)) {
      b->ShowInactive();
      b->Highlighted = false;
    }
  }
  if (s.SelectedButton == kNoButtonSelected) return;
  TMenuButton* selected = Button(s.SelectedButton);
  if (!selected || selected->Highlighted) return;
  selected->ShowActive();
  selected->Highlighted = true;
  // Moving the selection away from the text field ends its editing.
  if (s.CurrentScreen == TScreen::Options && s.SelectedButton != obTextField && s.NameEditing) ToggleNameEditing();
}

void TMForm::KillButtons() {
  for (int32_t i = Screen.FirstButton; i <= Screen.LastButton; ++i)
    if (i >= 0 && size_t(i) < Screen.MenuButtons.size()) KillAndForget(Screen.MenuButtons[size_t(i)]);
}

}  // namespace selvira
