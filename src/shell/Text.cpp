/*
 * Holds the eleven font presets in a table and gives the canvas its current font and colour from
 * them. Measuring returns 0 and drawing does nothing until a font service is bound, and drawing
 * also needs a target surface. Every width is taken in whatever preset is current at the time of
 * the call. Name editing measures in a preset its caller picks, then appends, which leaves that
 * preset selected on the canvas.
 */
#include "shell/Text.h"

#include "core/Surface.h"

namespace selvira {
namespace {

// Row n-1 holds preset n, so reordering rows changes the font every caller gets by number.
constexpr TFontPreset kPresets[kFontPresetCount] = {
    {"DS Crystal", 32, false, 244, 9, 9},     // 1 quit and exit-to-menu windows
    {"Arial", 15, false, 230, 218, 218},      // 2 high-score table
    {"DS Crystal", 26, false, 244, 9, 9},     // 3 clear-scores window
    {"Arial", 24, true, 255, 153, 0},         // 4 options text field
    {"DS Crystal", 36, false, 244, 9, 9},     // 5 pause, level banner, game over
    {"DS Crystal", 28, false, 255, 255, 255}, // 6 heads-up display
    {"DS Crystal", 20, false, 255, 255, 255}, // 7 heads-up display
    {"DS Crystal", 16, false, 255, 255, 255}, // 8 heads-up display
    {"DS Crystal", 24, false, 244, 9, 9},     // 9 name-entry labels
    {"DS Crystal", 28, false, 255, 255, 255}, // 10 typed name
    {"DS Crystal", 26, false, 244, 9, 9},     // 11 send-result and sending windows
};

}  // namespace

const TFontPreset* FontPreset(int32_t preset) {
  // Both 0 and 12 give nullptr, and SetFont then keeps the previous font, colour and preset
  // number.
  if (preset < 1 || preset > kFontPresetCount) return nullptr;
  return &kPresets[preset - 1];
}

void TTextCanvas::SetFont(int32_t preset) {
  const TFontPreset* p = FontPreset(preset);
  if (!p) return;
  Preset_ = preset;
  Font_ = TFontSpec{p->Face, p->SizePt, p->Bold};
  Color_ = RGB(p->R, p->G, p->B);
}

int32_t TTextCanvas::TextWidthOf(std::string_view text) const {
  return Fonts_ ? Fonts_->TextWidth(Font_, text) : 0;
}

int32_t TTextCanvas::TextHeightOf(std::string_view text) const {
  return Fonts_ ? Fonts_->TextHeight(Font_, text) : 0;
}

int32_t TTextCanvas::MeasureWithFont(std::string_view text, int32_t preset) {
  SetFont(preset);
  return TextWidthOf(text);
}

void TTextCanvas::DrawText(std::string_view text, int32_t x, int32_t y, bool centreX, bool centreY) {
  // Example: x = 100 with a width of 35 gives 100 - 17.5 = 82.5, drawn at 82; x = 10 gives -7.5,
  // truncated to -7.
  if (centreX) x = int32_t(double(x) - double(TextWidthOf(text)) / 2.0);
  if (centreY) y = int32_t(double(y) - double(TextHeightOf(text)) / 2.0);
  if (Fonts_ && Target_) Fonts_->DrawText(*Target_, Font_, x, y, Color_, text);
}

void TTextCanvas::DrawTextRight(std::string_view text, int32_t x, int32_t y) {
  // The whole width is subtracted, so the text ends at x. A width of 35 at x = 100 starts it at
  // 65.
  const int32_t left = int32_t(double(x) - double(TextWidthOf(text)));
  const int32_t top = int32_t(double(y) - double(TextHeightOf(text)) / 2.0);
  if (Fonts_ && Target_) Fonts_->DrawText(*Target_, Font_, left, top, Color_, text);
}

void AppendChar(std::string& name, char c, size_t maxLength) {
  if (name.size() < maxLength) name += c;
}

void DeleteLastChar(std::string& name) {
  if (!name.empty()) name.pop_back();
}

void EditName(std::string& name, char c, TTextCanvas& canvas, int32_t widthPreset) {
  // Deleting needs no width check, so a name that grew too wide can always be shortened.
  if (c == 8) {
    DeleteLastChar(name);
  } else if (IsNameChar(c) && canvas.MeasureWithFont(name, widthPreset) <= kNameMaxWidth) {
    AppendChar(name, c, kNameMaxLength);
  }
}

}  // namespace selvira
