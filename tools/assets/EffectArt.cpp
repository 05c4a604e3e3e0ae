// Engine flames, muzzle flashes, the shield, projectiles and explosions.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Metal.h"

namespace selvira::assets {

namespace {

// Renders animated effect sprites and the pick-up capsules: engine fire, muzzle flashes, the
// shield crescent, laser, plasma and rail shots, a rocket, two kinds of explosion and the bonus
// icons. Noise-driven effects fill every pixel through Shade, which evaluates a colour-and-alpha
// function at each pixel centre and writes premultiplied words straight into the canvas rows;
// cairo glows, rings and debris are drawn over that afterwards. Frame-indexed functions derive
// size, brightness and noise offsets from the frame number, and Strip renders a run of frames side
// by side into one sheet.
uint32_t PackPremul(TColor c, double a) {
  // Alpha is clamped first, then each colour channel is scaled by it into premultiplied form: red
  // 1.0 at alpha 0.5 gives an alpha byte of lround(127.5) = 128 and a red byte of 128.
  a = std::clamp(a, 0.0, 1.0);
  auto ch = [&](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * a * 255)); };
  // Packs alpha, red, green and blue from the high byte down.
  return (uint32_t(std::lround(a * 255)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Per-pixel painter: f(x, y) returns colour and alpha.
template <class F>
void Shade(TCanvas& canvas, F f) {
  // Flush before and MarkDirty after bracket the raw row writes, as cairo requires around direct
  // access to surface memory. Every pixel is overwritten, so Shade must run before any cairo
  // drawing on the canvas; each caller here calls it first.
  canvas.Flush();
  for (int y = 0; y < canvas.Height(); ++y) {
    uint32_t* row = canvas.Row(y);
    for (int x = 0; x < canvas.Width(); ++x) {
      // Adding 0.5 evaluates f at the pixel centre.
      TColor c = f(x + 0.5, y + 0.5);
      row[x] = PackPremul(c, c.a);
    }
  }
  canvas.MarkDirty();
}

double Smooth(double e0, double e1, double x) {
  // Smoothstep: 0 at or below e0, 1 at or above e1, eased between; x halfway gives t 0.5 and a
  // result of 0.5.
  const double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Heat ramp: 0 smoke-red .. 1 white.
TColor Heat(double t) {
  // Four linear segments; t 0.45, for example, lies halfway through the second and gives an even
  // mix of its two colours.
  t = std::clamp(t, 0.0, 1.0);
  if (t < 0.3) return Mix(Hex(0x6a1206), Hex(0xd8400c), t / 0.3);
  if (t < 0.6) return Mix(Hex(0xd8400c), Hex(0xffa020), (t - 0.3) / 0.3);
  if (t < 0.85) return Mix(Hex(0xffa020), Hex(0xffe890), (t - 0.6) / 0.25);
  return Mix(Hex(0xffe890), Hex(0xffffff), (t - 0.85) / 0.15);
}

}  // namespace

TCanvas DrawEngineFire(int frame) {
  constexpr int S = 64;
  TCanvas c(S, S);
  // frame & 3 cycles the four length and half-width pairs, so frames 4 and up repeat the shapes
  // while the noise seed and offsets keep changing.
  static const double lengths[] = {26, 21, 24, 19};
  static const double widths[] = {5.0, 4.4, 5.4, 4.6};
  const double len = lengths[frame & 3], half = widths[frame & 3];
  TNoise n(0xf1a3 + frame);
  // baseX is the nozzle mouth and the flame extends leftward from it; axis is the flame's centre
  // row.
  constexpr double baseX = 28.5, axis = 33.5;
  Shade(c, [&](double x, double y) -> TColor {
    // Columns right of the nozzle stay transparent.
    if (x > 29.5) return {0, 0, 0, 0};
    const double u = (baseX - x) / len;  // 0 at the nozzle, 1 at the tip
    // Pixels behind the nozzle or beyond 1.3 flame lengths stay empty.
    if (u < -0.05 || u > 1.3) return {0, 0, 0, 0};
    const double wobble = (n.At(u * 5, frame * 3.7) - 0.5) * 1.6;
    // The width tapers with u²: half + 0.6 at the nozzle, falling at u 1 to half × 0.15 + 0.6,
    // about 1.35 for half 5.
    const double width = half * std::max(0.0, 1 - u * u * 0.85) + 0.6;
    // The centreline bends by the noise wobble, more toward the tip because the offset grows with
    // u.
    const double d = std::abs(y - axis - wobble * u) / width;
    const double flick = 0.85 + 0.3 * n.At(u * 9 + frame * 2.1, y * 0.3);
    // Heat peaks on the axis at the nozzle: u 0 and d 0 give 1.2 × flick, at least 1.02, which
    // selects the white end of the ramp.
    const double heat = (1 - u) * (1.2 - d) * flick;
    // Alpha fades across the edge, d from about 0.7 to 1.15, and across the tip, u from about 0.82
    // to 1.15.
    const double a = std::clamp((1.15 - d) * 2.2, 0.0, 1.0) * std::clamp((1.15 - u) * 3, 0.0, 1.0);
    TColor col = heat > 0.75 ? Mix(Hex(0xfff0c0), Hex(0xffffff), (heat - 0.75) * 3)
                             : heat > 0.35 ? Mix(Hex(0xff9a20), Hex(0xfff0c0), (heat - 0.35) / 0.4)
                                           : Mix(Hex(0xc02808), Hex(0xff9a20), heat / 0.35);
    col.a = a;
    return col;
  });
  // A soft orange halo around the jet, still cut at the nozzle.
  Glow(c, 4, 0.7, [&](cairo_t* g) {
    // An ellipse centred 45% of the way along the flame, spanning its length and 0.9 of its
    // half-width; the DEST_OVER operator puts it behind the jet already painted.
    SetSource(g, Hex(0xff6010, 0.8));
    cairo_save(g);
    cairo_translate(g, baseX - len * 0.45, axis);
    cairo_scale(g, len * 0.5, half * 0.9);
    cairo_arc(g, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(g);
    cairo_fill(g);
  }, CAIRO_OPERATOR_DEST_OVER);
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  // CLEAR wipes columns 30 onward, removing any halo that spread past the nozzle.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_rectangle(cr, 30, 0, S - 30, S);
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

TCanvas DrawMuzzleFlash(bool plasma, int frame) {
  constexpr int S = 64;
  TCanvas c(S, S);
  const double cx = 34, cy = 32;
  static const double scale[] = {1.0, 1.15, 0.85, 0.55};
  static const double bright[] = {1.0, 0.9, 0.7, 0.45};
  // Four frames: the flash swells to 1.15 at frame 1, then shrinks to 0.55 while dimming to 0.45.
  const double k = scale[frame & 3], b = bright[frame & 3];
  const TColor outer = plasma ? Hex(0x20e0a0) : Hex(0xff2a1a);
  const TColor inner = plasma ? Hex(0xb0fff0) : Hex(0xffd0a0);
  // Rays: a long one forward, two diagonals, two short ones back.
  struct TRay {
    double Angle, Length, Width;
  };
  const TRay rays[] = {{0, 24, 4}, {-0.45, 15, 3}, {0.45, 15, 3}, {-1.5, 8, 2.5}, {1.5, 8, 2.5},
                       {M_PI, 6, 2.5}};
  // Each ray is a triangle from w either side of (cx, cy) to its tip; angle 0 points right and
  // negative angles point up, since y grows downward.
  auto drawRays = [&](cairo_t* g, double widthScale, TColor color) {
    for (const TRay& r : rays) {
      const double len = r.Length * k, w = r.Width * widthScale * k;
      const double ex = cx + std::cos(r.Angle) * len, ey = cy + std::sin(r.Angle) * len;
      // (nx, ny) is the ray direction turned a quarter turn and scaled to w.
      const double nx = -std::sin(r.Angle) * w, ny = std::cos(r.Angle) * w;
      Poly(g, {{cx + nx, cy + ny}, {ex, ey}, {cx - nx, cy - ny}});
      SetSource(g, color);
      cairo_fill(g);
    }
  };
  // The glow uses rays 1.6 times wider plus a disc; sharper rays at full and 0.45 width, then a
  // radial core, are stacked on top of it.
  Glow(c, 5, 1.2 * b, [&](cairo_t* g) {
    drawRays(g, 1.6, WithAlpha(outer, 0.9));
    SetSource(g, WithAlpha(outer, 0.9));
    cairo_arc(g, cx, cy, 9 * k, 0, 2 * M_PI);
    cairo_fill(g);
  });
  cairo_t* cr = c.Cr();
  drawRays(cr, 1.0, WithAlpha(Mix(outer, inner, 0.4), b));
  drawRays(cr, 0.45, WithAlpha(Hex(0xffffff), b));
  // The core goes from white through the inner colour to a transparent outer colour at radius 7k.
  SetRadial(cr, cx, cy, 0, 7 * k, {{0, Hex(0xffffff, 1)}, {0.4, WithAlpha(inner, 1)}, {1, WithAlpha(outer, 0)}});
  cairo_arc(cr, cx, cy, 7 * k, 0, 2 * M_PI);
  cairo_fill(cr);
  return c;
}

TCanvas DrawPlayerShield() {
  TCanvas c(40, 58);
  cairo_t* cr = c.Cr();
  // A crescent bulging right: two arcs of one centre left of the picture.
  auto arc = [](cairo_t* g, double r) {
    // Centre (-26, 29), radius 58: the rightmost point is x 32 on row 29, and the ends at ±0.86
    // rad reach rows 29 ± 44, beyond the 58-row canvas, so the canvas edges cut them off.
    cairo_arc(g, -26, 29, r, -0.86, 0.86);
  };
  Glow(c, 4, 1.4, [&](cairo_t* g) {
    cairo_set_line_width(g, 5);
    SetSource(g, Hex(0x30d8ff, 0.9));
    arc(g, 58);
    cairo_stroke(g);
  });
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 3);
  SetSource(cr, Hex(0x40e8ff));
  arc(cr, 58);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 1.2);
  SetSource(cr, Hex(0xe8ffff));
  arc(cr, 58);
  cairo_stroke(cr);
  // Inner dotted shell (dither instead of alpha).
  SetSource(cr, Hex(0x60c8ff));
  for (int i = 0; i < 15; ++i) {
    const double a = -0.8 + 1.6 * i / 14.0;
    const double x = -26 + 51 * std::cos(a), y = 29 + 51 * std::sin(a);
    // floor snaps each 2 by 2 dot to whole pixels; the 15 dots at radius 51 between -0.8 and 0.8
    // rad build one path that is filled once.
    cairo_rectangle(cr, std::floor(x), std::floor(y), 2, 2);
  }
  cairo_fill(cr);
  return c;
}

TCanvas DrawLaserBullet() {
  TCanvas c(25, 5);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 0, 0, 25, 5, 2.5);
  // The vertical ramp darkens the top and bottom edges; the inner core uses a horizontal ramp,
  // brightest at the middle.
  SetLinear(cr, 0, 0, 0, 5, {{0, Hex(0xa00810)}, {0.5, Hex(0xff4030)}, {1, Hex(0xa00810)}});
  cairo_fill(cr);
  RoundedRect(cr, 2, 1.5, 21, 2, 1);
  SetLinear(cr, 0, 0, 25, 0, {{0, Hex(0xffb0a0)}, {0.5, Hex(0xffffff)}, {1, Hex(0xffb0a0)}});
  cairo_fill(cr);
  return c;
}

TCanvas DrawPlasmaBall(int frame) {
  constexpr int S = 64;
  TCanvas c(S, S);
  // A six-frame cycle: frame 6 would return to frame 0's phase.
  const double phase = frame / 6.0 * 2 * M_PI;
  // The core radius swings between 10.2 and 12.8 and the glow between 16.5 and 21.5, out of step
  // by 0.8 rad.
  const double core = 11.5 + 1.3 * std::sin(phase);
  const double glow = 19 + 2.5 * std::sin(phase + 0.8);
  TNoise n(0x9a5);
  Shade(c, [&](double x, double y) -> TColor {
    const double dx = x - 32, dy = y - 32, r = std::hypot(dx, dy);
    // Past radius 22 the pixel stays empty.
    if (r > 22) return {0, 0, 0, 0};
    const double ang = std::atan2(dy, dx);
    // swirl samples noise on a circle turned by half the phase, so the pattern rotates from frame
    // to frame.
    const double swirl = n.At(std::cos(ang + phase * 0.5) * 2 + r * 0.25, std::sin(ang + phase * 0.5) * 2 + frame * 0.5);
    if (r < core) {
      const double t = r / core;
      TColor col = Mix(Hex(0xffffff), Hex(0x50ffc8), std::pow(t, 1.6));
      col = Mix(col, Hex(0x10c0a0), swirl * t * 0.6);
      col.a = 1;
      return col;
    }
    // The halo is drawn opaque, darkening outward, so the colour key leaves it whole.
    const double t = (r - core) / (glow - core);
    const double edge = 0.8 + (swirl - 0.5) * 0.5;
    TColor col = Mix(Hex(0x40f8d0), Hex(0x0a4650), std::clamp(std::pow(t / edge, 0.8), 0.0, 1.0));
    // Halo alpha is only 1 or 0; the boundary lies where t reaches edge, which noise moves around
    // 0.8 of the way from core to glow.
    col.a = t < edge ? 1.0 : 0.0;
    return col;
  });
  return c;
}

TCanvas DrawRocket() {
  TCanvas c(46, 14);
  cairo_t* cr = c.Cr();
  // The rocket is 46 by 14 with its nose pointing right on row 7; MiniRocket uses these
  // dimensions.
  const TMetal grey{Hex(0xe8ecf0), Hex(0x98a0aa), Hex(0x3a4048)};
  const TMetal red{Hex(0xff7060), Hex(0xc01818), Hex(0x480808)};
  // Tail fins.
  Hull(c, [](cairo_t* p) { Poly(p, {{1, 0.5}, {8, 0.5}, {14, 5}, {4, 5}}); }, 0.5, 5, red, 0.8, 101);
  Hull(c, [](cairo_t* p) { Poly(p, {{1, 13.5}, {8, 13.5}, {14, 9}, {4, 9}}); }, 9, 13.5, red, 0.8, 102);
  // Body and nose cone on row 7.
  Hull(c, [](cairo_t* p) { RoundedRect(p, 3, 4, 32, 6, 1.5); }, 4, 10, grey, 0.8, 103);
  Hull(c, [](cairo_t* p) {
    cairo_move_to(p, 34, 4);
    cairo_curve_to(p, 40, 4, 44, 6, 45.5, 7);
    cairo_curve_to(p, 44, 8, 40, 10, 34, 10);
    cairo_close_path(p);
  }, 4, 10, red, 0.8, 104);
  // A dark band, a yellow band and a dark exhaust stub at the tail.
  FillRect(cr, Hex(0x1a1e24), 20, 4.5, 1, 5);
  FillRect(cr, Hex(0xe0b020), 24, 4.5, 3, 5);
  FillRect(cr, Hex(0x2a2e34), 0, 5, 3, 4);
  return c;
}

TCanvas DrawRailHead() {
  TCanvas c(40, 8);
  cairo_t* cr = c.Cr();
  // Same beam as the body, tapering into a bright tip on the right.
  TCanvas body = DrawRailBody();
  // Starts from a full copy of the body tile so the head's left part matches the beam.
  cairo_set_source_surface(cr, body.Surface(), 0, 0);
  cairo_paint(cr);
  // The radial source is set before the scale, so it stays round while the filled ellipse is
  // squashed to 0.68 of its height.
  SetRadial(cr, 35, 4, 0, 6, {{0, Hex(0xffffff)}, {0.5, Hex(0xa0e0ff)}, {1, Hex(0x4080ff, 0)}});
  cairo_save(cr);
  cairo_translate(cr, 35, 4);
  cairo_scale(cr, 1.0, 0.68);
  cairo_arc(cr, 0, 0, 5.8, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  FillRect(cr, Hex(0xffffff), 30, 3, 10, 2);
  return c;
}

TCanvas DrawRailBody() {
  constexpr int W = 40, H = 8;
  TCanvas c(W, H);
  Shade(c, [&](double x, double y) -> TColor {
    // Two intertwined sine filaments around a white core; whole cycles per tile.
    const double axis = 4.0;
    // Two sine cycles across W give equal values at the tile's left and right edges, so tiles
    // repeat without a seam; f2 mirrors f1 about row 4.
    const double f1 = axis + 2.2 * std::sin(2 * M_PI * x / W * 2);
    const double f2 = axis - 2.2 * std::sin(2 * M_PI * x / W * 2);
    const double dCore = std::abs(y - axis);
    const double dFil = std::min(std::abs(y - f1), std::abs(y - f2));
    TColor col = Hex(0x2060ff);
    // Base alpha varies by 0.55 ± 0.105 over four cycles.
    double a = 0.55 + 0.35 * std::cos(2 * M_PI * x / W * 4) * 0.3;
    if (dFil < 1.0) {
      col = Hex(0x80c8ff);
      a = 1;
    }
    // Core pixels within 1 of row 4 are white; in the next band only the base blue, red 0x20 or
    // about 0.13, fails col.r < 0.5, while the filament colour, 0x80 or about 0.502, passes, so
    // filament pixels keep their colour there.
    if (dCore < 1.0) {
      col = Hex(0xffffff);
      a = 1;
    } else if (dCore < 2.0 && col.r < 0.5) {
      col = Hex(0x60a8ff);
      a = 0.9;
    }
    // Far from the core and off the filaments alpha drops to 0.3.
    if (dCore > 3.4 && dFil > 0.8) a = 0.3;
    col.a = a;
    return col;
  });
  return c;
}

TCanvas DrawExplosion(int frame) {
  constexpr int S = 80;
  TCanvas c(S, S);
  // t runs from 0 to 1 over frames 0 to 7; the radius table levels off at 38, just inside the
  // canvas's half-width of 40.
  const double t = frame / 7.0;
  static const double radius[] = {15, 21, 27, 32, 35, 37, 38, 38};
  const double R = radius[frame & 7];
  TNoise n(0xe8), smoke(0x5e);
  const bool late = frame >= 6;
  Shade(c, [&](double x, double y) -> TColor {
    const double dx = x - 40, dy = y - 40, r = std::hypot(dx, dy);
    const double ang = std::atan2(dy, dx);
    // Boundary noise in polar coordinates (periodic around the circle).
    const double ca = std::cos(ang) * 2.5, sa = std::sin(ang) * 2.5;
    // The angle enters through its cosine and sine, so the noisy edge stays continuous where atan2
    // wraps from π to -π.
    const double edge = R * (0.78 + 0.35 * n.Fbm(ca + 5, sa + 5 + frame * 0.7, 3));
    if (r > edge) return {0, 0, 0, 0};
    const double u = r / edge;
    const double turb = n.Fbm(dx / 7.0 + frame * 0.9, dy / 7.0, 4);
    // Temperature falls with radius and with time; turbulence breaks it up.
    double heat = (1.05 - u * 0.9) * (1.15 - t * 0.95) + (turb - 0.5) * 0.7;
    // At the centre of frame 0, u 0 and t 0 give 1.05 × 1.15 ≈ 1.21 before turbulence, plus 0.5
    // here, so the core maps to white.
    if (frame == 0) heat += 0.5;
    // From frame 3 the soot blend below weighs (u - 0.7) × 3 × (t - 0.2): at the rim of frame 3, t
    // ≈ 0.43, that is 0.3 × 3 × 0.23 ≈ 0.21, growing with t and capped at 0.8.
    TColor col = Heat(heat);
    // Darker, sooty rim in the later frames.
    if (frame >= 3) col = Mix(col, Hex(0x2a1a18), std::clamp((u - 0.7) * 3 * (t - 0.2), 0.0, 0.8));
    // Late frames cool into smoke and break up into puffs.
    static const double holes[] = {0, 0, 0, 0, 0.2, 0.34, 0.46, 0.55};
    // Larger, rounder puffs once the fire has gone.
    const double s = late ? smoke.Fbm(dx / 13.0 + frame * 0.4, dy / 13.0, 3)
                          : smoke.Fbm(dx / 8.0 + frame * 0.6, dy / 8.0, 4);
    // keep eases from 0 to 1 as s crosses holes[frame] to holes[frame] + 0.12; frames 0 to 3 keep
    // every pixel, and frame 7 keeps pixels only where s exceeds 0.55, fully from 0.67.
    const double keep = holes[frame & 7] > 0 ? Smooth(holes[frame & 7], holes[frame & 7] + 0.12, s) : 1.0;
    if (late) {
      // Puffs lit from the upper left.
      const double lit = std::clamp(0.5 - (dx + dy) / 90.0 + (s - 0.55) * 1.5, 0.0, 1.0);
      TColor smokeCol = Mix(Hex(0x3a3034), Hex(0x9a8c84), lit * (1 - u * 0.5));
      // Frame 7 is pure smoke; frame 6 lets up to 0.6 of the hot colour show where heat exceeds
      // 0.2.
      col = Mix(smokeCol, col, frame == 6 ? std::clamp((heat - 0.2) * 2, 0.0, 0.6) : 0.0);
    }
    // Alpha stays full except in the outer sixth of the radius, where it falls to 0 at the edge.
    const double a = std::clamp((1 - u) * 6, 0.0, 1.0) * keep;
    col.a = a;
    return col;
  });
  cairo_t* cr = c.Cr();
  // Glow halo in the bright frames.
  if (frame <= 4) {
    // Strength falls 0.8, 0.65, ... 0.2 over frames 0 to 4; DEST_OVER keeps the halo under the
    // fireball.
    Glow(c, 6, 0.8 - frame * 0.15, [&](cairo_t* g) {
      SetSource(g, Hex(0xff9020, 0.9));
      cairo_arc(g, 40, 40, R * 0.9, 0, 2 * M_PI);
      cairo_fill(g);
    }, CAIRO_OPERATOR_DEST_OVER);
  }
  // A thin shock ring racing ahead of the fireball in the first frames, frayed by noise.
  if (frame >= 1 && frame <= 2) {
    // Frame 1: 21 + 5 + 4 = 30; frame 2: 27 + 5 + 8 = 40, capped at 38.
    const double ringR = std::min(38.0, R + 5 + frame * 4);
    TRandom ringRnd(0x51c + frame);
    SetSource(cr, Mix(Hex(0xffe8b0), Hex(0xff9a50), (frame - 1) * 0.6));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int k = 0; k < 40; ++k) {
      // Forty slots of π/20 cover the circle; each arc fills half to all of its slot and about a
      // quarter of slots are skipped. Skipped slots consume fewer random draws, so changing the
      // skip test shifts every later arc.
      const double a0 = k * M_PI / 20, a1 = a0 + M_PI / 20 * ringRnd.Range(0.5, 1.0);
      if (ringRnd.Uniform() < 0.25) continue;
      cairo_set_line_width(cr, ringRnd.Range(1.2, 2.4) - frame * 0.3);
      cairo_arc(cr, 40, 40, ringR + ringRnd.Range(-1.5, 1.5), a0, a1);
      cairo_stroke(cr);
    }
  }
  // Debris flying outward: the same pieces at growing radius.
  TRandom rnd(0xdeb);
  for (int i = 0; i < 14; ++i) {
    // Both values are drawn before any continue, so piece i keeps the same angle and speed in
    // every frame and only its distance grows.
    const double a = rnd.Range(0, 2 * M_PI), speed = rnd.Range(0.6, 1.0);
    const double dist = 8 + speed * 36 * std::min(1.0, (frame + 0.5) / 6.0);
    // On frame 3 a piece at speed 1 sits at 8 + 36 × 3.5/6 = 29; pieces past 39, and every piece
    // on frame 0, are skipped.
    if (frame == 0 || dist > 39) continue;
    const double x = 40 + std::cos(a) * dist, y = 40 + std::sin(a) * dist;
    // Even pieces are sparks with a 4-pixel tail, shown up to frame 5; odd ones are chunks turned
    // by a + frame so they tumble.
    const bool spark = i % 2 == 0;
    if (spark) {
      if (frame > 5) continue;
      const double tail = 4;
      cairo_set_line_width(cr, 1.6);
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      SetLinear(cr, x - std::cos(a) * tail, y - std::sin(a) * tail, x, y, {{0, Hex(0xff8020, 0)}, {1, Hex(0xffffa0)}});
      cairo_move_to(cr, x - std::cos(a) * tail, y - std::sin(a) * tail);
      cairo_line_to(cr, x, y);
      cairo_stroke(cr);
    } else {
      SetSource(cr, frame < 4 ? Hex(0x5a4030) : Hex(0x3a3030));
      cairo_save(cr);
      cairo_translate(cr, x, y);
      cairo_rotate(cr, a + frame);
      cairo_rectangle(cr, -1.5, -1, 3, 2);
      cairo_restore(cr);
      cairo_fill(cr);
    }
  }
  return c;
}

TCanvas DrawPlasmaExplosion(int frame) {
  constexpr int S = 64;
  TCanvas c(S, S);
  // Six frames: the ring radius grows from 8 to 28 while its thickness shrinks from 7 to 3.5.
  const double t = frame / 5.0;
  const double ringR = 8 + t * 20, thick = 7 - t * 3.5;
  TNoise n(0x9e);
  Shade(c, [&](double x, double y) -> TColor {
    const double dx = x - 32, dy = y - 32, r = std::hypot(dx, dy);
    const double ang = std::atan2(dy, dx);
    // Noise sampled on a circle around the angle makes the ring wobble without a break where the
    // angle wraps.
    const double wob = (n.At(std::cos(ang) * 3 + 7, std::sin(ang) * 3 + frame, 0) - 0.5) * 4;
    const double d = std::abs(r - ringR - wob);
    // The ring frays into sparks as it thins out.
    const double fray = frame >= 3 ? n.At(ang * 6 / M_PI + 20, frame * 2.0, 12) : 1.0;
    // Alpha is full while d is below about 0.375 of thick and fades to 0 at thick; from frame 3
    // the fray noise blanks arcs of the ring wherever it is 0.35 or less.
    double a = std::clamp((thick - d) / thick * 1.6, 0.0, 1.0) * (1.1 - t * 0.5) * (fray > 0.35 ? 1.0 : 0.0);
    TColor col = Mix(Hex(0xe0fff8), Hex(0x20d0a0), std::clamp(d / thick + t * 0.4, 0.0, 1.0));
    // Fading core in the first frames.
    if (r < ringR && frame < 3) {
      // Frames 0 to 2 fill the inside with a core that fades with radius and frame; it replaces
      // the ring's colour only where it is brighter.
      const double ca = (1 - r / ringR) * (1 - frame / 3.0);
      if (ca > a) {
        a = ca;
        col = Mix(Hex(0x60ffd0), Hex(0xffffff), ca);
      }
    }
    col.a = a;
    return col;
  });
  cairo_t* cr = c.Cr();
  TRandom rnd(0x5a);
  for (int i = 0; i < 10; ++i) {
    // Sparks start 2 pixels outside the ring and spread outward with t; any beyond radius 30 are
    // skipped.
    const double a = rnd.Range(0, 2 * M_PI), d = ringR + 2 + rnd.Range(0, 6) * t;
    if (d > 30) continue;
    SetSource(cr, Hex(0xb0ffe8, 1 - t * 0.6));
    cairo_arc(cr, 32 + std::cos(a) * d, 32 + std::sin(a) * d, 1.2, 0, 2 * M_PI);
    cairo_fill(cr);
  }
  return c;
}

// --- pick-ups ------------------------------------------------------------------------------

namespace {

// A red capsule with a white core, centred vertically on y and running from x to x + len.
void Bolt(cairo_t* cr, double x, double y, double len) {
  RoundedRect(cr, x, y - 2, len, 4, 2);
  SetSource(cr, Hex(0xff3020));
  cairo_fill(cr);
  RoundedRect(cr, x + 1.5, y - 0.8, len - 3, 1.6, 0.8);
  SetSource(cr, Hex(0xffffff));
  cairo_fill(cr);
}

void Ball(cairo_t* cr, double x, double y, double r) {
  SetRadial(cr, x, y, 0, r, {{0, Hex(0xffffff)}, {0.45, Hex(0x70ffd0)}, {1, Hex(0x10a080)}});
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
}

// Scales the 46 by 14 rocket to len pixels wide; the offset len × 14/46/2 centres it on y, 3.5 for
// len 23.
void MiniRocket(TCanvas& c, double x, double y, double len) {
  cairo_t* cr = c.Cr();
  TCanvas r = DrawRocket();
  cairo_save(cr);
  cairo_translate(cr, x, y - len * 14 / 46 / 2);
  cairo_scale(cr, len / 46, len / 46);
  cairo_set_source_surface(cr, r.Surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

// Every badge goes at (31, 32), toward the lower right of the 40-pixel icon.
void Badge(TCanvas& c, const std::string& text) {
  const TFont f{"DejaVu Sans Condensed", 11, true};
  Caption(c, text, f, 31, 32, {Hex(0xffffff), Hex(0xffe080), Hex(0x100808, 0.95), 1.6}, 0);
}

}  // namespace

// kind selects both the shell colour and the emblem drawn in the window.
TCanvas DrawBonus(int kind) {
  constexpr int S = 40;
  TCanvas c(S, S);
  cairo_t* cr = c.Cr();
  // Family colours in pick-up order.
  static const uint32_t family[] = {0xe02828, 0x20c070, 0xf08020, 0x3070ff, 0x20d0e0,
                                    0xe0c020, 0xf0a0c0, 0xe02828, 0x20c070, 0xf08020};
  // kind % 10 picks the colour; entries 7 to 9 repeat 0 to 2, so each doubled pick-up shares its
  // single version's colour.
  const TColor col = Hex(family[kind % 10]);
  // Outer glow, metal rim, glossy coloured shell.
  Glow(c, 3, 0.9, [&](cairo_t* g) {
    RoundedRect(g, 3, 3, 34, 34, 11);
    SetSource(g, WithAlpha(col, 0.9));
    cairo_fill(g);
  });
  // A metal rim, then the shell inset 2.5 inside it, then a dark emblem window inset again.
  RoundedRect(cr, 2.5, 2.5, 35, 35, 12);
  SetLinear(cr, 0, 2, 0, 38, {{0, Hex(0xf0f4f8)}, {0.5, Hex(0x7a8494)}, {1, Hex(0x2a3038)}});
  cairo_fill(cr);
  RoundedRect(cr, 5, 5, 30, 30, 9.5);
  // The inner circle of the shell's ramp sits at (15, 12), up and left of centre, so the shell is
  // lit from the upper left.
  SetRadial2(cr, 15, 12, 2, 20, 20, 22,
             {{0, Mix(col, Hex(0xffffff), 0.55)}, {0.5, col}, {1, Mix(col, Hex(0x000000), 0.7)}});
  cairo_fill(cr);
  if (kind == 5) {
    // Hazard stripes for the bomb capsule.
    cairo_save(cr);
    RoundedRect(cr, 5, 5, 30, 30, 9.5);
    cairo_clip(cr);
    SetSource(cr, Hex(0x141008, 0.55));
    // Bars lean 40 pixels right over the 40-pixel height, so starting at x -30 lets them reach the
    // shell's left side too.
    for (double x = -30; x < 40; x += 9) {
      Poly(cr, {{x, 40}, {x + 4, 40}, {x + 44, 0}, {x + 40, 0}});
      cairo_fill(cr);
    }
    cairo_restore(cr);
  }
  // Dark window for the emblem.
  RoundedRect(cr, 8, 8, 24, 24, 7);
  SetSource(cr, Hex(0x0a0e18, 0.78));
  cairo_fill(cr);
  // Kinds 7, 8 and 9 draw two or three copies of the emblems of kinds 0, 1 and 2 with a badge; any
  // other kind leaves the window empty.
  switch (kind) {
    case 0: Bolt(cr, 10, 20, 20); break;
    case 7:
      Bolt(cr, 9, 15, 16);
      Bolt(cr, 9, 22, 16);
      Badge(c, "2x");
      break;
    case 1: Ball(cr, 20, 20, 7.5); break;
    case 8:
      Ball(cr, 14, 14, 4.2);
      Ball(cr, 22, 14, 4.2);
      Ball(cr, 14, 23, 4.2);
      Badge(c, "3x");
      break;
    case 2: MiniRocket(c, 9, 20, 23); break;
    case 9:
      MiniRocket(c, 9, 15, 17);
      MiniRocket(c, 9, 23, 17);
      Badge(c, "2x");
      break;
    case 3:
      FillRect(cr, Hex(0x4080ff), 9, 18, 22, 4);
      FillRect(cr, Hex(0xffffff), 9, 19.3, 22, 1.4);
      Lamp(c, 29, 20, 2.6, Hex(0x90d0ff), 0.6);
      break;
    case 4:
      cairo_set_line_width(cr, 3);
      SetSource(cr, Hex(0x60f0ff));
      cairo_arc(cr, 8, 20, 14, -0.9, 0.9);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 1.2);
      SetSource(cr, Hex(0xffffff));
      cairo_arc(cr, 8, 20, 14, -0.9, 0.9);
      cairo_stroke(cr);
      SetSource(cr, Hex(0x90a8c8));
      Poly(cr, {{11, 17}, {17, 18.5}, {17, 21.5}, {11, 23}});
      cairo_fill(cr);
      break;
    case 5: {
      // Bomb with a burst.
      for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4 + 0.2;
        Poly(cr, {{20 + std::cos(a - 0.2) * 6, 21 + std::sin(a - 0.2) * 6},
                  {20 + std::cos(a) * 11.5, 21 + std::sin(a) * 11.5},
                  {20 + std::cos(a + 0.2) * 6, 21 + std::sin(a + 0.2) * 6}});
        SetSource(cr, Hex(0xffc020));
        cairo_fill(cr);
      }
      SetRadial2(cr, 17, 18, 1, 20, 21, 7, {{0, Hex(0x8a8a9a)}, {1, Hex(0x141418)}});
      cairo_arc(cr, 20, 21, 6.5, 0, 2 * M_PI);
      cairo_fill(cr);
      FillRect(cr, Hex(0xffe0a0), 19, 12, 2, 3);
      break;
    }
    case 6: {
      TCanvas ship = DrawPlayer(0);
      cairo_save(cr);
      cairo_translate(cr, 9, 10);
      // 22/108 scales the 108-wide fighter to 22 pixels; the extra 1.2 vertical stretch makes its
      // 46 rows about 11.2.
      cairo_scale(cr, 22.0 / 108, 22.0 / 108 * 1.2);
      cairo_set_source_surface(cr, ship.Surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      Caption(c, "+1", {"DejaVu Sans Condensed", 12, true}, 20, 26, {Hex(0xffffff), Hex(0xffb0d0), Hex(0x180810, 0.95), 1.6});
      break;
    }
    default: break;
  }
  // Gloss highlight across the top of the shell.
  cairo_save(cr);
  // The gloss is clipped to the shell so it stays off the rim, and it is drawn after the emblem so
  // it covers that too.
  RoundedRect(cr, 5, 5, 30, 30, 9.5);
  cairo_clip(cr);
  SetLinear(cr, 0, 5, 0, 16, {{0, Hex(0xffffff, 0.45)}, {1, Hex(0xffffff, 0.0)}});
  cairo_save(cr);
  cairo_translate(cr, 20, 4);
  cairo_scale(cr, 14, 8);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_restore(cr);
  return c;
}

// Each frame is placed at i times the first frame's width, so every frame must share frame 0's
// size; frame 0 is always rendered, and frames 1 to count - 1 follow it.
TCanvas Strip(int count, const std::function<TCanvas(int)>& frame) {
  TCanvas first = frame(0);
  TCanvas out(first.Width() * count, first.Height());
  out.Paint(first, 0, 0);
  for (int i = 1; i < count; ++i) out.Paint(frame(i), double(i) * first.Width(), 0);
  return out;
}

}  // namespace selvira::assets
