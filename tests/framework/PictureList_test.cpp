// Picture lists: lookup by name, pattern cutting, the display life cycle, and
// the three draw operations pinned by pixels on tiny surfaces.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/ArchiveWriter.h"
#include "framework/Blit.h"
#include "support/FrameworkFixtures.h"
#include "platform/Headless.h"

namespace selvira::test {
namespace {

constexpr uint32_t kBack = 0x0000AA;  // the destination's background
constexpr uint32_t kKey = 0xFF00FF;

// ------------------------------------------------------------------ lookup

TEST(PictureList, LookupIgnoresCase) {
  TPictureCollection list;
  AddItem(list, "Explosion", Numbered(2, 2));
  TPictureCollectionItem& player = AddItem(list, "Player", Numbered(2, 2));
  AddItem(list, "PlayerShield", Numbered(2, 2));
  for (const char* name : {"Player", "player", "PLAYER", "pLaYeR"}) EXPECT_EQ(&list.Lookup(name), &player) << name;
  EXPECT_EQ(list.Find("Playe"), nullptr);
  try {
    list.Lookup("Plasma");
    FAIL();
  } catch (const EPictureCollectionError& e) {
    EXPECT_STREQ(e.what(), "Image 'Plasma' not found");
  }
}

TEST(PictureList, LaterDuplicateWinsAndRenamingMovesTheItem) {
  TPictureCollection list;
  TPictureCollectionItem& first = AddItem(list, "Hills1", Numbered(1, 1));
  TPictureCollectionItem& second = AddItem(list, "HILLS1", Numbered(1, 1));
  EXPECT_EQ(&list.Lookup("hills1"), &second);
  // The item named last wins, even when it comes earlier in the list.
  first.SetName("hills1");
  EXPECT_EQ(&list.Lookup("Hills1"), &first);
  first.SetName("Valley");
  EXPECT_EQ(&list.Lookup("Hills1"), &second);
  EXPECT_EQ(&list.Lookup("valley"), &first);
  list.Delete(1);
  EXPECT_EQ(list.Find("Hills1"), nullptr);
  EXPECT_EQ(first.Index(), 0);
}

TEST(PictureList, NameBucketsFollowTheLengthAndTwoCharacters) {
  // h = length * 16 + first + second-to-last, lower-cased, low 8 bits.
  EXPECT_EQ(TPictureCollection::BucketOf(""), 0);
  EXPECT_EQ(TPictureCollection::BucketOf("A"), 16);
  EXPECT_EQ(TPictureCollection::BucketOf("Player"), (6 * 16 + 'p' + 'e') & 0xFF);
  EXPECT_EQ(TPictureCollection::BucketOf("PLAYER"), TPictureCollection::BucketOf("player"));
}

TEST(PictureList, LoadArchiveReplacesTheItems) {
  TDXImageList list;
  AddItem(list.Items, "Old", Numbered(1, 1));
  TPictureItemDesc a;
  a.Name = "SkyTile";
  a.Picture = Numbered(4, 2);
  a.PatternWidth = 2;
  const auto path = std::filesystem::temp_directory_path() / "selvira-picture-list-test.dxg";
  SaveBytes(path, WritePictureArchive({a}));
  list.LoadArchive(path);
  std::filesystem::remove(path);
  EXPECT_EQ(list.Items.Count(), 1);
  EXPECT_EQ(list.Items.Find("Old"), nullptr);
  TPictureCollectionItem& sky = list.Lookup("skytile");
  EXPECT_EQ(sky.ItemWidth(), 2);
  EXPECT_EQ(sky.ItemHeight(), 2);
  EXPECT_FALSE(sky.Initialized());  // no display yet: cut on its notification
  EXPECT_EQ(sky.PatternTotal(), 2);
  EXPECT_THROW(list.LoadArchive("/nonexistent/Res1.dxg"), EFOpenError);
}

// ------------------------------------------------------------- patterns

TEST(PictureList, PatternCuttingWithAndWithoutSkips) {
  struct TCase {
    int32_t PictureWidth, PatternWidth, SkipWidth;
    int32_t Before, After;
    std::vector<int32_t> Lefts;
  } cases[] = {
      {100, 30, 5, 3, 3, {0, 35, 70}},  // (100 + 5) div 35; the third ends exactly at 100
      {100, 30, 0, 3, 3, {0, 30, 60}},  // the last 10 pixels unused
      {102, 30, 5, 2, 3, {0, 35, 70}},  // before cutting, a last column counts only when exactly 30 remain
      {90, 0, 0, 1, 1, {0}},            // 0: the whole picture
      {29, 30, 0, 0, 0, {}},            // a pattern wider than the picture: none
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.PictureWidth * 1000 + c.PatternWidth * 10 + c.SkipWidth);
    TPictureCollection list;
    TPictureCollectionItem& item = AddItem(list, "Strip", Numbered(c.PictureWidth, 8), c.PatternWidth, 0, c.SkipWidth);
    EXPECT_EQ(item.PatternTotal(), c.Before);
    item.Initialize();
    EXPECT_EQ(item.PatternTotal(), c.After);
    for (size_t k = 0; k < c.Lefts.size(); ++k) {
      const int32_t w = c.PatternWidth ? c.PatternWidth : c.PictureWidth;
      EXPECT_EQ(item.PatternRect(int32_t(k)), (TRect{c.Lefts[k], 0, c.Lefts[k] + w, 8}));
    }
    EXPECT_EQ(item.PatternRect(int32_t(c.Lefts.size())), TRect{});
    EXPECT_EQ(item.PatternRect(-1), TRect{});
  }
}

TEST(PictureList, PatternsAreNumberedRowByRow) {
  TPictureCollection list;
  // 3 x 2 patterns of 4 x 3 with gaps of 1 and 2.
  TPictureCollectionItem& item = AddItem(list, "Grid", Numbered(14, 8), 4, 3, 1, 2);
  item.Initialize();
  ASSERT_EQ(item.PatternTotal(), 6);
  EXPECT_EQ(item.PatternRect(0), (TRect{0, 0, 4, 3}));
  EXPECT_EQ(item.PatternRect(2), (TRect{10, 0, 14, 3}));
  EXPECT_EQ(item.PatternRect(3), (TRect{0, 5, 4, 8}));
  EXPECT_EQ(item.PatternRect(5), (TRect{10, 5, 14, 8}));
}

TEST(PictureList, ImpossibleStridesCannotBeInitialized) {
  TPictureCollection list;
  TPictureCollectionItem& item = AddItem(list, "Bad", Numbered(10, 10), 4, 0, -4);
  EXPECT_EQ(item.PatternTotal(), 0);
  EXPECT_THROW(item.Initialize(), EPictureCollectionError);
  EXPECT_FALSE(item.Initialized());
}

TEST(PictureList, DisplayNotificationsCutReleaseAndRestore) {
  TDXImageList list;
  TPictureCollectionItem& item = AddItem(list.Items, "Coin", Filled(4, 2, 0x123456), 2);
  TSurface dest = Filled(4, 2, kBack);
  item.Draw(dest, 0, 0, 0);
  EXPECT_EQ(dest.Pixel(0, 0), kBack) << "drawn before the display is initialized";

  list.DisplayNotify(2);
  EXPECT_TRUE(item.Initialized());
  EXPECT_EQ(item.PatternTotal(), 2);
  // Patterns are drawn from the picture itself (no second copy of its pixels);
  // a restore notes its key colour again.
  item.Draw(dest, 0, 0, 1);
  EXPECT_EQ(dest.Pixel(0, 0), 0x123456u);
  item.Picture.Fill(0x654321);
  item.Draw(dest, 0, 0, 1);
  EXPECT_EQ(dest.Pixel(0, 0), 0x654321u);
  list.DisplayNotify(6);
  item.Draw(dest, 0, 0, 1);
  EXPECT_EQ(dest.Pixel(0, 0), 0x654321u);

  list.DisplayNotify(4);
  EXPECT_FALSE(item.Initialized());
  dest.Fill(kBack);
  item.Draw(dest, 0, 0, 0);
  EXPECT_EQ(dest.Pixel(0, 0), kBack);
}

TEST(PictureList, FollowsARealDisplay) {
  THeadlessVideo video;
  TDXDraw display(&video);
  auto list = std::make_unique<TDXImageList>();
  list->SetDXDraw(&display);
  TArchivePicture a;
  a.Name = "Tile";
  a.Picture = Numbered(4, 2);
  a.PatternWidth = 2;
  std::vector<TArchivePicture> items;
  items.push_back(a);
  list->LoadItems(items);
  EXPECT_FALSE(list->Lookup("Tile").Initialized());
  display.Initialize();
  ASSERT_TRUE(display.Initialized());
  EXPECT_EQ(list->Lookup("Tile").PatternTotal(), 2);
  EXPECT_TRUE(list->Lookup("Tile").Initialized());
  // Loading while the display is up cuts at once.
  items[0].Name = "Fresh";
  list->LoadItems(items);
  EXPECT_TRUE(list->Lookup("Fresh").Initialized());
  // A list bound late to a running display is told at once.
  TDXImageList late;
  late.LoadItems(items);
  late.SetDXDraw(&display);
  EXPECT_TRUE(late.Lookup("Fresh").Initialized());
  display.Finalize();
  EXPECT_FALSE(list->Lookup("Fresh").Initialized());
  // A list destroyed before its display leaves no callback behind.
  list.reset();
  display.Initialize();
  display.Finalize();
}

// ------------------------------------------------------------------ Draw

// A 40 x 30 target, and a 4 x 3 numbered picture whose pixel (1, 1) is the key.
struct TDrawFixture : ::testing::Test {
  TSurface Dest = Filled(40, 30, kBack);
  TPictureCollection List;
  TPictureCollectionItem* Item = nullptr;
  void SetUp() override {
    TSurface pic = Numbered(4, 3);
    pic.SetPixel(1, 1, kKey);
    Item = &AddItem(List, "Pic", std::move(pic));
    Item->TransparentColor = kKey;
    Item->Initialize();
  }
  // The picture pixel drawn at (x, y), or kBack.
  uint32_t Expected(int32_t x, int32_t y, int32_t ox, int32_t oy, bool keyed = true) const {
    const int32_t px = x - ox, py = y - oy;
    if (px < 0 || py < 0 || px >= 4 || py >= 3) return kBack;
    if (px == 1 && py == 1) return keyed ? kBack : kKey;
    return NumberedPixel(px, py);
  }
  void ExpectDrawnAt(int32_t ox, int32_t oy, bool keyed = true) {
    for (int32_t y = 0; y < Dest.Height(); ++y)
      for (int32_t x = 0; x < Dest.Width(); ++x)
        ASSERT_EQ(Dest.Pixel(x, y), Expected(x, y, ox, oy, keyed)) << "pixel " << x << "," << y;
  }
};

TEST_F(TDrawFixture, ClipsAtEveryEdgeAndSkipsTheKey) {
  // Positions inside, across each edge and corner, and wholly outside.
  const std::pair<int32_t, int32_t> origins[] = {{5, 7}, {-2, 10}, {-3, -2}, {37, 28}, {38, -1},
                                                 {0, 0}, {36, 27}, {40, 0}, {0, 30}, {-4, -3}, {-100000, 5}};
  for (auto [x, y] : origins) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    Dest.Fill(kBack);
    Item->Draw(Dest, x, y, 0);
    ExpectDrawnAt(x, y);
  }
}

