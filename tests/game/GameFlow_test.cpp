// One game from start to leave: building it, the frame's order, the end of a
// level, the input edges, the registries and their sweep, and leaving.
#include "support/GameplayFixture.h"

#include "framework/ScrollBackground.h"

namespace selvira::testing {
namespace {

using FlowTest = GameplayTest;

// Score and lives are set to odd values first, so the test proves StartGame resets them to 0 and
// 3.
TEST_F(FlowTest, StartGameBuildsTheShipTheHudAndLevelOne) {
  Form.Game.Score = 1234;
  Form.Game.Lives = 0;
  // The menu background must exist before StartGame, which sets it scrolling at -1.
  Form.CreateMenuBackground();
  Form.StartGame();
  EXPECT_EQ(Form.MenuBackground->SpeedX, -1);  // the sky scrolls during play
  TGameState& g = Form.Game;
  EXPECT_EQ(Form.Screen.CurrentScreen, TScreen::Game);
  EXPECT_EQ(Form.Screen.DialogKind, TDialogKind::LevelBanner);  // the level banner
  // FirstButton 1 above LastButton 0 is an empty button range: the banner has nothing to select.
  EXPECT_EQ(Form.Screen.FirstButton, 1);
  EXPECT_EQ(Form.Screen.LastButton, 0);
  EXPECT_EQ(Form.Screen.SelectedButton, 0);
  // Pointer capture is applied explicitly; while the banner stands the pointer is not captured,
  // yet the cursor stays hidden.
  Form.UpdatePointerCapture();
  EXPECT_FALSE(Headless.Video.RelativeMouse) << "free while the level banner stands";
  EXPECT_FALSE(Headless.Video.CursorVisible);
  EXPECT_EQ(g.Score, 0);
  EXPECT_EQ(g.Lives, 3);
  EXPECT_EQ(g.Level, 1);
  EXPECT_EQ(g.KillsLeft, 10);

  ASSERT_NE(g.Player, nullptr);
  EXPECT_EQ(g.Player->State, 0);
  EXPECT_DOUBLE_EQ(g.Player->X, 30);
  EXPECT_DOUBLE_EQ(g.Player->Y, 221);
  EXPECT_EQ(g.Player->Alpha, 0);
  EXPECT_EQ(g.Player->Z(), 10);

  // Expected place, depth and visibility of each sprite that follows the ship: the engine flames
  // show from the start, the muzzle flash and shield wait hidden.
  struct TFollower {
    TMyImageSprite* Sprite;
    double X, Y;
    int32_t Z;
    bool Visible;
  };
  const TFollower followers[] = {
      {g.EngineFlame1, 11, 196, 10, true},  {g.EngineFlame2, 11, 207, 10, true},
      {g.MuzzleFlash, 105, 211, 11, false}, {g.ShieldSprite, 120, 215, 11, false},
  };
  for (const TFollower& f : followers) {
    ASSERT_NE(f.Sprite, nullptr);
    EXPECT_DOUBLE_EQ(f.Sprite->X, f.X);
    EXPECT_DOUBLE_EQ(f.Sprite->Y, f.Y);
    EXPECT_EQ(f.Sprite->Z(), f.Z);
    EXPECT_EQ(f.Sprite->Visible, f.Visible);
  }
  EXPECT_TRUE(g.MuzzleFlash->HideAtAnimEnd);
  EXPECT_EQ(g.EngineFlame1->AnimPercent, 30);
  EXPECT_EQ(g.ShieldSprite->AnimPercent, 0);

  // Life icons 1 to 3 sit 37 pixels apart from 336: at 336, 373 and 410.
  for (int32_t i = 1; i <= 3; ++i) {
    EXPECT_DOUBLE_EQ(g.LifeIcons[size_t(i)]->X, 336 + 37 * (i - 1));
    EXPECT_DOUBLE_EQ(g.LifeIcons[size_t(i)]->Y, 41);
    EXPECT_TRUE(g.LifeIcons[size_t(i)]->Visible);
  }
  EXPECT_DOUBLE_EQ(g.WeaponIcon->X, 567 - 20);  // "Null" is 40 x 40, centred
  EXPECT_EQ(g.PanelsSprite->Z(), 9);

  // Deeper layers scroll slower and sit lower: Z 5 moves at -4 at Y 485, Z 3 at -2 at Y 498.
  const int32_t wantZ[3] = {5, 4, 3}, wantSpeed[3] = {-4, -3, -2};
  const double wantY[3] = {485, 495, 498};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NE(g.HillLayers[size_t(i)], nullptr);
    EXPECT_EQ(g.HillLayers[size_t(i)]->Z(), wantZ[i]);
    EXPECT_EQ(g.HillLayers[size_t(i)]->SpeedX, wantSpeed[i]);
    EXPECT_DOUBLE_EQ(g.HillLayers[size_t(i)]->Y, wantY[i]);
  }
}

// A pick-up is activated and another placed so the first frame can show the clear-out dropping
// both; KillsLeft 0 makes that frame end the level.
TEST_F(FlowTest, NextLevelStarts128FramesAfterTheWarpOutBegan) {
  StartPlaying();
  UntilActive();
  Player().ActivatePickup(3);
  AddPickup(Form, 600, 200, 9, 1);
  Form.Game.KillsLeft = 0;
  Audio.Log.clear();
  Frame();  // the clear-out and the warp-out start in this frame
  EXPECT_TRUE(Player().Warping);
  EXPECT_TRUE(Form.Game.Clearing);
  EXPECT_EQ(Form.Game.Pickups.UsedCount(), 0);
  EXPECT_EQ(CountPlayed("Reborn"), 1);
  EXPECT_FALSE(Player().SlotActive[4]);  // weapons dropped
  EXPECT_EQ(Player().Alpha, 255);

  // Fire held during the warp fires nothing.
  Form.Screen.SpaceHeld = true;
  // The start frame plus frames 1 to 127 make 127 frames at level 1; over them the ship fades from
  // 255 to an alpha of 1.
  for (int32_t frame = 1; frame < 128; ++frame) {
    Frame();
    ASSERT_EQ(Form.Game.Level, 1) << frame;
  }
  EXPECT_EQ(Player().Alpha, 1);
  EXPECT_EQ(Form.Game.Bullets.UsedCount(), 0);
  // The 128th frame starts level 2: 20 kills to go, the ship reset to state 0 at X 30, and a new
  // level banner.
  Frame();
  EXPECT_EQ(Form.Game.Level, 2);
  EXPECT_EQ(Form.Game.KillsLeft, 20);
  EXPECT_FALSE(Form.Game.Clearing);
  EXPECT_FALSE(Player().Warping);
  EXPECT_EQ(Player().State, 0);
  EXPECT_DOUBLE_EQ(Player().X, 30);
  EXPECT_EQ(Form.Screen.DialogKind, TDialogKind::LevelBanner);
  EXPECT_EQ(Form.Game.Lives, 3);
}

// A held Up registers only on its first frame; one frame released re-arms the edge.
TEST_F(FlowTest, HeldKeyGivesOneEdgeAndEscWinsOverPause) {
  LoadWindowPictures();
  StartPlaying();
  Headless.Input.Keys[vk::Up] = true;
  std::vector<bool> edges;
  for (int i = 0; i < 4; ++i) {
    Frame();
    edges.push_back(Form.Screen.UpPressed);
  }
  EXPECT_EQ(edges, (std::vector<bool>{true, false, false, false}));
  Headless.Input.Keys[vk::Up] = false;
  Frame();
  Headless.Input.Keys[vk::Up] = true;
  Frame();
  EXPECT_TRUE(Form.Screen.UpPressed);

  // With Esc and P pressed in the same frame both edges register, but the leave-game window opens,
  // not the pause window.
  Headless.Input.Keys[vk::Escape] = true;
  Headless.Input.Keys[size_t(vk::Letter('P'))] = true;
  Frame();
  EXPECT_TRUE(Form.Screen.EscPressed);
  EXPECT_TRUE(Form.Screen.PausePressed);
  EXPECT_EQ(Form.Screen.DialogKind, TDialogKind::LeaveGame);
}

TEST_F(FlowTest, YesNoWindowsFreeThePointerAndClosingThemCapturesItAgain) {
  LoadWindowPictures();
  StartPlaying();
  // During play the pointer is captured in relative mode.
  ASSERT_TRUE(Headless.Video.RelativeMouse);
  Form.ShowDialog(TDialogKind::LeaveGame);  // exit to the menu: answered with the pointer too
  Form.UpdatePointerCapture();
  EXPECT_FALSE(Headless.Video.RelativeMouse);
  EXPECT_TRUE(Headless.Video.CursorVisible);
  Form.CloseDialog();  // "No": back to play
  Form.UpdatePointerCapture();
  EXPECT_TRUE(Headless.Video.RelativeMouse);
  EXPECT_FALSE(Headless.Video.CursorVisible);
}

TEST_F(FlowTest, PauseKeyOpensThePauseWindowAndStopsTheGame) {
  StartPlaying();
  Headless.Input.Keys[size_t(vk::Letter('P'))] = true;
  Frame();
  EXPECT_EQ(Form.Screen.DialogKind, TDialogKind::Pause);
  // The front hill layer's X stands still for five paused frames, so scrolling stops along with
  // the game.
  const double x = Form.Game.HillLayers[0]->X;
  Frames(5);
  EXPECT_DOUBLE_EQ(Form.Game.HillLayers[0]->X, x);
}

// A fighter placed at X, Y, visible or not, and whether one sweep removes it.
struct TSweepCase {
  const char* What;
  double X, Y;
  bool Visible;
  bool Removed;
};

// With a fighter of 84 by 38 the kept box is X up to 1400, X + 84 down to -20 (X -104), Y down to
// -20 and Y + 38 up to 680 (Y 642); half a pixel further removes it, and an invisible craft is
// removed anywhere.
TEST_F(FlowTest, SweepRemovesObjectsThatLeftTheFieldOrFinished) {
  // A fighter is 84 x 38.
  const TSweepCase cases[] = {
      {"on the field", 400, 200, true, false},
      {"invisible on the field", 400, 200, false, true},
      {"left edge at 1400", 1400, 200, true, false},
      {"left edge past 1400", 1400.5, 200, true, true},
      {"right edge at -20", -104, 200, true, false},
      {"right edge past -20", -104.5, 200, true, true},
      {"top at -20", 400, -20, true, false},
      {"top above -20", 400, -20.5, true, true},
      {"bottom at 680", 400, 642, true, false},
      {"bottom past 680", 400, 642.5, true, true},
  };
  StartPlaying();
  for (const TSweepCase& c : cases) {
    SCOPED_TRACE(c.What);
    TMonster& craft = PlaceCraft(0, c.X, c.Y);
    craft.Visible = c.Visible;
    const int32_t slot = craft.Slot;
    SweepRegistries(Form);
    EXPECT_EQ(Form.Game.Monsters.Used(slot), !c.Removed);
    // A removed craft is marked dead with its flames, so the purge takes the whole group.
    if (c.Removed) {
      EXPECT_TRUE(craft.DeadMarked());
      for (TMyImageSprite* p : craft.Flames)
        if (p) {
          EXPECT_TRUE(p->DeadMarked());
        }
    }
    // Removing and purging between rows gives each row a fresh slot and sprite set.
    RemoveAllMonsters(Form);
    Form.MDXSpriteEngine.PurgeDead();
  }
}

// An invisible bullet counts as finished and goes, the visible rocket stays; a taken pick-up goes,
// the untaken one stays.
TEST_F(FlowTest, SweepTakesFinishedBulletsAndTakenPickups) {
  StartPlaying();
  AddBullet(Form, 300, 300, 9, 0, 0, 0, 0, 0);
  AddBullet(Form, 320, 300, 9, 0, 0, 3, 0, 0);
  AddPickup(Form, 500, 300, 9, 2);
  AddPickup(Form, 600, 300, 9, 3);
  TBullet& rocket = Bullet(2);
  TMyImageSprite* flame = rocket.Flame;
  Bullet(1).Visible = false;
  Form.Game.Pickups.At(2)->PickedUp = true;
  SweepRegistries(Form);
  EXPECT_FALSE(Form.Game.Bullets.Used(1));
  EXPECT_TRUE(Form.Game.Bullets.Used(2));
  EXPECT_TRUE(Form.Game.Pickups.Used(1));
  EXPECT_FALSE(Form.Game.Pickups.Used(2));
  // A removed rocket takes its flame along.
  RemoveBullet(Form, 2);
  EXPECT_TRUE(flame->DeadMarked());
}

// With all ten slots full, AddMonster creates no sprite, leaves MonsterTimer at 777 and sets no
// carrier flag.
TEST_F(FlowTest, FullRegistryCreatesNothingAndKeepsTheTimer) {
  StartPlaying();
  for (int32_t i = 0; i < 10; ++i) PlaceCraft(0, 400, 100 + 10 * i);
  Form.Game.MonsterTimer = 777;
  const int32_t sprites = Form.MDXSpriteEngine.Engine().SpriteCount;
  AddMonster(Form, 900, 0, 6, 3);
  EXPECT_EQ(Form.MDXSpriteEngine.Engine().SpriteCount, sprites);
  EXPECT_EQ(Form.Game.MonsterTimer, 777);
  EXPECT_FALSE(Form.Game.CarrierPresent);

  // Once slot 4 is free the carrier lands there, sets the flag and resets the timer to 0.
  RemoveMonster(Form, 4);
  AddMonster(Form, 900, 0, 6, 3);
  EXPECT_EQ(Craft(4).Kind, 3);
  EXPECT_TRUE(Form.Game.CarrierPresent);
  EXPECT_EQ(Form.Game.MonsterTimer, 0);
  RemoveMonster(Form, 4);
  EXPECT_FALSE(Form.Game.CarrierPresent);
  RemoveMonster(Form, 4);  // a free slot is left alone
  EXPECT_FALSE(Form.Game.Monsters.Used(4));
}

// RailHitBy holds the slot of the beam that marked a craft; removing beam 1 clears only marks
// equal to 1, so the mark of 7 survives.
TEST_F(FlowTest, RemovingABeamClearsItsMarksOnCraft) {
  StartPlaying();
  TMonster& craft = PlaceCraft(3, 600, 100);
  AddBullet(Form, 300, 300, 9, 16, 0, 2, 0, 0);
  craft.RailHitBy = 1;
  TMonster& other = PlaceCraft(3, 600, 300);
  other.RailHitBy = 7;
  RemoveBullet(Form, 1);
  EXPECT_EQ(craft.RailHitBy, 0);
  EXPECT_EQ(other.RailHitBy, 7);
}

// After removal the beam's slot 1 is reused while the old beam object lives on until the purge;
// its explosion and step must leave the new bullet registered and unmarked.
TEST_F(FlowTest, ARemovedBulletNeverRemovesTheNextBulletInItsSlot) {
  StartPlaying();
  AddBullet(Form, 300, 300, 9, 16, 0, 2, 0, 0);
  TBullet& beam = Bullet(1);
  RemoveBullet(Form, 1);
  AddBullet(Form, 400, 300, 9, 10, 0, 0, 0, 0);
  TBullet& next = Bullet(1);
  ASSERT_NE(&next, &beam);
  // The old beam, still alive until the purge, explodes and steps.
  beam.Explode();
  Form.MDXSpriteEngine.Move(kStepMs);
  EXPECT_TRUE(Form.Game.Bullets.Used(1));
  EXPECT_EQ(Form.Game.Bullets.At(1), &next);
  EXPECT_FALSE(next.DeadMarked());
}

TEST_F(FlowTest, LeaveGameRemovesEverythingAndKeepsTheScore) {
  // The sprite count is taken before the game so leaving must return to exactly that number.
  const int32_t before = Form.MDXSpriteEngine.Engine().SpriteCount;
  StartPlaying();
  Frames(150);  // craft, shots and pick-ups of level 1 appear
  PlaceCraft(5, 600, 200);
  AddTurret(Form, 700, 490, 6, 0);
  Form.Game.TurretTimer = 321;
  AddBullet(Form, 300, 300, 9, 2, 0, 3, 1, 0);
  AddPickup(Form, 500, 200, 9, 4);
  Form.Game.Score = 4321;

  Form.LeaveGame();
  Form.UpdatePointerCapture();
  // Leaving returns to no screen and frees the pointer; score and turret timer survive.
  EXPECT_EQ(Form.Screen.CurrentScreen, TScreen::None);
  EXPECT_FALSE(Headless.Video.RelativeMouse);
  EXPECT_EQ(Form.MDXSpriteEngine.Engine().SpriteCount, before);
  EXPECT_EQ(Form.Game.Bullets.UsedCount() + Form.Game.Turrets.UsedCount() +
                Form.Game.Monsters.UsedCount() + Form.Game.Pickups.UsedCount(),
            0);
  EXPECT_FALSE(Form.Game.Kind5Present);
  EXPECT_EQ(Form.Game.Player, nullptr);
  EXPECT_EQ(Form.Game.HillLayers[0], nullptr);
  EXPECT_EQ(Form.Game.Score, 4321);
  EXPECT_EQ(Form.Game.TurretTimer, 321);

  // A new game starts from scratch but keeps the spawn timers.
  StartPlaying();
  EXPECT_EQ(Form.Game.Score, 0);
  EXPECT_EQ(Form.Game.Lives, 3);
  EXPECT_EQ(Form.Game.TurretTimer, 321);
}

}  // namespace
}  // namespace selvira::testing
