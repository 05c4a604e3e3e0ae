/*
 * Implements the generator's drawing toolkit: colour arithmetic, a seeded random generator, value
 * noise with an optional x-period, and TCanvas, which owns a Cairo ARGB32 image surface and its
 * context. Blur, Keyed and Opaque work on raw pixels: they call Flush, read or write rows through
 * Row, and Blur calls MarkDirty after writing back. Glow and Caption are built on Blur, the
 * gradient setters and the Pango text path. They draw into a temporary layer and composite it onto
 * the target. Keyed and Opaque are the final step, turning premultiplied pixels into TSurface
 * pixels over the kMatte colour.
 */
#include "Painter.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

namespace selvira::assets {

// Each byte is scaled to the range 0 to 1, so 0xff8000 gives r 1, g about 0.502 and b 0.
TColor Hex(uint32_t rgb, double alpha) {
  return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

// Blends all four channels linearly, alpha included. t=0 returns a, t=1 returns b, and values
// outside 0 to 1 extrapolate.
TColor Mix(TColor a, TColor b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

TColor WithAlpha(TColor c, double alpha) {
  c.a = alpha;
  return c;
}

// --- random numbers and noise -------------------------------------------------------------

uint64_t TRandom::Next() {
  // Each call advances the state by a fixed odd constant and scrambles the result, so a given seed
  // always yields the same sequence.
  uint64_t z = (State_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 53 bits divided by 2^53 give a double in [0, 1), and every such value is exactly
// representable.
double TRandom::Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
double TRandom::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
// Reduces by modulo, and n of 0 or less returns 0 instead of dividing by zero.
int TRandom::Int(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }

double TNoise::Lattice(int x, int y) const {
  // Hashes the cell coordinates together with the seed, so the same x, y and seed always give the
  // same value, read from the low 24 bits as a number from 0 to 1.
  uint64_t h = Seed_ ^ (uint64_t(uint32_t(x)) * 0x9E3779B97F4A7C15ull) ^
               (uint64_t(uint32_t(y)) * 0xC2B2AE3D27D4EB4Full);
  h = (h ^ (h >> 31)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 29)) * 0x94D049BB133111EBull;
  h ^= h >> 32;
  return double(h & 0xFFFFFF) / double(0xFFFFFF);
}

double TNoise::At(double x, double y, int periodX) const {
  const double fx = std::floor(x), fy = std::floor(y);
  int x0 = int(fx), y0 = int(fy);
  int x1 = x0 + 1;
  const double tx = x - fx, ty = y - fy;
  if (periodX > 0) {
    // The double modulo also wraps negative cells: x0 = -1 with period 4 becomes 3. Only x wraps;
    // y never does.
    x0 = ((x0 % periodX) + periodX) % periodX;
    x1 = ((x1 % periodX) + periodX) % periodX;
  }
  // Smoothstep weights (3t² − 2t³) flatten the blend at cell edges: tx 0.5 gives 0.5, and tx 0.25
  // gives about 0.156.
  const double sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  const double a = Lattice(x0, y0), b = Lattice(x1, y0);
  const double c = Lattice(x0, y0 + 1), d = Lattice(x1, y0 + 1);
  const double top = a + (b - a) * sx, bottom = c + (d - c) * sx;
  return top + (bottom - top) * sy;
}

double TNoise::Fbm(double x, double y, int octaves, int periodX) const {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave reads y shifted by a further 17.31 so the octaves do not line up. x, y and the
    // period double together, so a whole-cell period stays whole at every octave.
    sum += amp * At(x, y + i * 17.31, periodX);
    norm += amp;
    x *= 2;
    y *= 2;
    periodX *= 2;
    amp *= 0.5;
  }
  // Dividing by the summed amplitudes keeps the result between 0 and 1. Three octaves weigh 0.5,
  // 0.25 and 0.125 against a norm of 0.875.
  return sum / norm;
}

// --- canvas --------------------------------------------------------------------------------

TCanvas::TCanvas(int width, int height) : Width_(width), Height_(height) {
  Surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Throws if Cairo could not create the surface.
  if (cairo_surface_status(Surface_) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot create a drawing surface");
  Cr_ = cairo_create(Surface_);
  cairo_set_antialias(Cr_, CAIRO_ANTIALIAS_GOOD);
}

// The null checks let a moved-from canvas be destroyed without freeing anything.
TCanvas::~TCanvas() {
  if (Cr_) cairo_destroy(Cr_);
  if (Surface_) cairo_surface_destroy(Surface_);
}

TCanvas::TCanvas(TCanvas&& other) noexcept
    : Width_(other.Width_), Height_(other.Height_), Surface_(other.Surface_), Cr_(other.Cr_) {
  other.Surface_ = nullptr;
  other.Cr_ = nullptr;
}

// Swapping hands this canvas's old surface and context to other, whose destructor then frees them.
TCanvas& TCanvas::operator=(TCanvas&& other) noexcept {
  if (this != &other) {
    std::swap(Width_, other.Width_);
    std::swap(Height_, other.Height_);
    std::swap(Surface_, other.Surface_);
    std::swap(Cr_, other.Cr_);
  }
  return *this;
}

uint32_t* TCanvas::Row(int y) {
  // A row starts at y times the surface stride, which Cairo may pad beyond 4 times the width. y is
  // not range-checked.
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(Surface_) +
                                     size_t(y) * size_t(cairo_image_surface_get_stride(Surface_)));
}

const uint32_t* TCanvas::Row(int y) const {
  return reinterpret_cast<const uint32_t*>(
      cairo_image_surface_get_data(Surface_) +
      size_t(y) * size_t(cairo_image_surface_get_stride(Surface_)));
}

void TCanvas::Flush() const { cairo_surface_flush(Surface_); }
void TCanvas::MarkDirty() { cairo_surface_mark_dirty(Surface_); }

namespace {

// One box pass over `n` channels-interleaved values with stride; `r` whole pixels.
void BoxLine(const float* in, float* out, int n, int stride, int r) {
  const float inv = 1.0f / float(2 * r + 1);
  float acc = 0;
  // The window sum starts over indices −r to r, clamped, so edge values repeat beyond the border.
  for (int i = -r; i <= r; ++i) acc += in[std::clamp(i, 0, n - 1) * stride];
  for (int i = 0; i < n; ++i) {
    out[i * stride] = acc * inv;
    // Slides the window by adding the entry that enters on the right and dropping the one that
    // leaves on the left, both clamped. For r=1 and values a, b, c the outputs are (2a+b)/3,
    // (a+b+c)/3 and (b+2c)/3.
    acc += in[std::min(i + r + 1, n - 1) * stride] - in[std::max(i - r, 0) * stride];
  }
}

}  // namespace

void TCanvas::Blur(double radius) {
  // The box radius is the requested radius divided by 1.7, rounded, and at least 1, so radius 10
  // gives 6.
  const int r = std::max(1, int(std::lround(radius / 1.7)));
  Flush();
  const int w = Width_, h = Height_;
  std::vector<float> a(size_t(w) * h * 4), b(a.size());
  // Unpacks each pixel into four floats by shifting, so channel 3 holds the alpha byte of Cairo's
  // native ARGB32 word.
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = Row(y);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) a[(size_t(y) * w + x) * 4 + c] = float((row[x] >> (8 * c)) & 0xFF);
  }
  // Each pass blurs rows from a into b, then columns from b back into a with stride w*4, so the
  // result always ends up in a.
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < h; ++y)
      for (int c = 0; c < 4; ++c)
        BoxLine(&a[size_t(y) * w * 4 + c], &b[size_t(y) * w * 4 + c], w, 4, r);
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 4; ++c) BoxLine(&b[size_t(x) * 4 + c], &a[size_t(x) * 4 + c], h, w * 4, r);
  }
  for (int y = 0; y < h; ++y) {
    uint32_t* row = Row(y);
    for (int x = 0; x < w; ++x) {
      uint32_t p = 0;
      const float* px = &a[(size_t(y) * w + x) * 4];
      const float alpha = std::clamp(px[3], 0.0f, 255.0f);
      for (int c = 0; c < 4; ++c) {
        // Colour channels are clamped to the blurred alpha, so the written pixels stay valid
        // premultiplied values.
        const float v = std::clamp(px[c], 0.0f, c == 3 ? 255.0f : alpha);
        p |= uint32_t(std::lround(v)) << (8 * c);
      }
      row[x] = p;
    }
  }
  // Tells Cairo the pixels changed outside its drawing calls, before it uses the surface again.
  MarkDirty();
}

