// The three help pages: controls, pick-ups, enemies.
#include <algorithm>
#include <cmath>

#include "Art.h"
#include "Metal.h"

namespace selvira::assets {

namespace {

const TFont kBody{"DejaVu Sans Condensed", 15, false};
const TFont kBodyBold{"DejaVu Sans Condensed", 15, true};
const TCaptionStyle kText{Hex(0xe4eefa), Hex(0xc0d0e4), Hex(0x05070a, 0.0), 0};
const TCaptionStyle kAccent{Hex(0xffd890), Hex(0xffa040), Hex(0x05070a, 0.8), 1};

// Draws `src` scaled to fit (w, h), centred on (cx, cy).
void Thumb(TCanvas& c, const TCanvas& src, double cx, double cy, double w, double h, double srcW = 0) {
  const double sw = srcW > 0 ? srcW : src.Width();
  // The 1.0 in the minimum keeps a thumbnail from ever being enlarged. For example, a 200×100
  // source in a 112×70 box gets k = min(0.56, 0.7, 1) = 0.56 and is drawn at 112×56.
  const double k = std::min({w / sw, h / src.Height(), 1.0});
  cairo_t* cr = c.Cr();
  cairo_save(cr);
  cairo_translate(cr, cx - sw * k / 2, cy - src.Height() * k / 2);
  cairo_scale(cr, k, k);
  // The clip limits painting to the first sw columns, so a positive srcW shows only the left part
  // of the source.
  cairo_rectangle(cr, 0, 0, sw, src.Height());
  cairo_clip(cr);
  cairo_set_source_surface(cr, src.Surface(), 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_paint(cr);
  cairo_restore(cr);
}

void Key(TCanvas& c, double x, double y, double w, const std::string& label) {
  cairo_t* cr = c.Cr();
  const double h = 26;
  // The key is drawn in three fills: a dark shadow 2 px lower, the graded body, then a lighter
  // face inset 3 px. Each later fill covers the earlier ones.
  RoundedRect(cr, x, y + 2, w, h, 5);
  SetSource(cr, Hex(0x05070c));
  cairo_fill(cr);
  RoundedRect(cr, x, y, w, h, 5);
  SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0xe8eef6)}, {1, Hex(0x8a96a8)}});
  cairo_fill(cr);
  RoundedRect(cr, x + 3, y + 2, w - 6, h - 7, 3);
  SetLinear(cr, 0, y, 0, y + h, {{0, Hex(0xffffff)}, {1, Hex(0xc8d2de)}});
  cairo_fill(cr);
  // Only these exact four labels are drawn as arrows. Any other text, such as "Esc", is printed as
  // a caption.
  if (label == "<" || label == ">" || label == "^" || label == "v") {
    const double cx = x + w / 2, cy = y + h / 2 - 1;
    const double dx = label == "<" ? -1 : label == ">" ? 1 : 0, dy = label == "^" ? -1 : label == "v" ? 1 : 0;
    // The triangle's tip is 6 px along the direction (dx, dy). Its base is 4 px behind the centre,
    // with ends 5 px to either side, across that direction.
    Poly(cr, {{cx + dx * 6, cy + dy * 6}, {cx - dx * 4 + dy * 5, cy - dy * 4 + dx * 5},
              {cx - dx * 4 - dy * 5, cy - dy * 4 - dx * 5}});
    SetSource(cr, Hex(0x1a2230));
    cairo_fill(cr);
    return;
  }
  const TFont f{"DejaVu Sans Condensed", 12, true};
  Caption(c, label, f, x + w / 2, y + h / 2 - 1, {Hex(0x1a2230), Hex(0x1a2230), Hex(0, 0), 0});
}

