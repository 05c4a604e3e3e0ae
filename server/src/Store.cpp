/*
 * Makes a new salt and picks the store from the prefix of the --db argument.
 */
#include "Store.h"

#include <random>

#include "PgStore.h"
#include "SqliteStore.h"

namespace scores {

std::string NewSalt() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string s;
  // 32 hex digits carry 128 random bits.
  for (int i = 0; i < 32; ++i) s.push_back(hex[rd() % 16]);
  return s;
}

std::unique_ptr<IScoreStore> OpenStore(const std::string& database) {
  // rfind with position 0 tests for a prefix; substr(7) drops the 7 characters of "sqlite:".
  if (database.rfind("sqlite:", 0) == 0) {
    const std::string path = database.substr(7);
    if (path.empty()) throw TStoreError("--db sqlite:PATH needs a file path");
    return std::make_unique<TSqliteStore>(path);
  }
  if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
    return std::make_unique<TPgStore>(database);
  throw TStoreError("unknown database '" + database + "' (use sqlite:PATH or postgresql://...)");
}

}  // namespace scores
