#pragma once
// The display device: the 800 x 600 back surface everything draws on, its
// presentation in a window or full screen, and the notifications that tell
// the sprite engine and the picture lists when surfaces come and go.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/Surface.h"

namespace selvira {

class TDXDraw {
 public:
  using TNotify = std::function<void(int code)>;
  // Listeners are told 0 destroying, 1 initializing, 2 initialized, 3 surface initialized,
  // 4 finalizing, 5 surface finalizing, 6 restored, 7 surface size set; last registered first.
  void RegisterNotification(const void* listener, TNotify callback);
  void UnregisterNotification(const void* listener);
  bool Initialized() const { return Initialized_; }
  TSurface* Surface() { return Initialized_ ? &Surface_ : nullptr; }

 private:
  bool Initialized_ = false;
  TSurface Surface_;
};

}  // namespace selvira
