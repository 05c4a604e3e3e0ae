#include "framework/ScrollBackground.h"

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
  // Only the layer that starts the frame, on the waiting clear, is a frame's base.
  IDrawGate* gate = surface->Gate();
  if (!gate || !surface->Untouched()) {
    DrawWhole(*surface);
    return;
  }
  gate->BeginBase();
  DrawWhole(*surface);
  gate->EndBase();
}

void TScrollBackground::DrawWhole(TSurface& surface) {
  TBackgroundSprite::Render();
  if (!Engine() || !Engine()->Host || Engine()->Host->CurrentScreen() == TScreen::Game) return;
  for (const TBackdropPiece& piece : kBackdrop)
    ImageList(piece.List).Lookup(piece.Picture).Draw(surface, piece.X, piece.Y, 0);
}

}  // namespace selvira
