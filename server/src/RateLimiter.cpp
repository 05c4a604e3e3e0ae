#include "RateLimiter.h"

#include <algorithm>

namespace scores {

namespace {
// Beyond this many addresses the buckets that have refilled are dropped, so a
// scan from many addresses cannot grow the table without bound.
constexpr size_t kMaxTracked = 100000;

double Refilled(double tokens, double perSecond, double burst, std::chrono::duration<double> elapsed) {
  return std::min(burst, tokens + elapsed.count() * perSecond);
}
}  // namespace

bool TRateLimiter::Allow(const std::string& address, TClock::time_point now) {
  if (perSecond_ <= 0) return true;
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= kMaxTracked) ForgetFullBuckets(now);
  auto [it, added] = buckets_.try_emplace(address, TBucket{burst_, now});
  TBucket& b = it->second;
  b.Tokens = Refilled(b.Tokens, perSecond_, burst_, now - b.Last);
  b.Last = now;
  if (b.Tokens < 1.0 - 1e-9) return false;  // refills add up in steps that round
  b.Tokens -= 1.0;
  return true;
}

void TRateLimiter::ForgetFullBuckets(TClock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    return Refilled(entry.second.Tokens, perSecond_, burst_, now - entry.second.Last) >= burst_;
  });
}

}  // namespace scores
