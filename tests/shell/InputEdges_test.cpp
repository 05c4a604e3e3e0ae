// The one-frame presses: each flag is up only in the poll in which its input
// went from released to pressed, and each screen state keeps its own memory.
#include <gtest/gtest.h>

#include "shell/InputEdges.h"

namespace selvira::testing {
namespace {

struct TFlag {
  const char* Name;
  int State;
  bool TScreenState::*Pressed;
};
const TFlag kFlags[] = {
    {"Up", isUp, &TScreenState::UpPressed},           {"Down", isDown, &TScreenState::DownPressed},
    {"Left", isLeft, &TScreenState::LeftPressed},     {"Right", isRight, &TScreenState::RightPressed},
    {"P", isButton(6), &TScreenState::PausePressed},  {"Y", isButton(7), &TScreenState::YesPressed},
    {"N", isButton(8), &TScreenState::NoPressed},     {"Esc", isButton(9), &TScreenState::EscPressed},
};

TEST(InputEdges, EachFlagIsUpOnlyInThePollItsInputWentDown) {
  // Held over six polls, and the flag wanted in each.
  const bool held[] = {false, true, true, false, true, false};
  const bool pressed[] = {false, true, false, false, true, false};
  for (const TFlag& f : kFlags) {
    SCOPED_TRACE(f.Name);
    TScreenState s;
    for (size_t poll = 0; poll < std::size(held); ++poll) {
      TDXInputStates states;
      states.set(size_t(f.State), held[poll]);
      // Fire and the other buttons held all along make no edge of their own.
      for (int b : {1, 2, 3, 4, 5, 10}) states.set(size_t(isButton(b)));
      UpdateInputEdges(s, states);
      EXPECT_EQ(s.*f.Pressed, pressed[poll]) << "poll " << poll;
      for (const TFlag& other : kFlags)
        if (other.Pressed != f.Pressed) {
          EXPECT_FALSE(s.*other.Pressed) << other.Name << ", poll " << poll;
        }
    }
  }
}

// Held into a new screen state (a second form in the same process, a test's
// fresh form): the first poll counts it as pressed there, whatever another
// state saw.
TEST(InputEdges, EachScreenStateRemembersItsOwnInputs) {
  TDXInputStates esc;
  esc.set(size_t(isButton(9)));
  TScreenState a, b;
  UpdateInputEdges(a, esc);
  UpdateInputEdges(a, esc);
  EXPECT_FALSE(a.EscPressed);
  UpdateInputEdges(b, esc);
  EXPECT_TRUE(b.EscPressed);
}

}  // namespace
}  // namespace selvira::testing
