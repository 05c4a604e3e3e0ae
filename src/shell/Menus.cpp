// The four menu screens: building, per-frame keyboard navigation, drawing and
// tearing down; the selection highlight shared with the message window.
#include <string>

#include "framework/ScrollBackground.h"
#include "shell/MForm.h"

namespace selvira {
namespace {

struct TButtonDesc {
  const char* Active;
  const char* Inactive;
  int32_t X, Y;
};

// Entry i becomes MenuButtons[i + 1], so new game is button 1 and quit is button 6, the range
// ShowMainMenu and MainMenuFrame use.
constexpr TButtonDesc kMainMenuButtons[6] = {
    {"MM_1_A", "MM_1_I", 205, 156},  // new game
    {"MM_2_A", "MM_2_I", 205, 205},  // options
    {"MM_3_A", "MM_3_I", 205, 260},  // high scores
    {"MM_4_A", "MM_4_I", 205, 311},  // help
    {"MM_5_A", "MM_5_I", 205, 358},  // more games
    {"MM_6_A", "MM_6_I", 205, 404},  // quit
};

// Button 4 is the text field that UpdateButtonHighlight checks, and button 5 is Back, the starting
// selection and the Esc target when not editing.
constexpr TButtonDesc kOptionsButtons[5] = {
    {"OptB_A", "OptB_I", 20, 224},  // full screen
    {"OptB_A", "OptB_I", 20, 290},  // music
    {"OptB_A", "OptB_I", 20, 361},  // sound
    {"OptB_A", "OptB_I", 20, 429},  // the text field
    {"Back_A", "Back_I", 18, 546},
};

constexpr TButtonDesc kHighScoreButtons[3] = {
    {"Clear_HS_A", "Clear_HS_I", 320, 502},
    {"Visit_WHS_A", "Visit_WHS_I", 213, 531},
    {"Back_A", "Back_I", 18, 546},
};

constexpr TButtonDesc kHelpButtons[3] = {
    {"Prev_A", "Prev_I", 18, 501},
    {"Next_A", "Next_I", 439, 501},
    {"Back_A", "Back_I", 18, 546},
};

// HelpPage only takes values 1..3, so entry 0 is never looked up.
constexpr const char* kHelpPages[4] = {"", "Help1", "Help2", "Help3"};

// The options indicators: which picture shows each option's state, and where.
struct TIndicator {
  const char* Picture;
  int32_t X, Y;
};
constexpr TIndicator kFullScreenOff{"Opt_1_1", 191, 228}, kFullScreenOn{"Opt_1_2", 323, 228};
constexpr TIndicator kMusicOn{"Opt_2_1", 194, 296}, kMusicOff{"Opt_2_2", 282, 296};
constexpr TIndicator kSoundOn{"Opt_3_1", 194, 366}, kSoundOff{"Opt_3_2", 281, 366};

}  // namespace

// Puts the buttons of a screen into MenuButtons[1..].
template <size_t N>
static void CreateButtons(TMForm& form, const TButtonDesc (&buttons)[N]) {
  // Slots start at 1 because slot 0 holds the main menu's lower logo.
  for (size_t i = 0; i < N; ++i)
    form.Screen.MenuButtons[i + 1] = new TMenuButton(form.MDXSpriteEngine.Engine(), 1, buttons[i].Active,
                                                     buttons[i].Inactive, 0, 0, buttons[i].X, buttons[i].Y);
}

static TMyImageSprite* CreatePanel(TMForm& form, const char* picture) {
  return TMyImageSprite::CreateAt(form.MDXSpriteEngine.Engine(), 1, picture, 20, 113, 3);
}

// Kills a sprite once and forgets it (the purge frees it at the end of the frame).
void TMForm::CreateMenuBackground() {
  MenuBackground = new TScrollBackground(MDXSpriteEngine.Engine(), 2, "SkyTile", 7, 1);
}

TMenuButton* TMForm::Button(int32_t index) const {
  // Slot 0 falls outside this range, so the logo stored there is never cast to a button.
  if (index < 1 || index > 12) return nullptr;
  return static_cast<TMenuButton*>(Screen.MenuButtons[size_t(index)]);
}

// Every unselected button in FirstButton..LastButton is reset each frame. The selected one is
// switched to active only once, on the frame it first gets the selection; after that the
// Highlighted flag returns early. A selection of 0 leaves all buttons inactive.
void TMForm::UpdateButtonHighlight() {
  auto& s = Screen;
  for (int32_t i = s.FirstButton; i <= s.LastButton; ++i) {
    if (i == s.SelectedButton) continue;
    if (TMenuButton* b = Button(i)) {
      b->ShowInactive();
      b->Highlighted = false;
    }
  }
  if (s.SelectedButton == 0) return;
  TMenuButton* selected = Button(s.SelectedButton);
  if (!selected || selected->Highlighted) return;
  selected->ShowActive();
  selected->Highlighted = true;
  // Moving the selection away from the text field ends its editing.
  if (s.CurrentScreen == 2 && s.SelectedButton != 4 && s.NameEditing) ToggleNameEditing();
}

void TMForm::KillButtons() {
  // Only the current screen's range is killed, so slot 0 survives unless LeaveMainMenu kills it.
  for (int32_t i = Screen.FirstButton; i <= Screen.LastButton; ++i)
    if (i >= 0 && i <= 12) KillAndForget(Screen.MenuButtons[size_t(i)]);
}

// ---------------------------------------------------------------- main menu

void TMForm::ShowMainMenu(int32_t intro, int32_t select, bool logosAndMusic) {
  auto& s = Screen;
  s.CurrentScreen = 1;
  if (logosAndMusic) PlayScreenMusic();
  ShowMouseCursor();
  s.FirstButton = 1;
  s.LastButton = 6;
  s.SelectedButton = select;
  s.IntroPhase = intro;
  // The background's scroll speed and position are reset, so the sky stands still behind the menu.
  if (MenuBackground) {
    MenuBackground->SetPictureFrom("SkyTile", 2);
    MenuBackground->SpeedX = 0;
    MenuBackground->X = 0;
    MenuBackground->Y = 0;
  }
  // LeaveMainMenu(false) keeps these logos. A later call with logosAndMusic false therefore finds
  // them still in place.
  if (logosAndMusic) {
    s.UpperLogo = TMyImageSprite::CreateAt(MDXSpriteEngine.Engine(), 1, "UpLogo", 10, 25, 4);
    s.MenuButtons[0] = TMyImageSprite::CreateAt(MDXSpriteEngine.Engine(), 1, "DownLogo", 573, 530, 4);
  }
  CreateButtons(*this, kMainMenuButtons);
  if (s.IntroPhase == 1) {
    // Built transparent: the first frame draws nothing of the menu.
    auto transparent = [](TMyImageSprite* sprite) {
      if (!sprite) return;
      sprite->AlphaEnabled = true;
      sprite->Alpha = 0;
    };
    transparent(s.UpperLogo);
    // The loop starts at 0, so the lower logo in slot 0 is hidden too.
    for (int32_t i = 0; i <= 6; ++i) transparent(s.MenuButtons[size_t(i)]);
  }
}

void TMForm::MainMenuIntroStep() {
  auto& s = Screen;
  // Phase 1 becomes 2 and is revealed in the same call. The intro therefore lasts one frame, and
  // every sprite ends at Alpha 255.
  if (s.IntroPhase == 1) s.IntroPhase = 2;
  if (s.IntroPhase >= 2) {
    if (s.UpperLogo) s.UpperLogo->Alpha = 255;
    for (int32_t i = 0; i <= 6; ++i)
      if (TMyImageSprite* b = s.MenuButtons[size_t(i)]) b->Alpha = 255;
    s.IntroPhase = 0;
  }
}

void TMForm::MainMenuFrame(int32_t lagCount) {
  auto& s = Screen;
  if (s.IntroPhase != 0) {
    MainMenuIntroStep();  // keys are ignored in the intro frame
  } else {
    // The highlight is updated before the keys are read, so a key's move shows up in the next
    // frame.
    UpdateButtonHighlight();
    // The selection wraps: Up from 1 gives 6, Down from 6 gives 1, and an out-of-range selection
    // goes to 6 on Up and to 1 on Down.
    if (s.UpPressed) StepPrevWrap(s.SelectedButton, 1, 6);
    if (s.DownPressed) StepNextWrap(s.SelectedButton, 1, 6);
    if (s.EscPressed) ShowDialog(1);
  }
  MDXSpriteEngine.Move(lagCount);
}

void TMForm::LeaveMainMenu(bool withLogos) {
  Screen.CurrentScreen = 0;
  KillButtons();
  if (withLogos) {
    KillAndForget(Screen.UpperLogo);
    // Slot 0 is outside KillButtons' range, so it is killed here.
    KillAndForget(Screen.MenuButtons[0]);
  }
}

// ---------------------------------------------------------------- options

void TMForm::ShowOptions() {
  auto& s = Screen;
  s.CurrentScreen = 2;
  s.FirstButton = 1;
  s.LastButton = 5;
  s.SelectedButton = 5;
  s.ScreenPanel = CreatePanel(*this, "Opt_Bg");
  CreateButtons(*this, kOptionsButtons);
  // The cursor starts with Blinking false, so it stays hidden until ToggleNameEditing flips it
  // along with NameEditing.
  s.TextCursor = new TMyCursor(MDXSpriteEngine.Engine(), 1, "Cursor", 291, 455, 5, 500);
  s.NameEditing = false;
}

void TMForm::ToggleNameEditing() {
  Screen.NameEditing = !Screen.NameEditing;
  // NameEditing and Blinking flip together and both start false, so they stay equal.
  if (Screen.TextCursor) Screen.TextCursor->Blinking = !Screen.TextCursor->Blinking;
}

void TMForm::DrawOptions() {
  // The indicators are drawn straight onto the surface after the sprites. They are skipped when
  // there is no surface, but the text is still drawn.
  if (TSurface* surface = MDXDraw.Surface()) {
    auto draw = [&](const TIndicator& ind) { MDXImageList1.Lookup(ind.Picture).Draw(*surface, ind.X, ind.Y, 0); };
    draw(Saved.FullScreen ? kFullScreenOn : kFullScreenOff);
    draw(Saved.MusicOn ? kMusicOn : kMusicOff);
    draw(Saved.SoundOn ? kSoundOn : kSoundOff);
  }
  SetFont(4);
  DrawText(Saved.OptionsText, 291, 425);
}

void TMForm::OptionsFrame(int32_t lagCount) {
  auto& s = Screen;
  UpdateButtonHighlight();
  int32_t escTarget = 4;  // while editing, Esc ends the editing
  if (!s.NameEditing) {
    // No wrapping here: Up on 1 or Down on 5 leaves the selection unchanged.
    if (s.UpPressed) StepDownTo(s.SelectedButton, s.FirstButton, 1);
    if (s.DownPressed) StepUpTo(s.SelectedButton, s.LastButton, 1);
    escTarget = 5;
  }
  if (s.EscPressed) ClickButton(escTarget);
  MDXSpriteEngine.Move(lagCount);
  // Drawn even when Esc has just left the screen: this frame's sprites were
  // drawn before the teardown, so the frame still shows the options screen.
  DrawOptions();
  // The cursor follows the text: at x 291 plus the text width, it sits just after the last
  // character.
  if (s.TextCursor) s.TextCursor->X = 291 + TextWidthOf(Saved.OptionsText);
}

void TMForm::LeaveOptions() {
  Screen.CurrentScreen = 0;
  KillAndForget(Screen.ScreenPanel);
  KillButtons();
  KillAndForget(Screen.TextCursor);
}

// ---------------------------------------------------------------- high scores

void TMForm::ShowHighScores() {
  auto& s = Screen;
  s.CurrentScreen = 3;
  s.FirstButton = 1;
  s.LastButton = 3;
  s.SelectedButton = 3;
  s.ScreenPanel = CreatePanel(*this, "HS_Bg");
  CreateButtons(*this, kHighScoreButtons);
}

void TMForm::DrawHighScoreTable() {
  SetFont(2);
  // Row n is drawn at y = 212 + 26n, so row 1 is at 238 and row 10 at 472, each from HighScores[n
  // - 1].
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
  // Esc acts as Back, button 3.
  if (s.EscPressed) ClickButton(3);
  MDXSpriteEngine.Move(lagCount);
  DrawHighScoreTable();  // as for the options, also in the frame that leaves
}

void TMForm::LeaveHighScores() {
  Screen.CurrentScreen = 0;
  KillButtons();
  KillAndForget(Screen.ScreenPanel);
}

// ---------------------------------------------------------------- help

void TMForm::ShowHelp() {
  auto& s = Screen;
  s.CurrentScreen = 4;
  s.FirstButton = 1;
  s.LastButton = 3;
  s.SelectedButton = 3;
  s.HelpPage = 1;
  s.ScreenPanel = CreatePanel(*this, kHelpPages[1]);
  CreateButtons(*this, kHelpButtons);
}

void TMForm::PrevHelpPage() {
  // Pages wrap: Prev on page 1 gives 3, and Next on page 3 gives 1.
  StepPrevWrap(Screen.HelpPage, 1, 3);
  if (Screen.ScreenPanel) Screen.ScreenPanel->SetPicture(kHelpPages[Screen.HelpPage]);
}

void TMForm::NextHelpPage() {
  StepNextWrap(Screen.HelpPage, 1, 3);
  if (Screen.ScreenPanel) Screen.ScreenPanel->SetPicture(kHelpPages[Screen.HelpPage]);
}

void TMForm::HelpFrame(int32_t lagCount) {
  auto& s = Screen;
  UpdateButtonHighlight();
  // Prev (1) and Next (2) share a row, with Back (3) below. If Up and Down are both pressed on
  // Back, the selection goes to 1 and then back to 3.
  if (s.UpPressed && s.SelectedButton == 3) s.SelectedButton = 1;
  if (s.DownPressed && (s.SelectedButton == 1 || s.SelectedButton == 2)) s.SelectedButton = 3;
  if (s.LeftPressed) {
    // The ==1 test runs before the ==2 move. One Left press on Next therefore only moves the
    // selection to Prev and does not also turn the page.
    if (s.SelectedButton == 1) ClickButton(1);
    if (s.SelectedButton == 2) s.SelectedButton = 1;
  }
  if (s.RightPressed) {
    // For the same reason, one Right press on Prev only moves the selection to Next.
    if (s.SelectedButton == 2) ClickButton(2);
    if (s.SelectedButton == 1) s.SelectedButton = 2;
  }
  if (s.EscPressed) ClickButton(3);
  MDXSpriteEngine.Move(lagCount);
}

void TMForm::LeaveHelp() {
  Screen.CurrentScreen = 0;
  KillButtons();
  KillAndForget(Screen.ScreenPanel);
}

}  // namespace selvira
