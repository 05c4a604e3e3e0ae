// Image and background sprites: animation stepping, frame rounding, the
// centred picture rectangle, and the tile map's drawing rule.
#include <gtest/gtest.h>

#include "framework/ImageSprite.h"
#include "support/FrameworkFixtures.h"

namespace selvira::test {
namespace {

constexpr uint32_t kBack = 0x0000AA;

TEST(ImageSprite, FrameIndexRoundsHalvesToEven) {
  TSpriteEngine engine;
  auto* s = new TImageSprite(&engine);
  const std::pair<double, int32_t> cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {2.49, 2}, {2.51, 3}, {0, 0}};
  for (int32_t first : {0, 7}) {
    s->AnimFirst = first;
    for (auto [frame, index] : cases) {
      s->AnimFrame = frame;
      EXPECT_EQ(s->FrameIndex(), index + first) << frame;
    }
  }
}

TEST(ImageSprite, AnimationSteps) {
  struct TCase {
    const char* What;
    bool Loop;
    int32_t Length;
    double Frame, Rate;
    int32_t Move;
    double WantFrame, WantRate;
  } cases[] = {
      {"loop wraps 13 into [0, 8)", true, 8, 3, 0.01, 1000, 5, 0.01},
      {"loop backwards wraps below 0", true, 8, 1, -0.01, 300, 6, -0.01},
      {"loop exactly one turn", true, 4, 0, 0.5, 8, 0, 0.5},
      {"loop of length 0 stays at 0", true, 0, 3, 1, 5, 0, 1},
      {"no loop stops on the last frame", false, 8, 6, 0.01, 500, 7, 0},
      {"no loop, negative rate stops at 0", false, 8, 1, -0.01, 500, 0, 0},
      {"no loop inside the range keeps going", false, 8, 1, 0.01, 100, 2, 0.01},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TSpriteEngine engine;
    auto* s = new TImageSprite(&engine);
    s->AnimLoop = c.Loop;
    s->AnimLength = c.Length;
    s->AnimFrame = c.Frame;
    s->AnimRate = c.Rate;
    s->Step(c.Move);
    EXPECT_NEAR(s->AnimFrame, c.WantFrame, 1e-9);
    EXPECT_EQ(s->AnimRate, c.WantRate);
  }
}

TEST(ImageSprite, AssignImageTakesThePatternSize) {
  TSpriteWorld w;
  TPictureCollectionItem& item = w.Add(2, "Strip", Numbered(12, 5), 3);
  auto* s = new TImageSprite(&w.Engine);
  s->AssignImage(&item);
  EXPECT_EQ(s->ImageItem, &item);
  EXPECT_EQ(s->Width, 3);
  EXPECT_EQ(s->Height, 5);
  s->AssignImage(nullptr);
  EXPECT_EQ(s->Width, 0);
  EXPECT_EQ(s->Height, 0);
  EXPECT_TRUE(s->IsImageSprite());
}

TEST(ImageSprite, RenderDrawsThePatternCentredInTheBox) {
  TSpriteWorld w;
  TPictureCollectionItem& item = w.Add(2, "Strip", Numbered(12, 5), 3);
  w.Surface.Fill(kBack);
  auto* s = new TImageSprite(&w.Engine);
  s->AssignImage(&item);
  s->X = 10.5;  // rounds half to even: 10
  s->Y = 3.6;   // 4
  s->AnimFrame = 1.5;  // frame 2
  // A box 2 wider and 3 taller than the picture: offsets 1 and 1 (3 div 2).
  s->Width = 5;
  s->Height = 8;
  EXPECT_EQ(s->GetBounds(), (TRect{10, 4, 15, 12}));
  EXPECT_EQ(s->PictureRect(), (TRect{11, 5, 16, 13}));
  w.Engine.DrawAll();
  EXPECT_EQ(w.Surface.Pixel(11, 5), NumberedPixel(6, 0));
  EXPECT_EQ(w.Surface.Pixel(13, 9), NumberedPixel(8, 4));
  EXPECT_EQ(w.Surface.Pixel(10, 5), kBack);
  EXPECT_EQ(w.Surface.Pixel(14, 5), kBack);
  // A box narrower than the picture: (1 - 3) div 2 = -1, truncating toward zero.
  s->Width = 1;
  s->Height = 2;  // (2 - 5) div 2 = -1 (not -2)
  EXPECT_EQ(s->PictureRect(), (TRect{9, 3, 10, 5}));
}

TEST(ImageSprite, RenderWithoutItemOrWithBadFrameDrawsNothing) {
  TSpriteWorld w;
  TPictureCollectionItem& item = w.Add(2, "One", Numbered(3, 3));
  w.Surface.Fill(kBack);
  auto* empty = new TImageSprite(&w.Engine);
  empty->Width = empty->Height = 5;
  auto* late = new TImageSprite(&w.Engine);
  late->AssignImage(&item);
  late->AnimFrame = 1;  // only pattern 0 exists
  w.Engine.DrawAll();
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(w.Surface.Pixel(x, y), kBack);
}

TEST(ImageSprite, CollisionIsDecidedByTheBoxes) {
  TSpriteEngine engine;
  auto* a = new TImageSprite(&engine);
  auto* b = new TImageSprite(&engine);
  auto* plain = new TSprite(&engine);
  EXPECT_TRUE(a->HitTest(*b));
  EXPECT_TRUE(a->HitTest(*plain));
  a->PixelExact = true;  // a flag only: the boxes still decide
  EXPECT_TRUE(a->HitTest(*b));
}

// ------------------------------------------------------------ background

TEST(BackgroundSprite, MapDimensionsAndCells) {
  TSpriteEngine engine;
  auto* bg = new TBackgroundSprite(&engine);
  EXPECT_FALSE(bg->CollisionEnabled);
  bg->SetMapDimensions(3, 2);
  EXPECT_EQ(bg->Cell(2, 1), 0);
  EXPECT_TRUE(bg->CellSolid(2, 1));
  bg->SetCell(1, 1, 5);
  bg->SetMapDimensions(3, 2);  // same size: kept
  EXPECT_EQ(bg->Cell(1, 1), 5);
  for (auto [c, r] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}}) {
    EXPECT_EQ(bg->Cell(c, r), -1);
    EXPECT_FALSE(bg->CellSolid(c, r));
  }
  bg->SetMapDimensions(4, 1);  // resized: all 0 again
  EXPECT_EQ(bg->Cell(1, 0), 0);
  bg->SetMapDimensions(5, 0);  // either <= 0 clears both
  EXPECT_EQ(bg->MapColumns(), 0);
  EXPECT_EQ(bg->MapRows(), 0);
}

