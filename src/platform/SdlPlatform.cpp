#include "platform/SdlPlatform.h"

#include <filesystem>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "core/Surface.h"
#include "platform/Cp1251.h"
#include "platform/Scaling.h"
#include "platform/SdlKeys.h"

namespace selvira {

namespace {

constexpr int kSurfaceW = 800, kSurfaceH = 600;
constexpr int kFallbackHz = 60;

volatile std::sig_atomic_t gTerminateSignal = 0;

extern "C" void OnTerminateSignal(int) { gTerminateSignal = 1; }

void InstallSignalHandlers() {
  struct sigaction sa {};
  sa.sa_handler = OnTerminateSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGHUP, &sa, nullptr);  // the session ended
}

uint8_t ShiftFlags(uint16_t mod, uint32_t mouseButtons) {
  uint8_t s = 0;
  if (mod & KMOD_SHIFT) s |= ssShift;
  if (mod & KMOD_ALT) s |= ssAlt;
  if (mod & KMOD_CTRL) s |= ssCtrl;
  if (mouseButtons & SDL_BUTTON_LMASK) s |= ssLeft;
  if (mouseButtons & SDL_BUTTON_RMASK) s |= ssRight;
  if (mouseButtons & SDL_BUTTON_MMASK) s |= ssMiddle;
  return s;
}

// SDL key -> virtual-key code; 0 when the game has no code for it.
int VirtualKeyOf(const SDL_Keysym& k) {
  const SDL_Keycode c = k.sym;
  // Letters and digits by what they type; a non-Latin layout's keys by their
  // position, as the virtual-key codes of such layouts are.
  if (c >= SDLK_a && c <= SDLK_z) return vk::LetterA + (c - SDLK_a);
  if (c >= SDLK_0 && c <= SDLK_9) return vk::Digit0 + (c - SDLK_0);
  return VirtualKeyOfScancode(k.scancode);
}

// The character a key types by itself (Windows sends these as characters too).
char TypedControlChar(int virtualKey) {
  switch (virtualKey) {
    case vk::Return: return 13;
    case vk::Back: return 8;
    case vk::Escape: return 27;
    case vk::Tab: return 9;
    default: return 0;
  }
}

bool ContainsNoCase(std::string text, const char* word) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return text.find(word) != std::string::npos;
}

// True when an OpenGL renderer runs on a software rasterizer.
bool RendererIsSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return true;
  if (info.flags & SDL_RENDERER_SOFTWARE) return true;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return true;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* r = getString(kGlRenderer);
  if (!r) return true;
  const std::string gl(reinterpret_cast<const char*>(r));
  return ContainsNoCase(gl, "llvmpipe") || ContainsNoCase(gl, "softpipe") ||
         ContainsNoCase(gl, "swrast") || ContainsNoCase(gl, "software");
}

// The desktop area of a display (its whole size when the bounds are unknown).
SDL_Rect DesktopBounds(int displayIndex) {
  SDL_Rect r{0, 0, kSurfaceW, kSurfaceH};
  if (displayIndex < 0 || SDL_GetDisplayBounds(displayIndex, &r) != 0) {
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) r = {0, 0, mode.w, mode.h};
  }
  return r;
}

}  // namespace

TSdlPlatform::TSdlPlatform() = default;

