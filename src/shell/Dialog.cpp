// The message window (quit, exit to menu, clear scores, pause, level banner,
// game over, name entry, send question, sending) and the dispatch of every
// button on every screen and window.
#include <string>

#include "framework/ScrollBackground.h"
#include "game/Hud.h"
#include "platform/Cp1251.h"
#include "shell/MForm.h"

namespace selvira {
namespace {

constexpr int32_t kYes = 11, kNo = 12;

bool HasBackground(uint8_t kind) {
  return kind == 1 || kind == 2 || kind == 4 || kind == 8 || kind == 9 || kind == 10;
}
bool HasYesNo(uint8_t kind) { return kind == 1 || kind == 2 || kind == 4 || kind == 9; }

// The window texts, converted once from the source's UTF-8.
struct TDialogTexts {
  std::string Quit = Cp1251("Выйти из игры?");
  std::string ToMenu = Cp1251("Выйти в меню?");
  std::string ClearScores = Cp1251("Очистить рекорды?");
  std::string Pause = Cp1251("Пауза");
  std::string Level = Cp1251("Уровень ");
  std::string GameOver = Cp1251("Конец Игры");
  std::string YourScore = Cp1251("Ваш результат ");
  std::string EnterName = Cp1251("Введите свое имя:");
  std::string Send1 = Cp1251("Отправить результат");
  std::string Send2 = Cp1251("на страницу мировых");
  std::string Send3 = Cp1251("рекордов?");
  std::string Sending = Cp1251("Отправка результата...");
};
const TDialogTexts& Texts() {
  static const TDialogTexts texts;
  return texts;
}

// The end of a game: name entry for a score that makes the table, else the menu.
void EndGame(TMForm& form) {
  if (form.Saved.ScoreQualifies(form.Game.Score)) {
    form.ShowDialog(8);
  } else {
    form.LeaveGame();
    form.ShowMainMenu(0, 3, true);
  }
}

// From the game straight to the high-score table, the menu behind it.
void GameToHighScores(TMForm& form) {
  form.LeaveGame();
  form.ShowMainMenu(0, 3, true);
  form.LeaveMainMenu(false);
  form.ShowHighScores();
}

}  // namespace

void TMForm::ShowDialog(uint8_t kind) {
  auto& s = Screen;
  if (s.DialogKind != 0) return;  // a window never replaces another
  s.DialogKind = kind;
  s.SavedSelection = {s.SelectedButton, s.FirstButton, s.LastButton};
  TSpriteEngine& engine = MDXSpriteEngine.Engine();
  if (HasBackground(kind)) s.DialogWindow = TMyImageSprite::CreateAt(engine, 1, "Window", 210, 200, 14);
  if (HasYesNo(kind)) {
    ShowMouseCursor();
    s.FirstButton = kYes;
    s.LastButton = kNo;
    s.SelectedButton = kind == 9 ? kYes : kNo;
    auto* yes = new TMenuButton(engine, 1, "Yes", "Yes", 0, 1, 304, 353);
    auto* no = new TMenuButton(engine, 1, "No", "No", 0, 1, 427, 353);
    yes->ChangeZ(15);
    no->ChangeZ(15);
    s.MenuButtons[kYes] = yes;
    s.MenuButtons[kNo] = no;
  }
  if (kind == 6) s.DialogCountdown = 2000;
  if (kind == 7) s.DialogCountdown = 3000;
  if (kind == 8) {
    s.TextCursor = new TMyCursor(engine, 1, "Cursor", 220, 374, 15, 500);
    s.TextCursor->Blinking = true;
    // A player who was holding fire when the game ended must not type spaces
    // into the name by the key's auto-repeat; Space types again once released.
    s.FireSpaceHeld = s.SpaceHeld;
    s.TypingFireKeysHeld.reset();
    for (size_t key = 0; key < s.OtherFireKeysHeld.size(); ++key)
      if (s.OtherFireKeysHeld[key] && VirtualKeyTypes(int(key))) s.TypingFireKeysHeld.set(key);
  }
  s.SendStarted = false;
}

void TMForm::CloseDialog() {
  auto& s = Screen;
  const uint8_t kind = s.DialogKind;
  s.SelectedButton = s.SavedSelection.Selected;
  s.FirstButton = s.SavedSelection.First;
  s.LastButton = s.SavedSelection.Last;
  if (HasBackground(kind)) KillAndForget(s.DialogWindow);
  if (HasYesNo(kind)) {
    if (s.CurrentScreen == 5) HideMouseCursor();
    for (int32_t i : {kYes, kNo}) KillAndForget(s.MenuButtons[size_t(i)]);
  }
  if (kind == 8) KillAndForget(s.TextCursor);
  s.DialogKind = 0;
}

void TMForm::DialogFrame(int32_t lagCount) {
  auto& s = Screen;
  const TDialogTexts& t = Texts();
  const uint8_t opened = s.DialogKind;
  if (HasYesNo(opened)) {
    for (int32_t i : {kYes, kNo})
      if (TMyImageSprite* b = s.MenuButtons[size_t(i)]) b->Move(lagCount);
    UpdateButtonHighlight();
    // Each key acts on the window it was meant for: once a key has closed or
    // replaced the window, the other keys of the same frame are not applied to
    // what came next (Y and N together must not also confirm a name entry).
    auto stillOpen = [&] { return s.DialogKind == opened; };
    if (s.YesPressed) ClickButton(kYes);
    if (s.NoPressed && stillOpen()) ClickButton(kNo);
    if (s.LeftPressed && stillOpen()) {
      ClampToFirst(s.SelectedButton, s.FirstButton, s.LastButton);
      StepDownTo(s.SelectedButton, s.FirstButton, 1);
    }
    if (s.RightPressed && stillOpen()) {
      ClampToLast(s.SelectedButton, s.FirstButton, s.LastButton);
      StepUpTo(s.SelectedButton, s.LastButton, 1);
    }
  }

  // Texts and timers of the window open now.
  switch (s.DialogKind) {
    case 1:
      SetFont(1);
      DrawText(t.Quit, 400, 280, true, true);
      break;
    case 2:
      SetFont(1);
      DrawText(t.ToMenu, 400, 280, true, true);
      break;
    case 4:
      SetFont(3);
      DrawText(t.ClearScores, 400, 280, true, true);
      break;
    case 5:
      SetFont(5);
      DrawText(t.Pause, 400, 300, true, true);
      if (s.PausePressed || s.EscPressed) CloseDialog();
      break;
    case 6:
      SetFont(5);
      DrawText(t.Level + std::to_string(Game.Level), 400, 300, true, true);
      if (!CountDown(s.DialogCountdown, 0, FrameStepMs())) CloseDialog();
      break;
    case 7:
      SetFont(5);
      DrawText(t.GameOver, 400, 300, true, true);
      if (!CountDown(s.DialogCountdown, 0, FrameStepMs())) {
        CloseDialog();
        EndGame(*this);
      }
      break;
    case 8:
      SetFont(9);
      DrawText(t.YourScore + std::to_string(Game.Score), 400, 260, true, true);
      DrawText(t.EnterName, 400, 310, true, true);
      SetFont(10);
      DrawText(s.EntryName, 400, 360, true, true);
      if (s.TextCursor) {
        s.TextCursor->X = double(TextWidthOf(s.EntryName)) / 2.0 + 400.0;
        s.TextCursor->Move(lagCount);
      }
      break;
    case 9:
      SetFont(11);
      DrawText(t.Send1, 400, 250, true, true);
      DrawText(t.Send2, 400, 290, true, true);
      DrawText(t.Send3, 400, 330, true, true);
      break;
    case 10:
      SetFont(11);
      DrawText(t.Sending, 400, 300, true, true);
      if (s.SendStarted) {
        // Blocks this frame until the reply or the time-out; failures are swallowed.
        SubmitScore();
        CloseDialog();
        GameToHighScores(*this);
      } else {
        s.SendStarted = true;  // the window is drawn once before the wait
      }
      break;
    default:
      break;
  }

  if (s.CurrentScreen == 5) DrawHud(*this);
}

void TMForm::ClickButton(int32_t index) {
  Screen.SelectedButton = index;
  ButtonClick();
}

void TMForm::ButtonClick() {
  auto& s = Screen;
  if (!(s.CurrentScreen == 5 && s.DialogKind == 0)) PlaySound("Button");
  const int32_t b = s.SelectedButton;

  if (s.DialogKind != 0) {
    switch (s.DialogKind) {
      case 1:
        if (b == kYes) {
          CloseDialog();
          KillAndForget(MenuBackground);
          LeaveMainMenu(true);
          SaveAndExit();
        } else if (b == kNo) {
          CloseDialog();
        }
        break;
      case 2:
        if (b == kYes) {
          CloseDialog();
          EndGame(*this);
        } else if (b == kNo) {
          CloseDialog();
        }
        break;
      case 4:
        if (b == kYes) {
          CloseDialog();
          Saved.DefaultHighScores();
        } else if (b == kNo) {
          CloseDialog();
        }
        break;
      case 8:
        Saved.InsertResult(s.EntryName, Game.Score);
        CloseDialog();
        ShowDialog(9);
        break;
      case 9:
        if (b == kYes) {
          CloseDialog();
          MDXSpriteEngine.PurgeDead();
          ShowDialog(10);
        } else if (b == kNo) {
          CloseDialog();
          GameToHighScores(*this);
        }
        break;
      default:  // 5, 6, 7, 10: no buttons
        break;
    }
    return;
  }

  switch (s.CurrentScreen) {
    case 1:
      switch (b) {
        case 1:
          LeaveMainMenu(true);
          StartGame();
          break;
        case 2:
          LeaveMainMenu(false);
          ShowOptions();
          break;
        case 3:
          LeaveMainMenu(false);
          ShowHighScores();
          break;
        case 4:
          LeaveMainMenu(false);
          ShowHelp();
          break;
        case 5:
          OpenLink(Paths.Data("moregames.url"));
          break;
        case 6: ShowDialog(1); break;
        default: break;
      }
      break;
    case 2:
      switch (b) {
        case 1:
          Saved.FullScreen = !Saved.FullScreen;
          ApplyDisplayMode();
          break;
        case 2:
          Saved.MusicOn = !Saved.MusicOn;
          StopMusic();
          PlayScreenMusic();
          break;
        case 3: Saved.SoundOn = !Saved.SoundOn; break;
        case 4: ToggleNameEditing(); break;
        case 5:
          LeaveOptions();
          ShowMainMenu(0, 2, false);
          break;
        default: break;
      }
      break;
    case 3:
      switch (b) {
        case 1: ShowDialog(4); break;
        case 2:
          if (const std::string url = WorldHighScorePage(); !url.empty()) OpenLink(url);
          break;
        case 3:
          LeaveHighScores();
          ShowMainMenu(0, 3, false);
          break;
        default: break;
      }
      break;
    case 4:
      switch (b) {
        case 1: PrevHelpPage(); break;
        case 2: NextHelpPage(); break;
        case 3:
          LeaveHelp();
          ShowMainMenu(0, 4, false);
          break;
        default: break;
      }
      break;
    default:  // the game and no screen: nothing
      break;
  }
}

}  // namespace selvira
