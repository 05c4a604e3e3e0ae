#pragma once
// Group commit: submissions from every connection wait together, and one
// writer thread stores all that are waiting in one transaction. Each sender is
// told the outcome only after that transaction is durable, so the rate of
// durable submissions is not bound by the rate of disk syncs.
//
// The same submission (same address, same code) arriving again within the
// duplicate window is stored once; the repeat is told it is a duplicate.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Store.h"

namespace scores {

enum class TCommitOutcome { Stored, Duplicate, Failed };

class TCommitter {
 public:
  using TDone = std::function<void(TCommitOutcome)>;
  // `onStored` runs on the writer thread after each batch that stored rows.
  TCommitter(IScoreStore& store, std::chrono::milliseconds duplicateWindow, std::function<void()> onStored);
  ~TCommitter();  // stores what is waiting, then stops

  // `key` identifies the submission for the duplicate check. `done` runs on the writer thread.
  void Submit(TNewScore row, std::string key, TDone done);
  // Stores everything waiting and stops the writer; later submissions fail.
  void Stop();

 private:
  struct TPending {
    TNewScore Row;
    std::string Key;
    TDone Done;
  };
  using TClock = std::chrono::steady_clock;
  void Run();
  void StoreBatch(std::vector<TPending>& batch);
  bool SeenRecently(const std::string& key, TClock::time_point now);

  IScoreStore& store_;
  const std::chrono::milliseconds window_;
  const std::function<void()> onStored_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<TPending> pending_;
  bool stopping_ = false;
  // Keys stored within the window, oldest first (writer thread only).
  std::unordered_map<std::string, TClock::time_point> recent_;
  std::deque<std::pair<TClock::time_point, std::string>> recentOrder_;
  std::thread writer_;
};

}  // namespace scores
