// The frame timer: move counts from the 32-bit millisecond clock, frame-rate
// windows, and suspension while the application is in the background.
#include <gtest/gtest.h>

#include <vector>

#include "framework/Timer.h"
#include "platform/Headless.h"

namespace selvira {
namespace {

struct TimerFixture : ::testing::Test {
  THeadlessClock clock;
  TDXTimer timer{clock};
  std::vector<int32_t> lags;

  void SetUp() override {
    timer.SetInterval(0);
    timer.OnTimer = [this](TDXTimer&, int32_t lag) { lags.push_back(lag); };
  }
  // Advance the clock, give the timer one idle pass, return the lag it fired (-1: none).
  int32_t TickAfter(uint32_t ms) {
    clock.Advance(ms);
    const size_t before = lags.size();
    timer.Idle();
    return lags.size() > before ? lags.back() : -1;
  }
};

TEST_F(TimerFixture, MoveCountIsWholeMillisecondsAndAtLeastOne) {
  clock.Now = 5000;
  timer.Loaded();
  EXPECT_EQ(TickAfter(0), 1);  // same millisecond as the start
  EXPECT_EQ(TickAfter(0), 1);  // and again: never 0
  EXPECT_EQ(TickAfter(16), 16);
  EXPECT_EQ(TickAfter(1), 1);
  EXPECT_EQ(TickAfter(250), 250);
}

TEST_F(TimerFixture, ClockWrapAroundGivesTheShortElapsedTime) {
  clock.Now = 0xFFFFFFF0u;
  timer.Loaded();
  EXPECT_EQ(TickAfter(0x20), 0x20);  // 0xFFFFFFF0 -> 0x10
  EXPECT_EQ(clock.Now, 0x10u);
}

TEST_F(TimerFixture, IntervalHoldsTicksBackAndDividesTheMoveCount) {
  timer.SetInterval(100);
  timer.Loaded();
  EXPECT_EQ(TickAfter(99), -1);
  EXPECT_EQ(TickAfter(1), 1);     // 100 ms / 100
  EXPECT_EQ(TickAfter(250), 2);   // 250 div 100
  timer.SetInterval(-5);          // negative counts as 0: every pass ticks
  EXPECT_EQ(timer.Interval(), 0u);
  EXPECT_EQ(TickAfter(0), 1);
}

TEST_F(TimerFixture, FramesPerSecondIsZeroInTheFirstSecondThenChangesAtMostOncePerSecond) {
  timer.Loaded();
  std::vector<uint32_t> changeTimes;
  int32_t last = timer.FramesPerSecond();
  // 10 ms frames for 2.5 s, then 25 ms frames for 2.5 s.
  for (int i = 0; i < 500; ++i) {
    TickAfter(i < 250 ? 10 : 25);
    if (clock.Now < 1000) {
      EXPECT_EQ(timer.FramesPerSecond(), 0) << "at " << clock.Now;
    }
    if (timer.FramesPerSecond() != last) {
      changeTimes.push_back(clock.Now);
      last = timer.FramesPerSecond();
    }
  }
  ASSERT_GE(changeTimes.size(), 2u);
  EXPECT_EQ(changeTimes.front(), 1000u);
  for (size_t i = 1; i < changeTimes.size(); ++i)
    EXPECT_GE(changeTimes[i] - changeTimes[i - 1], 1000u);
  EXPECT_EQ(timer.FramesPerSecond(), 40);  // settled on 25 ms frames
}

TEST_F(TimerFixture, FramesPerSecondRoundsHalvesToEven) {
  struct Case {
    int ticks;           // ticks in a 2000 ms window
    int32_t expected;    // ticks * 1000 / 2000 rounded, halves to even
  };
  for (const Case c : {Case{1, 0}, Case{3, 2}, Case{5, 2}, Case{7, 4}, Case{4, 2}}) {
    THeadlessClock localClock;
    TDXTimer t(localClock);
    t.SetInterval(0);
    t.Loaded();
    // The first c.ticks - 1 ticks early in the window, the last one closes it at 2000 ms.
    for (int i = 1; i < c.ticks; ++i) {
      localClock.Advance(1);
      t.Idle();
    }
    localClock.Now = 2000;
    t.Idle();
    EXPECT_EQ(t.FramesPerSecond(), c.expected) << c.ticks << " ticks";
  }
}

TEST_F(TimerFixture, ActiveOnlyStopsInTheBackgroundAndCountsFromReactivation) {
  timer.Loaded();
  EXPECT_EQ(TickAfter(16), 16);
  timer.ApplicationDeactivated();
  EXPECT_EQ(TickAfter(3000), -1);  // no frames in the background
  EXPECT_FALSE(timer.Hooked());
  clock.Advance(500);
  timer.ApplicationActivated();
  EXPECT_EQ(TickAfter(5), 5);  // not 3505
}

TEST_F(TimerFixture, WithoutActiveOnlyTheTimerKeepsRunningInTheBackground) {
  timer.SetActiveOnly(false);
  timer.Loaded();
  timer.ApplicationDeactivated();
  EXPECT_EQ(TickAfter(40), 40);
  // Turning ActiveOnly on while in the background stops it at once.
  timer.SetActiveOnly(true);
  EXPECT_EQ(TickAfter(40), -1);
}

TEST_F(TimerFixture, StartsOnlyWhenLoadedAndEnabled) {
  EXPECT_EQ(TickAfter(10), -1);  // not loaded yet
  timer.SetEnabled(false);
  timer.Loaded();
  EXPECT_EQ(TickAfter(10), -1);
  timer.SetEnabled(true);  // starts now: the first lag counts from here
  EXPECT_EQ(TickAfter(7), 7);
  timer.SetEnabled(false);
  EXPECT_EQ(TickAfter(7), -1);
}

TEST_F(TimerFixture, LoadedWhileInactiveWaitsForActivation) {
  timer.ApplicationDeactivated();
  timer.Loaded();
  EXPECT_TRUE(timer.Running());
  EXPECT_EQ(TickAfter(10), -1);
  timer.ApplicationActivated();
  EXPECT_EQ(TickAfter(3), 3);
}

}  // namespace
}  // namespace selvira
