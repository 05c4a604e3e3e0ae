#include "framework/ScrollBackground.h"

#include <algorithm>
#include <tuple>

#include "framework/Layers.h"
#include "framework/PictureList.h"
#include "framework/SpriteHost.h"

namespace selvira {

namespace {
// The menu backdrop over the sky, in drawing order: list, picture, x, y.
struct TBackdropPiece {
  uint8_t List;
  const char* Picture;
  int32_t X, Y;
};
constexpr TBackdropPiece kBackdrop[] = {
    {2, kHillLayers[2].Picture, 0, kHillLayers[2].Y},
    {2, kHillLayers[1].Picture, 0, kHillLayers[1].Y},
    {2, kHillLayers[0].Picture, 0, kHillLayers[0].Y},
    {2, "Player", 30, 221},
    {2, "RocketBullet", 490, 330},
    {1, "Plasma", 525, 124},
    {1, "Plasma", 673, 173},
    {2, "UFO", 654, 303},
};
}  // namespace

TScrollBackground::TScrollBackground(TSpriteEngine& engine, uint8_t listIndex, std::string_view name,
                                     int32_t columns, int32_t rows)
    : TBackgroundSprite(&engine) {
  SetMapDimensions(columns, rows);
  ImageListIndex = listIndex;
  SetPicture(name);
  X = 0;
  Y = 0;
  ChangeZ(zSky);  // the sky's layer; the hill layers are moved up by their creator
  WrapMap = false;
}

TDXImageList& TScrollBackground::ImageList(uint8_t index) const {
  if (!Engine() || !Engine()->Host) throw ESpriteError("Sprite engine has no host");
  return Engine()->Host->ImageList(index);
}

void TScrollBackground::SetPicture(std::string_view name) {
  TPictureCollectionItem& item = ImageList(ImageListIndex).Lookup(name);
  SetTileImage(&item);
  // One tile's size, not the map's; the drawn size and the bounds do not change.
  Width = item.ItemWidth();
  Height = item.ItemHeight();
}

void TScrollBackground::SetPictureFrom(std::string_view name, uint8_t listIndex) {
  ImageListIndex = listIndex;
  SetPicture(name);
}

void TScrollBackground::Kill() {
  if (Killed) return;
  MarkDead();
  Killed = true;
}

void TScrollBackground::Step(int32_t) {
  const double speed = (Engine() && Engine()->Host) ? Engine()->Host->SpeedFactor() : 1.0;
  X += SpeedX * speed;
  Y += SpeedY * speed;
  // Wrap only once a whole tile has left on the left; strict, so -width itself stays.
  if (TileImage && X < -TileImage->ItemWidth()) X += TileImage->ItemWidth();
}

void TScrollBackground::Render() {
  TSurface* surface = Engine() ? Engine()->Surface : nullptr;
  if (!surface) return;
  // Only the layer that starts the frame can know the pixels under it.
  if (!surface->Untouched()) {
    DrawWhole(*surface);
    return;
  }
  TLook look = CurrentLook(*surface);
  if (!RedrawWhereDrawnOver(*surface, look)) {
    DrawWhole(*surface);
    (void)surface->Data();  // the clear, where the layer left gaps, before the log starts
  }
  Drawn_ = std::move(look);
  surface->BeginWriteLog();
}

bool TScrollBackground::RedrawWhereDrawnOver(TSurface& surface, const TLook& look) {
  if (!surface.WriteLogOn() || !(look == Drawn_)) return false;
  std::vector<TRect> areas = surface.WrittenAreas();
  surface.EndWriteLog();
  // The same box drawn twice is redrawn once.
  std::sort(areas.begin(), areas.end(), [](const TRect& a, const TRect& b) {
    return std::tie(a.Top, a.Left, a.Bottom, a.Right) < std::tie(b.Top, b.Left, b.Bottom, b.Right);
  });
  areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
  for (const TRect& area : areas) {
    // What the clear and the layer make of these pixels in a whole frame (the
    // clear, as ever, only where the layer leaves gaps).
    surface.SetClip(area);
    surface.Fill(look.Clear);
    DrawWhole(surface);
    (void)surface.Data();
  }
  surface.ResetClip();
  surface.KeepPixels(std::move(areas));
  return true;
}

TScrollBackground::TLook TScrollBackground::CurrentLook(const TSurface& surface) const {
  TLook look;
  look.Surface = &surface;
  look.Clear = surface.FillColor();
  look.Tile = TileImage;
  look.X = RoundHalfEven(AbsoluteX());
  look.Y = RoundHalfEven(AbsoluteY());
  look.Backdrop = Engine() && Engine()->Host && Engine()->Host->CurrentScreen() != TScreen::Game;
  look.Cells.reserve(size_t(MapColumns()) * size_t(MapRows()) + 2);
  look.Cells.push_back(MapColumns());
  look.Cells.push_back(MapRows());
  for (int32_t r = 0; r < MapRows(); ++r)
    for (int32_t c = 0; c < MapColumns(); ++c) look.Cells.push_back(Cell(c, r));
  return look;
}

void TScrollBackground::DrawWhole(TSurface& surface) {
  TBackgroundSprite::Render();
  if (!Engine() || !Engine()->Host || Engine()->Host->CurrentScreen() == TScreen::Game) return;
  for (const TBackdropPiece& piece : kBackdrop)
    ImageList(piece.List).Lookup(piece.Picture).Draw(surface, piece.X, piece.Y, 0);
}

}  // namespace selvira