void TCanvas::Fade(double factor) {
  cairo_save(Cr_);
  // DEST_IN scales the destination by the source alpha, so every premultiplied channel is
  // multiplied by factor, clamped to 0 to 1.
  cairo_set_operator(Cr_, CAIRO_OPERATOR_DEST_IN);
  cairo_set_source_rgba(Cr_, 0, 0, 0, std::clamp(factor, 0.0, 1.0));
  cairo_paint(Cr_);
  cairo_restore(Cr_);
}

void TCanvas::Paint(const TCanvas& src, double x, double y, double alpha, cairo_operator_t op) {
  cairo_save(Cr_);
  cairo_set_operator(Cr_, op);
  cairo_set_source_surface(Cr_, src.Surface_, x, y);
  cairo_paint_with_alpha(Cr_, alpha);
  cairo_restore(Cr_);
}

TCanvas TCanvas::Mirrored(bool horizontal) const {
  TCanvas out(Width_, Height_);
  cairo_t* cr = out.Cr();
  // Flips the image by moving the origin to the far edge and scaling by −1 along one axis.
  if (horizontal) {
    cairo_translate(cr, Width_, 0);
    cairo_scale(cr, -1, 1);
  } else {
    cairo_translate(cr, 0, Height_);
    cairo_scale(cr, 1, -1);
  }
  cairo_set_source_surface(cr, Surface_, 0, 0);
  cairo_paint(cr);
  // Resets the copy's context, so later drawing on the returned canvas uses unflipped coordinates.
  cairo_identity_matrix(cr);
  return out;
}