TEST_F(TDrawFixture, RightAndBottomEdgesAreExclusive) {
  Item->Draw(Dest, 36, 27, 0);  // exactly fills the last 4 columns and 3 rows
  EXPECT_EQ(Dest.Pixel(39, 29), NumberedPixel(3, 2));
  EXPECT_EQ(Dest.Pixel(35, 29), kBack);
  EXPECT_EQ(Dest.Pixel(39, 26), kBack);
}

TEST_F(TDrawFixture, OpaqueItemsDrawTheKeyColour) {
  Item->Transparent = false;
  Item->Draw(Dest, 3, 4, 0);
  ExpectDrawnAt(3, 4, /*keyed=*/false);
}

TEST_F(TDrawFixture, BadPatternIndexDrawsNothing) {
  for (int32_t p : {-1, 1, 1000}) Item->Draw(Dest, 3, 3, p);
  ExpectDrawnAt(-1000, -1000);
}

TEST(PictureListDraw, DrawsTheChosenPatternOnly) {
  TPictureCollection list;
  TPictureCollectionItem& item = AddItem(list, "Strip", Numbered(9, 2), 3, 2);
  item.Initialize();
  TSurface dest = Filled(5, 3, kBack);
  item.Draw(dest, 1, 1, 2);
  EXPECT_EQ(dest.Pixel(0, 1), kBack);
  EXPECT_EQ(dest.Pixel(1, 1), NumberedPixel(6, 0));
  EXPECT_EQ(dest.Pixel(3, 2), NumberedPixel(8, 1));
  EXPECT_EQ(dest.Pixel(4, 1), kBack);
}

