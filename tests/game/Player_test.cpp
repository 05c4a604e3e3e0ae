// The player's ship: steering, the play area, collisions, pick-ups, death,
// respawn and the end of the game.
#include "support/GameplayFixture.h"

namespace selvira::testing {
namespace {

using ShipTest = GameplayTest;

struct TClampCase {
  double X, Y;
  double WantX, WantY;
};

TEST_F(ShipTest, StaysInsideThePlayArea) {
  // The ship is 108 x 46: its right edge stops at 800, its bottom edge at 550.
  const TClampCase cases[] = {
      {-50, 300, 15, 300}, {14.9, 300, 15, 300},  {750, 300, 692, 300},
      {300, 10, 300, 75},  {300, 74.5, 300, 75},  {300, 560, 300, 504},
      {900, 700, 692, 504}, {-10, -10, 15, 75},   {692, 504, 692, 504},
  };
  StartPlaying();
  for (const TClampCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.X << ", " << c.Y);
    Player().X = c.X;
    Player().Y = c.Y;
    Steps(1);
    EXPECT_DOUBLE_EQ(Player().X, c.WantX);
    EXPECT_DOUBLE_EQ(Player().Y, c.WantY);
  }
}

struct TKeyCase {
  int Key;
  double DX, DY;
};

TEST_F(ShipTest, ArrowKeysMove8And6PixelsPerFrame) {
  const TKeyCase cases[] = {
      {vk::Right, 8, 0}, {vk::Left, -8, 0}, {vk::Down, 0, 6}, {vk::Up, 0, -6}};
  StartPlaying();
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Key);
    Player().X = 300;
    Player().Y = 300;
    Headless.Input.Keys[size_t(c.Key)] = true;
    Frame();  // the game frame reads the key after the move pass
    EXPECT_DOUBLE_EQ(Player().X, 300);
    EXPECT_DOUBLE_EQ(Player().Y, 300);
    Frames(3);
    EXPECT_DOUBLE_EQ(Player().X, 300 + 3 * c.DX);
    EXPECT_DOUBLE_EQ(Player().Y, 300 + 3 * c.DY);
    Headless.Input.Keys[size_t(c.Key)] = false;
    Frames(2);
  }
}

TEST_F(ShipTest, MouseMotionIsClampedTo20PixelsAndDivided) {
  StartPlaying();
  Player().X = 300;
  Player().Y = 300;
  Frames(3);  // a still mouse leaves the ship where it is
  EXPECT_DOUBLE_EQ(Player().X, 300);
  EXPECT_DOUBLE_EQ(Player().Y, 300);

  TEvent move;
  move.Kind = TEventKind::MouseMove;
  move.X = 400;
  move.Y = 300;
  move.RelX = 30;
  move.RelY = -30;
  Form.Dispatch(move);
  Frame();
  EXPECT_DOUBLE_EQ(Player().X, 300 + 20 / 1.5);
  EXPECT_DOUBLE_EQ(Player().Y, 300 - 20 / 1.8);

  // Motion is used once: the next frame without motion does not move the ship.
  Frame();
  EXPECT_DOUBLE_EQ(Player().X, 300 + 20 / 1.5);

  // Small motions add up within a frame.
  move.RelX = 4;
  move.RelY = 0;
  Form.Dispatch(move);
  Form.Dispatch(move);
  Frame();
  EXPECT_DOUBLE_EQ(Player().X, 300 + 20 / 1.5 + 8 / 1.5);
}

