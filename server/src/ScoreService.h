#pragma once
// What the server answers, apart from HTTP itself: the game's submission, the
// world page, the JSON list and a fixed health reply. Pages come from a cache
// that every stored batch empties; a short lifetime also picks up rows that
// other instances sharing the database wrote.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Committer.h"
#include "RateLimiter.h"
#include "Store.h"

namespace scores {

struct TServiceOptions {
  double SubmissionsPerMinute = 10;  // <= 0: no limit
  double SubmissionBurst = 5;
  std::chrono::milliseconds DuplicateWindow{60000};
  std::chrono::milliseconds CacheLifetime{2000};
  int64_t PageSize = 100;
};

struct TReply {
  int Status = 200;
  std::string ContentType = "text/plain; charset=utf-8";
  std::shared_ptr<const std::string> Body;
};

class TScoreService {
 public:
  using TRespond = std::function<void(TReply)>;
  TScoreService(IScoreStore& store, const TServiceOptions& options);
  ~TScoreService();

  // `target` is the request target ("/path?query"). `respond` is called once,
  // maybe on another thread (a submission answers when its row is durable).
  void Handle(const std::string& target, const std::string& clientAddress, TRespond respond);
  // Stores what is waiting and refuses further submissions.
  void Stop();

 private:
  void Submit(const std::string& code, const std::string& clientAddress, TRespond& respond);
  TReply CachedPage(const std::string& key, const std::function<std::string()>& render, const char* type);

  IScoreStore& store_;
  const TServiceOptions options_;
  const std::string salt_;
  TRateLimiter limiter_;
  std::atomic<uint64_t> generation_{0};
  struct TCached {
    uint64_t Generation;
    std::chrono::steady_clock::time_point Made;
    std::shared_ptr<const std::string> Body;
  };
  std::mutex cacheMutex_;
  std::map<std::string, TCached> cache_;
  TCommitter committer_;  // last: its writer thread uses the members above
};

// The query of a target split into its keys and values, "%xx" and "+" decoded.
std::multimap<std::string, std::string> ParseQuery(std::string_view query);

}  // namespace scores
