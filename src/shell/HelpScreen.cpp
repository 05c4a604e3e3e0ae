// The help screen: three pages turned with Prev and Next (or Left and Right),
// and the way back to the main menu.
#include "shell/MenuScreen.h"

namespace selvira {
namespace {

// In the order of THelpButton.
constexpr TButtonDesc kHelpButtons[] = {
    {"Prev_A", "Prev_I", 18, 501},
    {"Next_A", "Next_I", 439, 501},
    {"Back_A", "Back_I", 18, 546},
};
static_assert(std::size(kHelpButtons) == hpBack);

constexpr int32_t kHelpPageCount = 3;
constexpr const char* kHelpPages[kHelpPageCount + 1] = {"", "Help1", "Help2", "Help3"};  // by HelpPage, 1..3

}  // namespace

void TMForm::ShowHelp() {
  Screen.HelpPage = 1;
  ShowPanelScreen(*this, TScreen::Help, kHelpPages[1], kHelpButtons, hpBack);
}

void TMForm::PrevHelpPage() {
  StepPrevWrap(Screen.HelpPage, 1, kHelpPageCount);
  if (Screen.ScreenPanel) Screen.ScreenPanel->SetPicture(kHelpPages[Screen.HelpPage]);
}

void TMForm::NextHelpPage() {
  StepNextWrap(Screen.HelpPage, 1, kHelpPageCount);
  if (Screen.ScreenPanel) Screen.ScreenPanel->SetPicture(kHelpPages[Screen.HelpPage]);
}

void TMForm::HelpFrame(int32_t lagCount) {
  auto& s = Screen;
  UpdateButtonHighlight();
  // Prev and Next stand side by side above Back.
  if (s.UpPressed && s.SelectedButton == hpBack) s.SelectedButton = hpPrevPage;
  if (s.DownPressed && (s.SelectedButton == hpPrevPage || s.SelectedButton == hpNextPage)) s.SelectedButton = hpBack;
  if (s.LeftPressed) {
    if (s.SelectedButton == hpPrevPage) ClickButton(hpPrevPage);
    if (s.SelectedButton == hpNextPage) s.SelectedButton = hpPrevPage;
  }
  if (s.RightPressed) {
    if (s.SelectedButton == hpNextPage) ClickButton(hpNextPage);
    if (s.SelectedButton == hpPrevPage) s.SelectedButton = hpNextPage;
  }
  if (s.EscPressed) ClickButton(hpBack);
  MDXSpriteEngine.Move(lagCount);
}

void TMForm::HelpClick(int32_t button) {
  switch (button) {
    case hpPrevPage: PrevHelpPage(); break;
    case hpNextPage: NextHelpPage(); break;
    case hpBack:
      LeaveHelp();
      ShowMainMenu(0, mmHelp, false);
      break;
    default: break;
  }
}

void TMForm::LeaveHelp() { LeavePanelScreen(*this); }

}  // namespace selvira
