// The sky tile, the three hill layers and the HUD bar.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"

namespace selvira::assets {

namespace {

uint32_t Pack(double r, double g, double b, double a = 1.0) {
  auto c = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
  const uint32_t A = c(a);
  return (A << 24) | (c(r * a) << 16) | (c(g * a) << 8) | c(b * a);
}

double Smooth(double e0, double e1, double x) {
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// A star with an optional soft halo and cross glint, drawn at x and at x ± the tile width.
void Star(cairo_t* cr, double x, double y, double r, TColor c, bool glint, int tileW) {
  for (int k = -1; k <= 1; ++k) {
    const double sx = x + k * tileW;
    SetRadial(cr, sx, y, 0, r * 3.2, {{0, WithAlpha(c, 0.9)}, {0.25, WithAlpha(c, 0.35)}, {1, WithAlpha(c, 0)}});
    cairo_arc(cr, sx, y, r * 3.2, 0, 2 * M_PI);
    cairo_fill(cr);
    SetSource(cr, Mix(c, Hex(0xFFFFFF), 0.6));
    cairo_arc(cr, sx, y, r * 0.7, 0, 2 * M_PI);
    cairo_fill(cr);
    if (glint) {
      const double len = r * 7;
      SetLinear(cr, sx - len, y, sx + len, y, {{0, WithAlpha(c, 0)}, {0.5, WithAlpha(c, 0.8)}, {1, WithAlpha(c, 0)}});
      cairo_rectangle(cr, sx - len, y - 0.5, 2 * len, 1);
      cairo_fill(cr);
      SetLinear(cr, sx, y - len, sx, y + len, {{0, WithAlpha(c, 0)}, {0.5, WithAlpha(c, 0.8)}, {1, WithAlpha(c, 0)}});
      cairo_rectangle(cr, sx - 0.5, y - len, 1, 2 * len);
      cairo_fill(cr);
    }
  }
}

}  // namespace

TCanvas DrawSkyTile() {
  constexpr int W = 200, H = 600;
  TCanvas canvas(W, H);
  TNoise cloud(0x5e1f1a), mask(0x77a1), dust(0x3141);
  canvas.Flush();
  // Deep-space gradient with two nebula veils; every noise repeats across the tile width.
  for (int y = 0; y < H; ++y) {
    uint32_t* row = canvas.Row(y);
    const double t = y / double(H - 1);
    TColor base = t < 0.55 ? Mix(Hex(0x02030c), Hex(0x0c1236), t / 0.55)
                           : Mix(Hex(0x0c1236), Hex(0x2a1748), (t - 0.55) / 0.45);
    for (int x = 0; x < W; ++x) {
      // Sheared coordinates turn the repeats of the narrow tile into long diagonal veils.
      const double sx = x + y * 0.9 + 40 * std::sin(y / 70.0);
      const double nx = sx / 50.0, ny = y / 38.0;
      const double veil = cloud.Fbm(nx, ny, 5, 4);
      const double m = Smooth(0.35, 0.75, mask.Fbm(sx / 100.0, y / 120.0 + 3, 3, 2));
      const double band = std::exp(-std::pow((y - 330.0) / 150.0, 2));
      const double pink = Smooth(0.45, 0.85, veil) * m * (0.25 + 0.5 * band);
      const double teal = Smooth(0.5, 0.9, cloud.Fbm(nx + 11.3, ny * 1.3, 4, 4)) * (1 - m) * (0.15 + 0.3 * band);
      const double grain = (dust.At(x / 2.0, y / 2.0, 100) - 0.5) * 0.02;
      double r = base.r + pink * 0.42 + teal * 0.05 + grain;
      double g = base.g + pink * 0.10 + teal * 0.22 + grain;
      double b = base.b + pink * 0.38 + teal * 0.30 + grain;
      row[x] = Pack(r, g, b);
    }
  }
  canvas.MarkDirty();
  cairo_t* cr = canvas.Cr();
  TRandom rnd(0x51a7);
  // Faint dust of small stars, then fewer bright ones with glints.
  for (int i = 0; i < 260; ++i) {
    const double x = rnd.Range(0, W), y = rnd.Range(0, H);
    const double v = rnd.Range(0.25, 0.8) * (1.0 - 0.45 * y / H);
    const TColor c = Mix(Hex(0xaabbff), Hex(0xffe6c8), rnd.Uniform());
    for (int k = -1; k <= 1; ++k) {
      FillRect(cr, WithAlpha(c, v), std::floor(x) + k * W, std::floor(y), 1, 1);
    }
  }
  // The tile repeats every 200 px, so only a few stars may stand out (the glints most of all).
  for (int i = 0; i < 14; ++i) {
    const double x = rnd.Range(0, W), y = rnd.Range(0, H * 0.85);
    const TColor c = Mix(Hex(0x9fc4ff), Hex(0xfff0d8), rnd.Uniform());
    Star(cr, x, y, rnd.Range(0.6, 1.2), c, i == 3 || i == 10, W);
  }
  return canvas;
}

// --- hills ---------------------------------------------------------------------------------

namespace {

// A contour (row of the top edge per column) that repeats every `w` columns.
struct TWave {
  double Amp, Phase;
  int Cycles;
};
double Contour(const std::vector<TWave>& waves, double x, int w) {
  double s = 0;
  for (const TWave& v : waves) s += v.Amp * std::sin(2 * M_PI * v.Cycles * x / w + v.Phase);
  return s;
}

// Fills below `top[x]` with the colour returned by shade(x, y, depth, slope), anti-aliased at the edge.
template <class F>
void FillTerrain(TCanvas& canvas, const std::vector<double>& top, F shade) {
  const int W = canvas.Width(), H = canvas.Height();
  canvas.Flush();
  for (int y = 0; y < H; ++y) {
    uint32_t* row = canvas.Row(y);
    for (int x = 0; x < W; ++x) {
      const double t = top[x];
      const double cover = std::clamp(y + 1 - t, 0.0, 1.0);
      if (cover <= 0) {
        row[x] = 0;
        continue;
      }
      const double slope = top[(x + 1) % W] - top[(x + W - 1) % W];
      TColor c = shade(x, y, y - t, slope);
      row[x] = Pack(c.r, c.g, c.b, cover);
    }
  }
  canvas.MarkDirty();
}

// Light of a mountain face: the slope of the smoothed contour, taken further right the
// deeper the pixel lies, so faces run down diagonally from the crests (light from the left).
double FacetLight(const std::vector<double>& smooth, int x, double depth, double slant) {
  const int w = int(smooth.size());
  const int c = ((int(std::lround(x + depth * slant)) % w) + w) % w;
  return smooth[(c + w - 2) % w] - smooth[(c + 2) % w];
}

std::vector<double> SmoothContour(const std::vector<double>& top, int radius) {
  const int w = int(top.size());
  std::vector<double> out(w);
  for (int x = 0; x < w; ++x) {
    double sum = 0;
    for (int k = -radius; k <= radius; ++k) sum += top[((x + k) % w + w) % w];
    out[x] = sum / (2 * radius + 1);
  }
  return out;
}

}  // namespace

TCanvas DrawHills(int layer) {
  constexpr int W = 800;
  const int H = layer == 1 ? 115 : layer == 2 ? 105 : 102;
  TCanvas canvas(W, H);
  std::vector<double> top(W);
  TNoise n(0x4111 + layer);
  if (layer == 3) {
    // Far range: sharp blue-violet peaks in rows 0..45 with snow-lit crests.
    std::vector<TWave> waves = {{9, 0.3, 3}, {6, 1.9, 5}, {4, 0.7, 9}, {2.2, 2.5, 17}};
    for (int x = 0; x < W; ++x) {
      double v = Contour(waves, x, W) + (n.Fbm(x / 25.0, 0, 4, 32) - 0.5) * 14;
      top[x] = std::clamp(22 + v, 0.0, 45.0);
    }
    const std::vector<double> smooth = SmoothContour(top, 3);
    TNoise ridge(0x3e3);
    FillTerrain(canvas, top, [&](int x, int y, double d, double) {
      const double tex = n.Fbm(x / 16.0, y / 9.0, 4, 50);
      // Ridged noise gives gullies running down the faces.
      const double gully = 1 - std::abs(2 * ridge.Fbm(x / 10.0 + y / 30.0, y / 40.0, 3, 80) - 1);
      const double lit = std::clamp(FacetLight(smooth, x, d, 0.8) * 0.22, -0.7, 0.7);
      TColor rock = Mix(Hex(0x4c5290), Hex(0x2a2c60), Smooth(0, 45, d));
      rock = Mix(rock, Hex(0x9ca0e0), std::max(0.0, lit) * 0.7 * Smooth(40, 0, d));
      rock = Mix(rock, Hex(0x181a40), std::max(0.0, -lit) * 0.6);
      rock = Mix(rock, Hex(0x1e2050), Smooth(0.6, 0.95, gully) * 0.35);
      rock = Mix(rock, Hex(0x6a70b8), std::max(0.0, tex - 0.5) * 0.5);
      // Snow on the high crests, broken by the gullies.
      if (top[x] < 18 && d < 10 - top[x] * 0.4 && gully < 0.8) rock = Mix(rock, Hex(0xdce0ff), 0.55 + std::max(0.0, lit) * 0.4);
      // Haze toward the foot.
      rock = Mix(rock, Hex(0x3a2c66), Smooth(40, 100, y) * 0.5);
      if (d < 1.5) rock = Mix(rock, Hex(0xc8ccf8), 0.45);
      return rock;
    });
    return canvas;
  }
  if (layer == 2) {
    // Middle hills: rounded, dark teal-slate, rows 10..50.
    std::vector<TWave> waves = {{8, 2.1, 2}, {6, 0.4, 4}, {3, 1.3, 7}, {1.5, 0.2, 13}};
    for (int x = 0; x < W; ++x) {
      double v = Contour(waves, x, W) + (n.Fbm(x / 32.0, 0, 3, 25) - 0.5) * 8;
      top[x] = std::clamp(30 + v, 10.0, 50.0);
    }
    const std::vector<double> smooth = SmoothContour(top, 4);
    FillTerrain(canvas, top, [&](int x, int y, double d, double) {
      const double tex = n.Fbm(x / 10.0, y / 6.0, 5, 80);
      const double lit = std::clamp(FacetLight(smooth, x, d, 0.5) * 0.25, -0.6, 0.6);
      TColor c = Mix(Hex(0x22364a), Hex(0x111b2a), Smooth(0, 55, d));
      c = Mix(c, Hex(0x4e7088), std::max(0.0, lit) * 0.6 * Smooth(30, 0, d));
      c = Mix(c, Hex(0x0b1220), std::max(0.0, -lit) * 0.45);
      c = Mix(c, tex > 0.5 ? Hex(0x2e4a5a) : Hex(0x0e1622), std::abs(tex - 0.5) * 0.8);
      // Sparse dark shrubs near the crest line.
      if (d > 2 && d < 14 && n.At(x / 2.0, y / 2.0, 400) > 0.9) c = Mix(c, Hex(0x08120e), 0.6);
      if (d < 1.2) c = Mix(c, Hex(0x7fa6c0), 0.5);
      (void)y;
      return c;
    });
    return canvas;
  }
  // Near ground: rocky ochre surface at rows 60..70 with a few rock spires.
  std::vector<TWave> waves = {{2.5, 0.9, 3}, {1.6, 2.2, 7}, {0.9, 0.1, 16}};
  struct TSpire {
    double X, Width, Height;
  };
  const TSpire spires[] = {{120, 20, 60}, {142, 12, 30}, {395, 28, 36}, {610, 16, 64}, {632, 22, 24},
                           {720, 10, 16}};
  std::vector<double> ground(W);
  for (int x = 0; x < W; ++x) {
    ground[x] = 65 + Contour(waves, x, W) + (n.Fbm(x / 8.0, 0, 3, 100) - 0.5) * 4;
    double v = ground[x];
    for (const TSpire& s : spires) {
      double dx = std::abs(x - s.X);
      dx = std::min(dx, W - dx);
      const double u = dx / s.Width;
      if (u < 1) {
        // A jagged spire: steep flanks narrowing to a broken tip.
        const double shape = std::pow(std::max(0.0, 1 - u), 0.8);
        const double rough = (n.Fbm(x / 4.0, s.X, 3, 200) - 0.5) * 6;
        v = std::min(v, 66 - s.Height * shape + rough * shape);
      }
    }
    top[x] = std::clamp(v, 0.0, 72.0);
  }
  // Signed position across the spire a pixel belongs to (-1 left flank .. 1 right), or 2.
  auto spireSide = [&](int x, int y) {
    for (const TSpire& s : spires) {
      double dx = x - s.X;
      if (dx > W / 2.0) dx -= W;
      if (dx < -W / 2.0) dx += W;
      if (std::abs(dx) >= s.Width || y > ground[x] + 2) continue;
      // The spire narrows toward its tip: its half width at this row.
      const double rise = std::clamp((66 - y) / s.Height, 0.0, 1.0);
      const double half = s.Width * (1 - std::pow(rise, 1 / 0.8));
      if (half > 0.5 && std::abs(dx) <= half + 1) return std::clamp(dx / half, -1.0, 1.0);
    }
    return 2.0;
  };
  TNoise strata(0x51a7a), pebble(0x9eb), bump(0x7b);
  FillTerrain(canvas, top, [&](int x, int y, double d, double) {
    // Bump shading from the gradient of a noise height field, lit from the upper left.
    const double h0 = bump.Fbm(x / 8.0, y / 5.0, 3, 100);
    const double hx = bump.Fbm((x + 1) / 8.0, y / 5.0, 3, 100), hy = bump.Fbm(x / 8.0, (y + 1) / 5.0, 3, 100);
    const double shade = std::clamp(0.5 + (h0 - hx) * 5 + (h0 - hy) * 5, 0.0, 1.0);
    const double side = spireSide(x, y);
    TColor c;
    if (side < 1.5) {
      // Spire rock: darker, cylindrically lit from the left, with vertical cracks.
      const double lit = std::clamp(0.55 - side * 0.5, 0.0, 1.0);
      c = Mix(Hex(0x3a2414), Hex(0xc8965a), lit);
      const double crack = bump.At(x / 2.0, y / 14.0, 400);
      if (crack < 0.12) c = Mix(c, Hex(0x1a0e08), 0.6);
      const double band = std::sin(y * 0.9 + strata.Fbm(x / 20.0, y / 10.0, 3, 40) * 4);
      c = Mix(c, Hex(0x5a3a20), (band * 0.5 + 0.5) * 0.25);
    } else {
      // Ground: a lit crust, then strata darkening with depth.
      const double band = std::sin(y * 0.6 + strata.Fbm(x / 40.0, y / 20.0, 3, 20) * 5);
      c = Mix(Hex(0xb07c44), Hex(0x6a4424), Smooth(0, 22, d));
      c = Mix(c, Hex(0x2e1c10), Smooth(18, 50, d) * 0.85);
      c = Mix(c, Hex(0x7a5030), (band * 0.5 + 0.5) * 0.22 * Smooth(4, 12, d));
      const double p = pebble.At(x / 4.0, y / 3.0, 200);
      if (p > 0.9 && d > 3) c = Mix(c, Hex(0xe8b878), 0.4);
      if (p < 0.08 && d > 3) c = Mix(c, Hex(0x1a0c06), 0.45);
    }
    c = Mix(c, shade > 0.5 ? Hex(0xffe0b0) : Hex(0x120804), std::abs(shade - 0.5) * 0.45);
    if (d < 1.3) c = Mix(c, Hex(0xffd898), 0.6);
    else if (d < 3) c = Mix(c, Hex(0xd8a060), 0.3);
    return c;
  });
  return canvas;
}

// --- HUD bar -------------------------------------------------------------------------------

namespace {

struct TDisplayBox {
  double L, T, R, B;
  const char* Label;
};

void RecessedDisplay(TCanvas& canvas, const TDisplayBox& d) {
  cairo_t* cr = canvas.Cr();
  // The display covers its box plus one pixel; neighbouring boxes stay apart.
  const double m = 1;
  const double x = d.L - m, y = d.T - m, w = d.R - d.L + 1 + 2 * m, h = d.B - d.T + 1 + 2 * m;
  // Bevel: dark above, light below (pressed in).
  RoundedRect(cr, x - 2, y - 2, w + 4, h + 4, 5);
  SetLinear(cr, 0, y - 2, 0, y + h + 2, {{0, Hex(0x06080c)}, {1, Hex(0x9aa8ba)}});
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, 3.5);
  SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0x03080a)}, {0.5, Hex(0x0a1c20)}, {1, Hex(0x06120f)}});
  cairo_fill(cr);
  // A faint teal backlight toward the middle.
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, 3.5);
  cairo_clip(cr);
  SetRadial(cr, x + w / 2, y + h / 2, 0, std::max(w, h) * 0.6, {{0, Hex(0x1a5a60, 0.35)}, {1, Hex(0x1a5a60, 0)}});
  cairo_paint(cr);
  cairo_restore(cr);
  // Faint LCD grid and a glass sheen.
  cairo_save(cr);
  RoundedRect(cr, x, y, w, h, 4);
  cairo_clip(cr);
  SetSource(cr, Hex(0x1a3a3a, 0.35));
  for (double gx = x + 2; gx < x + w; gx += 3) {
    cairo_rectangle(cr, gx, y, 1, h);
  }
  cairo_fill(cr);
  SetLinear(cr, 0, y, 0, y + h * 0.45, {{0, Hex(0xbfe8ff, 0.10)}, {1, Hex(0xbfe8ff, 0.0)}});
  cairo_rectangle(cr, x, y, w, h * 0.45);
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace

