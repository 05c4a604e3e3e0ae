/*
 * Paints reusable metal-look parts onto a TCanvas or a bare Cairo context: shaded hull plates,
 * panel seams, lamps, glass panes, exhaust nozzles and rivet rows. Shapes arrive as TPath
 * callbacks that add segments to the context, so one outline can be filled, clipped to and stroked
 * again by calling the callback twice. Hull, Seam, Glass and Nozzle wrap their work in
 * cairo_save/cairo_restore because they change clip, operator or line state. Gradients come from
 * the SetLinear and SetRadial helpers, and Lamp's halo comes from Glow.
 */
#include "Metal.h"

#include <algorithm>
#include <cmath>

namespace selvira::assets {

// Builds a plate in layers over one path: base gradient, specular band, grain, then outline. y0
// and y1 fix where every gradient stop lands, so with y0=0 and y1=100 the brightest specular stop
// sits at y=20 and the band has faded out by y=30.
void Hull(TCanvas& canvas, const TPath& path, double y0, double y1, const TMetal& metal,
          double outline, uint64_t grainSeed) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  SetLinear(cr, 0, y0, 0, y1,
            {{0, Mix(metal.Light, Hex(0xffffff), 0.25)},
             {0.18, metal.Light},
             {0.5, metal.Mid},
             {0.85, metal.Dark},
             {1, Mix(metal.Dark, Hex(0), 0.4)}});
  cairo_fill_preserve(cr);
  // Clipping to the hull keeps the specular paint and the grain specks inside the shape. The clip
  // is reset before the outline so the outer half of the stroke is not cut away.
  cairo_clip_preserve(cr);
  // Specular band: a thin bright strip a little below the top.
  const double h = y1 - y0;
  SetLinear(cr, 0, y0, 0, y1,
            {{0.0, Hex(0xffffff, 0.0)},
             {0.2, Hex(0xffffff, 0.28)},
             {0.3, Hex(0xffffff, 0.0)},
             {1.0, Hex(0xffffff, 0.0)}});
  cairo_paint(cr);
  // Fine grain so large plates do not look flat.
  TRandom rnd(grainSeed);
  double x1, yy0, x2, yy1;
  cairo_clip_extents(cr, &x1, &yy0, &x2, &yy1);
  // The speck count scales with the clip's bounding-box area, one speck per 18 square units, so a
  // 180 by 36 box gives 360 specks. Seeding with grainSeed makes the same plate get the same grain
  // on every run.
  const int n = int((x2 - x1) * h / 18);
  for (int i = 0; i < n; ++i) {
    const double x = rnd.Range(x1, x2), y = rnd.Range(yy0, yy1);
    SetSource(cr, rnd.Uniform() < 0.5 ? Hex(0xffffff, 0.06) : Hex(0x000000, 0.08));
    // Positions are floored to whole pixels and each speck is 1 to 4 units wide and one unit high,
    // so the grain reads as short horizontal scratches.
    cairo_rectangle(cr, std::floor(x), std::floor(y), rnd.Range(1, 4), 1);
    cairo_fill(cr);
  }
  cairo_reset_clip(cr);
  // An outline of 0 or less skips the stroke entirely.
  if (outline > 0) {
    cairo_new_path(cr);
    path(cr);
    SetSource(cr, metal.Outline);
    cairo_set_line_width(cr, outline);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
  }
  cairo_restore(cr);
}

