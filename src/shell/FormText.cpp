// The form's text operations: the canvas follows the display's back surface,
// which exists only while the display is initialized.
#include "shell/MForm.h"

namespace selvira {

void TMForm::SetFont(int32_t preset) { Canvas.SetFont(preset); }

int32_t TMForm::TextWidthOf(std::string_view text) {
  Canvas.Bind(Platform.Fonts, MDXDraw.Surface());
  return Canvas.TextWidthOf(text);
}

int32_t TMForm::TextHeightOf(std::string_view text) {
  Canvas.Bind(Platform.Fonts, MDXDraw.Surface());
  return Canvas.TextHeightOf(text);
}

int32_t TMForm::MeasureWithFont(std::string_view text, int32_t preset) {
  SetFont(preset);
  return TextWidthOf(text);
}

void TMForm::DrawText(std::string_view text, int32_t x, int32_t y, bool centreX, bool centreY) {
  Canvas.Bind(Platform.Fonts, MDXDraw.Surface());
  Canvas.DrawText(text, x, y, centreX, centreY);
}

void TMForm::DrawTextRight(std::string_view text, int32_t x, int32_t y) {
  Canvas.Bind(Platform.Fonts, MDXDraw.Surface());
  Canvas.DrawTextRight(text, x, y);
}

}  // namespace selvira
