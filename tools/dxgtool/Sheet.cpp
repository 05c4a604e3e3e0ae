// sheet: every picture of an archive, pattern by pattern, on a checkerboard,
// with its name and sizes above it; colour-keyed pixels show the checkerboard.
#include <cairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "DxgTool.h"
#include "framework/PictureList.h"

namespace selvira::dxgtool {

namespace {

// kLabel (18) leaves room for the 12-point label drawn at LabelY + 12. kCheck is the side of one
// checkerboard square.
constexpr int kMargin = 10, kGap = 4, kLabel = 18, kMinWidth = 1024, kCheck = 8;

struct TPlaced {
  int X, Y;
  TRect Source;
};

// The item is held through a pointer, so when the vector grows only the pointer moves and the item
// itself is never moved or copied.
struct TEntry {
  std::unique_ptr<TPictureCollectionItem> Item;
  std::string Label;
  int LabelY = 0;
  std::vector<TPlaced> Patterns;
};

void Checkerboard(cairo_t* cr, int x, int y, int w, int h) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  // Clipping cuts the last squares at the edge. For w=20, squares start at 0, 8 and 16, and the
  // last is cut to 4 pixels.
  cairo_clip(cr);
  for (int cy = 0; cy < h; cy += kCheck)
    for (int cx = 0; cx < w; cx += kCheck) {
      // The parity of the square's column plus row picks the shade: cx=8, cy=0 gives 1, which is
      // dark.
      const bool dark = ((cx + cy) / kCheck) % 2;
      cairo_set_source_rgb(cr, dark ? 0.6 : 0.8, dark ? 0.6 : 0.8, dark ? 0.6 : 0.8);
      cairo_rectangle(cr, x + cx, y + cy, kCheck, kCheck);
      cairo_fill(cr);
    }
  cairo_restore(cr);
}

}  // namespace

int Sheet(const std::filesystem::path& archive, const std::filesystem::path& out) {
  std::vector<TEntry> entries;
  int widest = 0;
  for (TArchivePicture& a : LoadPictureArchive(archive)) {
    TEntry e;
    e.Item = std::make_unique<TPictureCollectionItem>();
    TPictureCollectionItem& item = *e.Item;
    CopyPatternFields(item, a);
    item.TransparentColor = a.TransparentColor;
    item.Picture = std::move(a.Picture);
    std::string grid;
    try {
      // If Initialize throws, the picture is still shown, with "patterns invalid" in its label.
      item.Initialize();
      grid = std::to_string(item.PatternTotal()) + " x " + std::to_string(item.ItemWidth()) + "x" +
             std::to_string(item.ItemHeight());
    } catch (const std::exception&) {
      grid = "patterns invalid";
    }
    e.Label = a.Name + "   " + std::to_string(item.Picture.Width()) + "x" + std::to_string(item.Picture.Height()) +
              "   " + grid + (item.Transparent ? "" : "   opaque");
    widest = std::max(widest, item.ItemWidth());
    entries.push_back(std::move(e));
  }

  // Lay the patterns out in rows, wrapping at the sheet's width.
  const int width = std::max(kMinWidth, widest + 2 * kMargin);
  int y = kMargin;
  for (TEntry& e : entries) {
    e.LabelY = y;
    y += kLabel;
    int x = kMargin, rowHeight = 0;
    for (int32_t k = 0; k < e.Item->PatternTotal(); ++k) {
      const TRect r = e.Item->PatternRect(k);
      // A wrap happens only when the pattern is not the first in its row. This way a pattern wider
      // than the free space is still placed at the row start rather than looping.
      if (x > kMargin && x + r.Width() > width - kMargin) {
        x = kMargin;
        y += rowHeight + kGap;
        rowHeight = 0;
      }
      e.Patterns.push_back({x, y, r});
      x += r.Width() + kGap;
      rowHeight = std::max(rowHeight, r.Height());
    }
    // y moves past the entry's last row plus a margin before the next label.
    y += rowHeight + kMargin;
    // The height is checked after each entry, so the error comes before anything is drawn.
    if (y > 32000) throw std::runtime_error("Too many pictures for one sheet (over 32000 pixels high)");
  }

  // Here y is the total height of the sheet.
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, y);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.15, 0.15, 0.18);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  for (const TEntry& e : entries) {
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, kMargin, e.LabelY + 12);
    cairo_show_text(cr, e.Label.c_str());
    const TPictureCollectionItem& item = *e.Item;
    for (const TPlaced& p : e.Patterns) {
      const int w = p.Source.Width(), h = p.Source.Height();
      Checkerboard(cr, p.X, p.Y, w, h);
      // Each pattern gets its own ARGB32 surface. Keyed pixels become alpha 0, so the checkerboard
      // shows through. All other pixels are opaque, so their colours need no premultiplying.
      cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
      cairo_surface_flush(img);
      unsigned char* data = cairo_image_surface_get_data(img);
      const int stride = cairo_image_surface_get_stride(img);
      for (int py = 0; py < h; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(py) * size_t(stride));
        for (int px = 0; px < w; ++px) {
          const uint32_t c = item.Picture.Pixel(p.Source.Left + px, p.Source.Top + py);
          // When Transparent is false, pixels of the key colour are drawn opaque like any other.
          row[px] = (item.Transparent && c == item.TransparentColor) ? 0u : (0xFF000000u | c);
        }
      }
      cairo_surface_mark_dirty(img);
      cairo_set_source_surface(cr, img, p.X, p.Y);
      cairo_paint(cr);
      cairo_surface_destroy(img);
      // A thin frame shows where one pattern ends.
      cairo_set_source_rgba(cr, 1, 0.8, 0.2, 0.7);
      cairo_set_line_width(cr, 1);
      // The half-pixel offset puts the 1-pixel line on pixel centres, just outside the pattern, so
      // the frame stays sharp and never covers its pixels.
      cairo_rectangle(cr, p.X - 0.5, p.Y - 0.5, w + 1, h + 1);
      cairo_stroke(cr);
    }
  }
  // The context is destroyed before writing, so all drawing is done. The status is checked only
  // after the surface is freed.
  cairo_destroy(cr);
  const cairo_status_t st = cairo_surface_write_to_png(sheet, out.c_str());
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("Cannot write PNG \"" + out.string() + "\". " + cairo_status_to_string(st));
  return 0;
}

}  // namespace selvira::dxgtool