TSdlPlatform::~TSdlPlatform() {
  Close();
  CloseDevice();
  if (HandCursor_) SDL_FreeCursor(static_cast<SDL_Cursor*>(HandCursor_));
  if (Started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

// The video driver. Left to itself SDL falls back to its off-screen driver
// when the X display cannot be opened, and the game then runs with no window
// and no message until killed. So a driver the user did not choose with
// SDL_VIDEODRIVER is asked for by name (X11, or Wayland when a Wayland
// display is given), the off-screen and dummy drivers only run when chosen, and no
// display ends the start with a message. Opening the X display is tried a few
// times: right after another client disconnects, a server that resets when
// its last client leaves refuses connections for a moment.
bool TSdlPlatform::StartVideo() {
  constexpr Uint32 kSystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
  const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
  if (chosen != nullptr && *chosen != 0) {
    if (SDL_InitSubSystem(kSystems) == 0) return true;
    Error_ = std::string("cannot start the video driver \"") + chosen + "\": " + SDL_GetError();
    return false;
  }
  // SDL's own order: X11 (also under XWayland), then Wayland.
  const auto given = [](const char* name) { const char* v = SDL_getenv(name); return v != nullptr && *v != 0; };
  std::vector<const char*> drivers;
  if (given("DISPLAY") || !given("WAYLAND_DISPLAY")) drivers.push_back("x11");
  if (given("WAYLAND_DISPLAY")) drivers.push_back("wayland");
  std::string why;
  for (const char* driver : drivers) {
    for (int attempt = 0; attempt < 5; ++attempt) {
      if (attempt > 0) SDL_Delay(200);
      SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
      if (SDL_InitSubSystem(kSystems) == 0) {
        const std::string current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (current != "offscreen" && current != "dummy") return true;
        SDL_QuitSubSystem(kSystems);
        why = "SDL chose its " + current + " driver";
        break;
      }
      why = std::string(driver) + ": " + SDL_GetError();
    }
  }
  const char* display = SDL_getenv("DISPLAY");
  Error_ = std::string("no display: cannot open a window on ") +
           (display != nullptr && *display != 0 ? std::string("DISPLAY ") + display : "any display (DISPLAY is not set)") +
           " (" + why + "). Set SDL_VIDEODRIVER to run on another video driver.";
  return false;
}

bool TSdlPlatform::Start() {
  // Signals are ours (they become Terminate, not SDL_QUIT), and closing the
  // window is a request the game may refuse.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  InstallSignalHandlers();
  if (!StartVideo()) return false;
  Started_ = true;
  // No joystick is fine. SDL_GAMECONTROLLERCONFIG is read here; devices
  // present now arrive as added events.
  SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
  BuildKeyTable();
  return true;
}

bool TSdlPlatform::AddPadMappings(const std::string& file) {
  if (!Started_) return false;
  const bool ok = SDL_GameControllerAddMappingsFromFile(file.c_str()) >= 0;
  // A device opened before its layout was known is opened again as a gamepad.
  if (ok && Joystick_) {
    CloseDevice();
    OpenFirstDevice();
  }
  return ok;
}

uint32_t TSdlPlatform::Milliseconds() { return SDL_GetTicks(); }

void TSdlPlatform::Sleep(uint32_t ms) { SDL_Delay(ms); }

bool TSdlPlatform::CreateWindow(bool fullScreen) {
  Uint32 flags = SDL_WINDOW_SHOWN;
  SDL_Rect place{int(SDL_WINDOWPOS_CENTERED), int(SDL_WINDOWPOS_CENTERED), kSurfaceW, kSurfaceH};
  if (fullScreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    place = DesktopBounds(0);
  }
  Window_ = SDL_CreateWindow(Caption_.c_str(), place.x, place.y, place.w, place.h, flags);
  if (!Window_) {
    Error_ = std::string("cannot open the window: ") + SDL_GetError();
    return false;
  }
  if (!HandCursor_) HandCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  if (HandCursor_) SDL_SetCursor(static_cast<SDL_Cursor*>(HandCursor_));
  return true;
}

namespace {
// Without a graphics device node no hardware renderer can exist, and probing
// one would load a software OpenGL stack (tens of megabytes, a slower start)
// only to throw it away again.
bool HasGraphicsDevice() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
  }
  return false;
}
}  // namespace

