// Logos, menu buttons, the message window and the menu panels.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Metal.h"

namespace selvira::assets {

namespace {

// Shared caption font; DrawButton caps its Px and narrows its Stretch for each button.
const TFont kButtonFont{"DejaVu Sans Condensed", 22, true, 1.0, 1.0};

// A plate with clipped corners: the shape of every menu button.
void PlatePath(cairo_t* cr, double x, double y, double w, double h, double cut) {
  // The top-left and bottom-right corners are cut by the full cut, the other two corners by 0.4 of
  // it.
  Poly(cr, {{x + cut, y}, {x + w - cut * 0.4, y}, {x + w, y + cut * 0.4}, {x + w, y + h - cut},
            {x + w - cut, y + h}, {x + cut * 0.4, y + h}, {x, y + h - cut * 0.4}, {x, y + cut}});
}

// Triangle pointing right for dir 1 and left for dir -1, with its tip 0.6 * size ahead of the
// centre. Only the path is built; the caller fills it.
void Arrow(cairo_t* cr, double cx, double cy, double size, int dir) {
  Poly(cr, {{cx + dir * size * 0.6, cy}, {cx - dir * size * 0.5, cy - size * 0.7},
            {cx - dir * size * 0.5, cy + size * 0.7}});
}

}  // namespace

// Layers, back to front: the framed outer plate, the inner plate inset by 2 px, scan lines and
// sheen clipped to that plate, side markers, the optional arrow, and the caption. arrow is 0 for
// none; otherwise its sign gives the arrow's side and direction.
TCanvas DrawButton(int width, int height, const std::string& caption, bool lit, int arrow) {
  TCanvas c(width, height);
  cairo_t* cr = c.Cr();
  // A 36-pixel button gets a cut of 11.52; from 37.5 pixels of height up the cut stays at 12.
  const double cut = std::min(12.0, height * 0.32);
  // Outer frame.
  PlatePath(cr, 0.5, 0.5, width - 1, height - 1, cut);
  if (lit) SetLinear(cr, 0, 0, 0, height, {{0, Hex(0xbff0ff)}, {0.5, Hex(0x3aa0ff)}, {1, Hex(0x1a4ca0)}});
  else SetLinear(cr, 0, 0, 0, height, {{0, Hex(0x6a7688)}, {0.5, Hex(0x343c4a)}, {1, Hex(0x1a1e26)}});
  cairo_fill(cr);
  // Inner plate.
  PlatePath(cr, 2.5, 2.5, width - 5, height - 5, cut - 1.5);
  if (lit) {
    SetLinear(cr, 0, 2, 0, height - 2, {{0, Hex(0x2a70c8)}, {0.45, Hex(0x123a80)}, {0.55, Hex(0x0c2a64)},
                                        {1, Hex(0x1a4c9c)}});
  } else {
    SetLinear(cr, 0, 2, 0, height - 2, {{0, Hex(0x262c38)}, {0.45, Hex(0x161a22)}, {0.55, Hex(0x10131a)},
                                        {1, Hex(0x181c24)}});
  }
  cairo_fill(cr);
  // Scan lines and a glass sheen on the upper half.
  cairo_save(cr);
  // The same path serves as the clip so the lines and glow stay inside the plate; the save and
  // restore pair drops the clip afterwards.
  PlatePath(cr, 2.5, 2.5, width - 5, height - 5, cut - 1.5);
  cairo_clip(cr);
  SetSource(cr, Hex(0x000000, 0.12));
  for (int y = 3; y < height - 2; y += 3) cairo_rectangle(cr, 0, y, width, 1);
  cairo_fill(cr);
  SetLinear(cr, 0, 2, 0, height * 0.5, {{0, Hex(0xffffff, lit ? 0.22 : 0.08)}, {1, Hex(0xffffff, 0)}});
  cairo_rectangle(cr, 0, 0, width, height * 0.5);
  cairo_fill(cr);
  if (lit) {
    // Only lit buttons get this blue glow, which spreads from the bottom centre with a radius of
    // half the width.
    SetRadial(cr, width / 2.0, height, 0, width * 0.5,
              {{0, Hex(0x60c8ff, 0.35)}, {1, Hex(0x60c8ff, 0)}});
    cairo_paint(cr);
  }
  cairo_restore(cr);
  // Side markers on the wider buttons.
  for (int side : {-1, 1}) {
    // Buttons under 100 pixels wide, such as the 69-pixel yes/no pair, get no markers.
    if (width < 100) break;
    const double x = side < 0 ? 8 : width - 11;
    FillRect(cr, lit ? Hex(0xffc040) : Hex(0x3a4250), x, height * 0.3, 3, height * 0.4);
  }
  // Caption, shrunk if needed to fit.
  TFont font = kButtonFont;
  // The caption is at most half the button's height: 18 px on a 36-pixel button instead of 22.
  font.Px = std::min(kButtonFont.Px, height * 0.5);
  // The usable width leaves 15 px on each side and, with an arrow, another 0.7 * height. Text
  // wider than that is squeezed through Stretch rather than made smaller.
  const double room = width - 30 - (arrow ? height * 0.7 : 0);
  const double textW = MeasureText(caption, font).Width;
  if (textW > room) font.Stretch = room / textW;
  const double shift = arrow * height * 0.0;
  double cx = width / 2.0 + shift;
  if (arrow != 0) {
    // The arrow and the text are centred as one group. The arrow sits 0.18 * height in from the
    // group's edge on its own side, and the text is centred in what remains after 0.55 * height.
    const double w = MeasureText(caption, font).Width + height * 0.55;
    const double start = width / 2.0 - w / 2;
    const double ax = arrow < 0 ? start + height * 0.18 : start + w - height * 0.18;
    cx = arrow < 0 ? start + height * 0.55 + (w - height * 0.55) / 2 : start + (w - height * 0.55) / 2;
    Arrow(cr, ax, height / 2.0, height * 0.28, arrow);
    SetSource(cr, lit ? Hex(0xffe080) : Hex(0x7a8494));
    cairo_fill(cr);
  }
  TCaptionStyle style;
  // The lit style adds the two glow fields; the dim style sets only four fields.
  if (lit) style = {Hex(0xffffff), Hex(0xffe0a0), Hex(0x081830, 0.9), 1.5, Hex(0xffa040, 0.9), 4};
  else style = {Hex(0x9aa6b8), Hex(0x6a7484), Hex(0x05070a, 0.9), 1.2};
  Caption(c, caption, font, cx, height / 2.0 + 0.5, style);
  return c;
}

// Draws, back to front: a glowing streak, the text's halo, a blue rim, a dark outline, a chrome
// face with a highlight edge, and a sparkle.
TCanvas DrawUpLogo() {
  constexpr int W = 520, H = 85;
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  TFont font{"DejaVu Sans", 80, true, 1.0, 5};
  // Sizes the title to 470 px wide, with a stretch of at most 1.1.
  font.Stretch = std::min(1.1, 470 / MeasureText("SELVIRA", font).Width);
  const double cx = W / 2.0, cy = 40;
  // A light streak behind the title.
  Glow(c, 6, 1.0, [&](cairo_t* g) {
    SetLinear(g, 20, 0, W - 20, 0, {{0, Hex(0x3080ff, 0)}, {0.5, Hex(0x40a0ff, 0.9)}, {1, Hex(0x3080ff, 0)}});
    cairo_rectangle(g, 20, 74, W - 40, 5);
    cairo_fill(g);
  });
  // A thin, bright core line inside the glowing streak at y 74..79.
  SetLinear(cr, 10, 0, W - 10, 0, {{0, Hex(0xa0e0ff, 0)}, {0.5, Hex(0xe0f6ff)}, {1, Hex(0xa0e0ff, 0)}});
  cairo_rectangle(cr, 10, 76, W - 20, 1.5);
  cairo_fill(cr);
  // Neon halo, dark outline, chrome face with a horizon line.
  Glow(c, 7, 1.4, [&](cairo_t* g) {
    TextPath(g, "SELVIRA", font, cx, cy);
    SetSource(g, Hex(0x2a90ff));
    cairo_set_line_width(g, 6);
    cairo_stroke_preserve(g);
    cairo_fill(g);
  }, CAIRO_OPERATOR_OVER);
  cairo_save(cr);
  TextPath(cr, "SELVIRA", font, cx, cy);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  // A blue neon rim outside the dark outline (opaque, so the colour key keeps it).
  SetLinear(cr, 0, cy - 36, 0, cy + 36, {{0, Hex(0x60c8ff)}, {0.5, Hex(0x2a70e0)}, {1, Hex(0x60c8ff)}});
  // The strokes stack widest first. The 9-px blue stroke shows only as a 2-px rim outside the 5-px
  // dark stroke, and the fill then covers the inner halves of both strokes.
  cairo_set_line_width(cr, 9);
  cairo_stroke_preserve(cr);
  SetSource(cr, Hex(0x0a1430));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  // The stops at 0.49 and 0.51 make the sharp horizon line across the letters.
  SetLinear(cr, 0, cy - 32, 0, cy + 32,
            {{0, Hex(0xffffff)}, {0.3, Hex(0xb8d8f0)}, {0.49, Hex(0x5a7898)}, {0.51, Hex(0x1a2a48)},
             {0.7, Hex(0x4a78b8)}, {1, Hex(0xd0f0ff)}});
  cairo_fill_preserve(cr);
  SetSource(cr, Hex(0xe8f8ff, 0.9));
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_restore(cr);
  // Sparkle on the first letter.
  const double sx = cx - 470 / 2.0 + 14, sy = 10;
  // The sparkle sits 14 px inside the left edge of the 470-px title span, at x 39, with a 20 by 16
  // px cross drawn over the lamp.
  Lamp(c, sx, sy, 2, Hex(0xcfe8ff), 1.0);
  SetSource(cr, Hex(0xffffff, 0.9));
  cairo_rectangle(cr, sx - 10, sy - 0.5, 20, 1);
  cairo_rectangle(cr, sx - 0.5, sy - 8, 1, 16);
  cairo_fill(cr);
  return c;
}

// The ring is split in two. Its back half is stroked before the planet, which covers it; its front
// half is stroked after, so the planet appears to sit inside the ring.
TCanvas DrawDownLogo() {
  constexpr int W = 220, H = 64;
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  const double px = 32, py = 32, r = 20;
  // Orbit ring, back half.
  auto ring = [&](cairo_t* g, double a0, double a1) {
    cairo_save(g);
    cairo_translate(g, px, py);
    cairo_rotate(g, -0.35);
    // Tilting by -0.35 rad and then scaling a unit circle to 30 by 9 gives a slanted ellipse.
    // Restoring before the stroke keeps the line an even 2.5 px wide.
    cairo_scale(g, 30, 9);
    cairo_arc(g, 0, 0, 1, a0, a1);
    cairo_restore(g);
  };
  cairo_set_line_width(cr, 2.5);
  SetSource(cr, Hex(0xffa040, 0.9));
  ring(cr, M_PI, 2 * M_PI);
  cairo_stroke(cr);
  // Planet with a lit limb and bands.
  Glow(c, 5, 0.8, [&](cairo_t* g) {
    SetSource(g, Hex(0x40a0ff));
    cairo_arc(g, px, py, r, 0, 2 * M_PI);
    cairo_fill(g);
  });
  // The gradient's inner circle sits up and to the left of the centre, which lights that limb.
  SetRadial2(cr, px - 7, py - 8, 2, px, py, r,
             {{0, Hex(0xbfe8ff)}, {0.35, Hex(0x3a8ae0)}, {0.8, Hex(0x123a80)}, {1, Hex(0x081838)}});
  cairo_arc(cr, px, py, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_arc(cr, px, py, r, 0, 2 * M_PI);
  cairo_clip(cr);
  SetSource(cr, Hex(0xffffff, 0.12));
  for (double y : {-9.0, -2.0, 6.0}) {
    cairo_rectangle(cr, px - r, py + y, 2 * r, 2.5);
  }
  cairo_fill(cr);
  cairo_restore(cr);
  // Ring, front half.
  cairo_set_line_width(cr, 2.5);
  SetSource(cr, Hex(0xffc060));
  ring(cr, 0, M_PI);
  cairo_stroke(cr);
  const TFont font{"DejaVu Sans", 26, true, 0.95, 3};
  Caption(c, "ORVANTA", font, 66, 30, {Hex(0xffffff), Hex(0x8ac8ff), Hex(0x06101e, 0.95), 2, Hex(0x2a80ff, 0.8), 4}, -1);
  const TFont small{"DejaVu Sans Condensed", 10, true, 1.0, 3.2};
  Caption(c, "GAMES", small, 67, 51, {Hex(0xffc060), Hex(0xff9030), Hex(0x06101e, 0.9), 1}, -1);
  return c;
}

// --- message window ------------------------------------------------------------------------

TCanvas DrawWindow() {
  // Layers: a gradient bevel frame, a body inset by 3 px, a header strip with lamps, grooves and a
  // light line, a recessed interior, and riveted side rails.
  constexpr int W = 380, H = 200;
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  // Bright bevelled frame.
  RoundedRect(cr, 0, 0, W, H, 10);
  SetLinear(cr, 0, 0, 0, H, {{0, Hex(0xd8f0ff)}, {0.08, Hex(0x5aa0e0)}, {0.6, Hex(0x2a5a9a)}, {1, Hex(0x183868)}});
  cairo_fill(cr);
  RoundedRect(cr, 3, 3, W - 6, H - 6, 8);
  SetLinear(cr, 0, 3, 0, H - 3, {{0, Hex(0x34445c)}, {1, Hex(0x1e2636)}});
  cairo_fill(cr);
  // Header strip with lamps and grooves (above the text area).
  RoundedRect(cr, 8, 6, W - 16, 15, 4);
  SetLinear(cr, 0, 6, 0, 21, {{0, Hex(0x5a6a84)}, {1, Hex(0x222a38)}});
  cairo_fill(cr);
  for (int i = 0; i < 3; ++i) Lamp(c, 22 + i * 12, 13.5, 3, i == 0 ? Hex(0xff4040) : i == 1 ? Hex(0xffc040) : Hex(0x40ff80), 0.6);
  for (int i = 0; i < 10; ++i) {
    FillRect(cr, Hex(0x0a0e16, 0.8), W - 40 - i * 7, 9, 3, 9);
  }
  // The gradient spans x 70..260, which is exactly the W - 190 length of the line.
  SetLinear(cr, 70, 0, W - 120, 0, {{0, Hex(0x60c8ff, 0)}, {0.5, Hex(0x80d8ff)}, {1, Hex(0x60c8ff, 0)}});
  cairo_rectangle(cr, 70, 13, W - 190, 1.5);
  cairo_fill(cr);
  // Plain interior with an inner bevel just outside it.
  RoundedRect(cr, 16, 22, W - 32, H - 25, 4);
  // The dark-to-light gradient of this outer rectangle shows only as the 2-px bevel left around
  // the interior filled next.
  SetLinear(cr, 0, 22, 0, H - 3, {{0, Hex(0x0c1018)}, {1, Hex(0x56708c)}});
  cairo_fill(cr);
  cairo_rectangle(cr, 18, 24, W - 36, H - 28);
  SetLinear(cr, 0, 24, 0, H - 4, {{0, Hex(0x1c2638)}, {0.5, Hex(0x182030)}, {1, Hex(0x121826)}});
  cairo_fill(cr);
  // Side rails with rivets.
  for (double x : {6.0, W - 13.0}) {
    RoundedRect(cr, x, 30, 7, H - 44, 3);
    SetLinear(cr, x, 0, x + 7, 0, {{0, Hex(0x1a2230)}, {0.5, Hex(0x6a8aae)}, {1, Hex(0x1a2230)}});
    cairo_fill(cr);
    Rivets(cr, x + 3, 40, x + 3, H - 24, 8);
  }
  return c;
}

TCanvas DrawYesNo(const std::string& caption) {
  // Frame 0 is lit and frame 1 is dim. At 69 px wide the buttons get no side markers and an 18-px
  // caption.
  return Strip(2, [&](int i) { return DrawButton(69, 36, caption, i == 0); });
}

TCanvas DrawCursor() {
  TCanvas c(16, 5);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 0, 0, 16, 5, 2.5);
  SetLinear(cr, 0, 0, 0, 5, {{0, Hex(0xffffff)}, {0.5, Hex(0xffd090)}, {1, Hex(0xff9020)}});
  cairo_fill(cr);
  return c;
}

// --- menu panels ---------------------------------------------------------------------------

TCanvas DrawPanelFrame(const std::string& title) {
  constexpr int W = 560, H = 380;
  TCanvas c(W, H);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 0, 0, W, H, 12);
  SetLinear(cr, 0, 0, 0, H, {{0, Hex(0x9ad0ff)}, {0.05, Hex(0x3a78c0)}, {1, Hex(0x142a50)}});
  cairo_fill(cr);
  RoundedRect(cr, 3, 3, W - 6, H - 6, 10);
  SetLinear(cr, 0, 0, 0, H, {{0, Hex(0x1a2840)}, {0.15, Hex(0x101a2c)}, {1, Hex(0x0a1020)}});
  cairo_fill(cr);
  // Subtle diagonal texture and a hex-grid hint.
  cairo_save(cr);
  RoundedRect(cr, 3, 3, W - 6, H - 6, 10);
  cairo_clip(cr);
  SetSource(cr, Hex(0x3a6aa0, 0.05));
  // 6-px parallelograms every 14 px, each slanting across the full height. Starting at x = -H lets
  // stripes that begin left of the panel still cover its lower-left part.
  for (double x = -H; x < W; x += 14) {
    Poly(cr, {{x, H}, {x + 6, H}, {x + 6 + H, 0}, {x + H, 0}});
    cairo_fill(cr);
  }
  cairo_restore(cr);
  // Title bar.
  Poly(cr, {{150, 3}, {W - 150.0, 3}, {W - 170.0, 44}, {170, 44}});
  // A trapezoid 260 px wide at the top, narrowing to 220 px at y 44.
  SetLinear(cr, 0, 3, 0, 44, {{0, Hex(0x2a5a9c)}, {1, Hex(0x12284c)}});
  cairo_fill_preserve(cr);
  SetSource(cr, Hex(0x6ab8ff));
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  for (int side : {-1, 1}) {
    // The lines run from x 20 to 150 and from x 540 to 410, brightening toward the title bar. min
    // and abs normalise the right-hand rectangle, whose x1 is below its x0.
    const double x0 = side < 0 ? 20 : W - 20.0, x1 = side < 0 ? 150 : W - 150.0;
    SetLinear(cr, x0, 0, x1, 0, {{0, Hex(0x6ab8ff, 0)}, {1, Hex(0x6ab8ff, 0.9)}});
    cairo_rectangle(cr, std::min(x0, x1), 22, std::abs(x1 - x0), 1.5);
    cairo_fill(cr);
  }
  const TFont font{"DejaVu Sans", 26, true, 1.0, 3};
  Caption(c, title, font, W / 2.0, 23, {Hex(0xffffff), Hex(0xa8d8ff), Hex(0x06101e, 0.95), 2, Hex(0x3090ff, 0.8), 5});
  return c;
}

