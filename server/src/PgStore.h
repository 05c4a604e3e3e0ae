#pragma once
// The world table in PostgreSQL, through libpqxx. Several server instances may
// share one database: rows get their ids from a sequence, and the schema is
// migrated under an advisory lock so instances starting together agree.
#include <memory>
#include <mutex>
#include <pqxx/connection>
#include <string>

#include "Store.h"

namespace scores {

class TPgStore final : public IScoreStore {
 public:
  explicit TPgStore(const std::string& url);
  ~TPgStore() override;
  void Insert(const std::vector<TNewScore>& rows) override;
  std::vector<TScoreRow> Top(int64_t limit, int64_t offset) override;
  int64_t Count() override;
  std::string Salt() override;
  int SchemaVersion() override;

 private:
  // One connection per direction, each reopened once if the server dropped it.
  struct TLink {
    std::mutex Mutex;
    std::unique_ptr<pqxx::connection> Conn;
  };
  template <typename Fn>
  auto With(TLink& link, Fn&& fn);
  void Migrate();

  std::string url_;
  TLink writer_, reader_;
  std::string salt_;
};

}  // namespace scores
