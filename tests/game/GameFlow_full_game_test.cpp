// A whole game played by the autopilot on the headless machine with a fixed
// seed: main menu, several levels, game over, name entry, the high-score
// screen. A hash of the state after every frame pins the gameplay rules: any
// change to how things move, spawn, fire, collide or score changes it.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/Autopilot.h"
#include "game/Bullets.h"
#include "game/Craft.h"
#include "game/Pickups.h"
#include "game/Player.h"
#include "game/Turrets.h"
#include "support/ShellFixture.h"
#include "support/WorldFixture.h"

namespace selvira::testing {
namespace {

// FNV-1a over 64-bit words.
class THash {
 public:
  void Add(int64_t v) {
    for (int i = 0; i < 8; ++i) {
      Value ^= uint64_t(v >> (8 * i)) & 0xFF;
      Value *= 0x100000001B3ull;
    }
  }
  void Add(double v) { Add(int64_t(std::trunc(v))); }
  void Add(const std::string& s) {
    for (char ch : s) Add(int64_t(uint8_t(ch)));
  }
  uint64_t Value = 0xCBF29CE484222325ull;
};

class FullGameTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kFrameMs = 15;

  FullGameTest() {
    Headless.Video.Refresh = 64;  // FrameStepMs 15, as the frames below
    Headless.Platform.Fonts = &Fonts;
    Headless.Platform.Audio = &Audio;
    Headless.Platform.Http = &Http;
    Headless.Platform.Shell = &Shell;
    Form = std::make_unique<TMForm>(Headless.Platform, 424242u);
    StartInMemory(*Form);  // no save files in the scratch folder: the default table
  }

  void Frame() {
    Headless.Clock.Advance(kFrameMs);
    Form->PumpFrame();
  }
  void Tap(int key) {
    Headless.PressKey(key);
    Frame();
    Headless.ReleaseKey(key);
    Frame();
  }
  // Holds exactly the keys the pilot asks for.
  void Apply(const TPilotControls& c) {
    Headless.HoldOnly(PilotKeys(c));
  }
  void FoldState(THash& h) {
    const TMForm& f = *Form;
    const TGameState& g = f.Game;
    h.Add(int64_t(f.Screen.CurrentScreen));
    h.Add(int64_t(f.Screen.DialogKind));
    h.Add(int64_t(g.Score));
    h.Add(int64_t(g.Lives));
    h.Add(int64_t(g.Level));
    h.Add(int64_t(g.KillsLeft));
    if (g.Player) {
      h.Add(g.Player->X);
      h.Add(g.Player->Y);
      h.Add(int64_t(g.Player->State));
    }
    for (int32_t s = 1; s <= g.Bullets.Size; ++s)
      if (const TBullet* b = g.Bullets.At(s)) {
        h.Add(int64_t(s * 16 + b->Kind * 2 + b->Side));
        h.Add(b->X);
        h.Add(b->Y);
      }
    for (int32_t s = 1; s <= g.Monsters.Size; ++s)
      if (const TMonster* m = g.Monsters.At(s)) {
        h.Add(int64_t(s * 16 + m->Kind));
        h.Add(m->X);
        h.Add(m->Y);
        h.Add(int64_t(m->HitPoints));
      }
    for (int32_t s = 1; s <= g.Turrets.Size; ++s)
      if (const TGroundGun* t = g.Turrets.At(s)) {
        h.Add(int64_t(s * 16 + t->Kind));
        h.Add(t->X);
        h.Add(int64_t(t->TrunkAngle));
      }
    for (int32_t s = 1; s <= g.Pickups.Size; ++s)
      if (const TBonus* p = g.Pickups.At(s)) {
        h.Add(int64_t(s * 16 + p->Kind));
        h.Add(p->X);
        h.Add(p->Y);
      }
  }