// ---------------------------------------------------------- DrawBlended

TEST_F(TDrawFixture, BlendedAtFullAlphaIsAScaledCopy) {
  // Twice the size: each source pixel becomes a 2 x 2 block.
  Item->DrawBlended(Dest, {10, 5, 18, 11}, 0, 255);
  for (int32_t y = 0; y < Dest.Height(); ++y)
    for (int32_t x = 0; x < Dest.Width(); ++x) {
      const bool inside = x >= 10 && x < 18 && y >= 5 && y < 11;
      const uint32_t want = inside ? Expected((x - 10) / 2, (y - 5) / 2, 0, 0) : kBack;
      ASSERT_EQ(Dest.Pixel(x, y), want) << x << "," << y;
    }
  // Same size at full alpha is exactly Draw.
  TSurface viaDraw = Filled(40, 30, kBack);
  Dest.Fill(kBack);
  Item->DrawBlended(Dest, {-1, 28, 3, 31}, 0, 255);
  Item->Draw(viaDraw, -1, 28, 0);
  EXPECT_EQ(std::vector<uint32_t>(Dest.Data(), Dest.Data() + 1200),
            std::vector<uint32_t>(viaDraw.Data(), viaDraw.Data() + 1200));
}

TEST_F(TDrawFixture, BlendedShrinksEachAxisOnItsOwn) {
  TPictureCollection list;
  TPictureCollectionItem& wide = AddItem(list, "Wide", Numbered(8, 2));
  wide.Initialize();
  wide.DrawBlended(Dest, {0, 0, 4, 4}, 0, 300);  // half the width, twice the height
  EXPECT_EQ(Dest.Pixel(0, 0), NumberedPixel(1, 0));
  EXPECT_EQ(Dest.Pixel(3, 0), NumberedPixel(7, 0));
  EXPECT_EQ(Dest.Pixel(3, 3), NumberedPixel(7, 1));
  EXPECT_EQ(Dest.Pixel(4, 0), kBack);
}