// Draws a dark line and, one unit lower, a white line at 0.4 of the alpha, so the pair reads as a
// groove lit from above. Butt caps keep both lines exactly between the endpoints.
void Seam(cairo_t* cr, double x0, double y0, double x1, double y1, double alpha) {
  cairo_save(cr);
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  SetSource(cr, Hex(0x06080c, alpha));
  cairo_move_to(cr, x0, y0);
  cairo_line_to(cr, x1, y1);
  cairo_stroke(cr);
  SetSource(cr, Hex(0xffffff, alpha * 0.4));
  cairo_move_to(cr, x0, y0 + 1);
  cairo_line_to(cr, x1, y1 + 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Lamp(TCanvas& canvas, double x, double y, double r, TColor color, double halo) {
  if (halo > 0) {
    // The halo is a disc 1.3 times the lamp radius, blurred by Glow with radius 2.5r. A halo of 0
    // or less draws only the lamp itself.
    Glow(canvas, r * 2.5, halo, [&](cairo_t* g) {
      SetSource(g, color);
      cairo_arc(g, x, y, r * 1.3, 0, 2 * M_PI);
      cairo_fill(g);
    });
  }
  cairo_t* cr = canvas.Cr();
  SetRadial(cr, x, y, 0, r, {{0, Hex(0xffffff)}, {0.45, Mix(color, Hex(0xffffff), 0.4)}, {1, color}});
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

void Glass(TCanvas& canvas, const TPath& path, double x0, double y0, double x1, double y1,
           TColor tint) {
  cairo_t* cr = canvas.Cr();
  cairo_save(cr);
  cairo_new_path(cr);
  path(cr);
  SetLinear(cr, x0, y0, x0, y1,
            {{0, Mix(tint, Hex(0xffffff), 0.55)}, {0.35, tint}, {1, Mix(tint, Hex(0x02040a), 0.8)}});
  cairo_fill_preserve(cr);
  // A clip without preserve drops the path, so the streak polygon starts on a fresh path and is
  // cut to the pane's outline.
  cairo_clip(cr);
  // Reflection streak.
  const double w = x1 - x0, h = y1 - y0;
  cairo_new_path(cr);
  // The streak is a slanted quadrilateral. It runs across the top from 25% to 55% of the width and
  // down to 55% of the height, where it spans 12% to 35%. For a 100 by 40 box from the origin,
  // that is x 25 to 55 at the top and x 12 to 35 at y=22.
  Poly(cr, {{x0 + w * 0.25, y0}, {x0 + w * 0.55, y0}, {x0 + w * 0.35, y0 + h * 0.55},
            {x0 + w * 0.12, y0 + h * 0.55}});
  SetSource(cr, Hex(0xffffff, 0.45));
  cairo_fill(cr);
  cairo_reset_clip(cr);
  cairo_new_path(cr);
  path(cr);
  SetSource(cr, Hex(0x06080c, 0.9));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Nozzle(TCanvas& canvas, double x, double y, double halfHeight, int dir, TColor glow) {
  cairo_t* cr = canvas.Cr();
  const double depth = halfHeight * 0.9;
  // Bell widening toward the opening at x.
  cairo_save(cr);
  cairo_new_path(cr);
  // The bell is a trapezoid. Its wide end, at full halfHeight, sits at x, and its narrow end, at
  // 0.7 of halfHeight, sits 1.44 halfHeight back against dir.
  Poly(cr, {{x - dir * depth * 1.6, y - halfHeight * 0.7}, {x, y - halfHeight}, {x, y + halfHeight},
            {x - dir * depth * 1.6, y + halfHeight * 0.7}});
  SetLinear(cr, 0, y - halfHeight, 0, y + halfHeight,
            {{0, Hex(0xc8d0dc)}, {0.35, Hex(0x6a727e)}, {1, Hex(0x1e2228)}});
  cairo_fill_preserve(cr);
  SetSource(cr, Hex(0x0a0c10));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // Hot opening.
  cairo_save(cr);
  // The ellipse is built under a temporary translate and scale. Restore brings the matrix back but
  // keeps the path, because Cairo stores paths in device space, so the radial gradient below is in
  // unscaled coordinates. Its width is at least 1.2, so small nozzles still show an opening.
  cairo_translate(cr, x - dir * 0.5, y);
  cairo_scale(cr, std::max(1.2, halfHeight * 0.3), halfHeight * 0.8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  SetRadial(cr, x, y, 0, halfHeight,
            {{0, Mix(glow, Hex(0xffffff), 0.7)}, {0.5, glow}, {1, Mix(glow, Hex(0x200800), 0.6)}});
  cairo_fill(cr);
  cairo_restore(cr);
}

void Rivets(cairo_t* cr, double x0, double y0, double x1, double y1, int count) {
  for (int i = 0; i < count; ++i) {
    // A single rivet goes at the midpoint. Otherwise t steps evenly from 0 to 1, so count 3 from x
    // 0 to 10 puts rivets at 0, 5 and 10. A count of 0 or less draws nothing.
    const double t = count == 1 ? 0.5 : i / double(count - 1);
    const double x = x0 + (x1 - x0) * t, y = y0 + (y1 - y0) * t;
    FillRect(cr, Hex(0x06080c, 0.6), std::floor(x), std::floor(y) + 1, 1, 1);
    FillRect(cr, Hex(0xffffff, 0.45), std::floor(x), std::floor(y), 1, 1);
  }
}

}  // namespace selvira::assets
