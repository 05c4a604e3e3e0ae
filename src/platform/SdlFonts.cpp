/*
 * Measures and draws Windows-1251 text with SDL_ttf, choosing font files through fontconfig,
 * optionally with an extra alias file loaded at construction. TImpl::Font turns a TFontSpec into
 * an open TTF_Font, matched once per family, size and style key and kept, failures included.
 * TextWidth caches measured widths per spec and text, clearing the whole map once it is full.
 * DrawText goes through Render, which keeps up to kMaxRenderings rendered images in a
 * most-recently-used list keyed by spec, colour and text, then clips and alpha-blends the chosen
 * image onto the surface.
 */
#include "platform/SdlFonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/Surface.h"
#include "platform/Cp1251.h"

namespace selvira {
namespace {

// When the list is full, the least recently drawn string is dropped before a new one is added.
constexpr size_t kMaxRenderings = 512;   // distinct strings kept rendered
// When this many widths are stored, the whole width map is emptied rather than evicting one entry.
constexpr size_t kMaxWidths = 8192;      // distinct measured strings kept

// The separator byte keeps the family apart from the size. Example: "Arial", 10 pt, bold gives
// "Arial", the separator, then "10b".
std::string SpecKey(const TFontSpec& f) {
  return f.Family + '\x1f' + std::to_string(f.SizePt) + (f.Bold ? "b" : "") + (f.Italic ? "i" : "") +
         (f.Underline ? "u" : "");
}

// Rows are packed with no padding, so pixel (x, y) sits at index y * Width + x.
struct TRendered {
  int Width = 0, Height = 0;
  std::vector<uint32_t> Argb;  // straight alpha, 0xAARRGGBB
};

}  // namespace

struct TSdlFonts::TImpl {
  FcConfig* Config = nullptr;
  // True only when the alias file existed and fontconfig parsed it.
  bool Aliases = false;
  bool TtfReady = false;
  // Open fonts by family, size and style (a null entry remembers a failed match).
  std::unordered_map<std::string, TTF_Font*> Fonts;
  // File path per spec key; empty when no font could be opened for that spec.
  std::unordered_map<std::string, std::string> Files;
  std::unordered_map<std::string, int> Widths;
  // Rendered strings, most recently used first.
  std::list<std::pair<std::string, TRendered>> Lru;
  // List iterators stay valid across splice, so a hit only moves its node and the index never
  // needs updating.
  std::unordered_map<std::string, std::list<std::pair<std::string, TRendered>>::iterator> Index;

  // Fonts are closed before TTF_Quit; the null entries left by failed matches are skipped.
  ~TImpl() {
    for (auto& [key, font] : Fonts)
      if (font) TTF_CloseFont(font);
    if (TtfReady) TTF_Quit();
    if (Config) FcConfigDestroy(Config);
  }

