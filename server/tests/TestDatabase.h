#pragma once
// A fresh, empty database for one test: a file in a new temporary folder, or
// a new database on the PostgreSQL server named by SELVIRA_TEST_PG_URL
// (dropped again afterwards). The same tests run against both.
#include <unistd.h>

#include <filesystem>
#include <pqxx/pqxx>
#include <string>

#include "ServerProcess.h"

namespace scores::test {

enum class TBackend { Sqlite, Postgres };

inline std::string BackendName(TBackend b) { return b == TBackend::Sqlite ? "Sqlite" : "Postgres"; }

class TTestDatabase {
 public:
  explicit TTestDatabase(TBackend backend) : backend_(backend) {
    static int counter = 0;
    const std::string tag = std::to_string(::getpid()) + "_" + std::to_string(counter++);
    if (backend == TBackend::Sqlite) {
      dir_ = std::filesystem::temp_directory_path() / ("selvira-scores-db-" + tag);
      std::filesystem::create_directories(dir_);
      Database = "sqlite:" + (dir_ / "scores.db").string();
      return;
    }
    const std::string base = PgUrl();
    name_ = "selvira_test_" + tag;
    pqxx::connection admin(base);
    pqxx::nontransaction(admin).exec("CREATE DATABASE " + name_);
    Database = base.substr(0, base.rfind('/') + 1) + name_;
  }
  ~TTestDatabase() {
    if (backend_ == TBackend::Sqlite) {
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
      return;
    }
    try {
      pqxx::connection admin(PgUrl());
      pqxx::nontransaction(admin).exec("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
    }
  }
  std::string Database;  // for --db and OpenStore

 private:
  TBackend backend_;
  std::filesystem::path dir_;
  std::string name_;
};

// Skips the running test when its backend is not there.
#define SKIP_WITHOUT_BACKEND(backend)                                                        \
  if ((backend) == ::scores::test::TBackend::Postgres && ::scores::test::PgUrl().empty()) \
  GTEST_SKIP() << "no PostgreSQL server (set SELVIRA_TEST_PG_URL)"

}  // namespace scores::test