TEST_F(TDrawFixture, BlendedAlphaZeroOrEmptyBoxDrawsNothing) {
  for (int32_t alpha : {0, -5}) Item->DrawBlended(Dest, {0, 0, 8, 6}, 0, alpha);
  Item->DrawBlended(Dest, {5, 5, 5, 9}, 0, 200);    // zero width
  Item->DrawBlended(Dest, {5, 5, 9, 5}, 0, 200);    // zero height
  Item->DrawBlended(Dest, {9, 9, 5, 5}, 0, 200);    // inverted
  Item->DrawBlended(Dest, {0, 0, 8, 6}, 3, 200);    // no such pattern
  ExpectDrawnAt(-1000, -1000);
}

TEST_F(TDrawFixture, BlendedMixesEachChannelAndSkipsTheKey) {
  TPictureCollection list;
  TPictureCollectionItem& white = AddItem(list, "White", Filled(2, 1, 0xFFFFFF));
  white.Picture.SetPixel(1, 0, kKey);
  white.TransparentColor = kKey;
  white.Initialize();
  Dest.Fill(0x204060);
  white.DrawBlended(Dest, {0, 0, 2, 1}, 0, 128);
  const uint32_t p = Dest.Pixel(0, 0);
  // About halfway from (0x20, 0x40, 0x60) to white, within one step.
  EXPECT_NEAR(double(p >> 16), (0x20 + 255) / 2.0, 1.5);
  EXPECT_NEAR(double((p >> 8) & 0xFF), (0x40 + 255) / 2.0, 1.5);
  EXPECT_NEAR(double(p & 0xFF), (0x60 + 255) / 2.0, 1.5);
  EXPECT_EQ(Dest.Pixel(1, 0), 0x204060u);
  // Alpha 1 barely moves it, 254 nearly covers it.
  white.DrawBlended(Dest, {2, 0, 4, 1}, 0, 1);
  EXPECT_GT(Dest.Pixel(2, 0), 0x204060u);
  EXPECT_LE(Dest.Pixel(2, 0) >> 16, 0x21u);
  white.DrawBlended(Dest, {4, 0, 6, 1}, 0, 254);
  EXPECT_GE(Dest.Pixel(4, 0) >> 16, 0xFEu);
  EXPECT_EQ(Dest.Pixel(5, 0), 0x204060u);
}

