/*
 * Keeps the world table in one SQLite file through two connections opened without SQLite's own
 * mutex. writer_ is used for migration and inserts under writeMutex_, and reader_ for queries
 * under readMutex_. The constructor opens the writer, turns on WAL, migrates, and only then opens
 * the reader and loads the salt. TStatement wraps each prepared statement so it is finalized on
 * every path, including thrown errors.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

namespace scores {
namespace {

// Schema steps: entry i brings version i to version i + 1.
const char* const kMigrations[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE scores(id INTEGER PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,"
    " options TEXT NOT NULL, created_at INTEGER NOT NULL, client_hash TEXT NOT NULL);"
    "CREATE INDEX scores_by_rank ON scores(score DESC, id);",
};
static_assert(std::size(kMigrations) == kSchemaVersion);

// A prepared statement, finalized when it goes out of scope.
class TStatement {
 public:
  TStatement(sqlite3* db, const char* sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK)
      throw TStoreError(std::string("sqlite: ") + sqlite3_errmsg(db));
  }
  ~TStatement() { sqlite3_finalize(stmt_); }
  TStatement(const TStatement&) = delete;
  TStatement& operator=(const TStatement&) = delete;
  void Bind(int i, int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  // SQLITE_TRANSIENT makes SQLite copy the text, so v may go away before Step.
  void Bind(int i, const std::string& v) { sqlite3_bind_text(stmt_, i, v.data(), int(v.size()), SQLITE_TRANSIENT); }
  // True while a row is there; throws on error.
  bool Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw TStoreError(std::string("sqlite: ") + sqlite3_errmsg(db_));
  }
  void Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  int64_t Int(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string Text(int col) {
    // The text is fetched before its byte count, so the length is that of the returned UTF-8. The
    // explicit length keeps embedded NUL bytes; a NULL column reads as empty.
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, size_t(sqlite3_column_bytes(stmt_, col))) : std::string();
  }

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    // The message SQLite allocated is copied before sqlite3_free releases it.
    sqlite3_free(error);
    throw TStoreError("sqlite: " + message);
  }
}

sqlite3* OpenConnection(const std::string& path) {
  sqlite3* db = nullptr;
  // NOMUTEX leaves each connection unserialized by SQLite, so the store's mutexes must keep each
  // connection to one thread at a time.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // open_v2 can return a handle even on failure, and that handle must still be closed; only a
    // null handle means memory ran out.
    std::string message = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw TStoreError("sqlite: cannot open " + path + ": " + message);
  }
  // A connection waits up to 10 seconds for a lock held by another connection or process before
  // failing with a busy error.
  sqlite3_busy_timeout(db, 10000);
  return db;
}

int ReadVersion(sqlite3* db) {
  TStatement has(db, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name='meta'");
  has.Step();
  if (has.Int(0) == 0) return 0;
  TStatement q(db, "SELECT value FROM meta WHERE key='schema_version'");
  return q.Step() ? std::stoi(q.Text(0)) : 0;
}

}  // namespace

TSqliteStore::TSqliteStore(const std::string& path) {
  try {
    writer_ = OpenConnection(path);
    // WAL lets readers go on during a commit; FULL syncs the log on every
    // commit, so an acknowledged row survives a crash or power loss.
    Exec(writer_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
    Migrate();
    reader_ = OpenConnection(path);
    TStatement q(reader_, "SELECT value FROM meta WHERE key='salt'");
    if (!q.Step()) throw TStoreError("sqlite: database has no salt");
    salt_ = q.Text(0);
  } catch (...) {
    // sqlite3_close does nothing for a null handle, so a failure before reader_ opens still closes
    // only what was opened.
    sqlite3_close(reader_);
    sqlite3_close(writer_);
    throw;
  }
}

TSqliteStore::~TSqliteStore() {
  sqlite3_close(reader_);
  sqlite3_close(writer_);  // the last connection checkpoints the log
}

void TSqliteStore::Migrate() {
  // IMMEDIATE takes the write lock at once, so two processes opening a new file migrate one after
  // the other. The second waits within the busy timeout and then finds the current version.
  Exec(writer_, "BEGIN IMMEDIATE");
  try {
    const int version = ReadVersion(writer_);
    if (version > kSchemaVersion)
      throw TStoreError("database schema version " + std::to_string(version) + " is newer than this server's " +
                        std::to_string(kSchemaVersion));
    for (int v = version; v < kSchemaVersion; ++v) Exec(writer_, kMigrations[v]);
    if (version == 0) {
      TStatement salt(writer_, "INSERT INTO meta(key, value) VALUES('salt', ?)");
      salt.Bind(1, NewSalt());
      salt.Step();
    }
    Exec(writer_, "INSERT OR REPLACE INTO meta(key, value) VALUES('schema_version', '" +
                      std::to_string(kSchemaVersion) + "')");
    Exec(writer_, "COMMIT");
  } catch (...) {
    // The rollback's own result is ignored so that the original error is the one rethrown.
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void TSqliteStore::Insert(const std::vector<TNewScore>& rows) {
  std::lock_guard lock(writeMutex_);
  // The batch is committed as one transaction, so either all of its rows are stored or none are.
  // An empty batch commits an empty transaction.
  Exec(writer_, "BEGIN IMMEDIATE");
  try {
    TStatement insert(writer_,
                      "INSERT INTO scores(name, score, options, created_at, client_hash) VALUES(?,?,?,?,?)");
    for (const TNewScore& r : rows) {
      insert.Bind(1, r.Name);
      insert.Bind(2, r.Score);
      insert.Bind(3, r.OptionsText);
      insert.Bind(4, r.UnixTime);
      insert.Bind(5, r.ClientHash);
      insert.Step();
      // Reset and clear the bindings so the one prepared statement can be used again for the next
      // row.
      insert.Reset();
    }
    Exec(writer_, "COMMIT");
  } catch (...) {
    sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

std::vector<TScoreRow> TSqliteStore::Top(int64_t limit, int64_t offset) {
  std::lock_guard lock(readMutex_);
  TStatement q(reader_, "SELECT name, score, created_at FROM scores ORDER BY score DESC, id LIMIT ? OFFSET ?");
  q.Bind(1, limit);
  q.Bind(2, offset);
  std::vector<TScoreRow> rows;
  while (q.Step()) rows.push_back({offset + int64_t(rows.size()) + 1, q.Text(0), int32_t(q.Int(1)), q.Int(2)});
  return rows;
}

int64_t TSqliteStore::Count() {
  std::lock_guard lock(readMutex_);
  TStatement q(reader_, "SELECT COUNT(*) FROM scores");
  q.Step();
  return q.Int(0);
}

std::string TSqliteStore::Salt() { return salt_; }

int TSqliteStore::SchemaVersion() {
  std::lock_guard lock(readMutex_);
  return ReadVersion(reader_);
}

}  // namespace scores
