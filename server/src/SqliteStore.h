#pragma once
// The world table in one SQLite file: WAL journal, every commit synced, one
// connection for writing and one for reading so pages are served while a
// batch commits.
#include <mutex>
#include <string>

#include "Store.h"

struct sqlite3;

namespace scores {

class TSqliteStore final : public IScoreStore {
 public:
  explicit TSqliteStore(const std::string& path);
  ~TSqliteStore() override;
  void Insert(const std::vector<TNewScore>& rows) override;
  std::vector<TScoreRow> Top(int64_t limit, int64_t offset) override;
  int64_t Count() override;
  std::string Salt() override;
  int SchemaVersion() override;

 private:
  void Migrate();
  sqlite3* writer_ = nullptr;
  sqlite3* reader_ = nullptr;
  std::mutex writeMutex_, readMutex_;
  std::string salt_;
};

}  // namespace scores
