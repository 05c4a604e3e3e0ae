// The game's sprite base and its scrolling layer, on a test host.
#include <gtest/gtest.h>

#include "framework/GameSprite.h"
#include "framework/ScrollBackground.h"
#include "support/FrameworkFixtures.h"

namespace selvira::test {
namespace {

// Background colour for the render and backdrop tests; a probe still reading it means nothing was
// drawn there.
constexpr uint32_t kBack = 0x0000AA;

// ---------------------------------------------------------- TMyImageSprite

TEST(GameSprite, KillTwiceMarksOnce) {
  TSpriteWorld w;
  w.Add(2, "Dot", Numbered(2, 2));
  TMyImageSprite* s = TMyImageSprite::CreateAt(w.Engine, 2, "Dot", 1, 1, 6);
  // The second Kill leaves the sprite once in PendingDeaths; the sprite stays a child of the
  // engine until PurgeDead removes it.
  s->Kill();
  s->Kill();
  EXPECT_TRUE(s->Killed);
  EXPECT_EQ(w.Engine.PendingDeaths().size(), 1u);
  w.Engine.PurgeDead();
  EXPECT_EQ(w.Engine.ChildCount(), 0);
}

// A sprite made with new registers itself as the engine's child, so the engine, not the test, owns
// it.
TEST(GameSprite, ConstructionDefaults) {
  TSpriteWorld w;
  auto* s = new TMyImageSprite(w.Engine, 1);
  EXPECT_EQ(s->Parent(), &w.Engine);
  EXPECT_EQ(s->ImageListIndex, 1);
  EXPECT_TRUE(s->AnimLoop);
  EXPECT_FALSE(s->HideAtAnimEnd);
  EXPECT_FALSE(s->AlphaEnabled);
  EXPECT_EQ(s->AnimPercent, 0);
  EXPECT_EQ(s->AnimRate, 0);
  EXPECT_FALSE(s->Killed);
}

TEST(GameSprite, AnimPercentBecomesARatePerMillisecond) {
  TSpriteWorld w;
  w.Add(2, "Flame", Numbered(8, 2), 2);
  auto* s = new TMyImageSprite(w.Engine, 2);
  s->Animate("Flame", 30);
  w.Host.StepMs = 12;
  EXPECT_EQ(s->AnimRate, 0);  // the new rate applies from the next step
  // The first Step only turns AnimPercent into a rate, 30 / 100 / 12 ms = 0.025, so the frame
  // stays 0; the second Step advances 0.025 * 12 = 0.3.
  s->Step(12);
  EXPECT_DOUBLE_EQ(s->AnimRate, 0.025);
  s->Step(12);
  EXPECT_NEAR(s->AnimFrame, 0.3, 1e-12);  // about 0.3 pattern per frame
  // AnimPercent 0 leaves a rate set by hand alone.
  s->AnimPercent = 0;
  s->AnimRate = 0.5;
  s->Step(1);
  EXPECT_EQ(s->AnimRate, 0.5);
}

TEST(GameSprite, OneShotHidesInTheStepItWraps) {
  TSpriteWorld w;
  w.Add(2, "Boom", Numbered(16, 4), 4);  // 4 patterns
  auto* s = new TMyImageSprite(w.Engine, 2);
  s->PlayOnce("Boom", 20);
  int hiddenAt = 0;
  for (int step = 1; step <= 40 && !hiddenAt; ++step) {
    const double before = s->AnimFrame;
    // After step 1 sets the rate, each step adds 0.2, so step k leaves 0.2 * (k - 1); step 18
    // reaches 3.4 and step 19 would reach 3.6, past 4 - 0.5, so the frame resets and the sprite
    // hides in that same step.
    s->Step(15);
    if (!s->Visible) {
      hiddenAt = step;
      EXPECT_LT(s->AnimFrame, before);
    } else {
      EXPECT_GE(s->AnimFrame, before) << "visible after a wrap at step " << step;
    }
  }
  // Step 1 only sets the rate (0.2 pattern per frame); step 19 passes 3.5 and resets.
  EXPECT_EQ(hiddenAt, 19);
  // Replaying: RestartAnim plus Visible.
  s->RestartAnim();
  s->Visible = true;
  s->Step(15);
  EXPECT_TRUE(s->Visible);
}

TEST(GameSprite, FrameAboveLengthMinusHalfResetsToZero) {
  TSpriteWorld w;
  w.Add(2, "Three", Numbered(9, 1), 3);
  auto* s = new TMyImageSprite(w.Engine, 2);
  s->SetPicture("Three");
  ASSERT_EQ(s->AnimLength, 3);
  // Rate 0 keeps the frame still, so only the wrap rule acts: a frame strictly above 3 - 0.5 = 2.5
  // resets to 0, and 2.5 itself stays.
  const std::pair<double, double> cases[] = {{2.6, 0}, {2.5, 2.5}, {2.4, 2.4}};
  for (auto [frame, want] : cases) {
    s->AnimFrame = frame;
    s->Step(1);
    EXPECT_DOUBLE_EQ(s->AnimFrame, want) << frame;
    EXPECT_DOUBLE_EQ(s->StepStartFrame, frame);
    EXPECT_DOUBLE_EQ(s->LastAnimFrame, want);
  }
}

TEST(GameSprite, CreatedAtOrCentred) {
  TSpriteWorld w;
  w.Add(2, "Wide", Numbered(31, 10));
  TMyImageSprite* c = TMyImageSprite::CreateCentred(w.Engine, 2, "Wide", 100, 50, 9);
  // Centred means X = 100 - 31 / 2 = 84.5 and Y = 50 - 10 / 2 = 45.
  EXPECT_DOUBLE_EQ(c->X, 84.5);
  EXPECT_DOUBLE_EQ(c->Y, 45);
  EXPECT_EQ(c->Z(), 9);
  EXPECT_EQ(c->Width, 31);
  EXPECT_EQ(c->AnimLength, 1);
  // The lowercase name still finds "Wide", so picture lookup ignores case here.
  TMyImageSprite* a = TMyImageSprite::CreateAt(w.Engine, 2, "wide", -3, 7, 4);
  EXPECT_DOUBLE_EQ(a->X, -3);
  EXPECT_DOUBLE_EQ(a->Y, 7);
  EXPECT_EQ(a->Z(), 4);
  a->SetPictureCentred("Wide", 10, 10);
  // Centred on x 10 with width 31: 10 - 15.5 = -5.5.
  EXPECT_DOUBLE_EQ(a->X, -5.5);
}

TEST(GameSprite, MissingPictureRaisesAndLeavesNoSprite) {
  TSpriteWorld w;
  w.Add(1, "Menu", Numbered(2, 2));
  try {
    TMyImageSprite::CreateAt(w.Engine, 2, "Menu", 0, 0, 1);  // list 1 has it, list 2 does not
    FAIL();
  } catch (const EPictureCollectionError& e) {
    EXPECT_STREQ(e.what(), "Image 'Menu' not found");
  }
  // The failed creation leaves no child behind in the engine.
  EXPECT_EQ(w.Engine.ChildCount(), 0);
  EXPECT_NO_THROW(TMyImageSprite::CreateAt(w.Engine, 1, "Menu", 0, 0, 1));
}

TEST(GameSprite, SetPictureKeepsTheAnimationModeAnimateResetsIt) {
  TSpriteWorld w;
  w.Add(2, "A", Numbered(8, 2), 2);
  w.Add(2, "B", Numbered(6, 3), 2);
  auto* s = new TMyImageSprite(w.Engine, 2);
  s->PlayOnce("A", 30);
  s->AnimFrame = 2;
  s->AnimLoop = false;
  // SetPicture keeps the play-once flags, percent and loop setting, but restarts the frame and
  // takes B's size: 6 wide in 2-pixel patterns gives 3 patterns of 2 x 3.
  s->SetPicture("B");
  EXPECT_TRUE(s->HideAtAnimEnd);
  EXPECT_EQ(s->AnimPercent, 30);
  EXPECT_FALSE(s->AnimLoop);
  EXPECT_EQ(s->AnimFrame, 0);
  EXPECT_EQ(s->AnimLength, 3);
  EXPECT_EQ(s->Width, 2);
  EXPECT_EQ(s->Height, 3);
  // Animate switches back to looping with the new percent; A's 8 pixels in 2-pixel patterns give
  // length 4.
  s->Animate("A", 10);
  EXPECT_TRUE(s->AnimLoop);
  EXPECT_EQ(s->AnimPercent, 10);
  EXPECT_EQ(s->AnimLength, 4);
}

TEST(GameSprite, MidPointTruncatesTowardZero) {
  TSpriteWorld w;
  w.Add(2, "Box", Numbered(5, 3));
  auto* s = TMyImageSprite::CreateAt(w.Engine, 2, "Box", 0, 0, 1);
  s->X = 10.5;
  s->Y = -10.4;
  s->Step(1);
  // Step computes the middle as X + Width / 2 and Y + Height / 2, then truncates.
  EXPECT_EQ(s->MidX, 13);  // 2.5 + 10.5
  EXPECT_EQ(s->MidY, -8);  // 1.5 - 10.4 = -8.9
}

TEST(GameSprite, AlphaPathTruncatesAndFullAlphaUsesTheNormalPath) {
  TSpriteWorld w;
  w.Add(2, "Strip", Numbered(6, 1), 2);  // 3 patterns of 2 x 1
  auto* s = new TMyImageSprite(w.Engine, 2);
  s->SetPicture("Strip");
  s->X = 1.5;  // rounded: 2, truncated: 1
  s->Y = 0;
  s->AnimFrame = 1.6;  // rounded: 2, truncated: 1
  s->AlphaEnabled = true;
  struct TCase {
    int32_t Alpha;
    int32_t DrawnX;
    int32_t Pattern;  // -1: nothing drawn
  } cases[] = {{255, 2, 2}, {254, 1, 1}, {0, 0, -1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Alpha);
    w.Surface.Fill(kBack);
    s->Alpha = c.Alpha;
    s->Render();
    if (c.Pattern < 0) {
      for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(w.Surface.Pixel(x, 0), kBack);
      continue;
    }
    // The column left of the drawn pattern must still show the background, and so must the column
    // right of it.
    EXPECT_EQ(w.Surface.Pixel(c.DrawnX - 1, 0), kBack);
    // Alpha 254 is almost the picture: compare the red channel of the first pixel.
    EXPECT_NEAR(double(w.Surface.Pixel(c.DrawnX, 0) & 0xFF), double(NumberedPixel(c.Pattern * 2, 0) & 0xFF), 1.0);
    EXPECT_NEAR(double(w.Surface.Pixel(c.DrawnX + 1, 0) & 0xFF), double(NumberedPixel(c.Pattern * 2 + 1, 0) & 0xFF), 1.0);
    EXPECT_EQ(w.Surface.Pixel(c.DrawnX + 2, 0), kBack);
  }
  // The alpha path ignores AnimFirst; the normal path adds it.
  s->AnimFirst = 1;
  // Frame 0.2 rounds to 0, plus AnimFirst 1 gives pattern 1, whose first pixel is column 2 of the
  // strip, drawn at the rounded X 2.
  s->AnimFrame = 0.2;
  s->Alpha = 255;
  w.Surface.Fill(kBack);
  s->Render();
  EXPECT_EQ(w.Surface.Pixel(2, 0), NumberedPixel(2, 0));
}

// ------------------------------------------------------- TScrollBackground

struct TLayerFixture : ::testing::Test {
  TSpriteWorld W{800, 600};
  void SetUp() override {
    // Hills1 is one 400-wide tile and SkyTile one 200 x 100 tile; the later tests use these sizes.
    W.Add(2, "Hills1", Filled(400, 20, 0x000011));
    W.Add(2, "SkyTile", Filled(200, 100, 0x000022));
  }
};

TEST_F(TLayerFixture, WrapsOnlyAfterAWholeTileHasLeft) {
  auto* layer = new TScrollBackground(W.Engine, 2, "Hills1", 2, 1);
  layer->SpeedX = -4;
  // 100 steps of -4 bring X to exactly -400, one tile width, and no wrap happens yet; the next
  // step reaches -404 and wraps back by 400 to -4.
  for (int i = 0; i < 100; ++i) layer->Step(15);
  EXPECT_DOUBLE_EQ(layer->X, -400);
  layer->Step(15);
  EXPECT_DOUBLE_EQ(layer->X, -4);
}

TEST_F(TLayerFixture, SpeedScalesWithTheSpeedFactorNotTheMoveCount) {
  auto* layer = new TScrollBackground(W.Engine, 2, "Hills1", 2, 1);
  layer->SpeedX = -4;
  layer->SpeedY = 1;
  W.Host.Speed = 85.0 / 60.0;
  layer->Step(1);
  // Each step moves SpeedX times the speed factor, -4 * 85 / 60 = -5.6667, whatever the move
  // count; Y gets two steps of 85 / 60 and nothing wraps it.
  EXPECT_NEAR(layer->X, -5.6667, 1e-4);
  layer->Step(1000);
  EXPECT_NEAR(layer->X, -11.3333, 1e-4);
  EXPECT_NEAR(layer->Y, 2.8333, 1e-4);  // no vertical wrap
}

TEST_F(TLayerFixture, CreationAndKill) {
  auto* layer = new TScrollBackground(W.Engine, 2, "SkyTile", 7, 1);
  EXPECT_EQ(layer->Z(), 2);
  EXPECT_EQ(layer->X, 0);
  EXPECT_EQ(layer->MapColumns(), 7);
  EXPECT_EQ(layer->Width, 200);  // one tile
  EXPECT_EQ(layer->Height, 100);
  // Width and Height give one tile, but the bounds span all 7 columns: 7 * 200 = 1400.
  EXPECT_EQ(layer->GetBounds(), (TRect{0, 0, 1400, 100}));  // the whole map
  EXPECT_FALSE(layer->CollisionEnabled);
  layer->Kill();
  layer->Kill();
  EXPECT_TRUE(layer->Killed);
  EXPECT_EQ(W.Engine.PendingDeaths().size(), 1u);
  EXPECT_THROW(new TScrollBackground(W.Engine, 2, "Nothing", 1, 1), EPictureCollectionError);
}

TEST_F(TLayerFixture, MenuBackdropOutsideTheGameScreen) {
  // Hills of distinct colours, 20 high, overlapping; small pictures for the scene.
  W.Add(2, "Hills3", Filled(800, 20, 0x000033));
  W.Add(2, "Hills2", Filled(800, 20, 0x000044));
  // Hills1's picture is refilled and then Restore is called, before the backdrop draws it.
  W.Host.ImageList(2).Lookup("Hills1").Picture.Fill(0x000055);
  W.Host.ImageList(2).Lookup("Hills1").Restore();
  W.Add(2, "Player", Filled(2, 2, 0x000066));
  W.Add(2, "RocketBullet", Filled(2, 2, 0x000077));
  // List 2 also holds a Plasma, in a colour no probe expects, so a probe reading 0x000088 shows
  // that the backdrop takes its plasma from list 1.
  W.Add(2, "Plasma", Filled(2, 2, 0x0000EE));  // the backdrop's plasma comes from list 1
  W.Add(1, "Plasma", Filled(2, 2, 0x000088));
  W.Add(2, "UFO", Filled(2, 2, 0x000099));
  auto* sky = new TScrollBackground(W.Engine, 2, "SkyTile", 7, 1);
  (void)sky;

  struct TProbe {
    int32_t X, Y;
    uint32_t Menu;  // colour on a menu screen (the game screen shows kBack there)
  } probes[] = {
      {5, 516, 0x000033},  // Hills3 alone
      {5, 510, 0x000044},  // Hills2 over Hills3
      {5, 500, 0x000055},  // Hills1 over both
      {31, 222, 0x000066}, {490, 330, 0x000077}, {526, 125, 0x000088}, {674, 174, 0x000088}, {655, 304, 0x000099},
  };
  for (TScreen screen :
       {TScreen::Game, TScreen::MainMenu, TScreen::Options, TScreen::HighScores, TScreen::Help, TScreen::None}) {
    SCOPED_TRACE(int(screen));
    W.Host.Screen = screen;
    W.Surface.Fill(kBack);
    W.Engine.DrawAll();
    EXPECT_EQ(W.Surface.Pixel(10, 10), 0x000022u) << "the sky tiles";
    for (const TProbe& p : probes)
      EXPECT_EQ(W.Surface.Pixel(p.X, p.Y), screen == TScreen::Game ? kBack : p.Menu) << p.X << "," << p.Y;
  }
}

}  // namespace
}  // namespace selvira::test