namespace {

constexpr int kMatteR = (kMatte >> 16) & 0xFF, kMatteG = (kMatte >> 8) & 0xFF, kMatteB = kMatte & 0xFF;

uint32_t OverMatte(uint32_t p) {
  const int a = int(p >> 24);
  // Composites the premultiplied pixel over the matte: source plus matte times (255 − a)/255,
  // rounded by adding 127. Alpha 0 yields the matte itself, (10, 12, 28); alpha 255 leaves the
  // colour unchanged.
  const int r = int((p >> 16) & 0xFF) + (kMatteR * (255 - a) + 127) / 255;
  const int g = int((p >> 8) & 0xFF) + (kMatteG * (255 - a) + 127) / 255;
  const int b = int(p & 0xFF) + (kMatteB * (255 - a) + 127) / 255;
  return RGB(uint8_t(std::min(r, 255)), uint8_t(std::min(g, 255)), uint8_t(std::min(b, 255)));
}

}  // namespace

TSurface TCanvas::Keyed() const {
  Flush();
  TSurface out(Width_, Height_);
  for (int y = 0; y < Height_; ++y) {
    const uint32_t* row = Row(y);
    for (int x = 0; x < Width_; ++x) {
      const uint32_t p = row[x];
      // Pixels below half alpha are skipped and keep whatever the TSurface constructor put there.
      if ((p >> 24) < 128) continue;  // stays the key
      uint32_t c = OverMatte(p);
      // Results with all three channels below 8 are lifted to (8, 8, 8), so no drawn pixel comes
      // out black.
      if (((c >> 16) & 0xFF) < 8 && ((c >> 8) & 0xFF) < 8 && (c & 0xFF) < 8) c = RGB(8, 8, 8);
      out.SetPixel(x, y, c);
    }
  }
  return out;
}

TSurface TCanvas::Opaque() const {
  Flush();
  TSurface out(Width_, Height_);
  for (int y = 0; y < Height_; ++y) {
    const uint32_t* row = Row(y);
    // Every pixel is composited, so fully transparent areas become the matte colour.
    for (int x = 0; x < Width_; ++x) out.SetPixel(x, y, OverMatte(row[x]));
  }
  return out;
}

// --- drawing helpers -----------------------------------------------------------------------

void SetSource(cairo_t* cr, TColor c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void FillRect(cairo_t* cr, TColor c, double x, double y, double w, double h) {
  SetSource(cr, c);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // The radius shrinks to at most half the shorter side, so r = w/2 = h/2 gives a full circle.
  r = std::min({r, w / 2, h / 2});
  // Starting a new sub-path prevents a line from the previous current point to the first arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 1.5 * M_PI);
  cairo_close_path(cr);
}

namespace {
void AddStops(cairo_pattern_t* p, std::initializer_list<TStop> stops) {
  for (const TStop& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.Pos, s.Color.r, s.Color.g, s.Color.b, s.Color.a);
}
void Use(cairo_t* cr, cairo_pattern_t* p) {
  // The context takes its own reference to the pattern, so dropping ours leaves the context as its
  // only owner.
  cairo_set_source(cr, p);
  cairo_pattern_destroy(p);
}
}  // namespace

void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<TStop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  AddStops(p, stops);
  Use(cr, p);
}

void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<TStop> stops) {
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
  AddStops(p, stops);
  Use(cr, p);
}

void SetRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<TStop> stops) {
  // Unlike SetRadial, the inner circle (fx, fy, r0) and the outer circle (cx, cy, r1) may have
  // different centres, which gives an off-centre highlight.
  cairo_pattern_t* p = cairo_pattern_create_radial(fx, fy, r0, cx, cy, r1);
  AddStops(p, stops);
  Use(cr, p);
}

