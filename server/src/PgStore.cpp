/*
 * Keeps the world table in PostgreSQL through two connections, one for writes and one for reads,
 * each used only inside With under its own mutex. With opens a connection when none is open and
 * retries once after a dropped link. The constructor first migrates the schema under a
 * transaction-scoped advisory lock and then reads the salt, so every later call sees a complete
 * schema.
 */
#include "PgStore.h"

#include <pqxx/pqxx>

namespace scores {
namespace {

// Schema steps: entry i brings version i to version i + 1.
const char* const kMigrations[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);"
    "CREATE TABLE scores(id BIGSERIAL PRIMARY KEY, name TEXT NOT NULL, score INTEGER NOT NULL,"
    " options TEXT NOT NULL, created_at BIGINT NOT NULL, client_hash TEXT NOT NULL);"
    "CREATE INDEX scores_by_rank ON scores(score DESC, id);",
};
// Adding a schema step without raising kSchemaVersion, or the reverse, fails to compile.
static_assert(std::size(kMigrations) == kSchemaVersion);

// Any number: the advisory lock that serializes migrations across instances.
constexpr int64_t kMigrationLock = 0x5e1f1a;

int ReadVersion(pqxx::transaction_base& t) {
  // to_regclass yields NULL when no table of that name exists, so a fresh database reads as
  // version 0 without an error.
  if (t.exec1("SELECT to_regclass('meta') IS NOT NULL")[0].as<bool>() == false) return 0;
  pqxx::result r = t.exec("SELECT value FROM meta WHERE key = 'schema_version'");
  // A non-numeric stored value makes std::stoi throw, and With reports that as a TStoreError.
  return r.empty() ? 0 : std::stoi(r[0][0].as<std::string>());
}

}  // namespace

template <typename Fn>
auto TPgStore::With(TLink& link, Fn&& fn) {
  std::lock_guard lock(link.Mutex);
  // A dropped connection on the first attempt resets the link and runs fn again on a new
  // connection; a second drop throws. The server aborts a transaction whose connection is lost
  // before commit, so the retry starts from nothing.
  for (int attempt = 0;; ++attempt) {
    try {
      if (!link.Conn || !link.Conn->is_open()) link.Conn = std::make_unique<pqxx::connection>(url_);
      return fn(*link.Conn);
    } catch (const pqxx::broken_connection& e) {
      link.Conn.reset();
      // Any other std::exception, including a TStoreError thrown inside fn, is rethrown as a
      // TStoreError with the "postgresql: " prefix.
      if (attempt > 0) throw TStoreError(std::string("postgresql: ") + e.what());
    } catch (const pqxx::in_doubt_error& e) {
      // The commit's outcome is unknown: not acknowledged, and not retried here.
      link.Conn.reset();
      throw TStoreError(std::string("postgresql: ") + e.what());
    } catch (const std::exception& e) {
      throw TStoreError(std::string("postgresql: ") + e.what());
    }
  }
}

TPgStore::TPgStore(const std::string& url) : url_(url) {
  Migrate();
  salt_ = With(reader_, [](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    return t.exec1("SELECT value FROM meta WHERE key = 'salt'")[0].as<std::string>();
  });
}

TPgStore::~TPgStore() = default;

void TPgStore::Migrate() {
  With(writer_, [](pqxx::connection& c) {
    pqxx::work t(c);
    // The lock is held until this transaction ends. A second instance starting at the same time
    // waits here, then reads version 1 and runs no step.
    t.exec_params("SELECT pg_advisory_xact_lock($1)", kMigrationLock);
    const int version = ReadVersion(t);
    if (version > kSchemaVersion)
      throw TStoreError("database schema version " + std::to_string(version) + " is newer than this server's " +
                        std::to_string(kSchemaVersion));
    for (int v = version; v < kSchemaVersion; ++v) t.exec(kMigrations[v]);
    // The salt is created in the same transaction as the tables, so a database never has tables
    // without a salt.
    if (version == 0) t.exec_params("INSERT INTO meta(key, value) VALUES('salt', $1)", NewSalt());
    t.exec_params(
        "INSERT INTO meta(key, value) VALUES('schema_version', $1) "
        "ON CONFLICT (key) DO UPDATE SET value = EXCLUDED.value",
        std::to_string(kSchemaVersion));
    t.commit();
    return 0;
  });
}

void TPgStore::Insert(const std::vector<TNewScore>& rows) {
  if (rows.empty()) return;
  With(writer_, [&](pqxx::connection& c) {
    pqxx::work t(c);
    // One statement for the whole batch: one round trip, one commit.
    std::string sql = "INSERT INTO scores(name, score, options, created_at, client_hash) VALUES ";
    for (size_t i = 0; i < rows.size(); ++i) {
      const TNewScore& r = rows[i];
      if (i) sql += ',';
      // t.quote escapes each text value for SQL, so names with quotes or backslashes go in as
      // plain data.
      sql += '(' + t.quote(r.Name) + ',' + std::to_string(r.Score) + ',' + t.quote(r.OptionsText) + ',' +
             std::to_string(r.UnixTime) + ',' + t.quote(r.ClientHash) + ')';
    }
    t.exec0(sql);
    t.commit();
    return 0;
  });
}

std::vector<TScoreRow> TPgStore::Top(int64_t limit, int64_t offset) {
  return With(reader_, [&](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    pqxx::result r = t.exec_params(
        "SELECT name, score, created_at FROM scores ORDER BY score DESC, id LIMIT $1 OFFSET $2", limit, offset);
    std::vector<TScoreRow> rows;
    rows.reserve(r.size());
    for (const auto& row : r)
      rows.push_back({offset + int64_t(rows.size()) + 1, row[0].as<std::string>(), row[1].as<int32_t>(),
                      row[2].as<int64_t>()});
    return rows;
  });
}

int64_t TPgStore::Count() {
  return With(reader_, [](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    return t.exec1("SELECT COUNT(*) FROM scores")[0].as<int64_t>();
  });
}

std::string TPgStore::Salt() { return salt_; }

int TPgStore::SchemaVersion() {
  return With(reader_, [](pqxx::connection& c) {
    pqxx::read_transaction t(c);
    return ReadVersion(t);
  });
}

}  // namespace scores
