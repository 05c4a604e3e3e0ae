#pragma once
// Text on the back surface: the eleven font presets, measuring, drawing with
// optional centring, and the typing rules of the two editable names (the
// options text field and the name entered after a qualifying game).
//
// Strings are Windows-1251 throughout. Widths are pixels in the font that is
// current on the canvas, so every caller selects its preset before measuring
// or centring.
#include <cstdint>
#include <string>
#include <string_view>

#include "online/ScoreMessage.h"
#include "platform/Platform.h"

namespace selvira {

class TSurface;

struct TFontPreset {
  const char* Face;
  int32_t SizePt;  // points at 96 dpi
  bool Bold;
  uint8_t R, G, B;
};

constexpr int32_t kFontPresetCount = 11;
// Preset 1..11; nullptr for any other number.
const TFontPreset* FontPreset(int32_t preset);

// The drawing canvas of the back surface: a current font and colour, text drawn
// blended with no background box.
class TTextCanvas {
 public:
  TTextCanvas() = default;
  TTextCanvas(IFonts* fonts, TSurface* target) : Fonts_(fonts), Target_(target) {}
  void Bind(IFonts* fonts, TSurface* target) {
    Fonts_ = fonts;
    Target_ = target;
  }

  // Makes the preset current. A number outside 1..11 leaves the font as it was.
  void SetFont(int32_t preset);
  int32_t CurrentPreset() const { return Preset_; }
  const TFontSpec& CurrentFont() const { return Font_; }
  uint32_t CurrentColor() const { return Color_; }

  int32_t TextWidthOf(std::string_view text) const;
  int32_t TextHeightOf(std::string_view text) const;
  // SetFont (preset), then TextWidthOf (text); the preset stays selected.
  int32_t MeasureWithFont(std::string_view text, int32_t preset);

  // Top-left corner at (x, y); with centring, x (y) is moved back by half the
  // width (height), computed in floating point and truncated toward zero.
  void DrawText(std::string_view text, int32_t x, int32_t y, bool centreX = false, bool centreY = false);
  // Right-aligned at x, vertically centred at y.
  void DrawTextRight(std::string_view text, int32_t x, int32_t y);

 private:
  IFonts* Fonts_ = nullptr;
  TSurface* Target_ = nullptr;
  int32_t Preset_ = 0;
  TFontSpec Font_{"Arial", 8, false};
  uint32_t Color_ = 0;
};

// Name typing. A name holds at most 12 characters, and a character is refused
// once the name already measures more than 240 pixels in its preset.
// IsNameChar and kNameMaxLength come with the score message, whose reader
// accepts exactly the names typed here.
constexpr int32_t kNameMaxWidth = 240;

void AppendChar(std::string& name, char c, size_t maxLength);
void DeleteLastChar(std::string& name);
// One typed character: Backspace (8) deletes, an accepted character is appended
// while the name is short and narrow enough in `widthPreset`.
void EditName(std::string& name, char c, TTextCanvas& canvas, int32_t widthPreset);

}  // namespace selvira