void Glow(TCanvas& target, double radius, double strength,
          const std::function<void(cairo_t*)>& shape, cairo_operator_t op) {
  // The layer matches the target's size and starts transparent, so the blur spreads only the
  // shape.
  TCanvas layer(target.Width(), target.Height());
  shape(layer.Cr());
  layer.Blur(radius);
  cairo_t* cr = target.Cr();
  cairo_save(cr);
  cairo_set_operator(cr, op);
  // Strength splits into full-alpha passes plus a fractional last pass. 1.6 gives one full paint
  // and one at 0.6, 1 gives a single full paint, and 0 or less paints nothing.
  int passes = int(std::ceil(strength));
  double last = strength - (passes - 1);
  for (int i = 0; i < passes; ++i) {
    cairo_set_source_surface(cr, layer.Surface(), 0, 0);
    cairo_paint_with_alpha(cr, i + 1 == passes ? last : 1.0);
  }
  cairo_restore(cr);
}

// --- text ----------------------------------------------------------------------------------

namespace {

PangoLayout* MakeLayout(cairo_t* cr, const std::string& text, const TFont& font) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  cairo_font_options_t* options = cairo_font_options_create();
  // Gray antialiasing with hinting off keeps glyph outlines unsnapped, so they scale cleanly with
  // Stretch. pango_layout_context_changed makes the layout pick up the new options.
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
  cairo_font_options_destroy(options);
  pango_layout_context_changed(layout);

  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font.Family.c_str());
  pango_font_description_set_weight(desc, font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  // The absolute size is in pixels, converted to Pango units.
  pango_font_description_set_absolute_size(desc, font.Px * PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  if (font.Spacing != 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(int(font.Spacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, text.c_str(), -1);
  // The caller owns the returned layout and must release it with g_object_unref.
  return layout;
}

}  // namespace

TTextSize MeasureText(const std::string& text, const TFont& font) {
  // The tiny canvas exists only to give Pango a Cairo context to lay out against.
  TCanvas scratch(4, 4);
  PangoLayout* layout = MakeLayout(scratch.Cr(), text, font);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  g_object_unref(layout);
  // The width comes from the ink extents scaled by Stretch; the logical extents are not used.
  return {ink.width * font.Stretch, double(ink.height)};
}

void TextPath(cairo_t* cr, const std::string& text, const TFont& font, double cx, double cy,
              int align) {
  PangoLayout* layout = MakeLayout(cr, text, font);
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  const double ix = ink.x / double(PANGO_SCALE), iy = ink.y / double(PANGO_SCALE);
  const double iw = ink.width / double(PANGO_SCALE), ih = ink.height / double(PANGO_SCALE);
  cairo_save(cr);
  // Places the left ink edge. For align 0, with iw 100, Stretch 0.8 and cx 200, it is 160. A
  // negative align puts the edge at cx, and a positive one makes the ink end at cx.
  double left = align == 0 ? cx - iw * font.Stretch / 2 : align < 0 ? cx : cx - iw * font.Stretch;
  cairo_translate(cr, left, cy - ih / 2);
  cairo_scale(cr, font.Stretch, 1);
  // These transforms map the ink box's own top-left (ix, iy) onto (left, cy − ih/2), with Stretch
  // applied horizontally. Restore keeps the path, because it is stored in device space.
  cairo_translate(cr, -ix, -iy);
  pango_cairo_layout_path(cr, layout);
  cairo_restore(cr);
  g_object_unref(layout);
}

void Caption(TCanvas& canvas, const std::string& text, const TFont& font, double cx, double cy,
             const TCaptionStyle& style, int align) {
  const TTextSize size = MeasureText(text, font);
  if (style.GlowRadius > 0 && style.GlowColor.a > 0) {
    // The glow is painted first so the text sits on top. With OVER and strength 1.6, the blurred
    // glyphs are composited twice, the second time at 0.6.
    Glow(canvas, style.GlowRadius, 1.6, [&](cairo_t* cr) {
      TextPath(cr, text, font, cx, cy, align);
      SetSource(cr, style.GlowColor);
      cairo_set_line_width(cr, 3);
      cairo_stroke_preserve(cr);
      cairo_fill(cr);
    }, CAIRO_OPERATOR_OVER);
  }
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  TextPath(cr, text, font, cx, cy, align);
  if (style.OutlineWidth > 0) {
    SetSource(cr, style.Outline);
    // The width is doubled because the fill covers the inner half of the stroke.
    cairo_set_line_width(cr, style.OutlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
  }
  // The gradient spans the measured ink height centred on cy, which matches where TextPath placed
  // the glyphs.
  SetLinear(cr, 0, cy - size.Height / 2, 0, cy + size.Height / 2,
            {{0, style.Top}, {1, style.Bottom}});
  cairo_fill(cr);
  cairo_restore(cr);
}

void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> points) {
  // The first point moves, the rest draw lines, and the path closes back to the start. An empty
  // list only closes the path.
  bool first = true;
  for (auto [x, y] : points) {
    if (first) cairo_move_to(cr, x, y);
    else cairo_line_to(cr, x, y);
    first = false;
  }
  cairo_close_path(cr);
}

}  // namespace selvira::assets
