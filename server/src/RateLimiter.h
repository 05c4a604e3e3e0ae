#pragma once
// A token bucket per client address: `perMinute` tokens a minute flow into a
// bucket of `burst`; each submission takes one, and none left means refused.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace scores {

class TRateLimiter {
 public:
  using TClock = std::chrono::steady_clock;
  // perMinute <= 0 turns the limit off.
  TRateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60.0), burst_(burst) {}
  bool Allow(const std::string& address, TClock::time_point now = TClock::now());

 private:
  struct TBucket {
    double Tokens;
    TClock::time_point Last;
  };
  void ForgetFullBuckets(TClock::time_point now);
  const double perSecond_, burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, TBucket> buckets_;
};

}  // namespace scores
