#include "framework/Display.h"

#include <algorithm>
#include <cstdio>

#include "platform/Platform.h"

namespace selvira {

void TDXDrawDisplay::SetBitCount(int32_t value) {
  if (value != 8 && value != 16 && value != 24 && value != 32)
    throw EDXDrawError("Display requires 8, 16, 24 or 32 bits");
  BitCount_ = value;
}

TDXDraw::TDXDraw(IVideo* video) : Video_(video) { ComputeNowOptions(); }

TDXDraw::~TDXDraw() {
  Finalize();
  Notify(ntDestroying);
  if (Video_ && Video_->IsOpen()) Video_->Close();
}

void TDXDraw::RegisterNotification(const void* listener, TNotify callback) {
  Listeners_.push_back({listener, std::move(callback)});
  NotifyOne(listener, ntSetSurfaceSize);
  if (Initialized_) {
    NotifyOne(listener, ntInitialize);
    if (SurfaceInitialized_) NotifyOne(listener, ntInitializeSurface);
    if (!InsideInitialize_) NotifyOne(listener, ntRestore);
  }
}

void TDXDraw::UnregisterNotification(const void* listener) {
  auto it = std::find_if(Listeners_.begin(), Listeners_.end(),
                         [&](const TListener& l) { return l.Listener == listener; });
  if (it == Listeners_.end()) return;
  if (SurfaceInitialized_) NotifyOne(listener, ntFinalizeSurface);
  if (Initialized_) NotifyOne(listener, ntFinalize);
  it = std::find_if(Listeners_.begin(), Listeners_.end(),
                    [&](const TListener& l) { return l.Listener == listener; });
  if (it != Listeners_.end()) Listeners_.erase(it);
}

void TDXDraw::NotifyOne(const void* listener, int code) {
  for (auto it = Listeners_.rbegin(); it != Listeners_.rend(); ++it)
    if (it->Listener == listener) {
      TNotify callback = it->Callback;  // the listener may unregister from inside
      callback(code);
      return;
    }
}

void TDXDraw::Notify(int code) {
  // Last registered first. A listener may unregister (itself or another) from its
  // callback: work on a snapshot and skip entries that have left meanwhile.
  const std::vector<TListener> snapshot = Listeners_;
  for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
    const bool stillThere = std::any_of(Listeners_.begin(), Listeners_.end(), [&](const TListener& l) {
      return l.Listener == it->Listener;
    });
    if (stillThere) it->Callback(code);
  }
}

void TDXDraw::ComputeNowOptions() {
  TDXDrawOptions o = Options_;
  if (!o.Contains(doFullScreen)) {
    // A window is always presented by copying.
    for (TDXDrawOption x : {doNoWindowChange, doAllowReboot, doAllowPalette256, doFlip}) o.Exclude(x);
  }
  if (!o.Contains(do3D)) {
    for (TDXDrawOption x : {doDirectX7Mode, doRetainedMode, doHardware, doSelectDriver, doZBuffer})
      o.Exclude(x);
  }
  if (o.Contains(doSystemMemory)) o.Exclude(doFlip);
  if (o.Contains(doDirectX7Mode)) o.Exclude(doRetainedMode);
  o.Exclude(doHardware);
  NowOptions_ = o;
}

void TDXDraw::SetOptions(const TDXDrawOptions& options) {
  Options_ = options;
  if (!Initialized_) {
    ComputeNowOptions();
    return;
  }
  // While initialized only these take effect at once; the rest waits for Initialize.
  for (TDXDrawOption x : {doWaitVBlank, doStretch, doCenter}) {
    if (options.Contains(x))
      NowOptions_.Include(x);
    else
      NowOptions_.Exclude(x);
  }
}

