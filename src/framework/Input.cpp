/*
 * Each Poll asks every device to refresh from the shared context. A device first clears its states
 * and fills them only when it is enabled, has a source and, with ActiveOnly, the window is in the
 * foreground. The states of devices that bind them are ORed together. InputStates then changes
 * only on edges: bits that go down are set, and bits that go up are cleared.
 */
#include "framework/Input.h"

#include <algorithm>

#include "platform/Platform.h"

namespace selvira {

bool TInputContext::Foreground() const { return Video == nullptr || Video->HasFocus(); }

TKeyboard::TKeyboard() : Assigns(GameAssigns()) {}

// Only the first of each state's three slots is filled; the rest stay 0, which Update skips.
// Buttons 17 to 25 take digits 1 to 9, and Button26 takes 0.
TKeyboard::TAssigns TKeyboard::GameAssigns() {
  TAssigns a{};
  a[isUp][0] = vk::Up;
  a[isDown][0] = vk::Down;
  a[isLeft][0] = vk::Left;
  a[isRight][0] = vk::Right;
  a[isButton(6)][0] = vk::Letter('P');
  a[isButton(7)][0] = vk::Letter('Y');
  a[isButton(8)][0] = vk::Letter('N');
  a[isButton(9)][0] = vk::Escape;
  a[isButton(10)][0] = vk::Space;
  a[isButton(11)][0] = vk::Return;
  a[isButton(12)][0] = vk::Letter('Z');
  a[isButton(13)][0] = vk::Letter('X');
  a[isButton(14)][0] = vk::Letter('C');
  a[isButton(15)][0] = vk::Letter('V');
  a[isButton(16)][0] = vk::Letter('B');
  for (int d = 1; d <= 9; ++d) a[isButton(16 + d)][0] = vk::Digit(d);
  a[isButton(26)][0] = vk::Digit(0);
  return a;
}

void TKeyboard::Update(const TInputContext& context) {
  Keys.fill(false);
  States.reset();
  if (!Enabled || context.Source == nullptr) return;
  if (context.ActiveOnly && !context.Foreground()) return;
  // Code 0 is never read. A state is set by the first of its slots whose key is down.
  for (int k = 1; k < 256; ++k) Keys[k] = context.Source->KeyDown(k);
  for (int j = 0; j < kInputStateCount; ++j)
    for (int32_t code : Assigns[j])
      if (code >= 1 && code <= 255 && Keys[code]) {
        States.set(j);
        break;
      }
}

void TJoystick::SetDeadZone(int axis, int32_t percent) {
  DeadZone_[axis] = std::clamp<int32_t>(percent, 0, 100);
}

void TJoystick::SetRange(int axis, int32_t range) { Range_[axis] = std::max<int32_t>(range, 0); }

int32_t TJoystick::ConvertAxis(int64_t position, int64_t maximum, int32_t deadZonePercent,
                               int32_t range) {
  const int64_t half = maximum / 2;
  const int64_t dz = int64_t(deadZonePercent) * half / 100;
  // A dead zone of 100% leaves no live range, and returning here also avoids dividing by 0.
  if (half == dz) return 0;
  const int64_t q = position - half;
  if ((q < 0 ? -q : q) <= dz) return 0;
  const int64_t outside = q > 0 ? q - dz : q + dz;
  // Example with maximum 65535 and a 50% dead zone: half is 32767 and dz is 16383. Position 65535
  // gives q 32768, which is 16385 past the zone, and 16385 * 1000 / 16384 truncates to 1000.
  return int32_t(outside * range / (half - dz));
}

void TJoystick::Update(const TInputContext& context) {
  X = Y = Z = 0;
  Buttons = 0;
  States.reset();
  if (!Enabled || context.Source == nullptr) return;
  if (context.ActiveOnly && !context.Foreground()) return;
  const TJoystickState raw = context.Source->Joystick();
  if (!raw.Present) return;
  // The platform reports -32768..32767; as a position that is 0..65535.
  constexpr int64_t kMax = 65535;
  X = ConvertAxis(int64_t(raw.AxisX) + 32768, kMax, DeadZone_[0], Range_[0]);
  Y = ConvertAxis(int64_t(raw.AxisY) + 32768, kMax, DeadZone_[1], Range_[1]);
  Buttons = raw.Buttons;
  // Bit b of the raw buttons becomes Button b + 1, so each of the 32 bits has a state.
  for (int b = 0; b < 32; ++b)
    if (Buttons & (1u << b)) States.set(isButton(b + 1));
  if (X < 0) States.set(isLeft);
  if (X > 0) States.set(isRight);
  if (Y < 0) States.set(isUp);
  if (Y > 0) States.set(isDown);
}

void TGamepad::Update(const TInputContext& context) {
  States.reset();
  Present = false;
  if (!Enabled || context.Source == nullptr) return;
  if (context.ActiveOnly && !context.Foreground()) return;
  const TPadState pad = context.Source->Pad();
  Present = pad.Present;
  if (!pad.Present) return;
  constexpr int64_t kMax = 65535;
  // With range 1000, only the sign matters here, and either the stick or the D-pad can set a
  // direction.
  const int32_t x = TJoystick::ConvertAxis(int64_t(pad.LeftX) + 32768, kMax, DeadZone, 1000);
  const int32_t y = TJoystick::ConvertAxis(int64_t(pad.LeftY) + 32768, kMax, DeadZone, 1000);
  if (x < 0 || pad.Held(TPadButton::DPadLeft)) States.set(isLeft);
  if (x > 0 || pad.Held(TPadButton::DPadRight)) States.set(isRight);
  if (y < 0 || pad.Held(TPadButton::DPadUp)) States.set(isUp);
  if (y > 0 || pad.Held(TPadButton::DPadDown)) States.set(isDown);
  if (pad.Held(TPadButton::B)) States.set(isButton(9));
  if (pad.Held(TPadButton::X)) States.set(isButton(7));
  if (pad.Held(TPadButton::Y)) States.set(isButton(8));
  if (pad.Held(TPadButton::Start) && StartIsPause) States.set(isButton(6));
}

TDXInput::TDXInput(IInputState* source, IVideo* video) {
  Context_.Source = source;
  Context_.Video = video;
  Keyboard.Assigns = TKeyboard::GameAssigns();
}

void TDXInput::Poll() {
  TDXInputStates s;
  // Creation order: joystick, keyboard, mouse; then the gamepad.
  TCustomInput* devices[] = {&Joystick, &Keyboard, &Mouse, &Gamepad};
  for (TCustomInput* d : devices) {
    d->Update(Context_);
    if (d->BindInputStates) s |= d->States;
  }
  // A bit held steady leaves InputStates alone. So a state the game clears while its key is held
  // stays clear until a new press.
  const TDXInputStates pressed = s & ~Previous_;
  const TDXInputStates released = ~s & Previous_;
  InputStates |= pressed;
  InputStates &= ~released;
  Previous_ = s;
}

}  // namespace selvira
