// The message window: the table of its kinds, and the one piece of code that
// opens a window, draws its frame, acts on its answers and closes it.
#include "shell/MessageWindow.h"

#include <string>

#include "framework/Layers.h"
#include "framework/ScrollBackground.h"
#include "game/Hud.h"
#include "platform/Cp1251.h"
#include "shell/MForm.h"

namespace selvira {
namespace {

using A = TWindowAction;
using E = TWindowEnd;
using V = TLineValue;
constexpr TWindowLine kEnd{nullptr, V::None, 0, 0};

constexpr TWindowKindRow kWindowKinds[] = {
    // kind, picture, Yes/No, default, types a name,
    // lines: text, value, preset, centre y,
    // on Yes, on No, on any other selection, ends by, countdown ms, on end
    {TDialogKind::QuitProgram, true, true, kNoButton, false,
     {{{"Выйти из игры?", V::None, 1, 280}, kEnd, kEnd}},
     A::QuitProgram, A::Close, A::None, E::Answered, 0, A::None},
    {TDialogKind::LeaveGame, true, true, kNoButton, false,
     {{{"Выйти в меню?", V::None, 1, 280}, kEnd, kEnd}},
     A::EndGame, A::Close, A::None, E::Answered, 0, A::None},
    {TDialogKind::ClearScores, true, true, kNoButton, false,
     {{{"Очистить рекорды?", V::None, 3, 280}, kEnd, kEnd}},
     A::ClearScores, A::Close, A::None, E::Answered, 0, A::None},
    {TDialogKind::Pause, false, false, 0, false,
     {{{"Пауза", V::None, 5, 300}, kEnd, kEnd}},
     A::None, A::None, A::None, E::PauseOrEsc, 0, A::Close},
    {TDialogKind::LevelBanner, false, false, 0, false,
     {{{"Уровень ", V::Level, 5, 300}, kEnd, kEnd}},
     A::None, A::None, A::None, E::Countdown, 2000, A::Close},
    {TDialogKind::GameOver, false, false, 0, false,
     {{{"Конец Игры", V::None, 5, 300}, kEnd, kEnd}},
     A::None, A::None, A::None, E::Countdown, 3000, A::EndGame},
    {TDialogKind::NameEntry, true, false, 0, true,
     {{{"Ваш результат ", V::Score, 9, 260}, {"Введите свое имя:", V::None, 9, 310}, {"", V::EntryName, 10, 360}}},
     A::StoreName, A::StoreName, A::StoreName, E::Answered, 0, A::None},
    {TDialogKind::OfferToSend, true, true, kYesButton, false,
     {{{"Отправить результат", V::None, 11, 250},
       {"на страницу мировых", V::None, 11, 290},
       {"рекордов?", V::None, 11, 330}}},
     A::StartSending, A::ToHighScores, A::None, E::Answered, 0, A::None},
    {TDialogKind::Sending, true, false, 0, false,
     {{{"Отправка результата...", V::None, 11, 300}, kEnd, kEnd}},
     A::None, A::None, A::None, E::AfterFirstFrame, 0, A::SendScore},
};
constexpr size_t kKindCount = std::size(kWindowKinds);

// The texts in Windows-1251, converted once.
const std::string& LineText(const TWindowKindRow& row, size_t line) {
  static const auto texts = [] {
    std::array<std::array<std::string, 3>, kKindCount> t;
    for (size_t k = 0; k < kKindCount; ++k)
      for (size_t i = 0; i < 3; ++i)
        if (const char* utf8 = kWindowKinds[k].Lines[i].Text) t[k][i] = Cp1251(utf8);
    return t;
  }();
  return texts[size_t(&row - kWindowKinds)][line];
}

std::string LineValue(const TMForm& form, TLineValue value) {
  switch (value) {
    case V::Level: return std::to_string(form.Game.Level);
    case V::Score: return std::to_string(form.Game.Score);
    case V::EntryName: return form.Screen.EntryName;
    case V::None: break;
  }
  return {};
}

// The end of a game: name entry for a score that makes the table, else the menu.
void EndGame(TMForm& form) {
  if (form.Saved.ScoreQualifies(form.Game.Score)) {
    form.ShowDialog(TDialogKind::NameEntry);
  } else {
    form.LeaveGame();
    form.ShowMainMenu(0, mmHighScores, true);
  }
}

// From the game straight to the high-score table, the menu behind it.
void GameToHighScores(TMForm& form) {
  form.LeaveGame();
  form.ShowMainMenu(0, mmHighScores, true);
  form.LeaveMainMenu(false);
  form.ShowHighScores();
}

void Act(TMForm& form, TWindowAction action) {
  if (action == A::None) return;
  if (action == A::StoreName) form.Saved.InsertResult(form.Screen.EntryName, form.Game.Score);
  if (action == A::SendScore) form.SubmitScore();  // blocks until the reply or the time-out
  form.CloseDialog();
  switch (action) {
    case A::QuitProgram:
      KillAndForget(form.MenuBackground);
      form.LeaveMainMenu(true);
      form.SaveAndExit();
      break;
    case A::EndGame: EndGame(form); break;
    case A::ClearScores: form.Saved.DefaultHighScores(); break;
    case A::StoreName: form.ShowDialog(TDialogKind::OfferToSend); break;
    case A::StartSending:
      form.MDXSpriteEngine.PurgeDead();
      form.ShowDialog(TDialogKind::Sending);
      break;
    case A::ToHighScores:
    case A::SendScore: GameToHighScores(form); break;
    case A::None:
    case A::Close: break;
  }
}

// Whether a window that ends by itself ends in this frame.
bool EndsNow(TScreenState& s, const TWindowKindRow& row, int32_t frameStepMs) {
  switch (row.EndsBy) {
    case E::PauseOrEsc: return s.PausePressed || s.EscPressed;
    case E::Countdown: return !CountDown(s.DialogCountdown, 0, frameStepMs);
    case E::AfterFirstFrame:
      if (s.SendStarted) return true;
      s.SendStarted = true;
      return false;
    case E::Answered: break;
  }
  return false;
}

}  // namespace

const TWindowKindRow* WindowKindRow(TDialogKind kind) {
  for (const TWindowKindRow& row : kWindowKinds)
    if (row.Kind == kind) return &row;
  return nullptr;
}

void TMForm::ShowDialog(TDialogKind kind) {
  auto& s = Screen;
  const TWindowKindRow* row = WindowKindRow(kind);
  if (s.DialogKind != TDialogKind::None || !row) return;  // a window never replaces another
  s.DialogKind = kind;
  s.SavedSelection = {s.SelectedButton, s.FirstButton, s.LastButton};
  TSpriteEngine& engine = MDXSpriteEngine.Engine();
  if (row->Picture) s.DialogWindow = TMyImageSprite::CreateAt(engine, 1, "Window", kWindowX, kWindowY, zWindow);
  if (row->YesNo) {
    ShowMouseCursor();
    s.FirstButton = kYesButton;
    s.LastButton = kNoButton;
    s.SelectedButton = row->DefaultButton;
    auto* yes = new TMenuButton(engine, 1, "Yes", "Yes", 0, 1, kYesX, kYesNoY);
    auto* no = new TMenuButton(engine, 1, "No", "No", 0, 1, kNoX, kYesNoY);
    yes->ChangeZ(zWindowButtons);
    no->ChangeZ(zWindowButtons);
    s.MenuButtons[kYesButton] = yes;
    s.MenuButtons[kNoButton] = no;
  }
  if (row->EndsBy == E::Countdown) s.DialogCountdown = row->CountdownMs;
  if (row->TypesName) {
    s.TextCursor =
        new TMyCursor(engine, 1, "Cursor", kNameCursorX, kNameCursorY, zWindowButtons, kNameCursorBlinkMs);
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
  s.SelectedButton = s.SavedSelection.Selected;
  s.FirstButton = s.SavedSelection.First;
  s.LastButton = s.SavedSelection.Last;
  if (const TWindowKindRow* row = WindowKindRow(s.DialogKind)) {
    if (row->Picture) KillAndForget(s.DialogWindow);
    if (row->YesNo) {
      if (s.CurrentScreen == TScreen::Game) HideMouseCursor();
      for (int32_t i : {kYesButton, kNoButton}) KillAndForget(s.MenuButtons[size_t(i)]);
    }
    if (row->TypesName) KillAndForget(s.TextCursor);
  }
  s.DialogKind = TDialogKind::None;
}

void TMForm::DialogFrame(int32_t lagCount) {
  auto& s = Screen;
  const TDialogKind opened = s.DialogKind;
  if (const TWindowKindRow* row = WindowKindRow(opened); row && row->YesNo) {
    for (int32_t i : {kYesButton, kNoButton})
      if (TMyImageSprite* b = s.MenuButtons[size_t(i)]) b->Move(lagCount);
    UpdateButtonHighlight();
    // Each key acts on the window it was meant for: once a key has closed or
    // replaced the window, the other keys of the same frame are not applied to
    // what came next (Y and N together must not also confirm a name entry).
    auto stillOpen = [&] { return s.DialogKind == opened; };
    if (s.YesPressed) ClickButton(kYesButton);
    if (s.NoPressed && stillOpen()) ClickButton(kNoButton);
    if (s.LeftPressed && stillOpen()) {
      ClampToFirst(s.SelectedButton, s.FirstButton, s.LastButton);
      StepDownTo(s.SelectedButton, s.FirstButton, 1);
    }
    if (s.RightPressed && stillOpen()) {
      ClampToLast(s.SelectedButton, s.FirstButton, s.LastButton);
      StepUpTo(s.SelectedButton, s.LastButton, 1);
    }
  }

  // The texts and the course of the window open now (an answer above may have
  // closed it or opened the next).
  if (const TWindowKindRow* row = WindowKindRow(s.DialogKind)) {
    for (size_t i = 0; i < row->Lines.size() && row->Lines[i].Text; ++i) {
      const TWindowLine& line = row->Lines[i];
      SetFont(line.Preset);
      DrawText(LineText(*row, i) + LineValue(*this, line.Value), kWindowTextCentreX, line.CentreY, true, true);
    }
    if (row->TypesName && s.TextCursor) {
      // Just after the centred name, in the font the name was drawn in.
      s.TextCursor->X = double(TextWidthOf(s.EntryName)) / 2.0 + kWindowTextCentreX;
      s.TextCursor->Move(lagCount);
    }
    if (EndsNow(s, *row, FrameStepMs())) Act(*this, row->OnEnd);
  }

  if (s.CurrentScreen == TScreen::Game) DrawHud(*this);
}

void TMForm::DialogClick(int32_t button) {
  const TWindowKindRow* row = WindowKindRow(Screen.DialogKind);
  if (!row) return;
  Act(*this, button == kYesButton ? row->OnYes : button == kNoButton ? row->OnNo : row->OnOther);
}

}  // namespace selvira