void TDXDraw::Initialize() {
  InitializeRequested_ = true;
  Finalize();
  if (!Video_) throw EDXDrawError("Form not found");
  ComputeNowOptions();
  InsideInitialize_ = true;
  try {
    Fire(OnInitializing);
    Updating_ = true;
    Notify(ntInitializing);
    const bool fullScreen = NowOptions_.Contains(doFlip) || NowOptions_.Contains(doFullScreen);
    if (fullScreen) {
      const int32_t bits = Display.BitCount();
      const bool modeOk = Display.Width() > 0 && Display.Height() > 0 &&
                          (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!modeOk || !Video_->Open(true, CaptionUtf8)) {
        char message[96];
        std::snprintf(message, sizeof message, "Display mode cannot be changed (%dx%d %dbit)",
                      int(Display.Width()), int(Display.Height()), int(bits));
        throw EDXDrawError(message);
      }
    } else if (!Video_->Open(false, CaptionUtf8)) {
      throw EDXDrawError("Primary Surface cannot be made");
    }
    const int32_t w = AutoSize ? ClientWidth : SurfaceWidth;
    const int32_t h = AutoSize ? ClientHeight : SurfaceHeight;
    if (w <= 0 || h <= 0) throw EDXDrawError("Surface cannot be made");
    Surface_.Resize(w, h);  // filled with 0
    Replay_.Forget();  // a new presentation starts from a whole frame
    TakeLentPixels();
    Lost_ = false;
    Updating_ = false;
    Initialized_ = true;
  } catch (...) {
    Updating_ = false;
    InsideInitialize_ = false;
    Surface_.Resize(0, 0);
    throw;
  }
  // A listener may throw (a picture that cannot be cut); the display stays up, but
  // it must not think it is still inside Initialize afterwards.
  struct TLeaveInitialize {
    bool& Flag;
    ~TLeaveInitialize() { Flag = false; }
  } leave{InsideInitialize_};
  Notify(ntSetSurfaceSize);
  Notify(ntInitialize);
  Fire(OnInitialize);
  SurfaceInitialized_ = true;
  Notify(ntInitializeSurface);
  Fire(OnInitializeSurface);
  InsideInitialize_ = false;
  Restore();
}

void TDXDraw::Finalize() {
  if (!Initialized_) return;
  RememberedWidth_ = Surface_.Width();
  RememberedHeight_ = Surface_.Height();
  Updating_ = true;
  if (SurfaceInitialized_) {
    Notify(ntFinalizeSurface);
    Fire(OnFinalizeSurface);
  }
  Notify(ntFinalize);
  Fire(OnFinalize);
  Initialized_ = false;
  SurfaceInitialized_ = false;
  ComputeNowOptions();
  Surface_.Resize(0, 0);
  Updating_ = false;
}

void TDXDraw::FormLoaded() {
  Notify(ntSetSurfaceSize);
  if (AutoInitialize && !InitializeRequested_) Initialize();
}

void TDXDraw::Restore() {
  if (Updating_) return;
  Updating_ = true;
  Lost_ = false;
  Replay_.Forget();  // the next frame is presented whole
  Notify(ntRestore);
  Fire(OnRestoreSurface);
  Updating_ = false;
}

bool TDXDraw::CheckSurfaces() {
  if (!Lost_) return true;
  Restore();
  return !Lost_;
}

bool TDXDraw::ReadyToDraw() {
  return Initialized_ && !Updating_ && Surface_.Exists() && CheckSurfaces();
}

void TDXDraw::Flip() {
  Replay_.EndFrame();  // the frame's pixels are whole from here on
  // Full screen presents only while the window is the active one.
  if (!Initialized_ || Updating_ || !CheckSurfaces() || !Video_ ||
      (NowOptions_.Contains(doFullScreen) && !Video_->HasFocus())) {
    Replay_.Forget();  // the screen does not show the frame just drawn
    return;
  }
  // A frame equal to the last one: the screen shows it already.
  if (Replay_.Unchanged()) {
    Video_->PresentChanged(Surface_, {});
    ++FlipCount_;
    TakeLentPixels();
    return;
  }
  // Where the frame knows what it drew over the last one, that is what it
  // presents; otherwise (a scrolling picture, a fresh start) the whole frame.
  if (!Surface_.ChangesKnown() || !PresentDrawn()) Video_->Present(Surface_);
  ++FlipCount_;
  TakeLentPixels();
}

bool TDXDraw::PresentDrawn() {
  const std::vector<TRect>& restored = Surface_.KeptRestored();
  const std::vector<TRect>& written = Surface_.WrittenAreas();
  if (restored.size() + written.size() > kMaxDrawnAreas) return false;
  DrawnAreas_.assign(restored.begin(), restored.end());
  for (const TRect& r : written)
    if (std::find(restored.begin(), restored.end(), r) == restored.end()) DrawnAreas_.push_back(r);
  Video_->PresentChanged(Surface_, DrawnAreas_);
  return true;
}

void TDXDraw::TakeLentPixels() {
  // Every frame is drawn whole (cleared first) unless its first layer keeps
  // the pixels it finds, which it does only while the surface's log says they
  // are the last frame's; moving to other pixels ends the log, so the back
  // surface may move between frames without carrying the old picture along.
  const int32_t w = Surface_.Width(), h = Surface_.Height();
  if (uint32_t* lent = Video_ ? Video_->LendPixels(w, h) : nullptr) {
    if (!Surface_.Lent() || Surface_.Data() != lent) Surface_.Lend(lent, w, h);
  } else if (Surface_.Lent()) {
    Surface_.Resize(w, h);
  }
}

}  // namespace selvira
