#include "Committer.h"

#include <unordered_set>

namespace scores {

namespace {
// Rows per transaction at most: keeps one commit short under a flood.
constexpr size_t kMaxBatch = 2000;
}  // namespace

TCommitter::TCommitter(IScoreStore& store, std::chrono::milliseconds duplicateWindow,
                       std::function<void()> onStored)
    : store_(store), window_(duplicateWindow), onStored_(std::move(onStored)), writer_([this] { Run(); }) {}

TCommitter::~TCommitter() { Stop(); }

void TCommitter::Submit(TNewScore row, std::string key, TDone done) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      pending_.push_back({std::move(row), std::move(key), std::move(done)});
      wake_.notify_one();
      return;
    }
  }
  done(TCommitOutcome::Failed);
}

void TCommitter::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    wake_.notify_one();
  }
  if (writer_.joinable()) writer_.join();
}

void TCommitter::Run() {
  std::vector<TPending> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
      if (pending_.empty()) return;  // stopping, and nothing is left
      if (pending_.size() <= kMaxBatch) {
        batch.swap(pending_);
      } else {
        batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + kMaxBatch));
        pending_.erase(pending_.begin(), pending_.begin() + kMaxBatch);
      }
    }
    StoreBatch(batch);
    batch.clear();
  }
}

bool TCommitter::SeenRecently(const std::string& key, TClock::time_point now) {
  while (!recentOrder_.empty() && now - recentOrder_.front().first > window_) {
    auto it = recent_.find(recentOrder_.front().second);
    if (it != recent_.end() && it->second == recentOrder_.front().first) recent_.erase(it);
    recentOrder_.pop_front();
  }
  auto it = recent_.find(key);
  return it != recent_.end() && now - it->second <= window_;
}

void TCommitter::StoreBatch(std::vector<TPending>& batch) {
  const TClock::time_point now = TClock::now();
  std::vector<TNewScore> rows;
  std::vector<bool> isNew(batch.size(), false);
  std::unordered_set<std::string> inBatch;
  for (size_t i = 0; i < batch.size(); ++i) {
    if (SeenRecently(batch[i].Key, now) || !inBatch.insert(batch[i].Key).second) continue;
    isNew[i] = true;
    rows.push_back(batch[i].Row);
  }
  bool ok = true;
  if (!rows.empty()) {
    try {
      store_.Insert(rows);
    } catch (const std::exception&) {
      ok = false;
    }
  }
  if (ok && !rows.empty()) {
    for (size_t i = 0; i < batch.size(); ++i) {
      if (!isNew[i]) continue;
      recent_[batch[i].Key] = now;
      recentOrder_.emplace_back(now, batch[i].Key);
    }
    if (onStored_) onStored_();
  }
  // A repeat inside this batch shares the fate of the first copy.
  for (size_t i = 0; i < batch.size(); ++i) {
    const TCommitOutcome outcome =
        !ok ? TCommitOutcome::Failed : (isNew[i] ? TCommitOutcome::Stored : TCommitOutcome::Duplicate);
    batch[i].Done(outcome);
  }
}

}  // namespace scores