  // Finds the file and face index fontconfig offers for the wanted face,
  // the size in points after the configuration's edits (the alias file may
  // scale a stand-in face so texts keep fitting where the original face was
  // narrower), and whether the face is lighter or more upright than asked
  // (then SDL_ttf emboldens or slants it itself).
  bool Match(const TFontSpec& wanted, std::string& file, int& index, int& sizePt, bool& fakeBold,
             bool& fakeItalic) {
    if (!Config) return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.Family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, wanted.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, wanted.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddDouble(pattern, FC_SIZE, double(wanted.SizePt));
    // Configuration edits, aliases included, must be applied and then defaults filled in before
    // FcFontMatch, or the match ignores them.
    FcConfigSubstitute(Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* path = nullptr;
    bool ok = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
    if (ok) {
      file = reinterpret_cast<const char*>(path);
      int idx = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      // The return values are ignored: an absent index, weight or slant keeps the default set just
      // above.
      FcPatternGetInteger(match, FC_INDEX, 0, &idx);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(match, FC_SLANT, 0, &slant);
      double size = wanted.SizePt;
      FcPatternGetDouble(match, FC_SIZE, 0, &size);
      // Rounds to the nearest point with a floor of 1; example 10.6 gives 11.
      sizePt = std::max(1, int(size + 0.5));
      index = idx;
      // Example: bold is asked for and only a regular face matches, so the weight is below
      // demibold and SDL_ttf emboldens the glyphs itself.
      fakeBold = wanted.Bold && weight < FC_WEIGHT_DEMIBOLD;
      fakeItalic = wanted.Italic && slant == FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
  }

  TTF_Font* Font(const TFontSpec& wanted) {
    const std::string key = SpecKey(wanted);
    // A cached null returns at once, so a face that failed to match is not looked up again.
    if (auto it = Fonts.find(key); it != Fonts.end()) return it->second;
    TTF_Font* font = nullptr;
    std::string file;
    int index = 0, sizePt = wanted.SizePt;
    bool fakeBold = false, fakeItalic = false;
    // With SDL_ttf not ready or a size of 0 or less, a null font is cached for this key.
    if (TtfReady && wanted.SizePt > 0 && Match(wanted, file, index, sizePt, fakeBold, fakeItalic)) {
      font = TTF_OpenFontIndexDPI(file.c_str(), sizePt, index, 96, 96);
      if (font) {
        int style = TTF_STYLE_NORMAL;
        if (fakeBold) style |= TTF_STYLE_BOLD;
        if (fakeItalic) style |= TTF_STYLE_ITALIC;
        if (wanted.Underline) style |= TTF_STYLE_UNDERLINE;
        TTF_SetFontStyle(font, style);
      }
    }
    Fonts.emplace(key, font);
    Files.emplace(key, font ? file : std::string());
    return font;
  }

  const TRendered* Render(const TFontSpec& wanted, uint32_t rgb, std::string_view text) {
    std::string key = SpecKey(wanted);
    key += '\x1f';
    key += std::to_string(rgb);
    key += '\x1f';
    key.append(text);
    if (auto it = Index.find(key); it != Index.end()) {
      Lru.splice(Lru.begin(), Lru, it->second);
      return &it->second->second;
    }
    TTF_Font* font = Font(wanted);
    // Nothing is cached on failure or for empty text, so such a call is retried in full next time.
    if (!font || text.empty()) return nullptr;
    const std::string utf8 = Cp1251ToUtf8(text);
    const SDL_Color color{uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255};
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), color);
    if (!raw) return nullptr;
    // Converting to ARGB8888 makes each pixel read as 0xAARRGGBB whatever format SDL_ttf produced.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!argb) return nullptr;
    TRendered r;
    r.Width = argb->w;
    r.Height = argb->h;
    r.Argb.resize(size_t(r.Width) * size_t(r.Height));
    SDL_LockSurface(argb);
    // Copied row by row because the surface's pitch may be wider than Width * 4 bytes.
    for (int y = 0; y < r.Height; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                          size_t(y) * size_t(argb->pitch));
      std::copy(row, row + r.Width, r.Argb.begin() + ptrdiff_t(y) * r.Width);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    // Evicting before inserting keeps the list at no more than kMaxRenderings entries.
    if (Lru.size() >= kMaxRenderings) {
      Index.erase(Lru.back().first);
      Lru.pop_back();
    }
    Lru.emplace_front(key, std::move(r));
    Index.emplace(std::move(key), Lru.begin());
    return &Lru.front().second;
  }
};

// SDL_ttf and fontconfig start independently; the alias file is loaded only when it is a regular
// file, and filesystem errors land in ec instead of throwing.
TSdlFonts::TSdlFonts(const std::string& configFile) : Impl_(std::make_unique<TImpl>()) {
  Impl_->TtfReady = TTF_Init() == 0;
  Impl_->Config = FcInitLoadConfigAndFonts();
  std::error_code ec;
  if (Impl_->Config && !configFile.empty() && std::filesystem::is_regular_file(configFile, ec)) {
    // Fontconfig looks a relative name up in its own configuration folders, not
    // in the working directory: hand it the absolute path.
    const std::string path = std::filesystem::absolute(configFile, ec).string();
    // FcFalse asks fontconfig not to complain on failure; the result is kept only as the flag.
    Impl_->Aliases =
        FcConfigParseAndLoad(Impl_->Config, reinterpret_cast<const FcChar8*>(path.c_str()), FcFalse) == FcTrue;
  }
}

TSdlFonts::~TSdlFonts() = default;

// Empty text returns 0 without a cache entry. The key leaves out colour, because width does not
// depend on it, and a failed measurement is stored as 0.
int TSdlFonts::TextWidth(const TFontSpec& font, std::string_view cp1251) {
  if (cp1251.empty()) return 0;
  std::string key = SpecKey(font);
  key += '\x1f';
  key.append(cp1251);
  if (auto it = Impl_->Widths.find(key); it != Impl_->Widths.end()) return it->second;
  int w = 0, h = 0;
  TTF_Font* f = Impl_->Font(font);
  if (!f || TTF_SizeUTF8(f, Cp1251ToUtf8(cp1251).c_str(), &w, &h) != 0) w = 0;
  if (Impl_->Widths.size() >= kMaxWidths) Impl_->Widths.clear();
  Impl_->Widths.emplace(std::move(key), w);
  return w;
}

// Every string of a face gets the same height, so the text argument is unused.
int TSdlFonts::TextHeight(const TFontSpec& font, std::string_view) {
  // The line height of the face, whatever the characters (as a text cell is).
  TTF_Font* f = Impl_->Font(font);
  return f ? TTF_FontHeight(f) : 0;
}

void TSdlFonts::DrawText(TSurface& target, const TFontSpec& font, int x, int y, uint32_t rgb,
                         std::string_view cp1251) {
  // Only the low 24 bits are kept, so colours that differ only in the top byte share one
  // rendering.
  const TRendered* r = Impl_->Render(font, rgb & 0xFFFFFFu, cp1251);
  if (!r || !target.Exists()) return;
  // Clip once, then blend row by row.
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + r->Width, target.Width()), y1 = std::min(y + r->Height, target.Height());
  if (x1 <= x0 || y1 <= y0) return;
  target.PrepareArea({x0, y0, x1, y1}, false);  // the surface logs what is drawn
  for (int ty = y0; ty < y1; ++ty) {
    const uint32_t* src = r->Argb.data() + size_t(ty - y) * size_t(r->Width) + size_t(x0 - x);
    uint32_t* dst = target.Row(ty) + x0;
    for (int tx = x0; tx < x1; ++tx, ++src, ++dst) {
      const uint32_t a = *src >> 24;
      // Fully transparent pixels are skipped and opaque ones are copied, so only partial alpha
      // pays for the blend; the result has a zero top byte.
      if (a == 0) continue;
      if (a == 255) {
        *dst = *src & 0xFFFFFFu;
        continue;
      }
      const uint32_t s = *src, d = *dst, ia = 255 - a;
      // Rounded blend; example a = 128, source 255, target 0: (32640 + 127) / 255 gives 128.
      const uint32_t rr = (((s >> 16) & 255) * a + ((d >> 16) & 255) * ia + 127) / 255;
      const uint32_t gg = (((s >> 8) & 255) * a + ((d >> 8) & 255) * ia + 127) / 255;
      const uint32_t bb = ((s & 255) * a + (d & 255) * ia + 127) / 255;
      *dst = (rr << 16) | (gg << 8) | bb;
    }
  }
}

// Calls Font first so the file entry exists; a spec that failed to match gives an empty string.
std::string TSdlFonts::FontFile(const TFontSpec& font) {
  Impl_->Font(font);
  auto it = Impl_->Files.find(SpecKey(font));
  return it == Impl_->Files.end() ? std::string() : it->second;
}

bool TSdlFonts::AliasesLoaded() const { return Impl_->Aliases; }

// Number of rendered strings held, at most kMaxRenderings.
size_t TSdlFonts::CachedRenderings() const { return Impl_->Lru.size(); }

}  // namespace selvira