// ----------------------------------------------------- DrawRotatedScaled

// A 4 x 2 picture: R R G G / B B W W (colours by quadrant) plus a keyed pixel.
struct TRotateFixture : ::testing::Test {
  TSurface Dest = Filled(20, 20, kBack);
  TPictureCollection List;
  TPictureCollectionItem* Item = nullptr;
  void SetUp() override {
    Item = &AddItem(List, "Rocket", Numbered(4, 2));
    Item->Initialize();
  }
  std::vector<uint32_t> Pixels() const { return {Dest.Data(), Dest.Data() + 400}; }
};

TEST_F(TRotateFixture, AngleZeroAboutTheMiddleIsAPlainCopy) {
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 2, 0, 0.5, 0.5, 0);
  TSurface want = Filled(20, 20, kBack);
  Item->Draw(want, 8, 9, 0);
  EXPECT_EQ(Pixels(), std::vector<uint32_t>(want.Data(), want.Data() + 400));
}

TEST_F(TRotateFixture, QuarterTurnIsClockwise) {
  // About the middle at (10, 10): the 4 x 2 picture becomes 2 x 4 over x 9..10, y 8..11;
  // its left column becomes the top row, read from the bottom up.
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 2, 0, 0.5, 0.5, 64);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 20; ++x) {
      uint32_t want = kBack;
      if (x >= 9 && x < 11 && y >= 8 && y < 12) want = NumberedPixel(y - 8, 1 - (x - 9));
      ASSERT_EQ(Dest.Pixel(x, y), want) << x << "," << y;
    }
}

TEST_F(TRotateFixture, HalfTurnAndThreeQuarterTurn) {
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 2, 0, 0.5, 0.5, 128);
  EXPECT_EQ(Dest.Pixel(8, 9), NumberedPixel(3, 1));
  EXPECT_EQ(Dest.Pixel(11, 10), NumberedPixel(0, 0));
  Dest.Fill(kBack);
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 2, 0, 0.5, 0.5, 192);
  EXPECT_EQ(Dest.Pixel(9, 8), NumberedPixel(3, 0));  // right column on top, read top down
  EXPECT_EQ(Dest.Pixel(10, 11), NumberedPixel(0, 1));
}

