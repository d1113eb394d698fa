/*
 * Sets up each test's connection for the engine it is instantiated with, and skips or fails it
 * when that engine has no server. PostgreSQL cases share the process's one database and wipe its
 * schemas before each test. MariaDB cases get a database dropped and made again for each test.
 * SQLite cases get a new file in the fixture's temporary folder.
 */
#include "EngineFixture.h"

#include "MariadbTestServer.h"
#include "PgTestServer.h"

#include "support/SqliteFile.h"

namespace pgtest {

namespace {

// Drops what earlier tests of this process created: a fresh public schema and no others.
constexpr char kResetSql[] =
    "DO $$ DECLARE s text; BEGIN"
    "  FOR s IN SELECT nspname FROM pg_namespace"
    "    WHERE nspname !~ '^pg_' AND nspname NOT IN ('information_schema', 'public') LOOP"
    "    EXECUTE format('DROP SCHEMA %I CASCADE', s);"
    "  END LOOP;"
    "  DROP SCHEMA public CASCADE; CREATE SCHEMA public;"
    "END $$";

// A null connection means no server. The PostgreSQL database is made once per process, so the
// reset is what keeps one test's tables out of the next.
std::unique_ptr<data::Connection> ConnectClean() {
  if (Server().port == 0) return nullptr;
  auto connection = Connect(FreshDatabase());
  connection->Execute(kResetSql);
  return connection;
}

// A true result asks the caller to skip. Binaries present with no port means a start that failed,
// so a failure is added beside the skip instead of the case quietly passing.
bool SkipWithoutServer() {
  if (Server().port != 0) return false;
  if (ServerBinariesPresent()) ADD_FAILURE() << "the PostgreSQL test server did not start";
  return true;
}

bool SkipWithoutMariadb() {
  if (mariadbtest::Server().port != 0) return false;
  if (mariadbtest::ServerBinaryPresent()) ADD_FAILURE() << "the MariaDB test server did not start";
  return true;
}

}  // namespace

// Used as the instantiation's name generator, so cases read as ".../Sqlite" and so on. The
// trailing empty string covers a value outside the enum.
std::string EngineName(const ::testing::TestParamInfo<Engine>& info) {
  switch (info.param) {
    case Engine::Sqlite: return "Sqlite";
    case Engine::Postgres: return "Postgres";
    case Engine::Mariadb: return "Mariadb";
  }
  return "";
}

// A GTEST_SKIP or failed ASSERT here leaves connection_ null and the test body never runs.
void EngineTest::SetUp() {
  if (IsMariadb()) {
    if (SkipWithoutMariadb()) GTEST_SKIP() << "no MariaDB server binary on this machine";
    connection_ = mariadbtest::Connect(mariadbtest::FreshDatabase());
    return;
  }
  if (IsPostgres()) {
    if (SkipWithoutServer()) GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
    connection_ = ConnectClean();
    return;
  }
  const QString path = dir_.filePath("suite.sqlite");
  ASSERT_TRUE(testsupport::MakeSqliteFile(path, ""));
  data::Alias alias;
  alias.Name = "suite";
  alias.Driver = "SQLITE";
  alias.Path = path;
  connection_ = data::ConnectAlias(alias, nullptr);
}

// The fallbacks differ by engine. On MariaDB, Exec("A", "B") runs "A", because MariaDB never takes
// the PostgreSQL form. On PostgreSQL, Exec("A") runs "A".
void EngineTest::Exec(const char* sqlite, const char* postgres, const char* mariadb) {
  if (IsMariadb()) {
    connection_->Execute(mariadb != nullptr ? mariadb : sqlite);
    return;
  }
  connection_->Execute(IsPostgres() && postgres != nullptr ? postgres : sqlite);
}

void PostgresTest::SetUp() {
  if (SkipWithoutServer()) GTEST_SKIP() << "no PostgreSQL server binaries on this machine";
  connection_ = ConnectClean();
}

}  // namespace pgtest
