// The main menu: built over the shared sky with its logos, the first frame
// after start-up drawn without it, the keys that step through its buttons,
// what its buttons do, and its tear-down.
#include "framework/ScrollBackground.h"
#include "shell/MenuScreen.h"

namespace selvira {
namespace {

// In the order of TMainMenuButton.
constexpr TButtonDesc kMainMenuButtons[] = {
    {"MM_1_A", "MM_1_I", 205, 156},  // new game
    {"MM_2_A", "MM_2_I", 205, 205},  // options
    {"MM_3_A", "MM_3_I", 205, 260},  // high scores
    {"MM_4_A", "MM_4_I", 205, 311},  // help
    {"MM_5_A", "MM_5_I", 205, 358},  // more games
    {"MM_6_A", "MM_6_I", 205, 404},  // quit
};
static_assert(std::size(kMainMenuButtons) == mmQuit);

}  // namespace

void TMForm::CreateMenuBackground() {
  MenuBackground = new TScrollBackground(MDXSpriteEngine.Engine(), 2, "SkyTile", 7, 1);
}

void TMForm::ShowMainMenu(int32_t intro, int32_t select, bool logosAndMusic) {
  auto& s = Screen;
  s.CurrentScreen = TScreen::MainMenu;
  if (logosAndMusic) PlayScreenMusic();
  ShowMouseCursor();
  s.FirstButton = mmNewGame;
  s.LastButton = mmQuit;
  s.SelectedButton = select;
  s.IntroPhase = intro;
  if (MenuBackground) {
    MenuBackground->SetPictureFrom("SkyTile", 2);
    MenuBackground->SpeedX = 0;
    MenuBackground->X = 0;
    MenuBackground->Y = 0;
  }
  if (logosAndMusic) {
    s.UpperLogo = TMyImageSprite::CreateAt(MDXSpriteEngine.Engine(), 1, "UpLogo", 10, 25, zMenuButtons);
    s.MenuButtons[kLowerLogo] =
        TMyImageSprite::CreateAt(MDXSpriteEngine.Engine(), 1, "DownLogo", 573, 530, zMenuButtons);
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
    for (int32_t i = kLowerLogo; i <= mmQuit; ++i) transparent(s.MenuButtons[size_t(i)]);
  }
}

void TMForm::MainMenuIntroStep() {
  auto& s = Screen;
  if (s.IntroPhase == 1) s.IntroPhase = 2;
  if (s.IntroPhase >= 2) {
    if (s.UpperLogo) s.UpperLogo->Alpha = 255;
    for (int32_t i = kLowerLogo; i <= mmQuit; ++i)
      if (TMyImageSprite* b = s.MenuButtons[size_t(i)]) b->Alpha = 255;
    s.IntroPhase = 0;
  }
}

void TMForm::MainMenuFrame(int32_t lagCount) {
  auto& s = Screen;
  if (s.IntroPhase != 0) {
    MainMenuIntroStep();  // keys are ignored in the intro frame
  } else {
    UpdateButtonHighlight();
    if (s.UpPressed) StepPrevWrap(s.SelectedButton, mmNewGame, mmQuit);
    if (s.DownPressed) StepNextWrap(s.SelectedButton, mmNewGame, mmQuit);
    if (s.EscPressed) ShowDialog(TDialogKind::QuitProgram);
  }
  MDXSpriteEngine.Move(lagCount);
}

void TMForm::MainMenuClick(int32_t button) {
  switch (button) {
    case mmNewGame:
      LeaveMainMenu(true);
      StartGame();
      break;
    case mmOptions:
      LeaveMainMenu(false);
      ShowOptions();
      break;
    case mmHighScores:
      LeaveMainMenu(false);
      ShowHighScores();
      break;
    case mmHelp:
      LeaveMainMenu(false);
      ShowHelp();
      break;
    case mmMoreGames: OpenLink(Paths.Data("moregames.url")); break;
    case mmQuit: ShowDialog(TDialogKind::QuitProgram); break;
    default: break;
  }
}

void TMForm::LeaveMainMenu(bool withLogos) {
  Screen.CurrentScreen = TScreen::None;
  KillButtons();
  if (withLogos) {
    KillAndForget(Screen.UpperLogo);
    KillAndForget(Screen.MenuButtons[kLowerLogo]);
  }
}

}  // namespace selvira
