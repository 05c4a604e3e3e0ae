// The main form on the headless machine: the frame handler's speed adaptation,
// the frame skipped while the display cannot draw, the display-mode switch,
// focus, closing the window and terminating.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Headless.h"
#include "shell/MForm.h"
#include "support/ShellFixture.h"

namespace selvira {
namespace {

// A form with its display up and its timer running, without the data files.
struct BareForm {
  explicit BareForm(int refreshHz) {
    hp.Video.Refresh = refreshHz;
    form.ApplyDisplayMode();
    form.MDXTimer.Loaded();
  }
  // One frame after ms milliseconds; true when a frame ran.
  bool FrameAfter(uint32_t ms) {
    hp.Clock.Advance(ms);
    return form.PumpFrame();
  }
  THeadlessPlatform hp;
  TMForm form{hp.Platform, 7u};
};

TEST(FormSpeed, MeasuredRateIsUsedOnlyWellBelowOrJustAboveTheRefresh) {
  struct Case {
    int measured;  // frames in the first second (0: before the first second ends)
    int refresh;   // what the display reports
    int used;      // the rate the speed values must come from
  };
  const Case cases[] = {
      {60, 60, 60}, {58, 60, 60}, {57, 60, 60}, {56, 60, 56}, {61, 60, 61},
      {62, 60, 62}, {63, 60, 60}, {120, 60, 60}, {0, 60, 60},  {0, 0, 60},
      // No refresh reported: 60 stands in for it.
      {56, 0, 56}, {75, 0, 60},
  };
  for (const Case c : cases) {
    BareForm f(c.refresh);
    EXPECT_EQ(f.form.RefreshRate, c.refresh > 0 ? c.refresh : 60);
    if (c.measured == 0) {
      ASSERT_TRUE(f.FrameAfter(15));
    } else {
      // c.measured frames spread over exactly one second: the window closes on the last.
      uint32_t t = 0;
      for (int i = 1; i <= c.measured; ++i) {
        const uint32_t next = uint32_t(i * 1000 / c.measured);
        ASSERT_TRUE(f.FrameAfter(next - t));
        t = next;
      }
    }
    EXPECT_EQ(f.form.TimerFps, c.measured) << c.measured << " / " << c.refresh;
    EXPECT_DOUBLE_EQ(f.form.SpeedFactor(), 85.0 / c.used) << c.measured << " / " << c.refresh;
    EXPECT_EQ(f.form.FrameStepMs(), 1000 / c.used) << c.measured << " / " << c.refresh;
  }
}

TEST(FormSpeed, SixtyAtSixtyGivesTheWorkedValues) {
  BareForm f(60);
  EXPECT_DOUBLE_EQ(f.form.SpeedFactor(), 1.0);  // before the first frame
  EXPECT_EQ(f.form.FrameStepMs(), 15);
  ASSERT_TRUE(f.FrameAfter(16));
  EXPECT_DOUBLE_EQ(f.form.SpeedFactor(), 85.0 / 60.0);
  EXPECT_EQ(f.form.FrameStepMs(), 16);
}

TEST(FormFrame, NothingRunsWhileTheDisplayCannotDrawAndNoEdgeIsLost) {
  BareForm f(60);
  ASSERT_TRUE(f.FrameAfter(15));
  ASSERT_EQ(f.hp.Video.PresentCount, 1);
  f.form.MDXDraw.Finalize();
  f.hp.Input.Keys[size_t('P')] = true;
  ASSERT_TRUE(f.FrameAfter(15));  // the timer ticks, the frame ends at once
  EXPECT_EQ(f.hp.Video.PresentCount, 1);
  EXPECT_FALSE(f.form.Screen.PausePressed);
  f.form.MDXDraw.Initialize();
  ASSERT_TRUE(f.FrameAfter(15));
  EXPECT_EQ(f.hp.Video.PresentCount, 2);
  EXPECT_TRUE(f.form.Screen.PausePressed);  // the press made while the display was down
}

TEST(FormFrame, EachFrameStartsFromABlackSurface) {
  BareForm f(60);
  f.form.MDXDraw.Surface()->Fill(0xFFFFFF);
  ASSERT_TRUE(f.FrameAfter(15));
  EXPECT_EQ(f.hp.Video.Presented.Pixel(0, 0), 0u);
  EXPECT_EQ(f.hp.Video.Presented.Pixel(799, 599), 0u);
}

TEST(FormDisplay, ModeSwitchReopensTheVideoAndRebindsTheSpriteEngine) {
  BareForm f(60);
  TSpriteEngine& engine = f.form.MDXSpriteEngine.Engine();
  ASSERT_EQ(engine.Surface, f.form.MDXDraw.Surface());
  EXPECT_FALSE(f.hp.Video.FullScreen);

  f.hp.Video.Refresh = 75;
  f.form.Saved.FullScreen = true;
  f.form.ApplyDisplayMode();
  EXPECT_TRUE(f.hp.Video.FullScreen);
  EXPECT_TRUE(f.form.PlacementStored());
  EXPECT_EQ(f.form.BorderStyle, TFormBorderStyle::None);
  EXPECT_EQ(f.form.RefreshRate, 75);  // re-read after the switch
  EXPECT_EQ(f.form.MDXDraw.Display.BitCount(), 32);
  EXPECT_TRUE(f.form.MDXDraw.NowOptions().Contains(doFlip));
  ASSERT_NE(engine.Surface, nullptr);
  EXPECT_EQ(engine.Surface, f.form.MDXDraw.Surface());

  f.form.Saved.FullScreen = false;
  f.form.ApplyDisplayMode();
  EXPECT_FALSE(f.hp.Video.FullScreen);
  EXPECT_FALSE(f.form.PlacementStored());
  EXPECT_EQ(f.form.BorderStyle, TFormBorderStyle::Single);
  EXPECT_FALSE(f.form.MDXDraw.NowOptions().Contains(doFlip));
  EXPECT_EQ(engine.Surface, f.form.MDXDraw.Surface());
  ASSERT_TRUE(f.FrameAfter(15));
  EXPECT_EQ(f.hp.Video.PresentCount, 1);
}

TEST(FormLoop, FocusLossStopsFramesAndTheFirstLagCountsFromRefocus) {
  BareForm f(60);
  ASSERT_TRUE(f.FrameAfter(15));
  f.hp.SetFocus(false);
  EXPECT_FALSE(f.FrameAfter(3000));
  f.hp.SetFocus(true);
  f.form.PumpFrame();  // handles the focus event, ticks in the same millisecond
  const int64_t frames = f.form.FrameCount();
  // The move count after coming back is small: the frame-rate window restarted too.
  ASSERT_TRUE(f.FrameAfter(15));
  EXPECT_EQ(f.form.FrameCount(), frames + 1);
  EXPECT_EQ(f.form.TimerFps, 0);
}

TEST(FormLoop, RelativeMouseMotionAddsUpForTheShipWhileThePointerIsCaptured) {
  BareForm f(60);
  f.hp.MoveMouse(10, 10, 3, -2);  // no game: the pointer is free and steers nothing
  f.form.PumpFrame();
  EXPECT_EQ(f.form.Game.MouseRelX, 0);
  f.form.Screen.CurrentScreen = TScreen::Game;
  f.form.UpdatePointerCapture();
  ASSERT_TRUE(f.hp.Video.RelativeMouse);
  f.hp.MoveMouse(10, 10, 3, -2);
  f.hp.MoveMouse(12, 9, 4, -1);
  f.form.PumpFrame();
  EXPECT_EQ(f.form.Game.MouseRelX, 7);
  EXPECT_EQ(f.form.Game.MouseRelY, -3);
}

TEST(FormRandom, SeededSequenceStaysInRange) {
  THeadlessPlatform hp;
  TMForm a(hp.Platform, 99u), b(hp.Platform, 99u);
  for (int i = 0; i < 1000; ++i) {
    const int32_t n = 1 + i % 37;
    const int32_t r = a.Random(n);
    ASSERT_GE(r, 0);
    ASSERT_LT(r, n);
    ASSERT_EQ(r, b.Random(n));
    const double d = a.RandomFloat();
    ASSERT_GE(d, 0.0);
    ASSERT_LT(d, 1.0);
    ASSERT_EQ(d, b.RandomFloat());
  }
  EXPECT_EQ(a.Random(0), 0);
  EXPECT_EQ(a.Random(-5), 0);
}

// The whole start-up with menu pictures and sounds made in memory.
class FormClosing : public selvira::testing::ShellTest {};

TEST_F(FormClosing, CloseButtonAsksToQuitOnMenusAndToLeaveDuringPlay) {
  SkipIntro();
  ASSERT_EQ(S().CurrentScreen, TScreen::MainMenu);
  Headless.RequestClose();
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  EXPECT_FALSE(Form->Terminated());

  // Closing again while the window is open changes nothing.
  Headless.RequestClose();
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  EXPECT_FALSE(Form->Terminated());
}

TEST_F(FormClosing, CloseButtonDuringPlayOpensTheExitToMenuWindow) {
  SkipIntro();
  Form->StartGame();
  Frame(150);  // past the level banner
  ASSERT_EQ(S().CurrentScreen, TScreen::Game);
  ASSERT_EQ(S().DialogKind, TDialogKind::None);
  Headless.RequestClose();
  Frame();
  EXPECT_EQ(S().DialogKind, TDialogKind::LeaveGame);
  EXPECT_FALSE(Form->Terminated());
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(FormClosing, TerminateSavesBothFilesAndEndsTheLoop) {
  SkipIntro();
  Form->Saved.SoundOn = false;
  Form->Saved.HighScores[0].Score = 5000;
  Form->Saved.HighScores[0].Name = "Ace";
  Headless.RequestTerminate();
  const int presents = Headless.Video.PresentCount;
  EXPECT_FALSE(Form->PumpFrame());
  EXPECT_TRUE(Form->Terminated());
  EXPECT_EQ(Headless.Video.PresentCount, presents);  // no frame after the request
  EXPECT_EQ(ReadFile("Data/Save/options"), Form->Saved.OptionsFileText());
  EXPECT_EQ(ReadFile("Data/Save/hs"), Form->Saved.HighScoreFileText());
  // The saved pair loads back into the same state.
  TSavedState loaded;
  loaded.LoadAll();
  EXPECT_FALSE(loaded.SoundOn);
  EXPECT_EQ(loaded.HighScores[0].Name, "Ace");
  EXPECT_EQ(loaded.HighScores[0].Score, 5000);
}

TEST_F(FormClosing, TerminateWithAWindowOpenStillSaves) {
  SkipIntro();
  Headless.RequestClose();
  Frame();
  ASSERT_EQ(S().DialogKind, TDialogKind::QuitProgram);
  Headless.RequestTerminate();
  Form->PumpFrame();
  EXPECT_TRUE(Form->Terminated());
  EXPECT_TRUE(std::filesystem::exists("Data/Save/options"));
  EXPECT_TRUE(std::filesystem::exists("Data/Save/hs"));
}

TEST_F(FormClosing, RunReturnsAfterTerminate) {
  Headless.RequestTerminate();
  Form->Run();  // would never return if the request were lost
  EXPECT_TRUE(Form->Terminated());
}

}  // namespace
}  // namespace selvira
