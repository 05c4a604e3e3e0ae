// Keyboard, mouse and gamepad events. They arrive between frames and only set
// flags and selections, except typing, which edits the names directly.
#include <algorithm>

#include "shell/MForm.h"

namespace selvira {
namespace {
constexpr char kBackspace = 8, kEnter = 13;  // the characters FormKeyPress receives for those keys
}  // namespace

bool TMForm::IsFireKey(int key) const { return std::find(FireKeys.begin(), FireKeys.end(), key) != FireKeys.end(); }

bool TMForm::FireInputHeld() const {
  const auto& s = Screen;
  return s.SpaceHeld || s.CtrlHeld || s.OtherFireKeysHeld.any() || s.MouseButtonDown || s.PadFireHeld;
}

void TMForm::FormKeyDown(int key, uint8_t shift) {
  if (IsFireKey(key)) {
    if (key == vk::Control)
      Screen.CtrlHeld = true;
    else if (key == vk::Space)
      Screen.SpaceHeld = true;
    else if (key > 0 && key < 256)
      Screen.OtherFireKeysHeld.set(size_t(key));
  }
  if ((shift & ssAlt) && key == vk::Return) {
    Saved.FullScreen = !Saved.FullScreen;
    if (Screen.CurrentScreen == TScreen::Game) ShowDialog(TDialogKind::Pause);
    ApplyDisplayMode();
  }
}

void TMForm::FormKeyUp(int key, uint8_t) {
  if (key == vk::Control) Screen.CtrlHeld = false;
  if (key == vk::Space) Screen.SpaceHeld = Screen.FireSpaceHeld = false;
  if (key > 0 && key < 256) {
    Screen.OtherFireKeysHeld.reset(size_t(key));
    Screen.TypingFireKeysHeld.reset(size_t(key));
  }
}

// The gamepad: A is held fire; Start pauses and resumes during play and is
// Enter everywhere else (menus, questions, the name entry). Its meaning is
// fixed when it goes down. The stick, the D-pad, B, X and Y are read with the
// other input states each frame.
void TMForm::FormPadDown(TPadButton button) {
  if (button == TPadButton::A) Screen.PadFireHeld = true;
  if (button != TPadButton::Start) return;
  const bool playing = Screen.CurrentScreen == TScreen::Game && (Screen.DialogKind == TDialogKind::None || Screen.DialogKind == TDialogKind::Pause);
  MDXInput.Gamepad.StartIsPause = playing;
  if (!playing) FormKeyPress(kEnter);
}

void TMForm::FormPadUp(TPadButton button) {
  if (button == TPadButton::A) Screen.PadFireHeld = false;
}

void TMForm::FormKeyPress(char key) {
  if (Screen.CurrentScreen == TScreen::Options && Screen.NameEditing) EditName(Saved.OptionsText, key, Canvas, 4);
  // A fire key still held from the game must not type into the name by its
  // auto-repeat; Backspace and Enter still work.
  const bool typed = key != kBackspace && key != kEnter;
  const bool fireRepeats = (key == ' ' && Screen.FireSpaceHeld) || (typed && Screen.TypingFireKeysHeld.any());
  if (Screen.DialogKind == TDialogKind::NameEntry && !fireRepeats)
    EditName(Screen.EntryName, key, Canvas, 10);
  if (key == kEnter) ClickButton(Screen.SelectedButton);
}

void TMForm::UpdateHoverFromMouse() {
  auto& s = Screen;
  for (int32_t i = s.FirstButton; i <= s.LastButton; ++i) {
    if (i < 0 || size_t(i) >= s.MenuButtons.size()) continue;
    const TMyImageSprite* b = s.MenuButtons[size_t(i)];
    if (!b) continue;
    const double mx = s.MouseX, my = s.MouseY;
    if (b->Y <= my && my <= b->Y + b->Height && b->X <= mx && mx <= b->X + b->Width) {
      s.SelectedButton = i;
      return;
    }
  }
}

void TMForm::MDXDrawMouseMove(uint8_t, int32_t x, int32_t y) {
  Screen.MouseX = x;
  Screen.MouseY = y;
  const int32_t before = Screen.SelectedButton;
  UpdateHoverFromMouse();
  if (Screen.SelectedButton != before && !(Screen.CurrentScreen == TScreen::MainMenu && Screen.IntroPhase != 0))
    PlaySound("Button");
}

void TMForm::MDXDrawMouseDown(TMouseButton, uint8_t, int32_t, int32_t) { Screen.MouseButtonDown = true; }

void TMForm::MDXDrawMouseUp(TMouseButton, uint8_t, int32_t, int32_t) { Screen.MouseButtonDown = false; }

void TMForm::MDXDrawClick() { ButtonClick(); }

}  // namespace selvira
