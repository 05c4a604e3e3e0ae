#include "framework/Timer.h"

#include "platform/Platform.h"

namespace selvira {

namespace {
// ticks * 1000 / window, rounded to nearest with halves to even.
int32_t RoundedRate(uint32_t ticks, uint32_t windowMs) {
  const uint64_t n = uint64_t(ticks) * 1000u;
  uint64_t q = n / windowMs;
  const uint64_t r2 = (n % windowMs) * 2u;
  if (r2 > windowMs || (r2 == windowMs && (q & 1u))) ++q;
  return int32_t(q);
}
}  // namespace

TDXTimer::TDXTimer(IClock& clock) : Clock_(clock) {}

TDXTimer::~TDXTimer() { Stop(); }

void TDXTimer::SetActiveOnly(bool value) {
  ActiveOnly_ = value;
  if (ActiveOnly_ && !AppActive_ && Running_) Suspend();
}

void TDXTimer::SetEnabled(bool value) {
  if (Enabled_ == value) return;
  Enabled_ = value;
  if (!Loaded_) return;
  if (Enabled_)
    Start();
  else
    Stop();
}

void TDXTimer::SetInterval(int64_t value) {
  if (value < 0) value = 0;
  if (value > int64_t(UINT32_MAX)) value = UINT32_MAX;
  Interval_ = uint32_t(value);
  Divisor_ = Interval_ < 1 ? 1 : Interval_;
}

void TDXTimer::Loaded() {
  Loaded_ = true;
  if (Enabled_) Start();
}

void TDXTimer::ApplicationActivated() {
  AppActive_ = true;
  if (OnActivate) OnActivate(*this);
  // The first move count after coming back counts from now, not from the last frame.
  if (Running_ && ActiveOnly_) Resume();
}

void TDXTimer::ApplicationDeactivated() {
  AppActive_ = false;
  if (OnDeactivate) OnDeactivate(*this);
  if (Running_ && ActiveOnly_) Suspend();
}

void TDXTimer::Start() {
  Stop();
  if (!ActiveOnly_ || AppActive_) Resume();
  Running_ = true;
}

void TDXTimer::Stop() {
  Suspend();
  Running_ = false;
}

void TDXTimer::Resume() {
  const uint32_t now = Clock_.Milliseconds();
  LastTick_ = now;
  WindowStart_ = now;
  Hooked_ = true;
}

void TDXTimer::Suspend() { Hooked_ = false; }

bool TDXTimer::Idle() {
  if (!Hooked_) return false;
  const uint32_t t = Clock_.Milliseconds();
  const uint32_t elapsed = t - LastTick_;  // wraps with the 32-bit clock
  if (elapsed < Interval_) return true;
  LastTick_ = t;
  uint32_t lag = elapsed / Divisor_;
  if (lag < 1) lag = 1;

  ++WindowTicks_;
  uint32_t window = t - WindowStart_;
  if (window < 1) window = 1;
  if (window >= 1000) {
    FramesPerSecond_ = RoundedRate(WindowTicks_, window);
    WindowTicks_ = 0;
    WindowStart_ = t;
  }
  // A lag beyond int32 only after 24 days without a frame; clamp rather than wrap negative.
  const int32_t lagCount = lag > uint32_t(INT32_MAX) ? INT32_MAX : int32_t(lag);
  if (OnTimer) OnTimer(*this, lagCount);
  return Hooked_;
}

}  // namespace selvira