void Mouse(TCanvas& c, double x, double y, bool leftLit) {
  cairo_t* cr = c.Cr();
  RoundedRect(cr, x, y, 22, 32, 10);
  SetLinear(cr, x, 0, x + 22, 0, {{0, Hex(0xe8eef6)}, {1, Hex(0x8a96a8)}});
  cairo_fill(cr);
  SetSource(cr, Hex(0x1a2230));
  cairo_set_line_width(cr, 1);
  // These two strokes divide the top of the mouse into left and right buttons, split at x + 11 and
  // ending at y + 12.
  cairo_move_to(cr, x + 11, y + 1);
  cairo_line_to(cr, x + 11, y + 12);
  cairo_move_to(cr, x + 1, y + 12);
  cairo_line_to(cr, x + 21, y + 12);
  cairo_stroke(cr);
  if (leftLit) {
    SetSource(cr, Hex(0xff8020));
    // Fills the left button in orange to show that the click fires.
    Poly(cr, {{x + 3, y + 10.5}, {x + 3, y + 7}, {x + 6, y + 2.5}, {x + 10, y + 1.5}, {x + 10, y + 10.5}});
    cairo_fill(cr);
  }
}

void PageMark(TCanvas& c, int page) {
  const std::string mark = std::to_string(page) + "/3";
  // The page number is placed at 526, 360, written as offsets from 560 and 380.
  Caption(c, mark, {"DejaVu Sans Condensed", 14, true}, 560 - 34, 380 - 20, kAccent);
}

TCanvas ControlsPage() {
  TCanvas c = DrawPanelFrame("УПРАВЛЕНИЕ");
  double y = 64;
  // Movement.
  Key(c, 62, y, 28, "^");
  // The four keys form an inverted T: up on the top row, and left, down and right 30 px below it.
  Key(c, 30, y + 30, 28, "<");
  Key(c, 62, y + 30, 28, "v");
  Key(c, 94, y + 30, 28, ">");
  Caption(c, "или", kBody, 145, y + 43, kText);
  Mouse(c, 166, y + 26, false);
  Caption(c, "Полёт корабля", kBodyBold, 215, y + 34, kAccent, -1);
  Caption(c, "Стрелки или движение мыши", kBody, 215, y + 54, kText, -1);
  // Each section moves y down by a fixed amount: 92, then 70, then 36 per key row.
  y += 92;
  Key(c, 30, y, 92, "ПРОБЕЛ");
  Caption(c, "или", kBody, 145, y + 13, kText);
  Key(c, 166, y - 14, 40, "Ctrl");
  Mouse(c, 172, y + 16, true);
  Caption(c, "Огонь", kBodyBold, 215, y + 6, kAccent, -1);
  Caption(c, "Пробел, Ctrl или кнопка мыши", kBody, 215, y + 26, kText, -1);
  y += 70;
  const struct {
    const char* Key;
    double W;
    const char* Text;
  } rows[] = {{"P", 28, "Пауза"}, {"Esc", 40, "Выход в меню"}, {"Alt+Enter", 80, "Полный экран / окно"}};
  for (const auto& r : rows) {
    Key(c, 30, y, r.W, r.Key);
    Caption(c, r.Text, kBodyBold, 130, y + 13, kText, -1);
    y += 36;
  }
  // The player's fighter in a corner.
  TCanvas ship = DrawPlayer(0);
  TCanvas flame = DrawEngineFire(0);
  // The two flames are painted before the ship so that the hull covers their roots.
  c.Paint(flame, 430 - 19, 270 - 25);
  c.Paint(flame, 430 - 19, 270 - 14);
  c.Paint(ship, 430, 270);
  PageMark(c, 1);
  return c;
}