TEST_F(TRotateFixture, OnlyTheLowEightBitsOfTheAngleCount) {
  auto draw = [&](int32_t angle) {
    Dest.Fill(kBack);
    Item->DrawRotatedScaled(Dest, 9, 11, 9, 5, 0, 0.3, 0.6, angle);
    return Pixels();
  };
  EXPECT_EQ(draw(-63), draw(193));
  EXPECT_EQ(draw(64), draw(64 + 256 * 3));
  EXPECT_NE(draw(64), draw(0));
}

TEST_F(TRotateFixture, CentreOutsideThePictureTurnsAboutThatPoint) {
  // A barrel turning about a point left of its picture (centre x -0.45 of width 4 = -1.8).
  // The picture spans x 11.8 .. 15.8; the box of truncated corners is x 11 .. 15.
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 2, 0, -0.45, 0.5, 0);
  EXPECT_EQ(Dest.Pixel(11, 9), kBack);  // its centre 11.5 lies left of the picture
  EXPECT_EQ(Dest.Pixel(12, 9), NumberedPixel(0, 0));
  EXPECT_EQ(Dest.Pixel(14, 10), NumberedPixel(2, 1));
  EXPECT_EQ(Dest.Pixel(15, 9), kBack);  // outside the box
}

TEST_F(TRotateFixture, ScalesKeysClipsAndIgnoresZeroSizes) {
  Item->Picture.SetPixel(0, 0, 0);
  Item->Restore();
  Item->DrawRotatedScaled(Dest, 10, 10, 8, 4, 0, 0.5, 0.5, 0);  // twice the size, key black at (0, 0)
  EXPECT_EQ(Dest.Pixel(6, 8), kBack);
  EXPECT_EQ(Dest.Pixel(7, 9), kBack);
  EXPECT_EQ(Dest.Pixel(8, 8), NumberedPixel(1, 0));
  EXPECT_EQ(Dest.Pixel(13, 11), NumberedPixel(3, 1));
  const auto before = Pixels();
  Item->DrawRotatedScaled(Dest, 10, 10, 0, 4, 0, 0.5, 0.5, 0);
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 0, 0, 0.5, 0.5, 0);
  Item->DrawRotatedScaled(Dest, 10, 10, 4, 2, 1, 0.5, 0.5, 0);
  EXPECT_EQ(Pixels(), before);
  // Off the surface on every side: clipped without touching memory outside.
  for (auto [x, y] : {std::pair{-3, 10}, {22, 10}, {10, -2}, {10, 21}, {-1000000, 5}})
    Item->DrawRotatedScaled(Dest, x, y, 8, 4, 0, 0.5, 0.5, 37);
  Dest.Fill(kBack);
  Item->DrawRotatedScaled(Dest, -3, 10, 8, 4, 0, 0.5, 0.5, 0);
  EXPECT_EQ(Dest.Pixel(0, 10), NumberedPixel(3, 1)) << "the clipped right end of a picture at x -3";
  EXPECT_EQ(Dest.Pixel(1, 10), kBack);
}

TEST(Blit, CosineTableHasTheQuarterPoints) {
  EXPECT_DOUBLE_EQ(CosTable(0), 1.0);
  EXPECT_NEAR(CosTable(64), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(CosTable(128), -1.0);
  EXPECT_NEAR(CosTable(64 + 192), 1.0, 1e-12);  // sin(64) read as cos(64 + 192)
  EXPECT_EQ(CosTable(-1), CosTable(255));
  EXPECT_NEAR(CosTable(32), std::sqrt(0.5), 1e-12);
}

}  // namespace
}  // namespace selvira::test
