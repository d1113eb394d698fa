// One driver suite, three engines: each case runs against a SQLite temporary file, the
// PostgreSQL test server and the MariaDB test server through the same Connection interface, so
// every driver is held to one table of expectations.
#pragma once

#include "data/Driver.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace pgtest {

enum class Engine { Sqlite, Postgres, Mariadb };

// Every engine, for INSTANTIATE_TEST_SUITE_P.
inline auto AllEngines() {
  return ::testing::Values(Engine::Sqlite, Engine::Postgres, Engine::Mariadb);
}

std::string EngineName(const ::testing::TestParamInfo<Engine>& info);

class EngineTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;

  bool IsPostgres() const { return GetParam() == Engine::Postgres; }
  bool IsMariadb() const { return GetParam() == Engine::Mariadb; }
  bool IsSqlite() const { return GetParam() == Engine::Sqlite; }
  // The statement for this engine: the SQLite text, or its PostgreSQL or MariaDB form where
  // they differ (MariaDB takes the SQLite text unless it has a form of its own).
  void Exec(const char* sqlite, const char* postgres = nullptr, const char* mariadb = nullptr);

  QTemporaryDir dir_;
  std::unique_ptr<data::Connection> connection_;
};

// For PostgreSQL-only suites: a connection to this process's database, emptied of the tables
// and schemas earlier tests of the same run left behind.
class PostgresTest : public ::testing::Test {
 protected:
  void SetUp() override;
  std::unique_ptr<data::Connection> connection_;
};

}  // namespace pgtest
