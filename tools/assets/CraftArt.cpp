// The player's fighter, the enemy craft and the ground turrets.
#include <cmath>
#include <vector>

#include "Art.h"
#include "Metal.h"

namespace selvira::assets {

namespace {

// Draws the player's fighter, a small panel icon of it, six enemy craft and the two-part ground
// turrets, each function returning a fresh TCanvas sized to its sprite. The shared TMetal sets
// give the craft their palettes, each listing three shades from lightest to darkest. Most shapes
// follow one pattern: a path lambda is passed to Hull with the shape's top and bottom rows, then
// the same lambda is replayed into a clip so stripes and bands stay inside the hull, and seams,
// rivets, glass and lamps go on top. Draw order is paint order, so later calls cover earlier ones
// where they overlap.
const TMetal kSilver{Hex(0xdfe8f2), Hex(0x8c9cb0), Hex(0x3a4656)};
const TMetal kBlueSteel{Hex(0x7aa4dc), Hex(0x2f5a9c), Hex(0x142844)};
const TMetal kGunmetal{Hex(0x8a929e), Hex(0x4a525e), Hex(0x1c2028)};
const TMetal kCrimson{Hex(0xf06060), Hex(0xa01822), Hex(0x3a060a)};
const TMetal kBlackHull{Hex(0x6a6c78), Hex(0x2c2e38), Hex(0x101118)};
const TMetal kOlive{Hex(0xb4b888), Hex(0x6a6e44), Hex(0x2a2c18)};
const TMetal kRust{Hex(0xc89a68), Hex(0x7a5230), Hex(0x2e1c10)};
const TMetal kViolet{Hex(0x9c8cc8), Hex(0x4e4478), Hex(0x1a162e)};
const TMetal kSaucer{Hex(0xc8ccd8), Hex(0x6c7486), Hex(0x22262e)};
const TMetal kConcrete{Hex(0x9a968a), Hex(0x5e5a50), Hex(0x25231e)};

}  // namespace

// --- player --------------------------------------------------------------------------------

namespace {

// The fighter at level attitude; the gun and both nozzles are drawn by the caller.
void PlayerBody(TCanvas& c, bool bellyLit) {
  // Draws in the untilted 108 by 46 frame of DrawPlayer; bellyLit, true only for pattern 1, swaps
  // the wing underside to the brighter kBlueSteel shades.
  cairo_t* cr = c.Cr();
  // Swept wing, seen slightly from below: lower hull side.
  Hull(c, [](cairo_t* p) { Poly(p, {{74, 27}, {36, 29}, {16, 41}, {26, 43}, {50, 40}}); }, 27, 43,
       bellyLit ? kBlueSteel : TMetal{Hex(0x5a80b8), Hex(0x23467c), Hex(0x0e1c34)}, 1, 11);
  Seam(cr, 30, 36, 60, 33);
  cairo_set_line_width(cr, 1);
  SetSource(cr, Hex(0xb8d8ff, 0.7));
  cairo_move_to(cr, 36, 29.5);
  cairo_line_to(cr, 17, 41);
  cairo_stroke(cr);
  SetSource(cr, Hex(0xff9a30, 0.9));
  Poly(cr, {{26, 40.5}, {40, 33}, {42, 34}, {29, 41.5}});
  cairo_fill(cr);
  // Pylon under the wing with a missile on its rail.
  Hull(c, [](cairo_t* p) { Poly(p, {{58, 29}, {72, 29}, {70, 32}, {60, 32}}); }, 29, 32, kGunmetal, 1, 12);
  // The missile body lies under the pylon; the red point and the dark tail block are filled after
  // it so they sit over its ends.
  Hull(c, [](cairo_t* p) { RoundedRect(p, 54, 32, 22, 4, 2); }, 32, 36,
       TMetal{Hex(0xf4f6f8), Hex(0xb0b8c2), Hex(0x4a525c)}, 0.8, 18);
  SetSource(cr, Hex(0xd82020));
  Poly(cr, {{72, 32.2}, {76, 33}, {78.5, 34}, {76, 35}, {72, 35.8}});
  cairo_fill(cr);
  SetSource(cr, Hex(0x3a4250));
  Poly(cr, {{54, 31}, {58, 32.5}, {58, 35.5}, {54, 37}});
  cairo_fill(cr);
  // Dorsal engine pod (upper nozzle on row 8) on a fin.
  Hull(c, [](cairo_t* p) { Poly(p, {{20, 13}, {26, 8}, {46, 9}, {40, 14}}); }, 8, 14, kSilver, 1, 13);
  // Pod outline: a flat back at x 12 and a rounded nose reaching x 54 on row 8.5, drawn after the
  // fin so it covers the fin's top.
  Hull(c, [](cairo_t* p) {
    cairo_move_to(p, 12, 4);
    cairo_line_to(p, 40, 3.5);
    cairo_curve_to(p, 50, 4, 54, 7, 54, 8.5);
    cairo_curve_to(p, 54, 10, 50, 12.5, 40, 12.5);
    cairo_line_to(p, 12, 12.5);
    cairo_close_path(p);
  }, 3.5, 12.5, kSilver, 1, 14);
  // The stripe and the red lamp go on after the pod's Hull so its shading does not cover them.
  FillRect(cr, Hex(0x2f6fd0), 22, 6, 20, 2);
  Lamp(c, 52, 8.2, 1.3, Hex(0xff3030), 0.6);
  // Swept strut joining the pod to the fuselage.
  Hull(c, [](cairo_t* p) { Poly(p, {{16, 16}, {22, 10.5}, {40, 10.5}, {50, 16}}); }, 10.5, 16,
       TMetal{Hex(0x8aa4c4), Hex(0x4a6488), Hex(0x1c2a40)}, 1, 17);
  // Fuselage.
  auto fuselage = [](cairo_t* p) {
    cairo_move_to(p, 12, 15);
    cairo_line_to(p, 46, 14);
    cairo_curve_to(p, 60, 12, 66, 10.5, 76, 11);
    cairo_curve_to(p, 88, 12, 98, 17, 106, 21);
    cairo_line_to(p, 106, 24);
    cairo_curve_to(p, 96, 27, 86, 28.5, 70, 29);
    cairo_line_to(p, 30, 30);
    cairo_line_to(p, 12, 24);
    cairo_close_path(p);
  };
  Hull(c, fuselage, 10.5, 30, kSilver, 1, 15);
  cairo_save(cr);
  // cairo_new_path drops any leftover path, so only the replayed fuselage outline becomes the clip
  // region.
  cairo_new_path(cr);
  fuselage(cr);
  cairo_clip(cr);
  // Blue livery stripe along the flank and a darker belly.
  SetSource(cr, Hex(0x2f6fd0, 0.9));
  Poly(cr, {{12, 20}, {92, 20.5}, {100, 22.5}, {92, 24}, {12, 23}});
  cairo_fill(cr);
  FillRect(cr, Hex(0x9ad4ff, 0.8), 14, 20, 76, 0.8);
  // The belly shade ramps from transparent at row 24 to 0.55 alpha at row 30, the fuselage's
  // lowest row.
  SetLinear(cr, 0, 24, 0, 30, {{0, Hex(0x101828, 0.0)}, {1, Hex(0x101828, 0.55)}});
  cairo_rectangle(cr, 0, 24, 108, 8);
  cairo_fill(cr);
  // Restoring ends the clip, so the seams and rivets below can cross the hull outline.
  cairo_restore(cr);
  Seam(cr, 36, 14.5, 36, 28);
  Seam(cr, 56, 13, 56, 28.5);
  Seam(cr, 84, 13.2, 84, 27);
  Rivets(cr, 40, 26, 70, 25.5, 6);
  // Intake under the canopy.
  SetLinear(cr, 0, 24, 0, 28, {{0, Hex(0x05070a)}, {1, Hex(0x2a3038)}});
  Poly(cr, {{46, 24.5}, {62, 24}, {60, 27.5}, {46, 27.5}});
  cairo_fill(cr);
  // Canopy.
  Glass(c, [](cairo_t* p) {
    cairo_move_to(p, 60, 13);
    cairo_curve_to(p, 66, 7.5, 80, 7.5, 90, 14.5);
    cairo_line_to(p, 66, 15);
    cairo_close_path(p);
  }, 60, 8, 90, 15, Hex(0x3aa8e8));
  // Forward rail of the nose.
  Seam(cr, 88, 17.5, 104, 21, 0.5);
}

}  // namespace

// Pattern 1 and 2 give the two tilted poses and any other value the level one; pattern 1 alone
// also lights the wing underside.
TCanvas DrawPlayer(int pattern) {
  constexpr int W = 108, H = 46;
  // The body goes on its own canvas so it can be painted rotated as one image.
  TCanvas body(W, H);
  PlayerBody(body, pattern == 1);
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  // Tilt the airframe about its middle by about two degrees so the gun and nozzles stay put.
  const double angle = pattern == 1 ? 2.2 : pattern == 2 ? -2.2 : 0.0;
  cairo_save(cr);
  // Translate, rotate, translate back turns the body about (58, 21). In cairo's y-down space a
  // positive angle turns clockwise, so at +2.2 degrees the nose tip at x 106, 48 pixels right of
  // the pivot, drops by about 48 × sin 2.2° ≈ 1.8 pixels; at -2.2 it rises as much.
  cairo_translate(cr, 58, 21);
  cairo_rotate(cr, angle * M_PI / 180);
  cairo_translate(cr, -58, -21);
  cairo_set_source_surface(cr, body.Surface(), 0, 0);
  // Bilinear filtering smooths the edges of the resampled, rotated body.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  // Restoring before the nozzles and gun keeps them on the unrotated grid.
  cairo_restore(cr);
  // Nozzles at rows 8 and 19, gun on row 22: the same pixels in every pattern.
  Nozzle(c, 10, 8, 4.2, -1, Hex(0xff8a30));
  Nozzle(c, 10, 19.5, 5, -1, Hex(0xff8a30));
  Hull(c, [](cairo_t* p) { RoundedRect(p, 90, 20.5, 18, 3.5, 1.2); }, 20.5, 24, kGunmetal, 0.8, 16);
  // A bright 2 by 2 muzzle tip at the gun's right end, x 106 to 108.
  FillRect(cr, Hex(0xffe0a0), 106, 21, 2, 2);
  return c;
}

// The four parts share one list so the glow and the outlined fills trace the same shapes.
TCanvas DrawPanelLife() {
  TCanvas c(32, 28);
  cairo_t* cr = c.Cr();
  // A bright, simplified fighter: wing, pod on a strut, fuselage with a pointed nose.
  const std::vector<TPath> parts = {
      [](cairo_t* p) { Poly(p, {{9, 17}, {19, 17}, {10, 25}, {5, 25}}); },
      [](cairo_t* p) { Poly(p, {{6, 11}, {9, 7}, {15, 7}, {17, 11}}); },
      [](cairo_t* p) { RoundedRect(p, 2, 4, 15, 5, 2.5); },
      [](cairo_t* p) { Poly(p, {{2, 11}, {12, 10.5}, {21, 11}, {31, 14.5}, {21, 18}, {2, 18}}); },
  };
  // The glow fills all parts as one path and goes down first, under the fighter.
  Glow(c, 2.5, 1.3, [&](cairo_t* g) {
    for (const TPath& part : parts) part(g);
    SetSource(g, Hex(0x40b0ff));
    cairo_fill(g);
  }, CAIRO_OPERATOR_OVER);
  // Each part is outlined, then filled: stroke_preserve keeps the path for the fill, which covers
  // the inner half of the 1.6 stroke and leaves a 0.8-wide dark rim. Later parts cover the rims of
  // earlier ones where they overlap, which is why the fuselage comes last.
  for (const TPath& part : parts) {
    cairo_new_path(cr);
    part(cr);
    SetSource(cr, Hex(0x0a1830));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke_preserve(cr);
    // The ramp spans rows 4 to 25, the whole icon, so every part shares one vertical light ramp.
    SetLinear(cr, 0, 4, 0, 25, {{0, Hex(0xffffff)}, {0.5, Hex(0xb8e6ff)}, {1, Hex(0x4a9af0)}});
    cairo_fill(cr);
  }
  SetSource(cr, Hex(0x2a70d0));
  Poly(cr, {{15, 11.5}, {20, 11.5}, {24, 13.5}, {15, 13.5}});
  cairo_fill(cr);
  // Two orange flames at the left edge: one behind the pod on rows 5 to 8 and one behind the
  // fuselage on rows 12 to 17.
  SetSource(cr, Hex(0xff9a30));
  cairo_rectangle(cr, 1, 5, 1.5, 3);
  cairo_rectangle(cr, 1, 12, 1.5, 5);
  cairo_fill(cr);
  return c;
}

// --- enemy craft (nose at x 0) ---------------------------------------------------------------

TCanvas DrawCosmoStorm() {
  TCanvas c(84, 38);
  cairo_t* cr = c.Cr();
  // The nozzle goes down before the fins and body so they cover its inner end.
  Nozzle(c, 80, 19, 5, 1, Hex(0xff5a20));
  // Upper and lower swept fins.
  Hull(c, [](cairo_t* p) { Poly(p, {{40, 14}, {70, 1}, {80, 1}, {74, 14}}); }, 1, 14, kCrimson, 1, 21);
  Hull(c, [](cairo_t* p) { Poly(p, {{40, 25}, {74, 25}, {80, 37}, {70, 37}}); }, 25, 37, kCrimson, 1, 22);
  Seam(cr, 52, 12, 70, 4);
  Seam(cr, 52, 27, 70, 34);
  // Dart body.
  auto body = [](cairo_t* p) {
    cairo_move_to(p, 1, 20);
    cairo_curve_to(p, 18, 14, 30, 11, 50, 11);
    cairo_line_to(p, 78, 13);
    cairo_line_to(p, 78, 26);
    cairo_line_to(p, 50, 28);
    cairo_curve_to(p, 30, 28, 18, 25, 1, 21);
    cairo_close_path(p);
  };
  Hull(c, body, 11, 28, kBlackHull, 1, 23);
  cairo_save(cr);
  cairo_new_path(cr);
  body(cr);
  cairo_clip(cr);
  SetSource(cr, Hex(0xd01a22));
  // The red stripe covers rows 17 to 21 and is clipped to the body, so its ends follow the dart's
  // outline.
  Poly(cr, {{0, 19}, {60, 17}, {78, 18}, {78, 21}, {60, 21}, {0, 21}});
  cairo_fill(cr);
  cairo_restore(cr);
  Seam(cr, 46, 12, 46, 27);
  Seam(cr, 62, 12, 62, 27);
  Glass(c, [](cairo_t* p) {
    cairo_move_to(p, 22, 15);
    cairo_curve_to(p, 28, 10, 38, 9, 46, 12);
    cairo_line_to(p, 44, 16);
    cairo_close_path(p);
  }, 22, 9.5, 46, 16, Hex(0xffa830));
  // The lamp sits at the nose, which points to x 0 on enemy craft.
  Lamp(c, 3, 20, 1.5, Hex(0xffb040), 0.5);
  return c;
}

TCanvas DrawUfo() {
  TCanvas c(96, 64);
  cairo_t* cr = c.Cr();
  // Underside bulb with a glowing emitter.
  Hull(c, [](cairo_t* p) {
    // The ellipse is a unit arc under a scaled matrix; cairo stores path points in device space,
    // so restoring the matrix keeps the ellipse while later drawing goes back to unscaled units.
    cairo_save(p);
    cairo_translate(p, 48, 38);
    cairo_scale(p, 26, 14);
    // With y growing downward, 0 to π is the lower half, rows 38 to 52; close_path adds its flat
    // top.
    cairo_arc(p, 0, 0, 1, 0, M_PI);
    cairo_restore(p);
    cairo_close_path(p);
  }, 38, 52, kGunmetal, 1, 31);
  Lamp(c, 48, 50, 4, Hex(0x40ffb0), 1.2);
  // Dome.
  Glass(c, [](cairo_t* p) {
    cairo_save(p);
    cairo_translate(p, 48, 28);
    cairo_scale(p, 22, 19);
    // π to 2π is the upper half: a dome from row 9 down to its flat base on row 28.
    cairo_arc(p, 0, 0, 1, M_PI, 2 * M_PI);
    cairo_restore(p);
    cairo_close_path(p);
  }, 26, 9, 70, 28, Hex(0x9a50e0));
  // A silhouette inside the dome.
  SetSource(cr, Hex(0x200c38, 0.7));
  cairo_arc(cr, 48, 19, 5, 0, 2 * M_PI);
  cairo_fill(cr);
  Poly(cr, {{40, 28}, {43, 22}, {53, 22}, {56, 28}});
  cairo_fill(cr);
  // Rim disc, widest on row 32.
  auto rim = [](cairo_t* p) {
    cairo_save(p);
    cairo_translate(p, 48, 32);
    // A horizontal radius of 47.5 around x 48 spans x 0.5 to 95.5, just inside the 96-wide canvas,
    // and rows 23 to 41.
    cairo_scale(p, 47.5, 9);
    cairo_arc(p, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(p);
  };
  Hull(c, rim, 23, 41, kSaucer, 1, 32);
  cairo_save(cr);
  cairo_new_path(cr);
  rim(cr);
  cairo_clip(cr);
  FillRect(cr, Hex(0x1a1e26, 0.8), 0, 33, 96, 2);
  cairo_restore(cr);
  for (int i = 0; i < 7; ++i) {
    // Angles run from 0.12π to 0.88π along the front of the rim: i 0 gives x ≈ 48 - 40 × 0.93 ≈
    // 10.8, y ≈ 37.3, and i 3 gives x 48, y 39.5, the lowest lamp.
    const double a = M_PI * (0.12 + 0.76 * i / 6.0);
    const double x = 48 - 40 * std::cos(a), y = 36 + 3.5 * std::sin(a);
    // Even indices, four lamps, take the first colour and odd ones, three lamps, the second.
    Lamp(c, x, y, 1.6, i % 2 ? Hex(0xffd040) : Hex(0x40ffb0), 0.7);
  }
  // Rim gun at the left edge.
  Hull(c, [](cairo_t* p) { RoundedRect(p, 0, 30, 10, 4, 1.5); }, 30, 34, kGunmetal, 0.8, 33);
  return c;
}

TCanvas DrawRocketer() {
  TCanvas c(102, 60);
  cairo_t* cr = c.Cr();
  Nozzle(c, 100, 19, 5, 1, Hex(0xff7030));
  Nozzle(c, 100, 35, 5, 1, Hex(0xff7030));
  // Top fin and keel.
  Hull(c, [](cairo_t* p) { Poly(p, {{58, 10}, {76, 1}, {92, 1}, {90, 10}}); }, 1, 10, kOlive, 1, 41);
  Hull(c, [](cairo_t* p) { Poly(p, {{56, 48}, {90, 48}, {94, 58}, {74, 58}}); }, 48, 58, kOlive, 1, 42);
  // Hull with a wedge nose carrying the launch tube.
  auto hull = [](cairo_t* p) {
    Poly(p, {{14, 22}, {34, 9}, {94, 9}, {96, 47}, {34, 49}, {14, 44}});
  };
  // The hull is replayed as a clip so the chevrons stop at its outline.
  Hull(c, hull, 9, 49, kOlive, 1, 43);
  cairo_save(cr);
  cairo_new_path(cr);
  hull(cr);
  cairo_clip(cr);
  // Hazard chevrons near the tail.
  SetSource(cr, Hex(0xe0b020, 0.9));
  for (int i = 0; i < 3; ++i) {
    // x takes 70, 77 and 84: three bars, each 3 wide and leaning 6 to the right between rows 40
    // and 47.
    const double x = 70 + i * 7;
    Poly(cr, {{x, 40}, {x + 3, 40}, {x + 6, 47}, {x + 3, 47}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  Seam(cr, 34, 10, 34, 48);
  Seam(cr, 60, 10, 60, 48);
  Seam(cr, 16, 28, 94, 28);
  Rivets(cr, 38, 12, 90, 12, 10);
  // Bridge.
  Glass(c, [](cairo_t* p) { Poly(p, {{40, 14}, {46, 11}, {58, 11}, {58, 18}, {40, 18}}); }, 40, 11, 58, 18,
        Hex(0xffb030));
  // Launch tube along row 33 and its dark mouth.
  Hull(c, [](cairo_t* p) { RoundedRect(p, 2, 26, 40, 14, 3); }, 26, 40, kGunmetal, 1, 44);
  // The radial source is set before the scale, so it stays round with radius 6 while the filled
  // mouth is squashed to about ±2.2 by ±5.5 pixels around (4, 33); the mouth therefore shows
  // mostly the dark inner part of the ramp.
  SetRadial(cr, 4, 33, 0, 6, {{0, Hex(0x000000)}, {0.7, Hex(0x101418)}, {1, Hex(0x303840)}});
  cairo_save(cr);
  cairo_translate(cr, 4, 33);
  cairo_scale(cr, 2.2, 5.5);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_restore(cr);
  cairo_fill(cr);
  Seam(cr, 14, 27, 14, 39);
  Seam(cr, 28, 27, 28, 39);
  return c;
}

TCanvas DrawTruck() {
  TCanvas c(172, 80);
  cairo_t* cr = c.Cr();
  const TMetal hullMetal{Hex(0x9aa4a0), Hex(0x56605c), Hex(0x1e2422)};
  // Rear engines: two on the upper deck, three on the lower hull.
  Nozzle(c, 152, 6, 4, 1, Hex(0xff8040));
  Nozzle(c, 152, 18, 4, 1, Hex(0xff8040));
  Nozzle(c, 171, 23, 4.5, 1, Hex(0xff8040));
  Nozzle(c, 169, 37, 5, 1, Hex(0xff8040));
  Nozzle(c, 171, 52, 4.5, 1, Hex(0xff8040));
  // Upper deck with a stepped bridge at the front.
  auto deck = [](cairo_t* p) { Poly(p, {{34, 24}, {42, 9}, {66, 9}, {72, 1}, {147, 1}, {147, 24}}); };
  Hull(c, deck, 1, 24, kRust, 1, 51);
  Seam(cr, 72, 2, 72, 23);
  Seam(cr, 104, 2, 104, 23);
  Seam(cr, 128, 2, 128, 23);
  Seam(cr, 44, 15, 146, 15);
  Rivets(cr, 76, 5, 144, 5, 12);
  Glass(c, [](cairo_t* p) { Poly(p, {{42, 14}, {46, 10.5}, {64, 10.5}, {64, 14}}); }, 42, 10.5, 64, 14,
        Hex(0x40c0ff));
  // Engine block behind the deck and the hull.
  Hull(c, [](cairo_t* p) { Poly(p, {{146, 1}, {151, 1}, {151, 24}, {146, 24}}); }, 1, 24, kGunmetal, 1, 54);
  Hull(c, [](cairo_t* p) { Poly(p, {{160, 18}, {167, 18}, {167, 58}, {160, 62}}); }, 18, 62, kGunmetal, 1, 55);
  // Lower hull: an angular bow and a heavy keel.
  auto hull = [](cairo_t* p) {
    // An angular bow from x 2 on row 44, a straight top on row 21, and a keel that bevels in to
    // reach row 72.
    Poly(p, {{2, 44}, {18, 21}, {162, 21}, {162, 60}, {148, 72}, {30, 72}, {8, 60}});
  };
  Hull(c, hull, 21, 72, hullMetal, 1, 52);
  cairo_save(cr);
  cairo_new_path(cr);
  hull(cr);
  cairo_clip(cr);
  // Armour belt with hazard marks and a dark lower band.
  SetLinear(cr, 0, 38, 0, 46, {{0, Hex(0x2a302e)}, {1, Hex(0x0e1210)}});
  cairo_rectangle(cr, 0, 38, 172, 8);
  cairo_fill(cr);
  SetSource(cr, Hex(0xe07020, 0.95));
  // x takes 20, 34, ... 146, so ten marks are drawn; the last reaches x 158, still inside the
  // clip.
  for (double x = 20; x < 160; x += 14) {
    Poly(cr, {{x, 46}, {x + 6, 46}, {x + 12, 38}, {x + 6, 38}});
    cairo_fill(cr);
  }
  // Darkens rows 62 to 74; the clip keeps it to the keel.
  FillRect(cr, Hex(0x000000, 0.25), 0, 62, 172, 12);
  cairo_restore(cr);
  // These seams run the hull's full height, rows 22 to 71.
  for (double x : {40.0, 70.0, 130.0}) Seam(cr, x, 22, x, 71);
  Seam(cr, 6, 54, 160, 54);
  Rivets(cr, 24, 25, 158, 25, 18);
  Rivets(cr, 34, 68, 146, 68, 15);
  // Hangar door near the bottom, where interceptors come out.
  Hull(c, [](cairo_t* p) { Poly(p, {{92, 64}, {146, 64}, {142, 79}, {96, 79}}); }, 64, 79, kGunmetal, 1, 53);
  // The door is drawn after the clip is gone so it can hang down to row 79, below the hull's
  // bottom at 72; its dark recess covers rows 69 to 76.
  SetLinear(cr, 0, 69, 0, 77, {{0, Hex(0x020304)}, {1, Hex(0x1a2024)}});
  cairo_rectangle(cr, 99, 69, 40, 7);
  cairo_fill(cr);
  // Five lamps at x 102 to 136 across the top of the door.
  for (int i = 0; i < 5; ++i) Lamp(c, 102 + i * 8.5, 66.5, 1.1, Hex(0xffc040), 0.5);
  // Portholes along the hull and a bow lamp.
  for (int i = 0; i < 7; ++i) {
    // Seven portholes at x 44 to 116, each a dark 6 by 5 frame with a 4 by 3 pane one pixel in.
    FillRect(cr, Hex(0x0a0e12), 44 + i * 12, 28, 6, 5);
    FillRect(cr, Hex(0x70d0ff, 0.9), 45 + i * 12, 29, 4, 3);
  }
  Lamp(c, 9, 44, 2, Hex(0xff4030), 0.8);
  return c;
}

TCanvas DrawDestroyer() {
  // A 40 by 20 craft built like DrawCosmoStorm: nozzle, two crimson fins, a black hull, a canopy
  // and a red stripe.
  TCanvas c(40, 20);
  cairo_t* cr = c.Cr();
  Nozzle(c, 38, 10, 3, 1, Hex(0xff6030));
  Hull(c, [](cairo_t* p) { Poly(p, {{18, 8}, {30, 1}, {37, 1}, {34, 8}}); }, 1, 8, kCrimson, 1, 61);
  Hull(c, [](cairo_t* p) { Poly(p, {{18, 12}, {34, 12}, {37, 19}, {30, 19}}); }, 12, 19, kCrimson, 1, 62);
  Hull(c, [](cairo_t* p) { Poly(p, {{1, 10}, {12, 6}, {35, 6.5}, {35, 13.5}, {12, 14}}); }, 6, 14, kBlackHull, 1, 63);
  Glass(c, [](cairo_t* p) { Poly(p, {{10, 8}, {14, 6.5}, {20, 6.5}, {20, 9}}); }, 10, 6.5, 20, 9,
        Hex(0xff4040));
  FillRect(cr, Hex(0xd01a22), 4, 10, 30, 1.2);
  return c;
}

TCanvas DrawMega() {
  TCanvas c(164, 100);
  cairo_t* cr = c.Cr();
  Nozzle(c, 163, 36, 9, 1, Hex(0xff4a80));
  Nozzle(c, 163, 72, 9, 1, Hex(0xff4a80));
  // Dorsal and ventral towers.
  Hull(c, [](cairo_t* p) { Poly(p, {{70, 12}, {90, 1}, {150, 1}, {156, 12}}); }, 1, 12, kViolet, 1, 71);
  Hull(c, [](cairo_t* p) { Poly(p, {{70, 88}, {156, 88}, {150, 99}, {90, 99}}); }, 88, 99, kViolet, 1, 72);
  // Main hull: a long wedge toward the nose.
  auto hull = [](cairo_t* p) {
    // A wedge from a nose at x 6 between rows 44 and 56, widening to the full rows 10 to 90 from x
    // 70 back.
    Poly(p, {{6, 44}, {40, 22}, {70, 10}, {158, 10}, {158, 90}, {70, 90}, {40, 78}, {6, 56}});
  };
  Hull(c, hull, 10, 90, kViolet, 1, 73);
  cairo_save(cr);
  cairo_new_path(cr);
  hull(cr);
  cairo_clip(cr);
  // Armour bands and glowing slits.
  FillRect(cr, Hex(0x0e0c18, 0.5), 0, 48, 164, 4);
  for (int i = 0; i < 6; ++i) {
    FillRect(cr, Hex(0xff3060, 0.8), 80 + i * 12, 46, 6, 2);
  }
  cairo_restore(cr);
  // Lit upper bow edge and a shadowed lower one.
  cairo_set_line_width(cr, 1.5);
  SetSource(cr, Hex(0xe0d8ff, 0.8));
  cairo_move_to(cr, 7, 44);
  cairo_line_to(cr, 40, 22.5);
  cairo_line_to(cr, 70, 10.8);
  cairo_stroke(cr);
  SetSource(cr, Hex(0x05040a, 0.6));
  cairo_move_to(cr, 7, 56);
  cairo_line_to(cr, 40, 77.5);
  cairo_line_to(cr, 70, 89.2);
  cairo_stroke(cr);
  Seam(cr, 40, 23, 40, 77);
  Seam(cr, 70, 11, 70, 89);
  Seam(cr, 96, 11, 96, 89);
  Seam(cr, 146, 11, 146, 89);
  Rivets(cr, 74, 40, 154, 40, 14);
  Rivets(cr, 74, 60, 154, 60, 14);
  // Rocket hatches on the flanks.
  for (double hy : {14.0, 69.0}) {
    // Hatches fill rows 14 to 28 and 69 to 83; the four yellow marks at x 102 to 132 are collected
    // into one path and filled once.
    Hull(c, [hy](cairo_t* p) { RoundedRect(p, 98, hy, 46, 14, 2); }, hy, hy + 14, kGunmetal, 1, 74);
    FillRect(cr, Hex(0x08080c), 101, hy + 4, 40, 6);
    SetSource(cr, Hex(0xe0b020, 0.9));
    for (int i = 0; i < 4; ++i) {
      cairo_rectangle(cr, 102 + i * 10, hy + 1.5, 5, 1.5);
    }
    cairo_fill(cr);
  }
  // Two plasma turrets, barrels to the left, cores at (50,37) and (52,68).
  for (auto [tx, ty] : {std::pair{62.0, 37.0}, std::pair{64.0, 68.0}}) {
    // For each turret the barrel runs from tx - 14 to tx, reaching x 48 and x 50, and the round
    // core of radius 9 is centred at (tx + 4, ty), that is (66, 37) and (68, 68), covering the
    // barrel's right end.
    Hull(c, [tx, ty](cairo_t* p) { RoundedRect(p, tx - 14, ty - 2.5, 14, 5, 1.5); }, ty - 2.5, ty + 2.5,
         kGunmetal, 1, 75);
    Hull(c, [tx, ty](cairo_t* p) { cairo_arc(p, tx + 4, ty, 9, 0, 2 * M_PI); }, ty - 9, ty + 9, kViolet, 1, 76);
    Lamp(c, tx + 4, ty, 3, Hex(0x40ffc0), 0.8);
  }
  // Bridge.
  Glass(c, [](cairo_t* p) { Poly(p, {{100, 34}, {108, 30}, {140, 30}, {140, 38}, {100, 38}}); }, 100, 30,
        140, 38, Hex(0xff5080));
  // Nose rail gun on row 50.
  Hull(c, [](cairo_t* p) { RoundedRect(p, 0, 46.5, 30, 7, 2); }, 46.5, 53.5, kGunmetal, 1, 77);
  // Three bright cells at x 6, 13 and 20 on the rail gun that spans rows 46.5 to 53.5 from the
  // nose at x 0.
  for (int i = 0; i < 3; ++i) {
    FillRect(cr, Hex(0x60c0ff, 0.9), 6 + i * 7, 47.5, 2, 5);
  }
  Lamp(c, 2, 50, 1.8, Hex(0x90e0ff), 0.8);
  return c;
}

// --- ground turrets ------------------------------------------------------------------------

TCanvas DrawTurretBase(bool rocket) {
  // Canvas size and pivot (px, py) must match DrawTurretTrunk for the same flag, so the mount ring
  // here and the trunk's hub disc share a centre.
  const int W = rocket ? 60 : 74, H = rocket ? 105 : 100;
  const double px = rocket ? 30 : 37, py = rocket ? 78 : 63;
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  // Rocket variant: top 72, foot 101; gun variant: top 57, foot 96.
  const double top = py - 6, foot = H - 4;
  // Bunker: a sloped concrete block with an armour collar.
  Hull(c, [&](cairo_t* p) {
    Poly(p, {{2, foot}, {8, top + 4}, {W - 8.0, top + 4}, {W - 2.0, foot}});
  }, top + 4, foot, kConcrete, 1, rocket ? 81 : 82);
  SetSource(cr, Hex(0xe0b020, 0.85));
  // Marks start at x 6 every 10 pixels while x < W - 6: seven on the 74-wide gun base, five on the
  // 60-wide rocket base.
  for (double x = 6; x < W - 6; x += 10) {
    Poly(cr, {{x, foot - 6}, {x + 5, foot - 6}, {x + 8, foot - 2}, {x + 3, foot - 2}});
    cairo_fill(cr);
  }
  Seam(cr, 5, top + 14, W - 5.0, top + 14);
  Rivets(cr, 8, top + 9, W - 8.0, top + 9, rocket ? 7 : 9);
  // Sloped side armour and a glowing vision slit.
  for (int side : {-1, 1}) {
    // side -1 is the left plate from x 2 to 12 and side 1 the right from W - 12 to W - 2; the
    // outer top corner moves 5 toward the middle, so each plate slopes inward.
    const double x0 = side < 0 ? 2 : W - 2.0, x1 = side < 0 ? 12 : W - 12.0;
    Hull(c, [&](cairo_t* p) { Poly(p, {{x0, foot}, {x0 + side * -5, top + 6}, {x1, top + 6}, {x1, foot}}); },
         top + 6, foot, kBlackHull, 1, rocket ? 84 : 85);
  }
  const double slitY = top + 20;
  RoundedRect(cr, px - 16, slitY, 32, 4, 2);
  SetSource(cr, Hex(0x08080c));
  cairo_fill(cr);
  // The slit's glow goes down first and a 1-pixel bright line is filled over it.
  Glow(c, 2, 0.8, [&](cairo_t* g) {
    FillRect(g, Hex(0xff4020, 0.9), px - 13, slitY + 1.5, 26, 1.2);
  });
  FillRect(cr, Hex(0xff7050), px - 13, slitY + 1.5, 26, 1);
  // Rubble banked against the foot.
  TRandom rnd(rocket ? 0x5b : 0x5c);
  // A fixed seed per variant gives the same rubble on every run; each stone draws x, then r, so
  // changing that order or the count moves every later stone.
  for (int i = 0; i < 9; ++i) {
    const double x = rnd.Range(0, W), r = rnd.Range(2.5, 5);
    // Each stone is an ellipse of r × 1.4 by r × 0.8 centred on the foot line, so the footing
    // filled next hides its lower half.
    SetRadial2(cr, x - 1, foot - 1, 0, x, foot, r, {{0, Hex(0xa07850)}, {1, Hex(0x3a2616)}});
    cairo_save(cr);
    cairo_translate(cr, x, foot);
    cairo_scale(cr, 1.4, 0.8);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_fill(cr);
  }
  // Footing.
  SetLinear(cr, 0, foot, 0, H, {{0, Hex(0x3a2a1c)}, {1, Hex(0x1a120a)}});
  // The footing covers the strip from foot to the canvas bottom, 4 rows high.
  cairo_rectangle(cr, 0, foot, W, H - foot);
  cairo_fill(cr);
  // Mount ring centred on the pivot.
  Hull(c, [&](cairo_t* p) { cairo_arc(p, px, py, 13, 0, 2 * M_PI); }, py - 13, py + 13, kGunmetal, 1, 83);
  // A dark centre of radius 8 inside the mount ring of radius 13.
  SetSource(cr, Hex(0x0a0c10, 0.9));
  cairo_arc(cr, px, py, 8, 0, 2 * M_PI);
  cairo_fill(cr);
  Lamp(c, 7, top + 18, 1.6, Hex(0xff3030), 0.6);
  return c;
}

TCanvas DrawTurretTrunk(bool rocket) {
  const int W = rocket ? 60 : 74, H = rocket ? 105 : 100;
  const double px = rocket ? 30 : 37, py = rocket ? 78 : 63;
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  if (rocket) {
    // A launch tube from the hub up to row 6.
    Hull(c, [&](cairo_t* p) { RoundedRect(p, px - 7, 6, 14, py - 6, 3); }, 6, py, kOlive, 1, 91);
    // The tube runs from row 6 down to the pivot, where the hub disc drawn last covers its end.
    cairo_save(cr);
    // A vertical sheen across the tube's width, peaking at 0.3 alpha 30% of the way across and
    // gone by the middle.
    SetLinear(cr, px - 7, 0, px + 7, 0, {{0, Hex(0xffffff, 0.0)}, {0.3, Hex(0xffffff, 0.3)}, {0.5, Hex(0xffffff, 0.0)}});
    cairo_rectangle(cr, px - 6, 7, 12, py - 8);
    cairo_fill(cr);
    cairo_restore(cr);
    for (double y : {20.0, 40.0, 60.0}) {
      // The band lambda captures y by reference; Hull calls it within the same iteration, so each
      // band gets its own row.
      Hull(c, [&](cairo_t* p) { cairo_rectangle(p, px - 8.5, y, 17, 4); }, y, y + 4, kGunmetal, 1, 92);
    }
    FillRect(cr, Hex(0x08080c), px - 4.5, 6, 9, 3);
    FillRect(cr, Hex(0xe03020), px - 7, 10, 14, 2);
  } else {
    // Twin barrels from the hub up to row 3, with a cooling sleeve and muzzle brakes.
    for (double bx : {px - 5, px + 5}) {
      // Each barrel runs from row 3 to the pivot row, with a darker 6-row muzzle sleeve at the
      // top.
      Hull(c, [&](cairo_t* p) { cairo_rectangle(p, bx - 2.5, 3, 5, py - 3); }, 3, py, kGunmetal, 1, 93);
      Hull(c, [&](cairo_t* p) { cairo_rectangle(p, bx - 3.5, 3, 7, 6); }, 3, 9, kBlackHull, 1, 94);
    }
    Hull(c, [&](cairo_t* p) { RoundedRect(p, px - 10, 30, 20, 24, 3); }, 30, 54, kConcrete, 1, 95);
    Seam(cr, px - 9, 40, px + 9, 40);
    FillRect(cr, Hex(0xe0b020, 0.9), px - 9, 46, 18, 2);
  }
  // Hub disc around the pivot.
  Hull(c, [&](cairo_t* p) { cairo_arc(p, px, py, 9, 0, 2 * M_PI); }, py - 9, py + 9, kGunmetal, 1, 96);
  // A small lit boss of radius 4, highlighted up and to the left, on the hub disc of radius 9.
  SetRadial2(cr, px - 2, py - 2, 0, px, py, 4, {{0, Hex(0xe8eef4)}, {1, Hex(0x4a525e)}});
  cairo_arc(cr, px, py, 4, 0, 2 * M_PI);
  cairo_fill(cr);
  return c;
}

}  // namespace selvira::assets
