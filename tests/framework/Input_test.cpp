// Input states: the key table, the merge of keyboard and joystick, edges of
// the merged set, the joystick's dead zones, and the foreground rule.
#include <gtest/gtest.h>

#include "framework/Input.h"
#include "platform/Headless.h"

namespace selvira {
namespace {

// Each test gets its own headless key and joystick source, its own headless video whose Focused
// flag the input reads, and an input bound to both, so no held key or focus change carries over
// between tests.
struct InputFixture : ::testing::Test {
  THeadlessInput source;
  THeadlessVideo video;  // focus
  TDXInput input{&source, &video};

  // Sets one entry of the source's key table, indexed by key code, so the code must fit the table;
  // passing false releases the key.
  void Hold(int key, bool down = true) { source.Keys[size_t(key)] = down; }
};

TEST_F(InputFixture, GameKeyTableGivesTheStates) {
  struct Case {
    int key;
    int state;
  };
  const Case cases[] = {{vk::Up, isUp},          {vk::Down, isDown},           {vk::Left, isLeft},
                        {vk::Right, isRight},    {'P', isButton(6)},          {'Y', isButton(7)},
                        {'N', isButton(8)},      {vk::Escape, isButton(9)},   {vk::Space, isButton(10)},
                        {vk::Return, isButton(11)}, {'Z', isButton(12)},      {'B', isButton(16)},
                        {'1', isButton(17)},     {'9', isButton(25)},         {'0', isButton(26)}};
  for (const Case c : cases) {
    // A new input for each case, together with the cleared table, means only this case's key is
    // down and nothing remembered from an earlier poll affects the result.
    TDXInput fresh(&source, &video);
    source.Keys.fill(false);
    Hold(c.key);
    fresh.Poll();
    TDXInputStates expected;
    expected.set(size_t(c.state));
    EXPECT_EQ(fresh.InputStates, expected) << "key " << c.key;
  }
}

// Both opposite directions stay set at once, so the merge never cancels one side against the
// other.
TEST_F(InputFixture, OppositeDirectionsTogether) {
  Hold(vk::Left);
  Hold(vk::Right);
  input.Poll();
  EXPECT_TRUE(input.InputStates.test(isLeft));
  EXPECT_TRUE(input.InputStates.test(isRight));
}

TEST_F(InputFixture, KeyCodeZeroAndOutOfRangeCodesNeverMatch) {
  // The platform claims key 0 is down (a stray table entry); unassigned slots hold 0.
  Hold(0);
  // Codes 0, 256 and -1 in one slot must all be skipped, even though key 0 is reported as held.
  input.Keyboard.Assigns[isButton(1)] = {0, 256, -1};
  input.Poll();
  EXPECT_TRUE(input.InputStates.none());
  // A later slot still matches.
  input.Keyboard.Assigns[isButton(2)] = {0, 0, 'Q'};
  Hold('Q');
  input.Poll();
  EXPECT_TRUE(input.InputStates.test(isButton(2)));
  EXPECT_FALSE(input.InputStates.test(isButton(1)));
}

TEST_F(InputFixture, StateTakenOutWhileHeldStaysOutUntilPressedAgain) {
  Hold('P');
  input.Poll();
  ASSERT_TRUE(input.InputStates.test(isButton(6)));
  input.InputStates.reset(isButton(6));
  input.Poll();
  EXPECT_FALSE(input.InputStates.test(isButton(6)));
  Hold('P', false);
  input.Poll();
  Hold('P');
  input.Poll();
  EXPECT_TRUE(input.InputStates.test(isButton(6)));
}

TEST_F(InputFixture, BackgroundReportsNothingAndTheKeyIsNewAgainOnReturn) {
  Hold(vk::Up);
  TJoystickState stick;
  stick.Present = true;
  stick.Buttons = 1;
  source.Stick = stick;
  input.Poll();
  ASSERT_TRUE(input.InputStates.test(isUp));
  ASSERT_TRUE(input.InputStates.test(isButton1));
  // With focus lost, both the keyboard and the joystick report nothing. After focus returns, the
  // still-held key and button come back as fresh presses.
  video.Focused = false;
  input.Poll();
  EXPECT_TRUE(input.InputStates.none());
  video.Focused = true;
  input.Poll();
  EXPECT_TRUE(input.InputStates.test(isUp));
  EXPECT_TRUE(input.InputStates.test(isButton1));
}

TEST_F(InputFixture, JoystickDeadZoneIsHalfTheTravel) {
  struct Case {
    double x, y;  // fraction of full deflection, negative = left / up
    int32_t wantX;
    bool left, right, up, down;
  };
  const Case cases[] = {
      {-0.40, 0, 0, false, false, false, false},
      {-0.60, 0, -199, true, false, false, false},  // (13108 - 32767 + 16383) * 1000 / 16384
      {0.40, 0, 0, false, false, false, false},
      {0.60, 0, 200, false, true, false, false},
      {0, -0.60, 0, false, false, true, false},
      {0, 0.60, 0, false, false, false, true},
      {-1.0, 0, -1000, true, false, false, false},
  };
  for (const Case c : cases) {
    TDXInput fresh(&source, &video);
    TJoystickState stick;
    stick.Present = true;
    // Truncation toward zero turns -0.60 into -19660 and 0.40 into 13107, the raw values the cases
    // expect.
    stick.AxisX = int32_t(c.x * 32768);
    stick.AxisY = int32_t(c.y * 32768);
    source.Stick = stick;
    fresh.Poll();
    const auto& s = fresh.InputStates;
    // The converted axis runs from -1000 to 1000, and full left deflection reaches -1000 exactly.
    EXPECT_EQ(fresh.Joystick.X, c.wantX) << c.x;
    EXPECT_EQ(s.test(isLeft), c.left) << c.x << "," << c.y;
    EXPECT_EQ(s.test(isRight), c.right) << c.x << "," << c.y;
    EXPECT_EQ(s.test(isUp), c.up) << c.x << "," << c.y;
    EXPECT_EQ(s.test(isDown), c.down) << c.x << "," << c.y;
  }
}

TEST_F(InputFixture, AxisConversionEdges) {
  // A dead zone of 100 % leaves nothing to measure: always 0, never a division by zero.
  EXPECT_EQ(TJoystick::ConvertAxis(0, 65535, 100, 1000), 0);
  EXPECT_EQ(TJoystick::ConvertAxis(65535, 65535, 100, 1000), 0);
  // No dead zone: the full travel maps onto the range.
  EXPECT_EQ(TJoystick::ConvertAxis(0, 65535, 0, 1000), -1000);
  EXPECT_EQ(TJoystick::ConvertAxis(32767, 65535, 0, 1000), 0);
  // Dead zone and range are clamped.
  input.Joystick.SetDeadZone(0, 150);
  EXPECT_EQ(input.Joystick.DeadZone(0), 100);
  input.Joystick.SetRange(1, -5);
  EXPECT_EQ(input.Joystick.Range(1), 0);
}

TEST_F(InputFixture, JoystickButtonsGiveButtonStatesNoKeyHas) {
  TJoystickState stick;
  stick.Present = true;
  // Bits 0 and 31 become buttons 1 and 32. A count of 2 shows they set no direction or other
  // state.
  stick.Buttons = (1u << 0) | (1u << 31);
  source.Stick = stick;
  input.Poll();
  EXPECT_TRUE(input.InputStates.test(isButton(1)));
  EXPECT_TRUE(input.InputStates.test(isButton(32)));
  EXPECT_EQ(input.InputStates.count(), 2u);
}

TEST_F(InputFixture, WithoutActiveOnlyTheBackgroundStillReads) {
  // With the foreground rule off, polling still reads keys while the window is unfocused.
  input.SetActiveOnly(false);
  video.Focused = false;
  Hold(vk::Down);
  input.Poll();
  EXPECT_TRUE(input.InputStates.test(isDown));
}

}  // namespace
}  // namespace selvira
