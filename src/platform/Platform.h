#pragma once
// The seam between the game and the machine. Everything above src/platform
// talks to these small interfaces only; src/platform/sdl* implements them
// with SDL2, SDL2_ttf, libxmp, libcurl and posix_spawnp, and
// src/platform/headless* implements them for tests and benchmarks (virtual
// clock, scripted events, recorded sound, fake HTTP and shell).
//
// Text crossing this seam is Windows-1251 unless a comment says otherwise.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Surface.h"

namespace selvira {

// Virtual-key codes, the numbering the game's key tables use.
namespace vk {
constexpr int Back = 0x08, Tab = 0x09, Return = 0x0D, Shift = 0x10, Control = 0x11, Menu = 0x12,
              Pause = 0x13, Escape = 0x1B, Space = 0x20, Left = 0x25, Up = 0x26, Right = 0x27,
              Down = 0x28, Delete = 0x2E, Digit0 = 0x30, LetterA = 0x41, F1 = 0x70;
constexpr int Letter(char upper) { return LetterA + (upper - 'A'); }
constexpr int Digit(int d) { return Digit0 + d; }
}  // namespace vk

// True for keys that type a character: letters, digits, the keypad's digits
// and signs, and the signs of the main block.
constexpr bool VirtualKeyTypes(int key) {
  return (key >= vk::Digit0 && key <= vk::Digit(9)) || (key >= vk::LetterA && key <= vk::Letter('Z')) ||
         (key >= 0x60 && key <= 0x6F) || (key >= 0xBA && key <= 0xDE);
}

// Modifier and mouse-button state carried with keyboard and mouse events.
enum TShiftFlag : uint8_t { ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32 };

// Gamepad buttons by their place on a common pad (the face buttons named as on
// an Xbox-style pad: A bottom, B right, X left, Y top).
enum class TPadButton : uint8_t {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DPadUp, DPadDown, DPadLeft, DPadRight,
  Count
};
constexpr uint32_t PadBit(TPadButton b) { return 1u << unsigned(b); }

enum class TEventKind {
  CloseRequested,  // the window's close button or the window manager's close
  Terminate,       // SIGTERM, SIGINT or a session logout: save and leave
  FocusGained,
  FocusLost,
  KeyDown,   // Key, Shift, Repeat
  KeyUp,     // Key, Shift
  Char,      // Char: one typed Windows-1251 character (never 0)
  MouseMove, // X, Y in surface pixels; RelX, RelY raw relative motion
  MouseDown, // Button, X, Y, Shift
  MouseUp,   // Button, X, Y, Shift
  PadButtonDown,  // PadButton: a button of the gamepad in use went down
  PadButtonUp,    // PadButton
};

enum class TMouseButton : uint8_t { Left, Right, Middle };

struct TEvent {
  TEventKind Kind = TEventKind::KeyDown;
  int Key = 0;          // virtual-key code for KeyDown / KeyUp
  uint8_t Shift = 0;    // TShiftFlag bits
  bool Repeat = false;  // auto-repeated key-down
  char Char = 0;        // Windows-1251 byte for Char
  TMouseButton Button = TMouseButton::Left;
  int X = 0, Y = 0;        // surface coordinates (0..799, 0..599 inside the picture)
  int RelX = 0, RelY = 0;  // relative motion since the previous motion event
  TPadButton PadButton = TPadButton::A;
};

// A 32-bit wrapping millisecond clock and a way to wait.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual uint32_t Milliseconds() = 0;
  virtual void Sleep(uint32_t ms) = 0;
};

// Full screen: Fit scales the picture to the largest 4:3 rectangle that fits,
// whatever the ratio; Integer to the largest whole multiple of 800 x 600 that
// fits, centred, every picture pixel a sharp square block (nearest neighbour).
enum class TScaleMode : uint8_t { Fit, Integer };
struct TPresentation {
  TScaleMode Scale = TScaleMode::Fit;
  bool VSync = true;
  friend bool operator==(const TPresentation&, const TPresentation&) = default;
};

// The window and the presentation of the 800 x 600 back surface.
class IVideo {
 public:
  virtual ~IVideo() = default;
  // Opens (or re-opens) the presentation. Full screen uses the desktop's mode with the
  // picture scaled and letter-boxed. Returns false with a reason in Error() on failure.
  virtual bool Open(bool fullScreen, std::string_view captionUtf8) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;
  virtual std::string Error() const = 0;
  // Shows the surface. Paced by vsync where the display has it; otherwise the
  // implementation sleeps to the refresh rate so a frame loop never spins a core.
  virtual void Present(const TSurface& surface) = 0;
  // Shows the surface when it differs from the one presented before only
  // inside `changed` (empty: not at all), so only those rectangles need to
  // reach the screen. An implementation that cannot trust its screen to hold
  // the previous frame (first frame, a new mode, the window exposed or
  // resized, a scaled picture) presents the whole surface instead.
  virtual void PresentChanged(const TSurface& surface, std::span<const TRect> changed) {
    (void)changed;
    Present(surface);
  }
  // Pixels the back surface may be drawn in directly (the window's own image,
  // rows of width pixels without padding) so that presenting copies nothing;
  // nullptr when frames are copied. Valid until the next Present, Open or Close.
  virtual uint32_t* LendPixels(int32_t width, int32_t height) {
    (void)width, (void)height;
    return nullptr;
  }
  // Vertical refresh in Hz, 0 when unknown.
  virtual int RefreshRate() = 0;
  // How the picture fills a full screen, and whether presenting waits for the
  // vertical blank. Takes effect at the next Open.
  virtual void SetPresentation(const TPresentation& presentation) = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  // Relative mouse mode: the pointer is hidden and confined, MouseMove carries RelX/RelY.
  virtual void SetRelativeMouse(bool on) = 0;
  // Typed characters arrive as Char events only while text input is on.
  virtual void SetTextInput(bool on) = 0;
  virtual bool HasFocus() const = 0;
};

