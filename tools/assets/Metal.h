#pragma once
// Shading recipes shared by the ship, craft and turret pictures: gradient metal
// hulls with a specular band and an outline, panel seams, lamps, glass and nozzles.
#include <functional>

#include "Painter.h"

namespace selvira::assets {

using TPath = std::function<void(cairo_t*)>;

struct TMetal {
  TColor Light, Mid, Dark;
  TColor Outline = Hex(0x0c0e14);
};

// Fills the path with a vertical metal gradient between y0 and y1, a soft
// specular band in the upper third, a grain texture and a dark outline.
void Hull(TCanvas& canvas, const TPath& path, double y0, double y1, const TMetal& metal,
          double outline = 1.0, uint64_t grainSeed = 1);
// A recessed seam: a dark line with a light line one pixel below it, clipped to `clip`.
void Seam(cairo_t* cr, double x0, double y0, double x1, double y1, double alpha = 0.55);
// A glowing lamp: halo, coloured disc and a white core.
void Lamp(TCanvas& canvas, double x, double y, double r, TColor color, double halo = 1.0);
// Glass: dark-to-tinted gradient with a bright reflection streak.
void Glass(TCanvas& canvas, const TPath& path, double x0, double y0, double x1, double y1,
           TColor tint);
// A round exhaust nozzle seen from the side at (x, y), opening toward -x (dir -1) or +x (dir 1).
void Nozzle(TCanvas& canvas, double x, double y, double halfHeight, int dir, TColor glow);
// Rivets along a line.
void Rivets(cairo_t* cr, double x0, double y0, double x1, double y1, int count);

}  // namespace selvira::assets