TCanvas DrawPanels() {
  constexpr int W = 800, H = 75;
  TCanvas canvas(W, H);
  cairo_t* cr = canvas.Cr();
  // Brushed gunmetal body.
  SetLinear(cr, 0, 0, 0, H, {{0, Hex(0x5a6676)}, {0.12, Hex(0x3a4454)}, {0.7, Hex(0x252c38)},
                             {0.93, Hex(0x1a1f27)}, {1, Hex(0x0e1116)}});
  cairo_paint(cr);
  TNoise brush(0xb5);
  canvas.Flush();
  for (int y = 0; y < H; ++y) {
    uint32_t* row = canvas.Row(y);
    for (int x = 0; x < W; ++x) {
      const double v = (brush.At(x / 60.0, y * 1.7, 0) - 0.5) * 18 + (brush.At(x / 3.0, y * 3.1 + 50, 0) - 0.5) * 6;
      uint32_t p = row[x];
      int r = std::clamp(int((p >> 16) & 0xFF) + int(v), 0, 255);
      int g = std::clamp(int((p >> 8) & 0xFF) + int(v), 0, 255);
      int b = std::clamp(int(p & 0xFF) + int(v * 1.1), 0, 255);
      row[x] = 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
    }
  }
  canvas.MarkDirty();
  // Top highlight and bottom lip with a glowing trim line.
  FillRect(cr, Hex(0xa8b4c4, 0.7), 0, 0, W, 1);
  FillRect(cr, Hex(0x05070a), 0, H - 3, W, 3);
  SetLinear(cr, 0, 0, W, 0, {{0, Hex(0x2090ff, 0.2)}, {0.5, Hex(0x40c8ff, 0.9)}, {1, Hex(0x2090ff, 0.2)}});
  cairo_rectangle(cr, 0, H - 2, W, 1);
  cairo_fill(cr);
  // Panel seams and rivets.
  for (double sx : {60.0, 318.0, 482.0, 602.0}) {
    FillRect(cr, Hex(0x0c0f14, 0.9), sx, 3, 1, H - 7);
    FillRect(cr, Hex(0x7c8898, 0.6), sx + 1, 3, 1, H - 7);
  }
  for (double rx : {8.0, 52.0, 310.0, 326.0, 474.0, 490.0, 594.0, 610.0, 792.0}) {
    for (double ry : {8.0, 62.0}) {
      SetRadial2(cr, rx - 0.7, ry - 0.7, 0, rx, ry, 2.4, {{0, Hex(0xd8e0ea)}, {0.6, Hex(0x59636f)}, {1, Hex(0x1a1f27)}});
      cairo_arc(cr, rx, ry, 2.4, 0, 2 * M_PI);
      cairo_fill(cr);
    }
  }
  // Left: the emblem chevrons.
  for (int i = 0; i < 3; ++i) {
    const double x = 16 + i * 11;
    Poly(cr, {{x, 24}, {x + 8, 37}, {x, 50}, {x + 5, 50}, {x + 13, 37}, {x + 5, 24}});
    SetSource(cr, Mix(Hex(0x2a6cc0), Hex(0x58d8ff), i / 2.0));
    cairo_fill(cr);
  }
  // Right: a ventilation grille, status lamps and a hazard strip.
  for (int i = 0; i < 14; ++i) {
    RoundedRect(cr, 622 + i * 8, 18, 4, 34, 2);
    SetLinear(cr, 0, 18, 0, 52, {{0, Hex(0x06080b)}, {1, Hex(0x20262e)}});
    cairo_fill(cr);
  }
  const uint32_t lamps[] = {0x30ff70, 0x30ff70, 0xffb020, 0x40c0ff};
  for (int i = 0; i < 4; ++i) {
    const double lx = 742 + (i % 2) * 22, ly = 24 + (i / 2) * 22;
    Glow(canvas, 5, 1.0, [&](cairo_t* g) {
      SetSource(g, Hex(lamps[i], 0.9));
      cairo_arc(g, lx, ly, 4, 0, 2 * M_PI);
      cairo_fill(g);
    });
    SetRadial2(cr, lx - 1, ly - 1, 0, lx, ly, 4, {{0, Hex(0xffffff)}, {0.5, Hex(lamps[i])}, {1, Mix(Hex(lamps[i]), Hex(0), 0.6)}});
    cairo_arc(cr, lx, ly, 4, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  cairo_save(cr);
  cairo_rectangle(cr, 622, 56, 112, 8);
  cairo_clip(cr);
  SetSource(cr, Hex(0xe0b020));
  cairo_paint(cr);
  SetSource(cr, Hex(0x15120a));
  for (double x = 610; x < 740; x += 12) {
    Poly(cr, {{x, 64}, {x + 6, 64}, {x + 14, 56}, {x + 8, 56}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // The five displays the program writes into, and their labels.
  const TDisplayBox boxes[] = {{70, 20, 142, 66, "УРОВЕНЬ"},
                               {150, 29, 290, 63, "ОЧКИ"},
                               {330, 36, 452, 74, "ЖИЗНИ"},
                               {495, 33, 536, 59, "СЕК"},
                               {543, 15, 591, 63, "ОРУЖИЕ"}};
  for (const TDisplayBox& d : boxes) RecessedDisplay(canvas, d);
  const TFont label{"DejaVu Sans Condensed", 10, true, 1.0, 0.8};
  const TCaptionStyle style{Hex(0xb8e4ff), Hex(0x6aa8d8), Hex(0x05070a, 0.8), 1.0};
  // Labels sit above their display, except the weapon label which has no room there.
  Caption(canvas, "УРОВЕНЬ", label, 106, 10, style);
  Caption(canvas, "ОЧКИ", label, 220, 19, style);
  Caption(canvas, "ЖИЗНИ", label, 391, 26, style);
  Caption(canvas, "СЕК", label, 515, 23, style);
  Caption(canvas, "ОРУЖИЕ", {"DejaVu Sans Condensed", 9, true, 1.0, 0.6}, 567, 6.5, style);
  return canvas;
}

}  // namespace selvira::assets
