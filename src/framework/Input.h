#pragma once
// Input states: the keyboard, the first joystick and the gamepad merged into
// one set of four directions and 32 buttons, read once per frame by Poll. The
// keyboard maps up to three virtual-key codes to each state; the joystick's
// axes give the directions outside their dead zones and its buttons give
// Button1..32; the gamepad's left stick and D-pad give the directions and its
// face buttons the states of the keys they stand for.
#include <array>
#include <bitset>
#include <cstdint>

namespace selvira {

class IInputState;
class IVideo;

enum TDXInputState : uint8_t { isUp = 0, isDown = 1, isLeft = 2, isRight = 3, isButton1 = 4 };
// Button n (1..32) as a state number.
constexpr int isButton(int n) { return isButton1 + n - 1; }
constexpr int kInputStateCount = 36;
using TDXInputStates = std::bitset<kInputStateCount>;

// What a device needs to know about the program's window.
struct TInputContext {
  IInputState* Source = nullptr;  // nullptr: nothing can be read
  IVideo* Video = nullptr;        // foreground test for ActiveOnly; nullptr counts as foreground
  bool ActiveOnly = true;
  bool Foreground() const;
};

class TCustomInput {
 public:
  virtual ~TCustomInput() = default;
  virtual void Update(const TInputContext& context) = 0;
  bool BindInputStates = true;
  bool Enabled = true;
  TDXInputStates States;
};

class TKeyboard : public TCustomInput {
 public:
  using TAssigns = std::array<std::array<int32_t, 3>, kInputStateCount>;
  TKeyboard();
  void Update(const TInputContext& context) override;
  // Three key codes per state; 0 means none. Defaults to the game's table.
  TAssigns Assigns{};
  std::array<bool, 256> Keys{};  // pressed keys of the last update, by virtual-key code
  static TAssigns GameAssigns();
};

class TJoystick : public TCustomInput {
 public:
  void Update(const TInputContext& context) override;

  int32_t ID = 0;
  bool AutoCenter = true;
  int32_t DeadZone(int axis) const { return DeadZone_[axis]; }
  void SetDeadZone(int axis, int32_t percent);  // axis 0 X, 1 Y, 2 Z; clamped to 0..100
  int32_t Range(int axis) const { return Range_[axis]; }
  void SetRange(int axis, int32_t range);  // never below 0

  // State of the last update, axes in -range .. +range.
  int32_t X = 0, Y = 0, Z = 0;
  uint32_t Buttons = 0;

  // One axis from a raw position 0..maximum, with the dead zone in percent of the half range.
  static int32_t ConvertAxis(int64_t position, int64_t maximum, int32_t deadZonePercent, int32_t range);

 private:
  std::array<int32_t, 3> DeadZone_{50, 50, 50};
  std::array<int32_t, 3> Range_{1000, 1000, 1000};
};

// A gamepad with a known layout: the left stick (dead zone in percent, like
// the joystick's) and the D-pad give the directions; B gives Esc's state
// (Button9), X and Y give Y's and N's (Button7, Button8), and Start gives P's
// (Button6) while StartIsPause holds. Whether Start pauses is decided by the
// form when Start goes down (on menus it acts as Enter instead), so a Start
// held across a change of screen never becomes a pause by itself.
class TGamepad : public TCustomInput {
 public:
  void Update(const TInputContext& context) override;
  int32_t DeadZone = 50;
  bool StartIsPause = false;
  bool Present = false;  // a gamepad was connected at the last update
};

class TMouse : public TCustomInput {
 public:
  TMouse() { Enabled = false; BindInputStates = false; }
  void Update(const TInputContext&) override { States.reset(); }
};

class TDXInput {
 public:
  explicit TDXInput(IInputState* source = nullptr, IVideo* video = nullptr);

  void SetSource(IInputState* source, IVideo* video) {
    Context_.Source = source;
    Context_.Video = video;
  }
  bool ActiveOnly() const { return Context_.ActiveOnly; }
  void SetActiveOnly(bool value) { Context_.ActiveOnly = value; }

  // Refreshes every device and recomputes InputStates.
  void Poll();

  TJoystick Joystick;
  TKeyboard Keyboard;
  TMouse Mouse;
  TGamepad Gamepad;
  TDXInputStates InputStates;

 private:
  TInputContext Context_;
  TDXInputStates Previous_;
};

}  // namespace selvira