class IEventSource {
 public:
  virtual ~IEventSource() = default;
  virtual bool PollEvent(TEvent& event) = 0;
};

// Raw joystick state of the first joystick or gamepad.
struct TJoystickState {
  bool Present = false;
  int32_t AxisX = 0, AxisY = 0;  // -32768 .. 32767
  uint32_t Buttons = 0;          // bit i = button i pressed
};

// The gamepad in use: a device the platform knows the button layout of. While
// one is in use Joystick() reports nothing; a device without a known layout is
// read through Joystick() instead.
struct TPadState {
  bool Present = false;
  int32_t LeftX = 0, LeftY = 0;  // the left stick, -32768 .. 32767 (down and right positive)
  uint32_t Buttons = 0;          // PadBit(button) set while pressed
  bool Held(TPadButton b) const { return (Buttons & PadBit(b)) != 0; }
};

// Polled keyboard, joystick and gamepad state (the input device reads these
// each frame). A key or button pressed and released between two reads still
// reads as held once.
class IInputState {
 public:
  virtual ~IInputState() = default;
  virtual bool KeyDown(int virtualKey) = 0;
  virtual TJoystickState Joystick() = 0;
  virtual TPadState Pad() = 0;
};

// Text measuring and drawing. Faces are asked for by family name; sizes are
// points at 96 dpi. Drawing is blended onto the surface.
struct TFontSpec {
  std::string Family;  // "DS Crystal", "Arial"
  int SizePt = 10;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  friend bool operator==(const TFontSpec&, const TFontSpec&) = default;
};

class IFonts {
 public:
  virtual ~IFonts() = default;
  virtual int TextWidth(const TFontSpec& font, std::string_view cp1251) = 0;
  virtual int TextHeight(const TFontSpec& font, std::string_view cp1251) = 0;
  virtual void DrawText(TSurface& target, const TFontSpec& font, int x, int y, uint32_t rgb,
                        std::string_view cp1251) = 0;
};

// Sound effects: one loaded wave per handle, played on channels; and module
// music mixed under them. Without a sound device Available() is false and
// every call does nothing (loads fail, plays return -1).
class IAudio {
 public:
  virtual ~IAudio() = default;
  virtual bool Available() const = 0;
  // Loads a RIFF WAVE image, converted to the device's format; returns a
  // handle >= 0, or -1 when it cannot be used.
  virtual int LoadWave(const uint8_t* riff, size_t size) = 0;
  // Stops every instance of the wave and releases it.
  virtual void FreeWave(int handle) = 0;
  // Starts a new playing instance from the beginning (once, or looping until
  // stopped); returns an instance id >= 0, unique for this instance, or -1.
  virtual int Play(int handle, bool looped) = 0;
  // Stopping an instance that has ended (or an id of -1) does nothing.
  virtual void Stop(int instance) = 0;
  virtual bool IsPlaying(int instance) = 0;
  // Module music (XM). MusicLoad returns a handle > 0, or 0 when the file is
  // missing or not a module. MusicPlay starts it; it loops by itself until
  // MusicFree stops it and releases it.
  virtual int MusicLoad(const std::string& path) = 0;
  virtual void MusicPlay(int handle) = 0;
  virtual void MusicFree(int handle) = 0;
  // Loudness of the music and of the effects, 0 (silent) .. 100 (as recorded).
  virtual void SetVolumes(int /*musicPercent*/, int /*effectsPercent*/) {}
};

struct THttpRequest {
  std::string Url;
  std::vector<std::string> Headers;  // "Name: value"
  long ConnectTimeoutMs = 3000;
  long TotalTimeoutMs = 5000;
  size_t MaxReplyBytes = 64 * 1024;
};

class IHttp {
 public:
  virtual ~IHttp() = default;
  // Performs one GET; returns the HTTP status, or -1 on any failure. Never blocks past the time-outs.
  virtual int Get(const THttpRequest& request) = 0;
};

// Opens a URL or file with the desktop (xdg-open). Failures are silent.
class IShell {
 public:
  virtual ~IShell() = default;
  virtual bool Open(const std::string& target) = 0;
  virtual bool FileExists(const std::string& path) = 0;
};

// Everything the form needs of the machine. Owned by whoever builds the form.
struct TPlatform {
  IClock* Clock = nullptr;
  IVideo* Video = nullptr;
  IEventSource* Events = nullptr;
  IInputState* Input = nullptr;
  IFonts* Fonts = nullptr;
  IAudio* Audio = nullptr;
  IHttp* Http = nullptr;
  IShell* Shell = nullptr;
};

}  // namespace selvira