TCanvas PickupsPage() {
  TCanvas c = DrawPanelFrame("БОНУСЫ");
  const struct {
    int Kind;
    const char* Text;
  } items[] = {{0, "Лазер"},          {7, "Двойной лазер"}, {1, "Плазма"},     {8, "Тройная плазма"},
               {2, "Ракеты"},         {9, "Двойные ракеты"}, {3, "Рельсотрон"}, {4, "Щит на 5 секунд"},
               {5, "Мега-бомба"},     {6, "Ещё одна жизнь"}};
  // The count of 10 must match the number of items listed, or the loop reads past the array.
  for (int i = 0; i < 10; ++i) {
    // Even entries go in the left column at x = 30, and odd entries in the right column at x =
    // 290, with rows 54 px apart. Entry 9 lands at 290, 272.
    const double x = i % 2 ? 290 : 30, y = 56 + (i / 2) * 54;
    TCanvas icon = DrawBonus(items[i].Kind);
    c.Paint(icon, x, y);
    Caption(c, items[i].Text, kBodyBold, x + 50, y + 20, kText, -1);
  }
  Caption(c, "Оружие действует 15 секунд, щит — 5 секунд.", kBody, 280, 334, kAccent);
  Caption(c, "Мега-бомба уничтожает всех врагов на экране.", kBody, 280, 354, kText);
  PageMark(c, 2);
  return c;
}

TCanvas EnemiesPage() {
  TCanvas c = DrawPanelFrame("ПРОТИВНИКИ");
  const struct {
    int Kind;
    const char* Name;
    const char* Points;
  } items[] = {{0, "Штурмовик", "5"},    {1, "Тарелка", "10"}, {2, "Ракетоносец", "20"}, {3, "Носитель", "150"},
               {4, "Перехватчик", "5"},  {5, "Линкор", "500"}, {6, "Пушка", "10"},       {7, "Ракетная башня", "10"}};
  for (int i = 0; i < 8; ++i) {
    // The cards form four columns 134 px apart and two rows 132 px apart. Entry 7 is centred at x
    // = 480 with its top at 186.
    const double cx = 78 + (i % 4) * 134, top = 54 + (i / 4) * 132;
    // The lambda is invoked on the spot to pick the drawing. Kinds 6 and 7 both fall to default,
    // and kind 7 selects the rocket variant.
    TCanvas pic = [&]() {
      switch (items[i].Kind) {
        case 0: return DrawCosmoStorm();
        case 1: return DrawUfo();
        case 2: return DrawRocketer();
        case 3: return DrawTruck();
        case 4: return DrawDestroyer();
        case 5: return DrawMega();
        default: {
          const bool rocket = items[i].Kind == 7;
          TCanvas t = DrawTurretBase(rocket);
          TCanvas trunk = DrawTurretTrunk(rocket);
          TCanvas both(t.Width(), t.Height());
          // The trunk is painted first so the base covers it. The combined canvas takes its size
          // from the base.
          both.Paint(trunk, 0, 0);
          both.Paint(t, 0, 0);
          return both;
        }
      }
    }();
    cairo_t* cr = c.Cr();
    RoundedRect(cr, cx - 62, top, 124, 124, 8);
    SetSource(cr, Hex(0x06101e, 0.7));
    // Preserve keeps the card's path so that the same rounded outline can be stroked right after
    // it is filled.
    cairo_fill_preserve(cr);
    SetSource(cr, Hex(0x2a4a78));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The picture is fitted into a 112×70 box centred 42 px below the card's top, leaving room for
    // the name and points underneath.
    Thumb(c, pic, cx, top + 42, 112, 70);
    Caption(c, items[i].Name, kBodyBold, cx, top + 92, kText);
    Caption(c, std::string(items[i].Points) + " очков", kBody, cx, top + 110, kAccent);
  }
  Caption(c, "Уровень N пройден после 10·N сбитых врагов.", kBody, 270, 346, kText);
  PageMark(c, 3);
  return c;
}

}  // namespace

TCanvas DrawHelpPage(int page) {
  switch (page) {
    case 1: return ControlsPage();
    case 2: return PickupsPage();
    // Any page number other than 1 or 2, including 0 and negative values, gives the enemies page.
    default: return EnemiesPage();
  }
}

}  // namespace selvira::assets
