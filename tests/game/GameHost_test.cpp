// The game on a host of its own, with no form and no shell: what reaches the
// host, and in what order, when a game starts, plays, loses its last ship,
// clears a level, is paused or left, and is torn down.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/Autopilot.h"
#include "game/Craft.h"
#include "game/Damage.h"
#include "game/Player.h"
#include "support/TestGameHost.h"

namespace selvira::testing {
namespace {

class GameHostTest : public ::testing::Test {
 protected:
  // A built game with its level banner closed, the log cleared.
  void StartPlaying() {
    BuildGame(Host);
    Host.WindowOpen = false;
    Host.Log.clear();
  }
  TPlayer& Ship() { return *Host.Game.Player; }
  void UntilActive() {
    for (int32_t i = 0; i < 100 && Ship().State != 1; ++i) Host.Frame();
    ASSERT_EQ(Ship().State, 1);
  }
  // Frames until `line` is logged (at most `limit`); true when it was.
  bool FramesUntil(const std::string& line, int32_t limit) {
    for (int32_t i = 0; i < limit; ++i) {
      Host.Frame();
      for (const std::string& l : Host.Log)
        if (l == line) return true;
    }
    return false;
  }

  TTestGameHost Host;
};

TEST_F(GameHostTest, ABuiltGameDrawsItsHudThenReportsLevelOne) {
  BuildGame(Host);
  // The HUD is drawn before level 1 is set up: it reads 0 until the next frame.
  const std::vector<std::string> expected = {
      "font 6", "text 0 106,43 cx cy", "font 7", "right 0 282,46", "font 8", "level 1"};
  EXPECT_EQ(Host.Log, expected);
  EXPECT_TRUE(Host.WindowOpen);  // the banner holds play
  EXPECT_EQ(Host.Game.Level, 1);
  EXPECT_EQ(Host.Game.KillsLeft, 10);
  EXPECT_EQ(Host.Game.Lives, 3);
  EXPECT_EQ(Host.Game.Score, 0);
  ASSERT_NE(Host.Game.Player, nullptr);
  EXPECT_EQ(Ship().Engine()->Host, static_cast<ISpriteHost*>(&Host));
  EXPECT_EQ(&HostOf(Ship()), static_cast<IGameHost*>(&Host));

  // While the banner is open no game frame runs: nothing moves, nothing reaches the host.
  Host.Log.clear();
  const double x = Ship().X;
  Host.Frames(3);
  EXPECT_TRUE(Host.Log.empty());
  EXPECT_EQ(Ship().X, x);
}

TEST_F(GameHostTest, EachCraftKillScoresFiveTimesItsHitPointsAndPlaysItsExplosionOnce) {
  struct TCase {
    uint8_t Kind;
    int32_t HitPoints;
    const char* Sound;
  };
  const TCase cases[] = {{0, 1, "sound Explosion2"},  {1, 2, "sound Explosion2"},
                         {2, 4, "sound Explosion2"},  {3, 30, "sound Explosion2"},
                         {4, 1, "sound Explosion2"},  {5, 100, "sound Explosion1"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(int(c.Kind));
    TTestGameHost host;
    host.Game.KillsLeft = 10;
    host.Game.Score = 7;
    AddMonster(host, 900, 200, 6, c.Kind);
    TMonster* craft = host.Game.Monsters.At(1);
    ASSERT_NE(craft, nullptr);
    ASSERT_EQ(craft->MaxHitPoints, c.HitPoints);

    DamageMonster(*craft, c.HitPoints - 1);  // one short of the kill
    EXPECT_EQ(host.Game.Score, 7);
    EXPECT_TRUE(host.Log.empty());

    DamageMonster(*craft, 1);
    EXPECT_EQ(host.Game.Score, 7 + 5 * c.HitPoints);
    EXPECT_EQ(host.Game.KillsLeft, 9);
    EXPECT_EQ(host.Log, std::vector<std::string>{c.Sound});

    // A dying craft hit again scores nothing and makes no second sound.
    DamageMonster(*craft, 5);
    EXPECT_EQ(host.Game.Score, 7 + 5 * c.HitPoints);
    EXPECT_EQ(host.Game.KillsLeft, 9);
    EXPECT_EQ(host.Log.size(), 1u);
  }
}

TEST_F(GameHostTest, OnlyTheLastShipLostReportsGameOverOnceItsDeathTimerRunsOut) {
  struct TCase {
    int32_t Lives;
    bool GameOver;
  };
  for (const TCase c : {TCase{1, true}, TCase{2, false}, TCase{3, false}}) {
    SCOPED_TRACE(c.Lives);
    TTestGameHost host;
    BuildGame(host);
    host.WindowOpen = false;
    for (int32_t i = 0; i < 100 && host.Game.Player->State != 1; ++i) host.Frame();
    host.Game.Lives = c.Lives;
    host.Log.clear();

    host.Game.Player->Destroy();
    EXPECT_EQ(host.Log, std::vector<std::string>{"sound Explosion1"});
    EXPECT_EQ(host.Game.Lives, c.Lives - 1);

    // 1000 ms at 11 ms per frame: the timer runs out in the 91st frame.
    host.Frames(90);
    EXPECT_EQ(host.LogOf("game over").size(), 0u);
    EXPECT_EQ(host.Game.Player->State, 2);
    host.Frames(1);
    if (c.GameOver) {
      // The ship's step reports it; the rest of that frame (spawning, the HUD) still runs.
      const auto over = std::find(host.Log.begin(), host.Log.end(), "game over");
      ASSERT_NE(over, host.Log.end());
      ASSERT_NE(over, host.Log.begin());
      EXPECT_EQ(*(over - 1), "sound GameOver");
      EXPECT_EQ(host.LogOf("game over").size(), 1u);
      EXPECT_TRUE(host.WindowOpen);
      host.Frames(100);  // the window holds play: nothing more is reported
      EXPECT_EQ(host.LogOf("game over").size(), 1u);
    } else {
      EXPECT_EQ(host.LogOf("game over").size(), 0u);
      EXPECT_EQ(host.LogOf("sound GameOver").size(), 0u);
      EXPECT_EQ(host.Game.Player->State, 0);  // fading in again
      EXPECT_FALSE(host.WindowOpen);
    }
  }
}

TEST_F(GameHostTest, LeaveAndPauseAreReportedAfterTheFramesWorkInThatOrder) {
  StartPlaying();
  Host.Controls.LeavePressed = true;
  Host.Controls.PausePressed = true;
  Host.Frame();
  ASSERT_GE(Host.Log.size(), 3u);
  EXPECT_EQ(Host.Log[Host.Log.size() - 2], "leave");
  EXPECT_EQ(Host.Log.back(), "pause");
  EXPECT_EQ(Host.Log.front(), "font 6");  // the HUD came first

  // Only the poll's edges count: a frame without them reports nothing.
  TTestGameHost quiet;
  BuildGame(quiet);
  quiet.WindowOpen = false;
  quiet.Log.clear();
  quiet.Frames(5);
  EXPECT_TRUE(quiet.LogOf("leave").empty());
  EXPECT_TRUE(quiet.LogOf("pause").empty());
}

TEST_F(GameHostTest, HeldControlsSteerTheShipAFrameLateAndFireItsLaser) {
  StartPlaying();
  UntilActive();
  const double y = Ship().Y;
  Host.Controls.Up = true;
  Host.Controls.Fire = true;
  Host.Log.clear();
  Host.Frames(5);
  // The frame reads the controls after moving the sprites: four steps of 6 pixels.
  EXPECT_EQ(Ship().Y, y - 4 * 6);
  const auto sounds = Host.LogOf("sound ");
  ASSERT_FALSE(sounds.empty());
  EXPECT_EQ(sounds.front(), "sound Laser");
  EXPECT_GE(Host.Game.Bullets.UsedCount(), 1);
}

TEST_F(GameHostTest, AClearedLevelWarpsOutThenReportsTheNextLevel) {
  StartPlaying();
  UntilActive();
  Host.Game.KillsLeft = 0;
  Host.Frame();
  EXPECT_EQ(Host.LogOf("sound ").back(), "sound Reborn");
  EXPECT_TRUE(Ship().Warping);
  EXPECT_TRUE(Host.Game.Clearing);
  ASSERT_TRUE(FramesUntil("level 2", 200));
  EXPECT_EQ(Host.Game.Level, 2);
  EXPECT_EQ(Host.Game.KillsLeft, 20);
  EXPECT_FALSE(Host.Game.Clearing);
  EXPECT_EQ(Host.LogOf("level ").size(), 1u);
}

TEST_F(GameHostTest, TheAutopilotPlaysTheSameGameTwiceOnTheSameSeed) {
  struct TRun {
    std::vector<std::string> Log;
    int64_t Draws = 0;
    int32_t Score = 0;
  };
  const auto play = [](uint32_t seed) {
    TTestGameHost host(seed);
    TAutopilot pilot;
    BuildGame(host);
    for (int32_t frame = 0; frame < 3000; ++frame) {
      // The level banners close at once; the game-over window ends the run.
      if (host.WindowOpen && host.LogOf("game over").empty()) host.WindowOpen = false;
      const TPilotControls c = pilot.Decide(host);
      host.Controls.Fire = c.Fire;
      host.Controls.Up = c.Up;
      host.Controls.Down = c.Down;
      host.Controls.Left = c.Left;
      host.Controls.Right = c.Right;
      host.Frame();
    }
    return TRun{host.Log, host.RandomDraws, host.Game.Score};
  };
  const TRun a = play(7), b = play(7), other = play(8);
  EXPECT_GT(a.Score, 0);
  EXPECT_GT(a.Draws, 1000);
  EXPECT_EQ(a.Log, b.Log);
  EXPECT_EQ(a.Draws, b.Draws);
  EXPECT_EQ(a.Score, b.Score);
  EXPECT_NE(a.Log, other.Log);
}

TEST_F(GameHostTest, TearingDownLeavesNoSpriteAndEmptyRegistries) {
  StartPlaying();
  Host.Frames(300);
  TearDownGame(Host);
  EXPECT_EQ(Host.Engine.Engine().ChildCount(), 0);
  EXPECT_EQ(Host.Game.Player, nullptr);
  EXPECT_EQ(Host.Game.Bullets.UsedCount(), 0);
  EXPECT_EQ(Host.Game.Monsters.UsedCount(), 0);
  EXPECT_EQ(Host.Game.Turrets.UsedCount(), 0);
  EXPECT_EQ(Host.Game.Pickups.UsedCount(), 0);
  for (const TScrollBackground* layer : Host.Game.HillLayers) EXPECT_EQ(layer, nullptr);
}

}  // namespace
}  // namespace selvira::testing