TEST_F(ShipTest, RespawnsAt30x221FadingInAfter1000MsOfSteps) {
  StartPlaying();
  UntilActive();
  Player().X = 400;
  Player().Y = 300;
  Player().ActivatePickup(1);
  Audio.Log.clear();
  Player().Destroy();
  EXPECT_EQ(Player().State, 2);
  EXPECT_EQ(Form.Game.Lives, 2);
  EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"Explosion1"});
  EXPECT_FALSE(Form.Game.EngineFlame1->Visible);
  EXPECT_FALSE(Form.Game.EngineFlame2->Visible);
  EXPECT_FALSE(Player().SlotActive[2]);

  // 1000 ms in steps of 11: 90 steps down to 10, the 91st is refused.
  Steps(90);
  EXPECT_EQ(Player().State, 2);
  Steps(1);
  EXPECT_EQ(Player().State, 0);
  EXPECT_DOUBLE_EQ(Player().X, 30);
  EXPECT_DOUBLE_EQ(Player().Y, 221);
  EXPECT_TRUE(Player().Visible);
  EXPECT_TRUE(Player().AlphaEnabled);
  EXPECT_EQ(Player().Alpha, 0);
  EXPECT_EQ(Player().HitPoints, 1);
  EXPECT_TRUE(Form.Game.EngineFlame1->Visible);
  Steps(1);
  EXPECT_EQ(Player().Alpha, 5);
  EXPECT_EQ(Form.Game.EngineFlame1->Alpha, 5);
  // 255 / 5 = 51 steps of fading in make it active.
  Steps(49);
  EXPECT_EQ(Player().State, 0);
  Steps(1);
  EXPECT_EQ(Player().State, 1);
  EXPECT_FALSE(Player().AlphaEnabled);
}

TEST_F(ShipTest, LastLossEndsTheGameInsteadOfRespawning) {
  StartPlaying();
  UntilActive();
  Form.Game.Lives = 1;
  Player().X = 400;
  Player().Destroy();
  EXPECT_EQ(Form.Game.Lives, 0);
  Audio.Log.clear();
  Steps(91);
  EXPECT_EQ(PlayedSounds(), std::vector<std::string>{"GameOver"});
  EXPECT_EQ(Form.Screen.DialogKind, TDialogKind::GameOver);
  EXPECT_EQ(Player().State, 0);
  EXPECT_DOUBLE_EQ(Player().X, 400);  // not put back
}

struct TRamCase {
  uint8_t Kind;
  bool Shield;
  uint8_t WantState;  // the ship's state after the contact
};

TEST_F(ShipTest, CraftTouchingTheActiveShip) {
  // The interceptor (kind 4) only costs one hit point and not even that through
  // the shield; any other craft destroys the ship, shield or not. The craft
  // explodes in every case, without points.
  const TRamCase cases[] = {
      {4, true, 1}, {4, false, 2}, {0, true, 2}, {0, false, 2}, {5, true, 2}, {3, false, 2}};
  for (const TRamCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << int(c.Kind) << " shield " << c.Shield);
    StartPlaying();
    UntilActive();
    Player().X = 300;
    Player().Y = 300;
    if (c.Shield) Player().ActivatePickup(4);
    const int32_t kills = Form.Game.KillsLeft;
    TMonster& craft = PlaceCraft(c.Kind, 330, 300);
    Steps(1);
    EXPECT_EQ(Player().State, c.WantState);
    EXPECT_TRUE(craft.Dying);
    EXPECT_EQ(Form.Game.Score, 0);
    EXPECT_EQ(Form.Game.KillsLeft, kills);
    Form.LeaveGame();
  }
}

TEST_F(ShipTest, AppearingShipNeitherHurtsNorIsHurt) {
  StartPlaying();
  ASSERT_EQ(Player().State, 0);
  TMonster& craft = PlaceCraft(0, Player().X + 10, Player().Y);
  AddTurret(Form, 900, 490, 6, 0);
  Form.Game.Turrets.At(1)->X = Player().X;
  Form.Game.Turrets.At(1)->Y = Player().Y;
  Steps(1);
  EXPECT_EQ(Player().State, 0);
  EXPECT_FALSE(craft.Dying);
  EXPECT_FALSE(Form.Game.Turrets.At(1)->Destroyed);
}

TEST_F(ShipTest, RammingATurretDestroysBothWithoutPoints) {
  StartPlaying();
  UntilActive();
  Player().X = 300;
  Player().Y = 300;
  AddTurret(Form, 900, 490, 6, 1);
  TGroundGun& turret = *Form.Game.Turrets.At(1);
  turret.X = 320;
  turret.Y = 310;
  Steps(1);
  EXPECT_EQ(Player().State, 2);
  EXPECT_TRUE(turret.Destroyed);
  EXPECT_EQ(Form.Game.Score, 0);
}