namespace {

// Options panel coordinates are screen coordinates minus (20, 113).
constexpr double kPanelX = 20, kPanelY = 113;

// X and Y are where the word canvas is painted, in screen coordinates, and W is its width. Y plus
// half the 32-px word height gives the row's caption line: 228 + 16 = 244.
struct TStatePlace {
  double X, Y;
  int W;
  const char* Word;
};
// Two state words per row over three rows, painted at screen y 228, 296 and 366.
const TStatePlace kStates[] = {{191, 228, 120, "ОКНО"}, {323, 228, 150, "ПОЛНЫЙ"}, {194, 296, 80, "ВКЛ"},
                               {282, 296, 90, "ВЫКЛ"},  {194, 366, 80, "ВКЛ"},    {281, 366, 90, "ВЫКЛ"}};

}  // namespace

// Lit words get an orange rim and a dark inner plate. Dim words get only a 1.5-px outline, because
// the stroke uses the same rounded path.
TCanvas DrawStateWord(int width, const std::string& word, bool lit) {
  constexpr int H = 32;
  TCanvas c(width, H);
  cairo_t* cr = c.Cr();
  RoundedRect(cr, 1, 3, width - 2, H - 6, 6);
  if (lit) {
    SetLinear(cr, 0, 3, 0, H - 3, {{0, Hex(0xffd070)}, {0.5, Hex(0xe07810)}, {1, Hex(0x803c08)}});
    cairo_fill(cr);
    RoundedRect(cr, 3, 5, width - 6, H - 10, 4);
    SetLinear(cr, 0, 5, 0, H - 5, {{0, Hex(0x5a2c08)}, {1, Hex(0x2a1404)}});
    cairo_fill(cr);
  } else {
    SetSource(cr, Hex(0x3a4a60));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  const TFont font{"DejaVu Sans Condensed", 17, true, 1.0, 1.5};
  TCaptionStyle style = lit ? TCaptionStyle{Hex(0xffffff), Hex(0xffd080), Hex(0x200c00, 0.9), 1.2, Hex(0xff9020, 0.9), 3}
                            : TCaptionStyle{Hex(0x5a6a80), Hex(0x435064), Hex(0x05070a, 0.8), 1};
  Caption(c, word, font, width / 2.0, H / 2.0, style);
  return c;
}

TCanvas DrawOptionsPanel() {
  TCanvas c = DrawPanelFrame("НАСТРОЙКИ");
  const TFont font{"DejaVu Sans Condensed", 20, true, 1.0, 1};
  const TCaptionStyle style{Hex(0xe0f0ff), Hex(0x88b8e8), Hex(0x05070a, 0.9), 1.5};
  // Row captions right-aligned before the indicators, on their centre lines.
  const struct {
    const char* Text;
    double Y;
  } rows[] = {{"ЭКРАН:", 244}, {"МУЗЫКА:", 312}, {"ЗВУК:", 382}, {"ПОДПИСЬ:", 442}};
  // The captions right-align at panel x 162 (182 - 20); the first row's centre line is at panel y
  // 131.
  for (const auto& r : rows) Caption(c, r.Text, font, 182 - kPanelX, r.Y - kPanelY, style, 1);
  // The dim state words the bright indicators cover.
  for (const TStatePlace& s : kStates) {
    TCanvas word = DrawStateWord(s.W, s.Word, false);
    // The first word, for example, lands at panel (171, 115).
    c.Paint(word, s.X - kPanelX, s.Y - kPanelY);
  }
  // The text field: plain dark well and its underline.
  cairo_t* cr = c.Cr();
  // It spans screen x 291..575 (panel 271..555); the panel's frame starts at 557.
  const double fieldL = 291 - kPanelX - 4, fieldR = 575 - kPanelX + 1;
  // In panel coordinates the well spans x 267..556, with 4 px of margin on the left and 1 px on
  // the right. It runs 44 px down from y 307, 2 px beyond the field's 40 px on each side, and the
  // underline sits at y 352.
  RoundedRect(cr, fieldL, 422 - kPanelY - 2, fieldR - fieldL, 462 - 422 + 4, 4);
  SetSource(cr, Hex(0x060a14));
  cairo_fill(cr);
  SetLinear(cr, fieldL, 0, fieldR, 0, {{0, Hex(0xff9900)}, {1, Hex(0xff9900, 0.15)}});
  cairo_rectangle(cr, fieldL, 462 - kPanelY + 3, fieldR - fieldL, 2);
  cairo_fill(cr);
  return c;
}

// A 560 by 44 highlight for a panel row: a glowing outline with arrows at both ends.
TCanvas DrawOptionsRow(bool lit) {
  constexpr int W = 560, H = 44;
  TCanvas c(W, H);
  if (!lit) return c;  // the inactive row is invisible: the panel shows through
  cairo_t* cr = c.Cr();
  // The glow pass strokes 3 px; the crisp 2-px stroke drawn next sits on top of it.
  Glow(c, 3, 1.0, [&](cairo_t* g) {
    RoundedRect(g, 2, 2, W - 4, H - 4, 8);
    SetSource(g, Hex(0x40b0ff));
    cairo_set_line_width(g, 3);
    cairo_stroke(g);
  }, CAIRO_OPERATOR_OVER);
  RoundedRect(cr, 2, 2, W - 4, H - 4, 8);
  SetSource(cr, Hex(0x90e0ff));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Arrow marks at both ends.
  for (int side : {-1, 1}) {
    const double x = side < 0 ? 12 : W - 12.0;
    // Passing -side makes the left arrow point right and the right arrow point left, so both point
    // inward.
    Arrow(cr, x, H / 2.0, 9, -side);
    SetSource(cr, Hex(0xffc040));
    cairo_fill(cr);
  }
  return c;
}

TCanvas DrawScoresPanel() {
  TCanvas c = DrawPanelFrame("РЕКОРДЫ");
  cairo_t* cr = c.Cr();
  // The table well the program writes the rows into.
  const double L = 30 - kPanelX, T = 225 - kPanelY, R = 560 - kPanelX, B = 485 - kPanelY;
  // In panel coordinates L is 10, T is 112, R is 540 and B is 372. A 4-px border is filled, then a
  // dark well inset by 2 px, which leaves a 2-px rim.
  RoundedRect(cr, L - 4, T - 4, R - L + 8, B - T + 8, 5);
  SetSource(cr, Hex(0x3a5a84));
  cairo_fill(cr);
  cairo_rectangle(cr, L - 2, T - 2, R - L + 4, B - T + 4);
  SetSource(cr, Hex(0x080c18));
  cairo_fill(cr);
  // Ten 26-px stripes centred at panel y 125 + 26k fill T..B exactly: 112 + 260 = 372.
  for (int k = 0; k < 10; ++k) {
    const double cy = 238 + 26 * k - kPanelY;
    FillRect(cr, k % 2 ? Hex(0x0e1628) : Hex(0x121c34), L, cy - 13, R - L, 26);
  }
  // Column heads.
  const TFont font{"DejaVu Sans Condensed", 17, true, 1.0, 2};
  const TCaptionStyle style{Hex(0xffd080), Hex(0xff9a30), Hex(0x05070a, 0.9), 1.4};
  // The column heads sit at panel y 92, above the underline at y 103.
  Caption(c, "№", font, 58 - kPanelX, 205 - kPanelY, style);
  Caption(c, "ИМЯ", font, 228 - kPanelX, 205 - kPanelY, style);
  Caption(c, "ОЧКИ", font, 466 - kPanelX, 205 - kPanelY, style);
  SetLinear(cr, L, 0, R, 0, {{0, Hex(0xff9a30, 0)}, {0.5, Hex(0xff9a30, 0.8)}, {1, Hex(0xff9a30, 0)}});
  cairo_rectangle(cr, L, 216 - kPanelY, R - L, 1);
  cairo_fill(cr);
  return c;
}

}  // namespace selvira::assets