bool TSdlPlatform::CreatePresenter(bool fullScreen) {
  if (!SoftwareOnly_ && !HasGraphicsDevice()) SoftwareOnly_ = true;
  if (!SoftwareOnly_) {
    Renderer_ = SDL_CreateRenderer(Window_, -1,
                                   SDL_RENDERER_ACCELERATED | (Presentation_.VSync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (Renderer_ && RendererIsSoftware(Renderer_)) {
      // A GL renderer on a software rasterizer: the window surface is much cheaper.
      // The window was made for GL; start again with a plain one.
      SDL_DestroyRenderer(Renderer_);
      Renderer_ = nullptr;
      SoftwareOnly_ = true;
      SDL_DestroyWindow(Window_);
      Window_ = nullptr;
      if (!CreateWindow(fullScreen)) return false;
    } else if (!Renderer_) {
      SoftwareOnly_ = true;
    }
  }
  if (Renderer_) {
    Texture_ = SDL_CreateTexture(Renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kSurfaceW,
                                 kSurfaceH);
    // Whole multiples stay sharp: each picture pixel becomes a block.
    if (Texture_ && Presentation_.Scale == TScaleMode::Integer) SDL_SetTextureScaleMode(Texture_, SDL_ScaleModeNearest);
    if (!Texture_) {
      SDL_DestroyRenderer(Renderer_);
      Renderer_ = nullptr;
      SoftwareOnly_ = true;
    }
  }
  UseRenderer_ = Renderer_ != nullptr;
  if (!UseRenderer_) {
    // Draw through shared memory, not through a texture of a GL context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (!SDL_GetWindowSurface(Window_)) {
      Error_ = std::string("cannot present into the window: ") + SDL_GetError();
      return false;
    }
  }
  return true;
}

void TSdlPlatform::DestroyPresenter() {
  LentPixels_ = nullptr;
  if (Texture_) SDL_DestroyTexture(Texture_);
  if (Renderer_) SDL_DestroyRenderer(Renderer_);
  Texture_ = nullptr;
  Renderer_ = nullptr;
  UseRenderer_ = false;
}

bool TSdlPlatform::Open(bool fullScreen, std::string_view captionUtf8) {
  if (!Started_ && !Start()) return false;
  Caption_ = std::string(captionUtf8);
  if (Window_) {
    // Switch the mode of the existing window.
    SDL_SetWindowTitle(Window_, Caption_.c_str());
    if (fullScreen) {
      // Cover the desktop ourselves too: without a window manager nobody else does.
      const SDL_Rect desk = DesktopBounds(SDL_GetWindowDisplayIndex(Window_));
      SDL_SetWindowBordered(Window_, SDL_FALSE);
      SDL_SetWindowPosition(Window_, desk.x, desk.y);
      SDL_SetWindowSize(Window_, desk.w, desk.h);
    }
    if (SDL_SetWindowFullscreen(Window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Error_ = std::string("cannot switch the display mode: ") + SDL_GetError();
      return false;
    }
    if (!fullScreen) {
      SDL_SetWindowBordered(Window_, SDL_TRUE);
      SDL_SetWindowSize(Window_, kSurfaceW, kSurfaceH);
      SDL_SetWindowPosition(Window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  } else {
    if (!CreateWindow(fullScreen)) return false;
    if (!CreatePresenter(fullScreen)) {
      Close();
      return false;
    }
    SDL_StartTextInput();
  }
  FullScreen_ = fullScreen;
  Focused_ = true;
  WholeNext_ = true;
  SDL_ShowCursor(CursorVisible_ ? SDL_ENABLE : SDL_DISABLE);
  UpdateDestination();
  NextFrame_ = 0;
  return true;
}

void TSdlPlatform::Close() {
  DestroyPresenter();
  if (Window_) SDL_DestroyWindow(Window_);
  Window_ = nullptr;
}

void TSdlPlatform::UpdateDestination() {
  if (!Window_) return;
  int w = kSurfaceW, h = kSurfaceH;
  if (UseRenderer_)
    SDL_GetRendererOutputSize(Renderer_, &w, &h);
  else
    SDL_GetWindowSize(Window_, &w, &h);
  if (w <= 0 || h <= 0) w = kSurfaceW, h = kSurfaceH;
  WinW_ = w;
  WinH_ = h;
  // A window holds the picture as it is; full screen scales it as chosen.
  const TDestination d = DestinationRect(w, h, Presentation_.Scale);
  DstX_ = d.X;
  DstY_ = d.Y;
  DstW_ = d.W;
  DstH_ = d.H;
}

void TSdlPlatform::MapPoint(int wx, int wy, int& sx, int& sy) const {
  // Window pixels (the renderer's output may have more pixels than the window has points).
  int winPtsW = WinW_, winPtsH = WinH_;
  if (Window_) SDL_GetWindowSize(Window_, &winPtsW, &winPtsH);
  const double px = winPtsW > 0 ? double(wx) * WinW_ / winPtsW : wx;
  const double py = winPtsH > 0 ? double(wy) * WinH_ / winPtsH : wy;
  sx = DstW_ > 0 ? int((px - DstX_) * kSurfaceW / DstW_) : wx;
  sy = DstH_ > 0 ? int((py - DstY_) * kSurfaceH / DstH_) : wy;
}

void TSdlPlatform::Present(const TSurface& surface) { WholeNext_ = !PresentWhole(surface); }

void TSdlPlatform::PresentChanged(const TSurface& surface, std::span<const TRect> changed) {
  // Parts can only be told to a window that shows the lent image as it is,
  // and that still shows the frame before.
  if (WholeNext_ || !Window_ || !LentPixels_ || surface.Data() != LentPixels_) {
    Present(surface);
    return;
  }
  if (!changed.empty()) {
    ChangedRects_.clear();
    for (const TRect& r : changed) ChangedRects_.push_back(SDL_Rect{r.Left, r.Top, r.Width(), r.Height()});
    if (SDL_UpdateWindowSurfaceRects(Window_, ChangedRects_.data(), int(ChangedRects_.size())) != 0) {
      Present(surface);  // the window's image was dropped meanwhile
      return;
    }
  }
  Pace(0);
}

// False when nothing reached the window.
bool TSdlPlatform::PresentWhole(const TSurface& surface) {
  if (!Window_ || surface.Width() != kSurfaceW || surface.Height() != kSurfaceH) return false;
  if (UseRenderer_) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(Renderer_, &w, &h);
    if (w != WinW_ || h != WinH_) UpdateDestination();
    SDL_UpdateTexture(Texture_, nullptr, surface.Data(), kSurfaceW * 4);
    SDL_SetRenderDrawColor(Renderer_, 0, 0, 0, 255);
    SDL_RenderClear(Renderer_);
    const SDL_Rect dst{DstX_, DstY_, DstW_, DstH_};
    SDL_RenderCopy(Renderer_, Texture_, nullptr, &dst);
    const uint64_t beforePresent = SDL_GetPerformanceCounter();
    SDL_RenderPresent(Renderer_);
    Pace(SDL_GetPerformanceCounter() - beforePresent);
    return true;
  }
  if (LentPixels_ && surface.Data() == LentPixels_) {
    // The frame was drawn in the window's own image: only tell the window system.
    if (SDL_UpdateWindowSurface(Window_) == 0) {
      Pace(0);
      return true;
    }
    // The window's image was dropped meanwhile (its size changed); SDL frees it
    // when asked for the new one, so take the frame out first.
    LentPixels_ = nullptr;
    const TSurface frame = surface;
    return PresentWhole(frame);
  }
  SDL_Surface* target = SDL_GetWindowSurface(Window_);
  if (!target) return false;
  if (target->w != WinW_ || target->h != WinH_) UpdateDestination();
  if (DrawsDirectly(target)) {
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    auto* dst = static_cast<uint8_t*>(target->pixels);
    for (int y = 0; y < kSurfaceH; ++y)
      std::memcpy(dst + size_t(y) * size_t(target->pitch), surface.Row(y), size_t(kSurfaceW) * 4u);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  } else {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(surface.Data()), kSurfaceW,
                                                             kSurfaceH, 32, kSurfaceW * 4, SDL_PIXELFORMAT_RGB888);
    if (!source) return false;
    // Black bars around the picture, then the picture scaled into the middle.
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect bars[4] = {{0, 0, WinW_, DstY_},
                              {0, DstY_ + DstH_, WinW_, WinH_ - DstY_ - DstH_},
                              {0, DstY_, DstX_, DstH_},
                              {DstX_ + DstW_, DstY_, WinW_ - DstX_ - DstW_, DstH_}};
    for (const SDL_Rect& r : bars)
      if (r.w > 0 && r.h > 0) SDL_FillRect(target, &r, black);
    SDL_Rect dst{DstX_, DstY_, DstW_, DstH_};
    if (DstW_ == kSurfaceW && DstH_ == kSurfaceH)
      SDL_BlitSurface(source, nullptr, target, &dst);
    else
      SDL_BlitScaled(source, nullptr, target, &dst);
    SDL_FreeSurface(source);
  }
  const bool shown = SDL_UpdateWindowSurface(Window_) == 0;
  Pace(0);  // copying never waits for the vertical blank
  return shown;
}

bool TSdlPlatform::DrawsDirectly(const SDL_Surface* target) const {
  return target->w == kSurfaceW && target->h == kSurfaceH && DstX_ == 0 && DstY_ == 0 &&
         (target->format->format == SDL_PIXELFORMAT_RGB888 || target->format->format == SDL_PIXELFORMAT_ARGB8888);
}

uint32_t* TSdlPlatform::LendPixels(int32_t width, int32_t height) {
  LentPixels_ = nullptr;
  if (UseRenderer_ || !Window_ || width != kSurfaceW || height != kSurfaceH) return nullptr;
  SDL_Surface* target = SDL_GetWindowSurface(Window_);
  if (!target) return nullptr;
  if (target->w != WinW_ || target->h != WinH_) UpdateDestination();
  // Rows without padding, the back surface's pixel format, no locking.
  if (!DrawsDirectly(target) || target->pitch != kSurfaceW * 4 || SDL_MUSTLOCK(target)) return nullptr;
  LentPixels_ = static_cast<uint32_t*>(target->pixels);
  return LentPixels_;
}

void TSdlPlatform::Pace(uint64_t presentTicks) {
  const uint64_t freq = SDL_GetPerformanceFrequency();
  int hz = RefreshRate();
  if (hz <= 0) hz = kFallbackHz;
  const uint64_t period = freq / uint64_t(hz);
  const uint64_t now = SDL_GetPerformanceCounter();
  // Presenting waited for the vertical blank: that is the pacing.
  if (presentTicks * 4 >= period) {
    NextFrame_ = now + period;
    return;
  }
  if (NextFrame_ == 0 || now > NextFrame_ + period) NextFrame_ = now;  // first frame, or far behind
  if (now < NextFrame_) {
    const uint64_t waitUs = (NextFrame_ - now) * 1000000u / freq;
    if (waitUs >= 1000) SDL_Delay(Uint32(waitUs / 1000));
  }
  NextFrame_ += period;
}

int TSdlPlatform::RefreshRate() {
  SDL_DisplayMode mode{};
  const int index = Window_ ? SDL_GetWindowDisplayIndex(Window_) : 0;
  if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) != 0) return 0;
  return mode.refresh_rate;
}

