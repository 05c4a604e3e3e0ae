#pragma once
// What the four menu screens build alike: their buttons from a table and the
// panel the options, high-score and help screens stand on.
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

}  // namespace selvira
