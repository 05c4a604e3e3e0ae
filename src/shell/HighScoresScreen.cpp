// The high-score screen: the table of ten, clearing it (after a question),
// the service's world table, and the way back to the main menu.
#include <string>

#include "shell/MenuScreen.h"

namespace selvira {
namespace {

// In the order of THighScoresButton.
constexpr TButtonDesc kHighScoreButtons[] = {
    {"Clear_HS_A", "Clear_HS_I", 320, 502},
    {"Visit_WHS_A", "Visit_WHS_I", 213, 531},
    {"Back_A", "Back_I", 18, 546},
};
static_assert(std::size(kHighScoreButtons) == hsBack);

}  // namespace

void TMForm::ShowHighScores() {
  ShowPanelScreen(*this, TScreen::HighScores, "HS_Bg", kHighScoreButtons, hsBack);
}

void TMForm::DrawHighScoreTable() {
  SetFont(2);
  for (int32_t n = 1; n <= 10; ++n) {
    const int32_t y = 212 + 26 * n;
    const THighScoreEntry& e = Saved.HighScores[size_t(n - 1)];
    DrawText(std::to_string(n), 58, y, true, true);
    DrawText(e.Name, 228, y, true, true);
    DrawText(std::to_string(e.Score), 466, y, true, true);
  }
}

void TMForm::HighScoresFrame(int32_t lagCount) {
  auto& s = Screen;
  UpdateButtonHighlight();
  if (s.UpPressed) StepDownTo(s.SelectedButton, s.FirstButton, 1);
  if (s.DownPressed) StepUpTo(s.SelectedButton, s.LastButton, 1);
  if (s.EscPressed) ClickButton(hsBack);
  MDXSpriteEngine.Move(lagCount);
  DrawHighScoreTable();  // as for the options, also in the frame that leaves
}

void TMForm::HighScoresClick(int32_t button) {
  switch (button) {
    case hsClear: ShowDialog(TDialogKind::ClearScores); break;
    case hsWorldTable:
      if (const std::string url = WorldHighScorePage(); !url.empty()) OpenLink(url);
      break;
    case hsBack:
      LeaveHighScores();
      ShowMainMenu(0, mmHighScores, false);
      break;
    default: break;
  }
}

void TMForm::LeaveHighScores() { LeavePanelScreen(*this); }

}  // namespace selvira
