// The application icon, drawn from the game's own pictures: at the larger
// sizes the fighter with its engine flames over the deep-space sky and the
// near hills; at the small sizes the bright, simplified fighter of the HUD's
// life counter, which stays readable at 16 pixels.
#include <cairo.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "Art.h"
#include "IconAssets.h"

namespace selvira::assets {

namespace {

// Paints `src` scaled by `scale` with its point (ax, ay) placed at (x, y).
void PaintScaled(cairo_t* cr, const TCanvas& src, double scale, double ax, double ay, double x, double y,
                 double angleDeg = 0) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, angleDeg * M_PI / 180);
  cairo_scale(cr, scale, scale);
  cairo_set_source_surface(cr, src.Surface(), -ax, -ay);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

// The rounded tile every size shares: the sky's colours, a thin lit rim.
void Tile(TCanvas& c, bool detailed) {
  cairo_t* cr = c.Cr();
  const double s = c.Width(), m = s / 32, r = s * 0.2;
  RoundedRect(cr, m, m, s - 2 * m, s - 2 * m, r);
  SetLinear(cr, 0, m, 0, s - m, {{0, Hex(0x060a22)}, {0.6, Hex(0x0c1236)}, {1, Hex(0x2a1748)}});
  cairo_fill_preserve(cr);
  cairo_save(cr);
  cairo_clip(cr);
  if (detailed) {
    // Stars, then the near hills along the bottom.
    TRandom rnd(0x1c0);
    for (int i = 0; i < 28; ++i) {
      const double x = rnd.Range(m, s - m), y = rnd.Range(m, s * 0.62), b = rnd.Range(0.4, 1.0);
      FillRect(cr, Hex(0xdfe8ff, b), x, y, std::max(1.0, s / 128), std::max(1.0, s / 128));
    }
    TCanvas hills = DrawHills(1);
    const double k = s / 400;  // half the hill line across the tile
    PaintScaled(cr, hills, k, 0, 0, 0, s - hills.Height() * k);
  }
  cairo_restore(cr);
  RoundedRect(cr, m, m, s - 2 * m, s - 2 * m, r);
  SetSource(cr, Hex(0x4a9af0, 0.7));
  cairo_set_line_width(cr, std::max(1.0, s / 40));
  cairo_stroke(cr);
}

}  // namespace

TCanvas DrawAppIcon(int size) {
  TCanvas c(size, size);
  cairo_t* cr = c.Cr();
  const double s = size;
  const bool detailed = size >= 48;
  Tile(c, detailed);
  if (detailed) {
    // The fighter, nose a little up, with both engine flames at its nozzles.
    TCanvas ship = DrawPlayer(0), flame = DrawEngineFire(0);
    const double k = s * 0.78 / ship.Width();
    const double cx = s * 0.53, cy = s * 0.45, tilt = -12;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, tilt * M_PI / 180);
    cairo_scale(cr, k, k);
    cairo_translate(cr, -54, -23);  // the ship's middle
    for (double row : {8.0, 19.5}) PaintScaled(cr, flame, 1.0, 28.5, 33.5, 10, row);
    PaintScaled(cr, ship, 1.0, 0, 0, 0, 0);
    cairo_restore(cr);
  } else {
    // The life counter's fighter fills the tile, its glow kept inside.
    TCanvas ship = DrawPanelLife();
    const double k = s * 0.86 / ship.Width();
    PaintScaled(cr, ship, k, ship.Width() / 2.0, ship.Height() / 2.0, s / 2, s / 2 + s * 0.02);
  }
  return c;
}

void GenerateIcons(const std::filesystem::path& iconDir, const std::string& name) {
  for (int size : kIconSizes) {
    const std::string px = std::to_string(size);
    const std::filesystem::path dir = iconDir / "hicolor" / (px + "x" + px) / "apps";
    std::filesystem::create_directories(dir);
    TCanvas icon = DrawAppIcon(size);
    const std::string file = (dir / (name + ".png")).string();
    if (cairo_surface_write_to_png(icon.Surface(), file.c_str()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error("cannot write " + file);
  }
}

}  // namespace selvira::assets