void TSdlPlatform::SetCursorVisible(bool visible) {
  CursorVisible_ = visible;
  if (Started_) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void TSdlPlatform::SetRelativeMouse(bool on) {
  if (Started_) SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  RelRestX_ = RelRestY_ = 0;
}

void TSdlPlatform::SetTextInput(bool on) {
  if (!Started_) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
}

bool TSdlPlatform::PollEvent(TEvent& event) {
  if (gTerminateSignal) {
    gTerminateSignal = 0;
    event = TEvent{};
    event.Kind = TEventKind::Terminate;
    return true;
  }
  while (Pending_.empty()) {
    SDL_Event sdl;
    if (!Started_ || !SDL_PollEvent(&sdl)) return false;
    Translate(sdl);
  }
  event = Pending_.front();
  Pending_.pop_front();
  return true;
}

void TSdlPlatform::Translate(const SDL_Event& sdl) {
  TEvent e;
  switch (sdl.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      e.Kind = TEventKind::Terminate;
      Pending_.push_back(e);
      break;
    case SDL_WINDOWEVENT:
      switch (sdl.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          e.Kind = TEventKind::CloseRequested;
          Pending_.push_back(e);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (!Focused_) {
            Focused_ = true;
            e.Kind = TEventKind::FocusGained;
            Pending_.push_back(e);
          }
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (Focused_) {
            Focused_ = false;
            e.Kind = TEventKind::FocusLost;
            Pending_.push_back(e);
          }
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          UpdateDestination();
          WholeNext_ = true;
          break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          WholeNext_ = true;  // the window system may have lost what the window showed
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (sdl.type == SDL_KEYDOWN && size_t(sdl.key.keysym.scancode) < Tapped_.size())
        Tapped_[size_t(sdl.key.keysym.scancode)] = true;
      const int key = VirtualKeyOf(sdl.key.keysym);
      if (key == 0) break;
      e.Kind = sdl.type == SDL_KEYDOWN ? TEventKind::KeyDown : TEventKind::KeyUp;
      e.Key = key;
      e.Shift = ShiftFlags(sdl.key.keysym.mod, SDL_GetMouseState(nullptr, nullptr));
      e.Repeat = sdl.key.repeat != 0;
      Pending_.push_back(e);
      if (sdl.type == SDL_KEYDOWN && !(e.Shift & ssAlt)) {
        if (const char typed = TypedControlChar(key)) {
          TEvent c;
          c.Kind = TEventKind::Char;
          c.Char = typed;
          Pending_.push_back(c);
        }
      }
      break;
    }
    case SDL_TEXTINPUT: {
      // UTF-8 -> one Windows-1251 character per code point; others are refused.
      const unsigned char* p = reinterpret_cast<const unsigned char*>(sdl.text.text);
      while (*p) {
        char32_t cp = 0;
        int extra = 0;
        if (*p < 0x80) cp = *p, extra = 0;
        else if ((*p & 0xE0) == 0xC0) cp = *p & 0x1F, extra = 1;
        else if ((*p & 0xF0) == 0xE0) cp = *p & 0x0F, extra = 2;
        else if ((*p & 0xF8) == 0xF0) cp = *p & 0x07, extra = 3;
        else { ++p; continue; }
        ++p;
        bool ok = true;
        for (int i = 0; i < extra; ++i, ++p) {
          if ((*p & 0xC0) != 0x80) { ok = false; break; }
          cp = (cp << 6) | (*p & 0x3F);
        }
        uint8_t byte = 0;
        if (!ok || cp < 0x20 || !UnicodeToCp1251(cp, byte) || byte == 0) continue;
        TEvent c;
        c.Kind = TEventKind::Char;
        c.Char = char(byte);
        Pending_.push_back(c);
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      e.Kind = TEventKind::MouseMove;
      MapPoint(sdl.motion.x, sdl.motion.y, e.X, e.Y);
      // Relative motion in surface pixels; fractions carry over to the next event.
      const double scaleX = DstW_ > 0 ? double(kSurfaceW) / DstW_ : 1.0;
      const double scaleY = DstH_ > 0 ? double(kSurfaceH) / DstH_ : 1.0;
      RelRestX_ += sdl.motion.xrel * scaleX;
      RelRestY_ += sdl.motion.yrel * scaleY;
      e.RelX = int(RelRestX_);
      e.RelY = int(RelRestY_);
      RelRestX_ -= e.RelX;
      RelRestY_ -= e.RelY;
      e.Shift = ShiftFlags(SDL_GetModState(), sdl.motion.state);
      Pending_.push_back(e);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (sdl.button.button == SDL_BUTTON_LEFT) e.Button = TMouseButton::Left;
      else if (sdl.button.button == SDL_BUTTON_RIGHT) e.Button = TMouseButton::Right;
      else if (sdl.button.button == SDL_BUTTON_MIDDLE) e.Button = TMouseButton::Middle;
      else break;
      e.Kind = sdl.type == SDL_MOUSEBUTTONDOWN ? TEventKind::MouseDown : TEventKind::MouseUp;
      MapPoint(sdl.button.x, sdl.button.y, e.X, e.Y);
      e.Shift = ShiftFlags(SDL_GetModState(), SDL_GetMouseState(nullptr, nullptr));
      Pending_.push_back(e);
      break;
    }
    case SDL_JOYDEVICEADDED:
      if (!Pad_ && !Joystick_) OpenDevice(sdl.jdevice.which);
      break;
    case SDL_JOYDEVICEREMOVED:
      if (sdl.jdevice.which == DeviceId_) {
        CloseDevice();
        OpenFirstDevice();  // the next one still connected, if any
      }
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      // SDL's button order is the platform's: A, B, X, Y, Back, Guide, Start, ...
      if (sdl.cbutton.which != DeviceId_ || !Pad_ || sdl.cbutton.button >= uint8_t(TPadButton::Count)) break;
      e.Kind = sdl.type == SDL_CONTROLLERBUTTONDOWN ? TEventKind::PadButtonDown : TEventKind::PadButtonUp;
      e.PadButton = TPadButton(sdl.cbutton.button);
      if (sdl.type == SDL_CONTROLLERBUTTONDOWN) PadTapped_ |= PadBit(e.PadButton);
      Pending_.push_back(e);
      break;
    case SDL_KEYMAPCHANGED:
      BuildKeyTable();
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The texture is refilled from the back surface on every Present.
      break;
    default:
      break;
  }
}

void TSdlPlatform::BuildKeyTable() {
  for (int key = 0; key < 256; ++key) {
    const auto scancodes = ScancodesOfVirtualKey(key);
    KeyScancodes_[size_t(key)] = {scancodes[0], scancodes[1]};
  }
  for (int i = 0; i < 26; ++i) {
    SDL_Scancode s = SDL_GetScancodeFromKey(SDLK_a + i);
    // A non-Latin layout has no key for the letter: use its usual position.
    if (s == SDL_SCANCODE_UNKNOWN) s = SDL_Scancode(SDL_SCANCODE_A + i);
    KeyScancodes_[size_t(vk::LetterA + i)] = {s, SDL_SCANCODE_UNKNOWN};
  }
}

bool TSdlPlatform::KeyDown(int virtualKey) {
  if (!Started_ || virtualKey < 0 || virtualKey > 255) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  bool down = false;
  for (int s : KeyScancodes_[size_t(virtualKey)]) {
    if (s == SDL_SCANCODE_UNKNOWN) continue;
    if (s < count && state[s]) down = true;
    if (size_t(s) < Tapped_.size() && Tapped_[size_t(s)]) {
      Tapped_[size_t(s)] = false;
      down = true;
    }
  }
  return down;
}

void TSdlPlatform::OpenDevice(int deviceIndex) {
  if (SDL_IsGameController(deviceIndex)) {
    Pad_ = SDL_GameControllerOpen(deviceIndex);
    if (Pad_) DeviceId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Pad_));
  } else {
    Joystick_ = SDL_JoystickOpen(deviceIndex);
    if (Joystick_) DeviceId_ = SDL_JoystickInstanceID(Joystick_);
  }
  PadTapped_ = 0;
}

