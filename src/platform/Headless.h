#pragma once
// The machine for tests and benchmarks: a virtual millisecond clock that only
// moves when told, a scripted event queue, key and joystick state set by the
// test, and a video that keeps the last presented picture (readable, and
// writable as PNG) and, beside it, the screen a window would show when told
// only the changed rectangles.
#include <array>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <utility>

#include "core/Surface.h"
#include "platform/Platform.h"

namespace selvira {

class THeadlessClock final : public IClock {
 public:
  uint32_t Milliseconds() override { return Now; }
  // Sleeping moves the virtual clock, so a loop that waits still advances time.
  void Sleep(uint32_t ms) override { Now += ms; SleptMs += ms; }
  void Advance(uint32_t ms) { Now += ms; }

  uint32_t Now = 0;       // wraps like the real 32-bit clock
  uint64_t SleptMs = 0;
};

class THeadlessVideo final : public IVideo {
 public:
  bool Open(bool fullScreen, std::string_view captionUtf8) override;
  void Close() override { OpenNow = false; }
  bool IsOpen() const override { return OpenNow; }
  std::string Error() const override { return LastError; }
  void Present(const TSurface& surface) override;
  void PresentChanged(const TSurface& surface, std::span<const TRect> changed) override;
  uint32_t* LendPixels(int32_t width, int32_t height) override;
  int RefreshRate() override { return Refresh; }
  void SetPresentation(const TPresentation& presentation) override { Presentation = presentation; }
  void SetCursorVisible(bool visible) override { CursorVisible = visible; }
  void SetRelativeMouse(bool on) override { RelativeMouse = on; }
  void SetTextInput(bool on) override { TextInput = on; }
  bool HasFocus() const override { return Focused; }

  // Settings a test may change.
  int Refresh = 60;
  bool Focused = true;
  bool FailOpen = false;  // the next Open calls fail
  bool Lend = false;      // lend Window's pixels to the back surface, as a real window does
  bool KeepPresented = true;  // copy every presented frame into Presented, and update Screen

  // What the program did.
  bool OpenNow = false;
  bool FullScreen = false;
  int OpenCount = 0;
  std::string Caption;
  std::string LastError;
  bool CursorVisible = true;
  bool RelativeMouse = false;
  bool TextInput = true;
  TPresentation Presentation;
  int PresentCount = 0;
  int ChangedPresentCount = 0;  // of them, presented as changed rectangles
  int64_t ChangedPixels = 0;    // the pixels of those rectangles, all together
  TSurface Presented;  // copy of the last presented back surface
  TSurface Screen;     // updated by whole presents, and otherwise only inside the changed rectangles
  TSurface Window;     // the pixels lent while Lend is on
};

class THeadlessEvents final : public IEventSource {
 public:
  bool PollEvent(TEvent& event) override;
  void Push(const TEvent& event) { Queue.push_back(event); }
  std::deque<TEvent> Queue;
};

class THeadlessInput final : public IInputState {
 public:
  bool KeyDown(int virtualKey) override {
    return virtualKey >= 0 && virtualKey < 256 && Keys[size_t(virtualKey)];
  }
  TJoystickState Joystick() override { return Stick; }
  TPadState Pad() override { return PadState; }

  std::array<bool, 256> Keys{};
  TJoystickState Stick;
  TPadState PadState;  // Present false: no gamepad
};

// The four headless devices above, bundled. Fonts, audio, HTTP and shell are
// left to the test (their headless versions live beside their real ones).
class THeadlessPlatform {
 public:
  THeadlessPlatform();

  THeadlessClock Clock;
  THeadlessVideo Video;
  THeadlessEvents Events;
  THeadlessInput Input;
  TPlatform Platform;  // points at the members above

  // Scripting helpers: each pushes the events the real platform would send and
  // keeps the polled key state in step with them.
  // A key press: KeyDown, plus the character the key types when it types one
  // without Alt (13 Enter, 8 Backspace, 27 Esc, 9 Tab).
  void PressKey(int virtualKey, uint8_t shift = 0);
  void ReleaseKey(int virtualKey, uint8_t shift = 0);
  // Presses or releases each key so that it is held exactly when asked; keys
  // already in the asked state send nothing (no repeats, no stray edges).
  void HoldOnly(std::span<const std::pair<int, bool>> keys);
  void TypeText(std::string_view cp1251);  // one Char event per byte
  void MoveMouse(int x, int y, int relX = 0, int relY = 0);
  void MouseDown(int x, int y, TMouseButton button = TMouseButton::Left);
  void MouseUp(int x, int y, TMouseButton button = TMouseButton::Left);
  void Click(int x, int y) { MouseDown(x, y); MouseUp(x, y); }
  // A gamepad button: the event and the polled state (the pad must be Present).
  void PressPad(TPadButton button);
  void ReleasePad(TPadButton button);
  void SetFocus(bool focused);
  void RequestClose();
  void RequestTerminate();
};

// PNG images of a surface (8-bit RGB). False on any failure.
bool WritePng(const TSurface& surface, const std::string& path);
bool ReadPng(const std::string& path, TSurface& surface);

}  // namespace selvira