  TScratchDir Dir;
  THeadlessPlatform Headless;
  TRecordingFonts Fonts;
  HeadlessAudio Audio;
  HeadlessHttp Http;
  HeadlessShell Shell;
  std::unique_ptr<TMForm> Form;
};

TEST_F(FullGameTest, AutopilotPlaysToGameOverAndEntersTheHighScores) {
  TMForm& f = *Form;
  Frame();  // the start-up intro frame
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::MainMenu);
  Tap(vk::Return);  // "start game" is selected
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Game);

  TAutopilot pilot;
  pilot.LookAheadFrames = 5;  // a hasty pilot: a game of about ten thousand frames
  THash hash;
  int32_t maxLevel = 0, frames = 0, livesLost = 0, lastLives = 3;
  constexpr int32_t kMaxFrames = 400000;
  while (f.Screen.DialogKind != TDialogKind::GameOver && frames < kMaxFrames) {
    Apply(pilot.Decide(f));
    Frame();
    ++frames;
    FoldState(hash);
    maxLevel = std::max(maxLevel, f.Game.Level);
    if (f.Game.Lives < lastLives) ++livesLost;
    lastLives = f.Game.Lives;
    ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Game) << "frame " << frames;
  }
  Apply({});
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::GameOver) << "no game over within " << kMaxFrames << " frames";
  EXPECT_EQ(f.Game.Lives, 0);
  EXPECT_GE(livesLost, 3);  // extra lives may have been picked up
  EXPECT_GE(maxLevel, 3);
  const int32_t score = f.Game.Score;

  // The game-over banner runs 3000 ms, then the name entry opens.
  for (int i = 0; i < 300 && f.Screen.DialogKind == TDialogKind::GameOver; ++i) Frame();
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::NameEntry);
  Headless.TypeText("Autopilot");
  Frame();
  Tap(vk::Return);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::OfferToSend);  // send it online?
  Tap(vk::Letter('N'));
  EXPECT_EQ(f.Screen.DialogKind, TDialogKind::None);
  EXPECT_EQ(f.Screen.CurrentScreen, TScreen::HighScores);  // the high-score screen

  // The name stands in the table with the score, above every lower entry.
  int32_t rank = -1;
  for (int32_t i = 0; i < TSavedState::kShown; ++i)
    if (f.Saved.HighScores[size_t(i)].Name == "Autopilot") rank = i;
  ASSERT_GE(rank, 0);
  EXPECT_EQ(f.Saved.HighScores[size_t(rank)].Score, score);
  for (int32_t i = 0; i < TSavedState::kShown; ++i) {
    if (i < rank) {
      EXPECT_GE(f.Saved.HighScores[size_t(i)].Score, score);
    } else if (i > rank) {
      EXPECT_LE(f.Saved.HighScores[size_t(i)].Score, score);
    }
  }
  for (int32_t i = 0; i < TSavedState::kShown; ++i) {
    hash.Add(f.Saved.HighScores[size_t(i)].Name);
    hash.Add(int64_t(f.Saved.HighScores[size_t(i)].Score));
  }

  RecordProperty("frames", frames);
  RecordProperty("level", maxLevel);
  RecordProperty("score", score);
  // A deliberate change of a gameplay rule changes this value: check the new
  // game still makes sense (levels, score, frames above), then update it.
  EXPECT_EQ(hash.Value, 0x1bedeb8170c1cf03ull)
      << "the scripted game changed: " << frames << " frames, level " << maxLevel << ", score " << score;
}

// While a window is open over the game nothing moves, no spawn timer runs and
// nothing is created: the level banner at the start, then the pause window.
TEST_F(FullGameTest, SpawnersRestWhileAWindowIsOpen) {
  TMForm& f = *Form;
  const TGameState& g = f.Game;
  Frame();
  Tap(vk::Return);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Game);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::LevelBanner);
  const int32_t timers[3] = {g.TurretTimer, g.MonsterTimer, g.PickupTimer};
  for (int i = 0; i < 120; ++i) {
    Frame();
    ASSERT_EQ(f.Screen.DialogKind, TDialogKind::LevelBanner) << "frame " << i;
    ASSERT_EQ(g.TurretTimer, timers[0]);
    ASSERT_EQ(g.MonsterTimer, timers[1]);
    ASSERT_EQ(g.PickupTimer, timers[2]);
    ASSERT_EQ(g.Monsters.UsedCount() + g.Pickups.UsedCount() + g.Turrets.UsedCount(), 0);
  }
  while (f.Screen.DialogKind == TDialogKind::LevelBanner) Frame();
  // Play until something is on the field, then pause.
  for (int i = 0; i < 2000 && g.Monsters.UsedCount() == 0; ++i) Frame();
  ASSERT_GT(g.Monsters.UsedCount(), 0);
  Tap(vk::Letter('P'));
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::Pause);
  THash before;
  FoldState(before);
  const int32_t paused[3] = {g.TurretTimer, g.MonsterTimer, g.PickupTimer};
  for (int i = 0; i < 300; ++i) Frame();
  THash after;
  FoldState(after);
  EXPECT_EQ(after.Value, before.Value);  // every object where it was
  EXPECT_EQ(g.TurretTimer, paused[0]);
  EXPECT_EQ(g.MonsterTimer, paused[1]);
  EXPECT_EQ(g.PickupTimer, paused[2]);
  Tap(vk::Letter('P'));
  EXPECT_EQ(f.Screen.DialogKind, TDialogKind::None);
  Frame();
  EXPECT_EQ(g.MonsterTimer, paused[1] + 2 * f.FrameStepMs());
}

// The spawn timers count from the last creation, across games: leaving a game
// and starting the next does not reset them.
TEST_F(FullGameTest, SpawnTimersCarryOverIntoTheNextGame) {
  TMForm& f = *Form;
  const TGameState& g = f.Game;
  Frame();
  Tap(vk::Return);
  while (f.Screen.DialogKind == TDialogKind::LevelBanner) Frame();
  for (int i = 0; i < 40; ++i) Frame();
  Tap(vk::Escape);
  ASSERT_EQ(f.Screen.DialogKind, TDialogKind::LeaveGame);
  const int32_t timers[3] = {g.TurretTimer, g.MonsterTimer, g.PickupTimer};
  EXPECT_GT(timers[0], 0);
  Tap(vk::Letter('Y'));
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::MainMenu);  // no score to enter: back to the menu
  while (f.Screen.SelectedButton != 1) Tap(vk::Up);
  Tap(vk::Return);
  ASSERT_EQ(f.Screen.CurrentScreen, TScreen::Game);
  EXPECT_EQ(g.TurretTimer, timers[0]);
  EXPECT_EQ(g.MonsterTimer, timers[1]);
  EXPECT_EQ(g.PickupTimer, timers[2]);
  EXPECT_EQ(g.Level, 1);
  EXPECT_EQ(g.KillsLeft, 10);
}

}  // namespace
}  // namespace selvira::testing
