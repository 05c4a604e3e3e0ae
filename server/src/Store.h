#pragma once
// Where the world table lives. One interface, two databases: SQLite (a file,
// the default) and PostgreSQL (shared by several server instances). Both keep
// their schema version in the database and bring it up to date when opened.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace scores {

// A submission ready to be stored; text is UTF-8.
struct TNewScore {
  std::string Name;
  int32_t Score = 0;
  std::string OptionsText;
  int64_t UnixTime = 0;
  std::string ClientHash;  // salted hash of the sender's address, never the address
};

// One line of the world table.
struct TScoreRow {
  int64_t Rank = 0;  // 1 for the best
  std::string Name;
  int32_t Score = 0;
  int64_t UnixTime = 0;
};

class TStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every method may be called from any thread. Failures throw TStoreError.
class IScoreStore {
 public:
  virtual ~IScoreStore() = default;
  // All rows in one transaction; they are durable when this returns.
  virtual void Insert(const std::vector<TNewScore>& rows) = 0;
  // Best score first; equal scores in the order they arrived.
  virtual std::vector<TScoreRow> Top(int64_t limit, int64_t offset) = 0;
  virtual int64_t Count() = 0;
  // Random per database, made with the schema: the key of the address hashes.
  virtual std::string Salt() = 0;
  virtual int SchemaVersion() = 0;
};

// The schema version this server writes.
inline constexpr int kSchemaVersion = 1;

// "sqlite:PATH" or "postgresql://..." / "postgres://...". Creates or
// migrates the schema. Throws TStoreError on a bad --db argument or a database it
// cannot open or is newer than this server.
std::unique_ptr<IScoreStore> OpenStore(const std::string& database);

// 32 random hex digits for a new database's salt.
std::string NewSalt();

}  // namespace scores
