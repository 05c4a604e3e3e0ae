#pragma once
// What the four menu screens build alike: their buttons from a table, and the
// options, high-score and help screens standing on a panel.
#include <cstddef>
#include <cstdint>

#include "framework/Layers.h"
#include "shell/MForm.h"

namespace selvira {

struct TButtonDesc {
  const char* Active;    // picture while selected
  const char* Inactive;  // picture otherwise
  int32_t X, Y;
};

// Puts the buttons of a screen into MenuButtons[1..N], in the table's order.
template <size_t N>
void CreateButtons(TMForm& form, const TButtonDesc (&buttons)[N]) {
  for (size_t i = 0; i < N; ++i)
    form.Screen.MenuButtons[i + 1] = new TMenuButton(form.MDXSpriteEngine.Engine(), 1, buttons[i].Active,
                                                     buttons[i].Inactive, 0, 0, buttons[i].X, buttons[i].Y);
}

// The background panel of the options, high-score and help screens.
inline TMyImageSprite* CreatePanel(TMForm& form, const char* picture) {
  return TMyImageSprite::CreateAt(form.MDXSpriteEngine.Engine(), 1, picture, 20, 113, zMenuPanel);
}

// Builds a screen on a panel: every one of its buttons selectable, `selected` at the start.
template <size_t N>
void ShowPanelScreen(TMForm& form, TScreen screen, const char* panel, const TButtonDesc (&buttons)[N],
                     int32_t selected) {
  auto& s = form.Screen;
  s.CurrentScreen = screen;
  s.FirstButton = 1;
  s.LastButton = int32_t(N);
  s.SelectedButton = selected;
  s.ScreenPanel = CreatePanel(form, panel);
  CreateButtons(form, buttons);
}

// Tears a panel screen down: no screen until the next one is built.
inline void LeavePanelScreen(TMForm& form) {
  form.Screen.CurrentScreen = TScreen::None;
  form.KillButtons();
  KillAndForget(form.Screen.ScreenPanel);
}

}  // namespace selvira
