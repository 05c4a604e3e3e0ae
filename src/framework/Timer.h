#pragma once
// The frame timer: runs the frame handler from the message loop's idle pass as
// often as the loop allows and tells it how many whole milliseconds passed
// since the previous frame (the move count, at least 1). It also measures the
// frame rate over windows of about one second.
//
// The loop calls Idle() whenever its event queue is empty; the timer only
// ticks while it is running and hooked (with ActiveOnly, only while the
// application is active).
#include <cstdint>
#include <functional>

namespace selvira {

class IClock;

class TDXTimer {
 public:
  using TTimerEvent = std::function<void(TDXTimer& sender, int32_t lagCount)>;
  using TNotifyEvent = std::function<void(TDXTimer& sender)>;

  explicit TDXTimer(IClock& clock);
  ~TDXTimer();
  TDXTimer(const TDXTimer&) = delete;
  TDXTimer& operator=(const TDXTimer&) = delete;

  bool ActiveOnly() const { return ActiveOnly_; }
  void SetActiveOnly(bool value);
  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool value);
  // Milliseconds between ticks; 0 runs on every idle pass. Negative values count as 0.
  uint32_t Interval() const { return Interval_; }
  void SetInterval(int64_t value);
  // Frames per second of the last completed window; 0 until the first window completes.
  int32_t FramesPerSecond() const { return FramesPerSecond_; }

  TTimerEvent OnTimer;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // The owner has finished loading: starts the timer when Enabled.
  void Loaded();
  // The application became active or inactive (window focus).
  void ApplicationActivated();
  void ApplicationDeactivated();
  bool ApplicationActive() const { return AppActive_; }

  // One idle pass of the message loop: fires OnTimer when a tick is due.
  // Returns true when the hook is installed (the loop should call again at once).
  bool Idle();
  bool Running() const { return Running_; }
  bool Hooked() const { return Hooked_; }

 private:
  void Start();
  void Stop();
  void Resume();
  void Suspend();

  IClock& Clock_;
  bool ActiveOnly_ = true;
  bool Enabled_ = true;
  uint32_t Interval_ = 1000;
  uint32_t Divisor_ = 1000;
  bool Loaded_ = false;
  bool AppActive_ = true;
  bool Running_ = false;
  bool Hooked_ = false;
  uint32_t LastTick_ = 0;
  uint32_t WindowStart_ = 0;
  uint32_t WindowTicks_ = 0;
  int32_t FramesPerSecond_ = 0;
};

}  // namespace selvira
