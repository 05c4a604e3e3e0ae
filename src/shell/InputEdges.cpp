/*
 * Turns held input states into one-poll presses by comparing each entry of the table below with
 * what the screen state recorded at the previous poll.
 */
#include "shell/InputEdges.h"

#include <iterator>

namespace selvira {
namespace {

struct TEdgeInput {
  int State;                     // the input state it follows
  bool TScreenState::*Pressed;   // the flag set for one poll
};

// Each entry's position is also its slot in HeldAtLastPoll, so reordering entries moves whose
// history each flag reads.
constexpr TEdgeInput kEdgeInputs[] = {
    {isUp, &TScreenState::UpPressed},           {isDown, &TScreenState::DownPressed},
    {isLeft, &TScreenState::LeftPressed},       {isRight, &TScreenState::RightPressed},
    {isButton(6), &TScreenState::PausePressed}, {isButton(7), &TScreenState::YesPressed},
    {isButton(8), &TScreenState::NoPressed},    {isButton(9), &TScreenState::EscPressed},
};
static_assert(std::size(kEdgeInputs) == kEdgeInputCount);

}  // namespace

void UpdateInputEdges(TScreenState& s, const TDXInputStates& held) {
  for (size_t i = 0; i < std::size(kEdgeInputs); ++i) {
    const bool now = held[size_t(kEdgeInputs[i].State)];
    // A key held over three polls gives true, false, false; releasing and pressing again gives
    // true once more.
    s.*kEdgeInputs[i].Pressed = now && !s.HeldAtLastPoll[i];
    s.HeldAtLastPoll[i] = now;
  }
}

}  // namespace selvira
