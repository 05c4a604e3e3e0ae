// The options screen: full screen, music and sound toggles with their
// indicators, the editable text field, and the way back to the main menu.
#include "shell/MenuScreen.h"

namespace selvira {
namespace {

// In the order of TOptionsButton.
constexpr TButtonDesc kOptionsButtons[] = {
    {"OptB_A", "OptB_I", 20, 224},  // full screen
    {"OptB_A", "OptB_I", 20, 290},  // music
    {"OptB_A", "OptB_I", 20, 361},  // sound
    {"OptB_A", "OptB_I", 20, 429},  // the text field
    {"Back_A", "Back_I", 18, 546},
};
static_assert(std::size(kOptionsButtons) == obBack);

// The options indicators: which picture shows each option's state, and where.
struct TIndicator {
  const char* Picture;
  int32_t X, Y;
};
constexpr TIndicator kFullScreenOff{"Opt_1_1", 191, 228}, kFullScreenOn{"Opt_1_2", 323, 228};
constexpr TIndicator kMusicOn{"Opt_2_1", 194, 296}, kMusicOff{"Opt_2_2", 282, 296};
constexpr TIndicator kSoundOn{"Opt_3_1", 194, 366}, kSoundOff{"Opt_3_2", 281, 366};

constexpr int32_t kTextFieldX = 291, kTextFieldY = 425, kTextCursorY = 455;

}  // namespace

void TMForm::ShowOptions() {
  ShowPanelScreen(*this, TScreen::Options, "Opt_Bg", kOptionsButtons, obBack);
  Screen.TextCursor =
      new TMyCursor(MDXSpriteEngine.Engine(), 1, "Cursor", kTextFieldX, kTextCursorY, zMenuCursor, 500);
  Screen.NameEditing = false;
}

void TMForm::ToggleNameEditing() {
  Screen.NameEditing = !Screen.NameEditing;
  if (Screen.TextCursor) Screen.TextCursor->Blinking = !Screen.TextCursor->Blinking;
}

void TMForm::DrawOptions() {
  if (TSurface* surface = MDXDraw.Surface()) {
    auto draw = [&](const TIndicator& ind) { MDXImageList1.Lookup(ind.Picture).Draw(*surface, ind.X, ind.Y, 0); };
    draw(Saved.FullScreen ? kFullScreenOn : kFullScreenOff);
    draw(Saved.MusicOn ? kMusicOn : kMusicOff);
    draw(Saved.SoundOn ? kSoundOn : kSoundOff);
  }
  SetFont(4);
  DrawText(Saved.OptionsText, kTextFieldX, kTextFieldY);
}

void TMForm::OptionsFrame(int32_t lagCount) {
  auto& s = Screen;
  UpdateButtonHighlight();
  int32_t escTarget = obTextField;  // while editing, Esc ends the editing
  if (!s.NameEditing) {
    if (s.UpPressed) StepDownTo(s.SelectedButton, s.FirstButton, 1);
    if (s.DownPressed) StepUpTo(s.SelectedButton, s.LastButton, 1);
    escTarget = obBack;
  }
  if (s.EscPressed) ClickButton(escTarget);
  MDXSpriteEngine.Move(lagCount);
  // Drawn even when Esc has just left the screen: this frame's sprites were
  // drawn before the teardown, so the frame still shows the options screen.
  DrawOptions();
  if (s.TextCursor) s.TextCursor->X = kTextFieldX + TextWidthOf(Saved.OptionsText);
}

void TMForm::OptionsClick(int32_t button) {
  switch (button) {
    case obFullScreen:
      Saved.FullScreen = !Saved.FullScreen;
      ApplyDisplayMode();
      break;
    case obMusic:
      Saved.MusicOn = !Saved.MusicOn;
      StopMusic();
      PlayScreenMusic();
      break;
    case obSound: Saved.SoundOn = !Saved.SoundOn; break;
    case obTextField: ToggleNameEditing(); break;
    case obBack:
      LeaveOptions();
      ShowMainMenu(0, mmOptions, false);
      break;
    default: break;
  }
}

void TMForm::LeaveOptions() {
  LeavePanelScreen(*this);
  KillAndForget(Screen.TextCursor);
}

}  // namespace selvira