void TSdlPlatform::OpenFirstDevice() {
  for (int i = 0; i < SDL_NumJoysticks() && !Pad_ && !Joystick_; ++i) OpenDevice(i);
}

void TSdlPlatform::CloseDevice() {
  if (Pad_) SDL_GameControllerClose(Pad_);
  if (Joystick_) SDL_JoystickClose(Joystick_);
  Pad_ = nullptr;
  Joystick_ = nullptr;
  DeviceId_ = -1;
  PadTapped_ = 0;
}

TJoystickState TSdlPlatform::Joystick() {
  TJoystickState j;
  if (!Joystick_) return j;
  j.Present = true;
  if (SDL_JoystickNumAxes(Joystick_) >= 2) {
    j.AxisX = SDL_JoystickGetAxis(Joystick_, 0);
    j.AxisY = SDL_JoystickGetAxis(Joystick_, 1);
  }
  const int buttons = std::min(SDL_JoystickNumButtons(Joystick_), 32);
  for (int b = 0; b < buttons; ++b)
    if (SDL_JoystickGetButton(Joystick_, b)) j.Buttons |= 1u << b;
  return j;
}

TPadState TSdlPlatform::Pad() {
  TPadState p;
  if (!Pad_) return p;
  p.Present = true;
  p.LeftX = SDL_GameControllerGetAxis(Pad_, SDL_CONTROLLER_AXIS_LEFTX);
  p.LeftY = SDL_GameControllerGetAxis(Pad_, SDL_CONTROLLER_AXIS_LEFTY);
  for (int b = 0; b < int(TPadButton::Count); ++b)
    if (SDL_GameControllerGetButton(Pad_, SDL_GameControllerButton(b))) p.Buttons |= 1u << b;
  p.Buttons |= PadTapped_;
  PadTapped_ = 0;
  return p;
}

std::string TSdlPlatform::PresenterName() const { return UseRenderer_ ? "renderer" : "window surface"; }

}  // namespace selvira
