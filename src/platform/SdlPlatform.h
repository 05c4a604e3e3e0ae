#pragma once
// The real machine on SDL2: the millisecond clock, the window and the
// presentation of the back surface, events, keyboard and joystick state.
//
// Presentation: a GPU renderer when the display has a hardware one (vsync
// paces the frames); otherwise the window's own surface through shared
// memory, which costs far less than an OpenGL renderer on a software
// rasterizer. Either way, when presenting returns without waiting for the
// vertical blank the platform sleeps to the refresh rate, so the frame loop
// never spins a core. Full screen is the desktop's mode with the 800 x 600
// picture scaled and letter-boxed; mouse positions are mapped back to surface
// pixels in both modes.
//
// SIGTERM and SIGINT become a Terminate event; the window's close button is
// CloseRequested.
//
// Joysticks and gamepads come and go while the game runs; the first connected
// one is used until it is unplugged. A device SDL knows the layout of (its own
// mapping database, SDL_GAMECONTROLLERCONFIG, and the files given to
// AddPadMappings) is read as a gamepad (Pad() and PadButton events), any other
// as a plain joystick (Joystick()).
#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Platform.h"

struct SDL_Window;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct _SDL_Joystick;
struct _SDL_GameController;
union SDL_Event;

namespace selvira {

class TSdlPlatform final : public IClock, public IVideo, public IEventSource, public IInputState {
 public:
  TSdlPlatform();
  ~TSdlPlatform() override;
  TSdlPlatform(const TSdlPlatform&) = delete;
  TSdlPlatform& operator=(const TSdlPlatform&) = delete;

  // SDL's video and events; false with Error() when there is no display.
  bool Start();
  // Adds the gamepad layouts of a gamecontrollerdb.txt file; false when the
  // file cannot be read (a missing file is no error for the caller to report).
  bool AddPadMappings(const std::string& file);

  // IClock
  uint32_t Milliseconds() override;
  void Sleep(uint32_t ms) override;

  // IVideo
  bool Open(bool fullScreen, std::string_view captionUtf8) override;
  void Close() override;
  bool IsOpen() const override { return Window_ != nullptr; }
  std::string Error() const override { return Error_; }
  void Present(const TSurface& surface) override;
  void PresentChanged(const TSurface& surface, std::span<const TRect> changed) override;
  uint32_t* LendPixels(int32_t width, int32_t height) override;
  int RefreshRate() override;
  void SetPresentation(const TPresentation& presentation) override { Presentation_ = presentation; }
  void SetCursorVisible(bool visible) override;
  void SetRelativeMouse(bool on) override;
  void SetTextInput(bool on) override;
  bool HasFocus() const override { return Focused_; }

  // IEventSource
  bool PollEvent(TEvent& event) override;

  // IInputState
  bool KeyDown(int virtualKey) override;
  TJoystickState Joystick() override;
  TPadState Pad() override;

  // Which presenter is in use: "renderer" or "window surface" (for logs and tests).
  std::string PresenterName() const;

 private:
  bool StartVideo();  // the video driver: the user's choice, or a real display
  bool CreateWindow(bool fullScreen);
  bool CreatePresenter(bool fullScreen);
  void DestroyPresenter();
  void UpdateDestination();
  bool PresentWhole(const TSurface& surface);
  bool DrawsDirectly(const SDL_Surface* target) const;
  void Translate(const SDL_Event& sdl);
  void MapPoint(int wx, int wy, int& sx, int& sy) const;
  void BuildKeyTable();
  void Pace(uint64_t presentTicks);
  void OpenDevice(int deviceIndex);
  void OpenFirstDevice();
  void CloseDevice();

  bool Started_ = false;
  SDL_Window* Window_ = nullptr;
  SDL_Renderer* Renderer_ = nullptr;
  SDL_Texture* Texture_ = nullptr;
  uint32_t* LentPixels_ = nullptr;  // the window surface's pixels the back surface draws in
  // The window may not show the last frame presented (new, exposed, resized,
  // or a present that showed nothing): the next frame goes out whole.
  bool WholeNext_ = true;
  std::vector<SDL_Rect> ChangedRects_;
  bool UseRenderer_ = false;
  bool SoftwareOnly_ = false;  // the renderer probe found no hardware: keep to the window surface
  bool FullScreen_ = false;
  bool Focused_ = true;
  bool CursorVisible_ = true;
  TPresentation Presentation_;
  std::string Caption_;
  std::string Error_;
  // Where the 800 x 600 picture lands in the window.
  int DstX_ = 0, DstY_ = 0, DstW_ = 800, DstH_ = 600;
  int WinW_ = 800, WinH_ = 600;
  double RelRestX_ = 0, RelRestY_ = 0;
  // Pacing: the deadline of the next frame, in performance-counter ticks.
  uint64_t NextFrame_ = 0;
  std::deque<TEvent> Pending_;
  // Virtual-key code -> up to two scancodes.
  std::array<std::array<int, 2>, 256> KeyScancodes_{};
  // Keys pressed since their state was last read: a tap shorter than one frame
  // still reads as held once, so polled input never loses it.
  std::array<bool, 512> Tapped_{};
  // The device in use: a gamepad or a plain joystick, never both.
  _SDL_GameController* Pad_ = nullptr;
  _SDL_Joystick* Joystick_ = nullptr;
  int32_t DeviceId_ = -1;    // its instance id
  uint32_t PadTapped_ = 0;   // pad buttons pressed since Pad() last read them
  void* HandCursor_ = nullptr;
};

}  // namespace selvira
