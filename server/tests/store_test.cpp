// The storage contract, one table of tests run against SQLite and PostgreSQL.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <set>
#include <thread>

#include "Store.h"
#include "TestDatabase.h"

namespace scores::test {
namespace {

// SetUp skips a backend that cannot run and makes a new TTestDatabase for each test, so every test
// starts from its own database.
class StoreContract : public ::testing::TestWithParam<TBackend> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_BACKEND(GetParam());
    db_ = std::make_unique<TTestDatabase>(GetParam());
  }
  // Each call opens another store on the same database, letting tests reopen it or run two stores
  // at once.
  std::unique_ptr<IScoreStore> Open() { return OpenStore(db_->Database); }
  std::unique_ptr<TTestDatabase> db_;
};

// Only the name, score and time vary between tests; options and hash are fixed text.
TNewScore Row(std::string name, int32_t score, int64_t time = 1765600000) {
  return {std::move(name), score, "opts", time, "hash"};
}

TEST_P(StoreContract, NewDatabaseIsEmptyAtTheCurrentSchema) {
  auto store = Open();
  EXPECT_EQ(store->Count(), 0);
  EXPECT_TRUE(store->Top(100, 0).empty());
  EXPECT_EQ(store->SchemaVersion(), kSchemaVersion);
  // The salt already exists, 32 bytes long, on a database with no rows.
  EXPECT_EQ(store->Salt().size(), 32u);
}

TEST_P(StoreContract, RanksBestFirstEqualScoresInArrivalOrderAndPages) {
  auto store = Open();
  // The two 200s arrive in separate Insert calls, first200 first, and are expected in that order:
  // 900, first200, second200, 10, -5.
  store->Insert({Row("low", 10), Row("first200", 200)});
  store->Insert({Row("top", 900), Row("second200", 200), Row("neg", -5)});
  const std::vector<TScoreRow> all = store->Top(100, 0);
  std::vector<std::string> names;
  for (const TScoreRow& r : all) names.push_back(r.Name);
  EXPECT_EQ(names, (std::vector<std::string>{"top", "first200", "second200", "low", "neg"}));
  EXPECT_EQ(all[0].Rank, 1);
  EXPECT_EQ(all[4].Score, -5);

  // Top(limit, offset): Top(2, 2) skips two rows, giving ranks 3 and 4; an offset of 5, equal to
  // the count, gives nothing.
  const std::vector<TScoreRow> page = store->Top(2, 2);
  ASSERT_EQ(page.size(), 2u);
  EXPECT_EQ(page[0].Name, "second200");
  EXPECT_EQ(page[0].Rank, 3);
  EXPECT_EQ(page[1].Rank, 4);
  EXPECT_TRUE(store->Top(10, 5).empty());
  EXPECT_EQ(store->Count(), 5);
}

TEST_P(StoreContract, TextComesBackByteForByte) {
  auto store = Open();
  const std::vector<std::string> names = {"O'Neil\"", "<script>", "a|b=c", "Пилот Ёж", "x\\y;--", ""};
  std::vector<TNewScore> rows;
  // Scores fall from 100 by one per row, so ranking order equals index order, and each row's time,
  // 42 + i, identifies it.
  for (size_t i = 0; i < names.size(); ++i) rows.push_back(Row(names[i], int32_t(100 - i), 42 + int64_t(i)));
  // The extreme scores go to the first and last rows, keeping that order while checking both int32
  // limits.
  rows[0].Score = std::numeric_limits<int32_t>::max();
  rows.back().Score = std::numeric_limits<int32_t>::min();
  store->Insert(rows);
  const std::vector<TScoreRow> back = store->Top(100, 0);
  ASSERT_EQ(back.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(back[i].Name, names[i]);
    EXPECT_EQ(back[i].UnixTime, 42 + int64_t(i));
  }
  EXPECT_EQ(back.front().Score, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(back.back().Score, std::numeric_limits<int32_t>::min());
}

TEST_P(StoreContract, ReopeningKeepsRowsAndSalt) {
  std::string salt;
  {
    auto store = Open();
    store->Insert({Row("kept", 1)});
    salt = store->Salt();
  }
  auto again = Open();
  EXPECT_EQ(again->Count(), 1);
  EXPECT_EQ(again->Salt(), salt);
  EXPECT_EQ(again->SchemaVersion(), kSchemaVersion);
}

TEST_P(StoreContract, ConcurrentWritersEachRowOnce) {
  // Two stores on one database, as two server instances have.
  auto a = Open();
  auto b = Open();
  constexpr int kBatches = 40, kPerBatch = 10;
  auto write = [&](IScoreStore& s, const std::string& tag) {
    for (int i = 0; i < kBatches; ++i) {
      std::vector<TNewScore> rows;
      // Names are the tag plus a running number, 0 to 399 per writer, so all 800 are distinct; a
      // set as large as the row list shows no row was stored twice.
      for (int k = 0; k < kPerBatch; ++k) rows.push_back(Row(tag + std::to_string(i * kPerBatch + k), i));
      s.Insert(rows);
    }
  };
  std::thread ta([&] { write(*a, "a"); });
  std::thread tb([&] { write(*b, "b"); });
  ta.join();
  tb.join();
  const std::vector<TScoreRow> all = a->Top(10000, 0);
  std::set<std::string> names;
  for (const TScoreRow& r : all) names.insert(r.Name);
  EXPECT_EQ(all.size(), size_t(2 * kBatches * kPerBatch));
  EXPECT_EQ(names.size(), all.size());
}

TEST_P(StoreContract, RefusesADatabaseFromANewerServer) {
  Open();
  // Pretend a newer server migrated this database.
  if (GetParam() == TBackend::Postgres) {
    pqxx::connection c(db_->Database);
    pqxx::work t(c);
    t.exec("UPDATE meta SET value = '999' WHERE key = 'schema_version'");
    t.commit();
  } else {
    sqlite3* raw = nullptr;
    // The first seven characters, the length of the "sqlite:" prefix, are dropped to get the file
    // path for sqlite3_open.
    ASSERT_EQ(sqlite3_open(db_->Database.substr(7).c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, "UPDATE meta SET value='999' WHERE key='schema_version'", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
  }
  // Open on a database whose schema version is above kSchemaVersion must throw rather than use it.
  EXPECT_THROW(Open(), TStoreError);
}

TEST_P(StoreContract, BadDatabaseArgumentsAreRefusedWithAReason) {
  // An unknown scheme, an empty sqlite path and a path in a missing directory each throw
  // TStoreError, once under each backend.
  EXPECT_THROW(OpenStore("mysql://x"), TStoreError);
  EXPECT_THROW(OpenStore("sqlite:"), TStoreError);
  EXPECT_THROW(OpenStore("sqlite:/nonexistent-dir/x/y.db"), TStoreError);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreContract, ::testing::Values(TBackend::Sqlite, TBackend::Postgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace scores::test