// A 400-wide surface of one row; tiles 16 x 2 with pattern k's left pixel marked.
struct TMapFixture : ::testing::Test {
  TSpriteWorld W{400, 4};
  TPictureCollectionItem* Tiles = nullptr;
  TBackgroundSprite* Bg = nullptr;
  static uint32_t Mark(int32_t pattern) { return 0x010000u * uint32_t(pattern + 1); }
  void SetUp() override {
    TSurface pic = Filled(64, 2, 0x333333);
    for (int32_t k = 0; k < 4; ++k) pic.SetPixel(k * 16, 0, Mark(k));
    Tiles = &W.Add(2, "Tiles", std::move(pic), 16, 2);
    Bg = new TBackgroundSprite(&W.Engine);
    W.Surface.Fill(kBack);
  }
  // The x of every marked pixel on row 0, with its pattern.
  std::vector<std::pair<int32_t, int32_t>> Marks() const {
    std::vector<std::pair<int32_t, int32_t>> m;
    for (int32_t x = 0; x < W.Surface.Width(); ++x)
      for (int32_t k = 0; k < 4; ++k)
        if (W.Surface.Pixel(x, 0) == Mark(k)) m.push_back({x, k});
    return m;
  }
};

TEST_F(TMapFixture, SevenColumnsAtMinus100DrawFromMinus100On) {
  // The same geometry as 128-pixel tiles at x -100, scaled to 16-pixel tiles at x -12.
  Bg->SetMapDimensions(7, 1);
  for (int32_t c = 0; c < 7; ++c) Bg->SetCell(c, 0, c % 4);
  Bg->SetTileImage(Tiles);
  Bg->X = -12;
  Bg->Render();
  // Cell 0 lands at -12 (its marker is off the surface); cells 1 .. 6 follow every 16 pixels.
  const std::vector<std::pair<int32_t, int32_t>> want = {{4, 1}, {20, 2}, {36, 3}, {52, 0}, {68, 1}, {84, 2}};
  EXPECT_EQ(Marks(), want);
  EXPECT_EQ(W.Surface.Pixel(3, 0), 0x333333u) << "cell 0's visible part";
  EXPECT_EQ(W.Surface.Pixel(100, 0), kBack) << "nothing right of the map";
}

TEST_F(TMapFixture, CellsWhollyLeftAreSkippedAndEmptyCellsLeftOut) {
  Bg->SetMapDimensions(6, 1);
  for (int32_t c = 0; c < 6; ++c) Bg->SetCell(c, 0, c % 4);
  Bg->SetCell(4, 0, -1);
  Bg->SetTileImage(Tiles);
  Bg->X = -37.5;  // rounds to -38 (half to even): cells 0 and 1 wholly off, cell 2 partly
  Bg->Render();
  const std::vector<std::pair<int32_t, int32_t>> want = {{10, 3}, {42, 1}};
  EXPECT_EQ(Marks(), want);
  EXPECT_EQ(W.Surface.Pixel(26, 0), kBack) << "empty cell 4";
}

TEST_F(TMapFixture, ColumnsFromAcrossOnAreNotDrawn) {
  // across = (400 + 16) div 16 + 1 = 27 tile columns of the surface.
  Bg->SetMapDimensions(40, 1);
  Bg->SetTileImage(Tiles);
  Bg->X = 0;
  Bg->Render();
  EXPECT_EQ(Marks().size(), 25u);  // 0, 16, .., 384 on the surface
  Bg->X = 8;
  W.Surface.Fill(kBack);
  Bg->Render();
  EXPECT_EQ(Marks().front().first, 8);
  EXPECT_EQ(Marks().back().first, 392);
}

TEST_F(TMapFixture, BoundsAreTheWholeMapOrEmpty) {
  EXPECT_EQ(Bg->GetBounds(), TRect{});
  Bg->SetMapDimensions(7, 2);
  Bg->SetTileImage(Tiles);
  Bg->X = -100.5;
  Bg->Y = 2;
  EXPECT_EQ(Bg->GetBounds(), (TRect{-100, 2, 12, 6}));
  EXPECT_EQ(Bg->Width, 112);
  EXPECT_EQ(Bg->Height, 4);
  Bg->Width = 16;  // a subclass may overwrite the size; the bounds stay the map's
  EXPECT_EQ(Bg->GetBounds(), (TRect{-100, 2, 12, 6}));
  Bg->WrapMap = true;
  EXPECT_EQ(Bg->GetBounds(), W.Surface.Bounds());
}

TEST_F(TMapFixture, UncutTilesDrawNothing) {
  Bg->SetMapDimensions(3, 1);
  Bg->SetTileImage(Tiles);
  Tiles->Finalize();
  Bg->Render();
  EXPECT_TRUE(Marks().empty());
}

}  // namespace
}  // namespace selvira::test
