#pragma once
// The display device: the 800 x 600 back surface everything draws on, its
// presentation in a window or full screen, and the notifications that tell
// the sprite engine and the picture lists when surfaces come and go.
//
// The back surface is the framework's own pixel buffer; the platform's IVideo
// only presents it. Initialize opens (or switches) the presentation for the
// current options, Finalize tears the surfaces down again; every mode switch
// is a Finalize followed by an Initialize.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Surface.h"
#include "framework/FrameReplay.h"

namespace selvira {

class IVideo;

class EDXDrawError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Display options, bit 0 first.
enum TDXDrawOption : uint8_t {
  doFullScreen, doNoWindowChange, doAllowReboot, doWaitVBlank, doAllowPalette256,
  doSystemMemory, doStretch, doCenter, doFlip, do3D, doDirectX7Mode, doRetainedMode,
  doHardware, doSelectDriver, doZBuffer
};

// A set of TDXDrawOption.
class TDXDrawOptions {
 public:
  constexpr TDXDrawOptions() = default;
  constexpr TDXDrawOptions(std::initializer_list<TDXDrawOption> options) {
    for (TDXDrawOption o : options) Bits_ |= Bit(o);
  }
  constexpr bool Contains(TDXDrawOption o) const { return (Bits_ & Bit(o)) != 0; }
  constexpr void Include(TDXDrawOption o) { Bits_ |= Bit(o); }
  constexpr void Exclude(TDXDrawOption o) { Bits_ &= ~Bit(o); }
  constexpr TDXDrawOptions operator+(TDXDrawOption o) const { TDXDrawOptions r = *this; r.Include(o); return r; }
  constexpr TDXDrawOptions operator-(TDXDrawOption o) const { TDXDrawOptions r = *this; r.Exclude(o); return r; }
  constexpr uint32_t Bits() const { return Bits_; }
  friend constexpr bool operator==(const TDXDrawOptions&, const TDXDrawOptions&) = default;

 private:
  static constexpr uint32_t Bit(TDXDrawOption o) { return 1u << unsigned(o); }
  uint32_t Bits_ = 0;
};

// The full-screen display mode wanted.
class TDXDrawDisplay {
 public:
  int32_t Width() const { return Width_; }
  void SetWidth(int32_t value) { Width_ = value < 0 ? 0 : value; }
  int32_t Height() const { return Height_; }
  void SetHeight(int32_t value) { Height_ = value < 0 ? 0 : value; }
  int32_t BitCount() const { return BitCount_; }
  // Only 8, 16, 24 or 32; anything else throws and keeps the stored value.
  void SetBitCount(int32_t value);

  bool FixedBitCount = true;
  bool FixedRatio = true;
  bool FixedSize = false;

 private:
  int32_t Width_ = 640;
  int32_t Height_ = 480;
  int32_t BitCount_ = 8;
};

class TDXDraw {
 public:
  using TNotify = std::function<void(int code)>;
  using TEvent = std::function<void(TDXDraw& sender)>;

  // Notification codes.
  static constexpr int ntDestroying = 0, ntInitializing = 1, ntInitialize = 2,
                       ntInitializeSurface = 3, ntFinalize = 4, ntFinalizeSurface = 5,
                       ntRestore = 6, ntSetSurfaceSize = 7;

  // The video is the window the display presents into; without one Initialize
  // fails with "Form not found".
  explicit TDXDraw(IVideo* video = nullptr);
  ~TDXDraw();
  TDXDraw(const TDXDraw&) = delete;
  TDXDraw& operator=(const TDXDraw&) = delete;

  void SetVideo(IVideo* video) { Video_ = video; }
  IVideo* Video() const { return Video_; }

  // Listeners are told 0 destroying, 1 initializing, 2 initialized, 3 surface initialized,
  // 4 finalizing, 5 surface finalizing, 6 restored, 7 surface size set; last registered first.
  // A listener that registers is told at once what it missed (7; and 2, 3, 6 as the display
  // stands); one that unregisters while the surfaces exist is told 5 and 4.
  void RegisterNotification(const void* listener, TNotify callback);
  void UnregisterNotification(const void* listener);

  bool Initialized() const { return Initialized_; }
  // The back surface; nullptr while the display is finalized.
  TSurface* Surface() { return Initialized_ ? &Surface_ : nullptr; }

  const TDXDrawOptions& Options() const { return Options_; }
  void SetOptions(const TDXDrawOptions& options);
  // The options that steer behaviour, derived from Options (see SetOptions).
  const TDXDrawOptions& NowOptions() const { return NowOptions_; }

  TDXDrawDisplay Display;
  bool AutoInitialize = true;
  bool AutoSize = true;           // the back surface takes the client size
  int32_t ClientWidth = 800;      // the control's client area
  int32_t ClientHeight = 600;
  int32_t SurfaceWidth = 800;     // back surface size (without AutoSize)
  int32_t SurfaceHeight = 600;
  std::string CaptionUtf8 = "Selvira";

  TEvent OnInitializing, OnInitialize, OnInitializeSurface, OnFinalize, OnFinalizeSurface,
      OnRestoreSurface;

  // Builds the presentation for the current Options and Display; throws EDXDrawError and
  // leaves the display finalized on failure.
  void Initialize();
  void Finalize();
  // The owner has loaded: tells the listeners the surface size and initializes when
  // AutoInitialize asks and nobody has requested an Initialize yet.
  void FormLoaded();
  // True when the back surface can be drawn on this frame.
  bool ReadyToDraw();
  // Presents the back surface.
  void Flip();
  // The presentation lost its contents (device reset); the next ReadyToDraw or Flip restores.
  void MarkSurfacesLost() { Lost_ = true; }
  bool Updating() const { return Updating_; }
  int32_t FlipCount() const { return FlipCount_; }

 private:
  void Notify(int code);
  void NotifyOne(const void* listener, int code);
  void Fire(const TEvent& event) {
    if (event) event(*this);
  }
  bool CheckSurfaces();
  // Presents the areas the frame drew and redrew, when the surface knows them
  // and they are few; false when the frame must be presented otherwise.
  bool PresentDrawn();
  static constexpr size_t kMaxDrawnAreas = 256;
  // Draws the next frame into the window's own pixels when the video lends them.
  void TakeLentPixels();
  void Restore();
  void ComputeNowOptions();

  struct TListener {
    const void* Listener;
    TNotify Callback;
  };

  IVideo* Video_ = nullptr;
  TDXDrawOptions Options_;
  TDXDrawOptions NowOptions_;
  bool Initialized_ = false;
  bool InitializeRequested_ = false;
  bool InsideInitialize_ = false;
  bool SurfaceInitialized_ = false;
  bool Updating_ = false;
  bool Lost_ = false;
  int32_t FlipCount_ = 0;
  int32_t RememberedWidth_ = 0, RememberedHeight_ = 0;
  TSurface Surface_;
  // Gates the surface: a frame that repeats the last one is neither drawn nor presented.
  TFrameReplay Replay_{Surface_};
  // What each presented frame changed, so that only that reaches the screen.
  std::vector<TRect> DrawnAreas_;
  std::vector<TListener> Listeners_;
};

}  // namespace selvira
