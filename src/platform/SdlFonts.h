#pragma once
// IFonts on SDL2_ttf, with faces found by family name through fontconfig.
//
// Families are matched with the system's fontconfig set-up plus the game's own
// alias file (fonts.conf beside the binary), which names clear Cyrillic faces to
// stand in where a requested family ("DS Crystal") is not installed. Sizes are
// points at 96 dpi, as the game's font presets are stated. Text arrives in
// Windows-1251 and is converted to UTF-8 here only.
//
// Rendering a string is the expensive part, so rendered strings and measured
// widths are cached: drawing the same text every frame costs a lookup and a
// blend. Works without a video subsystem (tests measure and draw headless).
#include <memory>
#include <string>

#include "platform/Platform.h"

namespace selvira {

class TSdlFonts final : public IFonts {
 public:
  // configFile: the game's fontconfig alias file; a missing file is not an
  // error (the system's matching alone is used then).
  explicit TSdlFonts(const std::string& configFile = "fonts.conf");
  ~TSdlFonts() override;
  TSdlFonts(const TSdlFonts&) = delete;
  TSdlFonts& operator=(const TSdlFonts&) = delete;

  int TextWidth(const TFontSpec& font, std::string_view cp1251) override;
  int TextHeight(const TFontSpec& font, std::string_view cp1251) override;
  void DrawText(TSurface& target, const TFontSpec& font, int x, int y, uint32_t rgb,
                std::string_view cp1251) override;

  // The font file a wanted face resolves to, empty when nothing matched.
  std::string FontFile(const TFontSpec& font);
  // Whether the alias file was found and loaded.
  bool AliasesLoaded() const;
  // Number of rendered strings held in the cache (bounded).
  size_t CachedRenderings() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> Impl_;
};

}  // namespace selvira