TEST_F(ShipTest, PickupsTakenWhileAppearingButNotWhileDestroyed) {
  StartPlaying();
  ASSERT_EQ(Player().State, 0);
  AddPickup(Form, 900, 100, 9, 1);  // plasma
  Form.Game.Pickups.At(1)->X = Player().X + 20;
  Form.Game.Pickups.At(1)->Y = Player().Y;
  Frame();
  EXPECT_TRUE(Player().SlotActive[2]);
  EXPECT_EQ(CountPlayed("Bonus"), 1);
  EXPECT_FALSE(Form.Game.Pickups.Used(1));  // swept in the same frame

  UntilActive();
  Player().Destroy();
  AddPickup(Form, 900, 100, 9, 4);
  TBonus& shield = *Form.Game.Pickups.At(1);
  shield.X = Player().X + 20;
  shield.Y = Player().Y;
  Steps(1);
  EXPECT_FALSE(shield.PickedUp);
  EXPECT_FALSE(Player().SlotActive[5]);
}

struct TLifeCase {
  int32_t Lives, WantLives;
};

TEST_F(ShipTest, ExtraLifeUpToThree) {
  const TLifeCase cases[] = {{3, 3}, {2, 3}, {1, 2}};
  StartPlaying();
  for (const TLifeCase& c : cases) {
    Form.Game.Lives = c.Lives;
    AddPickup(Form, 900, 100, 9, 6);
    TBonus& life = *Form.Game.Pickups.At(1);
    life.X = Player().X + 20;
    life.Y = Player().Y;
    Frame();
    EXPECT_EQ(Form.Game.Lives, c.WantLives) << c.Lives;
    // A life is never kept in the weapon slots.
    for (int32_t slot = 2; slot <= 8; ++slot) EXPECT_FALSE(Player().SlotActive[slot]) << slot;
    // The HUD shows one icon per life.
    for (int32_t i = 1; i <= 3; ++i) EXPECT_EQ(Form.Game.LifeIcons[size_t(i)]->Visible, i <= c.WantLives);
  }
}

TEST_F(ShipTest, MegaBombHitsEveryTurretAndCraftForTen) {
  StartPlaying();
  TMonster& carrier = PlaceCraft(3, 500, 100);
  carrier.HitPoints = 25;
  TMonster& fighter = PlaceCraft(0, 600, 300);
  AddTurret(Form, 700, 490, 6, 0);
  Player().MegaBomb();
  EXPECT_EQ(carrier.HitPoints, 15);
  EXPECT_FALSE(carrier.Dying);
  EXPECT_TRUE(fighter.Dying);
  EXPECT_TRUE(Form.Game.Turrets.At(1)->Destroyed);
  EXPECT_EQ(Form.Game.Score, 5 + 10);
  EXPECT_EQ(Form.Game.KillsLeft, 10 - 1);
}

}  // namespace
}  // namespace selvira::testing

namespace selvira::testing {
namespace {

struct TTiltCase {
  double DY;          // pixels per step
  int32_t WantFrame;  // 0 level, 1 moved down, 2 moved up
};

TEST_F(ShipTest, TiltShowsTheVerticalMovementOfTheLastTenFrames) {
  const TTiltCase cases[] = {{3, 1}, {-3, 2}, {0, 0}, {0.05, 0}};
  StartPlaying();
  for (const TTiltCase& c : cases) {
    SCOPED_TRACE(c.DY);
    Player().Y = 300;
    Steps(10);  // a fresh sample at Y 300
    for (int32_t i = 0; i < 10; ++i) {
      Player().Y += c.DY;
      Steps(1);
    }
    EXPECT_EQ(Player().AnimFrame, c.WantFrame);
  }
}

TEST_F(ShipTest, PlayerShotPushesAPickupAndFliesOn) {
  StartPlaying();
  AddPickup(Form, 500, 300, 9, 0);
  TBonus& bonus = *Form.Game.Pickups.At(1);
  AddBullet(Form, 505, 330, 6, 0, 0, 0, 1, 0);  // an enemy shot does not push
  Steps(1);
  EXPECT_EQ(bonus.PushSpeed, 0);

  AddBullet(Form, 510, 310, 9, 10, 0, 0, 0, 0);
  TBullet& shot = Bullet(2);
  Steps(1);
  EXPECT_EQ(bonus.PushSpeed, 6);
  EXPECT_EQ(bonus.PushTime, 300);
  EXPECT_FALSE(shot.Exploded);
  EXPECT_DOUBLE_EQ(shot.X, 520);
}

}  // namespace
}  // namespace selvira::testing
