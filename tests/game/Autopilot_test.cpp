// The autopilot's dodging: it must get the ship out of the way of shots and
// craft without shaking on the spot (its keys act a frame late).
#include <gtest/gtest.h>

#include "game/Autopilot.h"
#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/Player.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

class AutopilotTest : public WorldTest {
 protected:
  AutopilotTest() {
    Form.Saved.SoundOn = false;
    Form.Screen.CurrentScreen = TScreen::Game;
    Ship = new TPlayer(Form);
    Form.Game.Player = Ship;
    Ship->BecomeActive();
  }
  // Frames of play with the pilot's keys applied as the game frame applies them;
  // false as soon as the ship is hit.
  bool Fly(int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      const TPilotControls c = Pilot.Decide(Form);
      StepFrames(1);
      Ship->MoveUp = c.Up, Ship->MoveDown = c.Down, Ship->MoveLeft = c.Left, Ship->MoveRight = c.Right;
      if (Ship->State == 2) return false;
    }
    return true;
  }
  TPlayer* Ship = nullptr;
  TAutopilot Pilot;
};

TEST_F(AutopilotTest, DodgesShotsFromEverySide) {
  struct Case {
    const char* What;
    int32_t X, Y, Speed, Angle;  // relative to the ship's centre
  } cases[] = {
      {"laser at the centre line", 400, -2, -7, 0},
      {"laser at the top edge", 400, -22, -7, 0},
      {"laser at the bottom edge", 400, 20, -7, 0},
      {"plasma from below", 0, 250, 6, -64},
      {"plasma from above", -10, -200, 6, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Ship->X = 100, Ship->Y = 250;
    Ship->MoveUp = Ship->MoveDown = Ship->MoveLeft = Ship->MoveRight = false;
    const int32_t midX = 100 + Ship->Width / 2, midY = 250 + Ship->Height / 2;
    AddBullet(Form, midX + c.X, midY + c.Y, 9, c.Speed, c.Angle, c.Speed == 6 ? 1 : 0, 1, 0);
    ASSERT_EQ(Form.Game.Bullets.UsedCount(), 1);
    EXPECT_TRUE(Fly(120));
    RemoveAllBullets(Form);
    Form.MDXSpriteEngine.PurgeDead();
  }
}

TEST_F(AutopilotTest, KeepsOneWayWhileDodging) {
  // Level with where it wants to be (height 300 with no craft about), a laser on its centre line.
  Ship->X = 100, Ship->Y = 300 - Ship->Height / 2.0;
  AddBullet(Form, 500, 300, 9, -7, 0, 0, 1, 0);
  int32_t ups = 0, downs = 0;
  // Until the laser has passed the ship.
  for (TBullet* b = Form.Game.Bullets.At(1); b && b->X + b->Width >= Ship->X; b = Form.Game.Bullets.At(1)) {
    const TPilotControls c = Pilot.Decide(Form);
    EXPECT_TRUE(c.Fire);
    ups += c.Up, downs += c.Down;
    StepFrames(1);
    Ship->MoveUp = c.Up, Ship->MoveDown = c.Down;
    ASSERT_NE(Ship->State, 2);
  }
  EXPECT_TRUE(ups == 0 || downs == 0) << ups << " up, " << downs << " down";
  EXPECT_GT(ups + downs, 0);
}

TEST_F(AutopilotTest, HoldsNothingOutsidePlay) {
  Form.Screen.DialogKind = TDialogKind::Pause;
  EXPECT_EQ(Pilot.Decide(Form), TPilotControls{});
  Form.Screen.DialogKind = TDialogKind::None;
  Ship->State = 2;
  EXPECT_EQ(Pilot.Decide(Form), TPilotControls{});
  Ship->State = 1;
  EXPECT_TRUE(Pilot.Decide(Form).Fire);
}

}  // namespace
}  // namespace selvira::testing
