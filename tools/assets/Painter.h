#pragma once
// Drawing helpers for the picture generator: an RGBA canvas over Cairo, colour
// and gradient shorthands, Pango captions, blur for glows, a seeded random
// source and tileable noise, and the conversion of a canvas into the game's
// 0x00RRGGBB pixels with the black colour key.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "core/Surface.h"

namespace selvira::assets {

struct TColor {
  double r = 0, g = 0, b = 0, a = 1;
};
TColor Hex(uint32_t rgb, double alpha = 1.0);
TColor Mix(TColor a, TColor b, double t);
TColor WithAlpha(TColor c, double alpha);

// Deterministic random numbers (splitmix64); every picture seeds its own.
class TRandom {
 public:
  explicit TRandom(uint64_t seed) : State_(seed) {}
  uint64_t Next();
  double Uniform();                      // [0, 1)
  double Range(double lo, double hi);    // [lo, hi)
  int Int(int n);                        // [0, n)

 private:
  uint64_t State_;
};

// Smooth value noise in [0, 1]; with a period > 0 it repeats along x every
// `periodX` units (whole lattice cells), which makes seamless tiles.
class TNoise {
 public:
  explicit TNoise(uint64_t seed) : Seed_(seed) {}
  double At(double x, double y, int periodX = 0) const;
  // Sum of octaves, each doubling frequency (the period doubles with it).
  double Fbm(double x, double y, int octaves, int periodX = 0) const;

 private:
  double Lattice(int x, int y) const;
  uint64_t Seed_;
};

// A premultiplied ARGB drawing surface with its Cairo context.
class TCanvas {
 public:
  TCanvas(int width, int height);
  ~TCanvas();
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;
  TCanvas(TCanvas&& other) noexcept;
  TCanvas& operator=(TCanvas&& other) noexcept;

  cairo_t* Cr() const { return Cr_; }
  cairo_surface_t* Surface() const { return Surface_; }
  int Width() const { return Width_; }
  int Height() const { return Height_; }

  // Raw access: call Flush before reading or writing pixels, MarkDirty after writing.
  uint32_t* Row(int y);
  const uint32_t* Row(int y) const;
  void Flush() const;
  void MarkDirty();

  // Separable box blur run three times (close to a gaussian of the radius).
  void Blur(double radius);
  // Multiplies every pixel's alpha (and premultiplied colour) by `factor`.
  void Fade(double factor);
  // Composites another canvas at (x, y).
  void Paint(const TCanvas& src, double x, double y, double alpha = 1.0,
             cairo_operator_t op = CAIRO_OPERATOR_OVER);
  // Copy of a sub-rectangle, or a mirrored copy.
  TCanvas Mirrored(bool horizontal) const;

  // The game's pixels. Keyed: alpha under one half becomes the key 0 and the
  // rest is composited over the dark matte, with near-black lifted to (8,8,8)
  // so no drawn pixel ever equals the key. Opaque: composited over the matte.
  TSurface Keyed() const;
  TSurface Opaque() const;

 private:
  int Width_ = 0, Height_ = 0;
  cairo_surface_t* Surface_ = nullptr;
  cairo_t* Cr_ = nullptr;
};

// The matte partly transparent pixels are composited over.
inline constexpr uint32_t kMatte = 0x0A0C1C;

void SetSource(cairo_t* cr, TColor c);
// Fills the rectangle with one colour.
void FillRect(cairo_t* cr, TColor c, double x, double y, double w, double h);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct TStop {
  double Pos;
  TColor Color;
};
// Sets a gradient as the source (the pattern is owned by the context afterwards).
void SetLinear(cairo_t* cr, double x0, double y0, double x1, double y1,
               std::initializer_list<TStop> stops);
void SetRadial(cairo_t* cr, double cx, double cy, double r0, double r1,
               std::initializer_list<TStop> stops);
void SetRadial2(cairo_t* cr, double fx, double fy, double r0, double cx, double cy, double r1,
                std::initializer_list<TStop> stops);

// Draws `shape` (which builds and fills its own paths) into a layer, blurs it
// and adds it onto `target`: a soft light halo.
void Glow(TCanvas& target, double radius, double strength,
          const std::function<void(cairo_t*)>& shape,
          cairo_operator_t op = CAIRO_OPERATOR_ADD);

// Captions through Pango (UTF-8).
struct TFont {
  std::string Family = "DejaVu Sans";
  double Px = 16;        // em height in pixels
  bool Bold = false;
  double Stretch = 1.0;  // < 1 narrows the text horizontally
  double Spacing = 0;    // extra letter spacing in pixels
};
struct TTextSize {
  double Width = 0, Height = 0;  // ink extents
};
TTextSize MeasureText(const std::string& text, const TFont& font);
// Adds the outline of `text` to the current path, its ink box centred on (cx, cy)
// (align 0), or its left (align -1) / right (align 1) ink edge at cx.
void TextPath(cairo_t* cr, const std::string& text, const TFont& font, double cx, double cy,
              int align = 0);
// Fills a caption with a vertical gradient, a dark outline and an optional glow.
struct TCaptionStyle {
  TColor Top, Bottom;
  TColor Outline = Hex(0x05060c, 0.9);
  double OutlineWidth = 2.0;
  TColor GlowColor = {0, 0, 0, 0};
  double GlowRadius = 0;
};
void Caption(TCanvas& canvas, const std::string& text, const TFont& font, double cx, double cy,
             const TCaptionStyle& style, int align = 0);

// Shorthand for a path of straight segments.
void Poly(cairo_t* cr, std::initializer_list<std::pair<double, double>> points);

}  // namespace selvira::assets
