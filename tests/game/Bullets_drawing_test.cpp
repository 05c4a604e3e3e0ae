// How shots are drawn: the rail beam as a chain of body segments from the gun
// to its head, for the player's beam and for the battleship's.
#include "support/GameplayFixture.h"

namespace selvira::testing {
namespace {

constexpr uint32_t kBody = 0xFF0000;
constexpr uint32_t kHead = 0x00FF00;
constexpr uint32_t kRocket = 0x0000FF;
constexpr uint32_t kFlame = 0xFFFF00;

class DrawingTest : public GameplayTest {
 protected:
  DrawingTest() : Back(800, 600) {
    // Plain colours for the beam pictures, every picture cut into patterns,
    // and the tree drawing into a surface of our own.
    Form.MDXImageList2.Lookup("RailBulletBody").Picture.Fill(kBody);
    Form.MDXImageList2.Lookup("RailBullet").Picture.Fill(kHead);
    Form.MDXImageList2.Lookup("RailBulletR").Picture.Fill(kHead);
    Form.MDXImageList2.Lookup("RocketBullet").Picture.Fill(kRocket);
    Form.MDXImageList2.Lookup("EngineFire").Picture.Fill(kFlame);
    Form.MDXImageList2.Items.InitializeAll();
    Form.MDXSpriteEngine.Engine().Surface = &Back;
  }

  // Draws one bullet alone onto the cleared surface.
  void DrawOnly(TBullet& bullet) {
    Back.Fill(0);
    bullet.Render();
  }

  // The colour run along row y from x0 to x1 (exclusive), as (colour, length) pairs.
  std::vector<std::pair<uint32_t, int32_t>> Runs(int32_t y, int32_t x0, int32_t x1) const {
    std::vector<std::pair<uint32_t, int32_t>> runs;
    for (int32_t x = x0; x < x1; ++x) {
      const uint32_t c = Back.Pixel(x, y);
      if (runs.empty() || runs.back().first != c)
        runs.push_back({c, 1});
      else
        ++runs.back().second;
    }
    return runs;
  }

  TSurface Back;
};

TEST_F(DrawingTest, PlayerBeamRunsFromTheGunToItsHeadAtTheShipsHeight) {
  StartPlaying();
  Player().X = 100;
  Player().Y = 200;
  // The head was fired lower; the drawn beam follows the ship (gun at 208, 218).
  AddBullet(Form, 300, 260, 9, 16, 0, 2, 0, 0);
  DrawOnly(Bullet(1));
  // (300 - 208) div 40 = 2: body segments at 208, 248, 288, then the head at 300.
  using R = std::vector<std::pair<uint32_t, int32_t>>;
  EXPECT_EQ(Runs(220, 200, 350), (R{{0, 8}, {kBody, 92}, {kHead, 40}, {0, 10}}));
  EXPECT_EQ(Back.Pixel(250, 217), 0u);
  EXPECT_EQ(Back.Pixel(250, 225), kBody);
  EXPECT_EQ(Back.Pixel(250, 226), 0u);
  EXPECT_EQ(Back.Pixel(310, 262), 0u);  // nothing at the head's own height
}

TEST_F(DrawingTest, BeamHeadStillInsideTheGunDrawsOneSegment) {
  StartPlaying();
  Player().X = 100;
  Player().Y = 200;
  AddBullet(Form, 210, 218, 9, 16, 0, 2, 0, 0);
  DrawOnly(Bullet(1));
  using R = std::vector<std::pair<uint32_t, int32_t>>;
  EXPECT_EQ(Runs(220, 200, 260), (R{{0, 8}, {kBody, 2}, {kHead, 40}, {0, 10}}));
}

TEST_F(DrawingTest, BattleshipBeamRunsLeftFromItsGun) {
  StartPlaying();
  TMonster& owner = PlaceCraft(5, 600, 200);
  AddBullet(Form, 480, 300, 7, -10, 0, 2, 1, owner.Slot);
  DrawOnly(Bullet(1));
  // Gun at (561, 246); (561 - 480) div 40 = 2: segments at 561, 521, 481; head at 480.
  using R = std::vector<std::pair<uint32_t, int32_t>>;
  EXPECT_EQ(Runs(248, 470, 610), (R{{0, 10}, {kHead, 40}, {kBody, 81}, {0, 9}}));

  // Once its craft has left the registry nothing is drawn for it.
  RemoveMonster(Form, owner.Slot);
  DrawOnly(Bullet(1));
  EXPECT_EQ(Runs(248, 470, 610), (R{{0, 140}}));
}

struct TRocketDrawCase {
  int32_t Angle;
  int32_t DX, DY;  // a point relative to the rocket's centre
  uint32_t Want;
};

TEST_F(DrawingTest, RocketAndFlameTurnAboutTheRocketsCentre) {
  // The rocket is 46 x 14, its flame 64 x 64 with the pivot at (50, 33). Level,
  // the flame trails to the left; pointing down (64), both stand upright with
  // the flame above.
  const TRocketDrawCase cases[] = {
      {0, 20, 0, kRocket},   {0, 20, 12, 0},    {0, -40, 0, kFlame}, {0, 0, -40, 0},
      {64, 0, 20, kRocket},  {64, 20, 20, 0},   {64, 0, -40, kFlame}, {64, -40, 0, 0},
  };
  StartPlaying();
  for (const TRocketDrawCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.Angle << " at " << c.DX << ", " << c.DY);
    RemoveAllBullets(Form);
    Form.MDXSpriteEngine.PurgeDead();
    AddBullet(Form, 377, 393, 9, 0, c.Angle, 3, 0, 0);  // centre (400, 400)
    DrawOnly(Bullet(1));
    EXPECT_EQ(Back.Pixel(400 + c.DX, 400 + c.DY), c.Want);
  }
}

}  // namespace
}  // namespace selvira::testing
