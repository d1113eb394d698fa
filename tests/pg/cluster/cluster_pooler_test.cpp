// Through PgBouncer in transaction pooling mode: a server connection serves one transaction and
// then another client's, so nothing may live in a session beyond its transaction (no named
// prepared statement, no cursor outside BEGIN ... COMMIT, no setting from the login). The
// pooler spreads consecutive transactions over its server connections (round robin), so each
// operation runs several times to meet different ones.
#include "ClusterTest.h"

#include "data/postgres/PostgresDriver.h"

#include <libpq-fe.h>

namespace {

using namespace clustertest;

class Pooler : public ClusterTest {
 protected:
  void SetUp() override {
    ClusterTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    database = FreshDatabase();
    OnPrimary(Cluster(), R"sql(
      DROP TABLE IF EXISTS pooled, "Pooled ""Ärger""";
      CREATE TABLE pooled (id integer PRIMARY KEY, label varchar(40) NOT NULL, blob bytea);
      CREATE INDEX pooled_label ON pooled (label DESC) WHERE id > 100;
      CREATE TABLE "Pooled ""Ärger""" (n bigint);
      INSERT INTO pooled SELECT g, 'row ' || g, decode('005c' || lpad(to_hex(g % 256), 2, '0'), 'hex')
        FROM generate_series(1, 30000) g;
    )sql", database);
    const data::Alias alias = ClusterAlias(Cluster(), "pooled", Cluster().host,
                                           QString::number(Cluster().poolerPort), database);
    pooled = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
  }

  // Reads the result to its end (past the point where the cursor starts reading ahead) and
  // returns the number of rows and the sum of the first column.
  static std::pair<std::int64_t, std::int64_t> ReadAll(data::Connection& connection,
                                                       const QByteArray& sql) {
    auto cursor = connection.OpenCursor(sql);
    data::RowStore rows(static_cast<int>(cursor->Columns().size()));
    while (cursor->Fetch(rows, 700)) {
    }
    std::int64_t sum = 0;
    for (std::int64_t row = 0; row < rows.RowCount(); ++row)
      sum += rows.Value(row, 0).toByteArray().toLongLong();
    return {rows.RowCount(), sum};
  }

  QString database;
  std::unique_ptr<data::Connection> pooled;
};

TEST_F(Pooler, CursorPathReadAheadAndEarlyCloseMeetEveryServerConnection) {
  for (int round = 0; round < 4; ++round) {
    // Whole reads through the server cursor, reading ahead once past a few batches.
    EXPECT_EQ(ReadAll(*pooled, "SELECT id, label FROM pooled"),
              std::make_pair(std::int64_t{30000}, std::int64_t{30000} * 30001 / 2));
    // Closed after a screenful, and after read-ahead requests are on their way.
    for (int rows : {100, 9000}) {
      auto cursor = pooled->OpenCursor("SELECT id, label, blob FROM pooled ORDER BY id");
      data::RowStore some(3);
      for (int read = 0; read < rows; read += 100) cursor->Fetch(some, 100);
      EXPECT_EQ(some.RowCount(), rows);
      EXPECT_EQ(some.Value(rows - 1, 2).toByteArray(),
                QByteArray("\x00\x5c", 2) + char(rows % 256));
      cursor->Close();
    }
  }
  // No server connection of the pool holds a named prepared statement of ours.
  for (int round = 0; round < 6; ++round)
    EXPECT_EQ(Scalar(*pooled, "SELECT count(*) FROM pg_catalog.pg_prepared_statements"), "0");
}

// A query with a data-changing WITH cannot be a cursor: it streams row by row, alone or as the
// last statement of a text.
TEST_F(Pooler, StreamingPathAndItsEarlyClose) {
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(ReadAll(*pooled, "DO $$BEGIN END$$; WITH w AS (DELETE FROM pooled WHERE false"
                               " RETURNING id) SELECT id FROM pooled"),
              std::make_pair(std::int64_t{30000}, std::int64_t{30000} * 30001 / 2));
    // A half-read stream is cancelled; the pooler hands the cancel to the right server.
    auto cursor = pooled->OpenCursor(
        "WITH w AS (DELETE FROM pooled WHERE false RETURNING id)"
        " SELECT g FROM generate_series(1, 300000) g");
    data::RowStore some(1);
    cursor->Fetch(some, 10);
    cursor->Close();
    EXPECT_EQ(Scalar(*pooled, "SELECT 1"), "1");
  }
  // In the user's own transaction the rows stream inside it; the transaction holds its server.
  pooled->Execute("BEGIN");
  pooled->Execute("CREATE TEMPORARY TABLE mine ON COMMIT DROP AS SELECT 7 AS n");
  EXPECT_EQ(ReadAll(*pooled, "SELECT n FROM mine"), std::make_pair(std::int64_t{1}, std::int64_t{7}));
  auto cursor = pooled->OpenCursor("SELECT id FROM pooled");
  data::RowStore some(1);
  cursor->Fetch(some, 10);
  cursor->Close();
  EXPECT_EQ(Scalar(*pooled, "SELECT n FROM mine"), "7");
  pooled->Execute("COMMIT");
}

// Whether a text yields a result set is asked before anything runs (prepare and describe):
// both messages must reach one server connection, or the describe finds no statement.
TEST_F(Pooler, ResultSetCheckRunsNothingOnEveryServerConnection) {
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(pooled->OpenCursor("INSERT INTO pooled VALUES (-1, 'never', NULL)"), nullptr);
    EXPECT_EQ(pooled->OpenCursor("UPDATE pooled SET label = 'x'; DELETE FROM pooled"), nullptr);
    EXPECT_EQ(ReadAll(*pooled, "SELECT id FROM pooled WHERE id <= 3"),
              std::make_pair(std::int64_t{3}, std::int64_t{6}));
  }
  EXPECT_EQ(Scalar(*pooled, "SELECT count(*) FROM pooled WHERE id < 0 OR label = 'x'"), "0");
  EXPECT_EQ(Scalar(*pooled, "SELECT count(*) FROM pooled"), "30000");
}

// The earlier statements of a text, the check of its last and that one's first rows share one
// transaction, and so one server connection: an Open that fails half-way leaves the database
// as it was through the pooler too.
TEST_F(Pooler, OpenThatFailsHalfWayLeavesTheDatabaseAsItWas) {
  for (int round = 0; round < 4; ++round) {
    for (const char* sql :
         {"INSERT INTO pooled VALUES (-1, 'early', NULL); INSERT INTO pooled VALUES (-2, NULL,"
          " NULL); SELECT id FROM pooled",
          "INSERT INTO pooled VALUES (-1, 'early', NULL);"
          " SELECT abs(-9223372036854775807 - id) FROM pooled WHERE id = 1",
          "CREATE TABLE made (a int); INSERT INTO made VALUES (1);"
          " SELECT abs(-9223372036854775807 - a) FROM made",
          "INSERT INTO pooled VALUES (-1, 'early', NULL); SELECT * FROM nowhere"}) {
      EXPECT_THROW(pooled->OpenCursor(sql), data::EDBEngineError) << sql;
    }
    EXPECT_THROW(pooled->OpenCursor("INSERT INTO pooled VALUES (-1, 'early', NULL); COMMIT;"
                                    " SELECT 1"),
                 data::EDatabaseError);
  }
  EXPECT_EQ(Scalar(*pooled, "SELECT count(*) FROM pooled WHERE id < 0"), "0");
  EXPECT_EQ(Scalar(*pooled, "SELECT count(*) FROM pg_catalog.pg_tables WHERE tablename = 'made'"),
            "0");
  // A text that opens keeps its earlier statements.
  EXPECT_EQ(ReadAll(*pooled, "INSERT INTO pooled VALUES (-3, 'kept', NULL);"
                             " SELECT id FROM pooled WHERE id < 0"),
            std::make_pair(std::int64_t{1}, std::int64_t{-3}));
  EXPECT_EQ(Scalar(*pooled, "SELECT count(*) FROM pooled WHERE id < 0"), "1");
}

TEST_F(Pooler, TableDetailsWhileAResultIsOpen) {
  // A half-read result keeps its transaction (and the server connection under it); table
  // details go through another link, which the pooler serves from another server connection.
  auto cursor = pooled->OpenCursor("SELECT id FROM pooled");
  data::RowStore some(1);
  cursor->Fetch(some, 10);
  for (int round = 0; round < 4; ++round) {
    EXPECT_EQ(pooled->TableNames(), QStringList({"pooled", "Pooled \"Ärger\""}));
    const data::TableStructure table = pooled->ReadStructure("pooled");
    ASSERT_EQ(table.Fields.size(), 3);
    EXPECT_EQ(table.Fields[1].Size, 40);
    EXPECT_EQ(table.DefaultIndexKey, QStringList{"id"});
    ASSERT_EQ(table.Indexes.size(), 2);
    EXPECT_EQ(table.Indexes[1].Condition, "id > 100");
    EXPECT_EQ(pooled->ReadIndexes("Pooled \"Ärger\"").size(), 0);
  }
  cursor->Fetch(some, 10);
  EXPECT_EQ(some.Value(19, 0).toByteArray(), "20");
}

// Binary values come in either output form: a login option that would fix the form is what a
// pooler refuses, so the driver sends none and reads what the server sends.
TEST_F(Pooler, BinaryValuesInTheServersEscapeOutputForm) {
  OnPrimary(Cluster(), QString("ALTER DATABASE %1 SET bytea_output = 'escape'").arg(database).toUtf8());
  const data::Alias alias = ClusterAlias(Cluster(), "escape", Cluster().host,
                                         QString::number(Cluster().primaryPort), database);
  auto connection = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
  EXPECT_EQ(Scalar(*connection, "SHOW bytea_output"), "escape");
  for (const char* sql : {"SELECT decode('00005c017f80ff6127225c5c783030', 'hex')",
                          "DO $$BEGIN END$$; SELECT decode('00005c017f80ff6127225c5c783030', 'hex')"}) {
    auto cursor = connection->OpenCursor(sql);
    data::RowStore rows(1);
    cursor->Fetch(rows, 1);
    EXPECT_EQ(rows.Value(0, 0).toByteArray().toHex(), "00005c017f80ff6127225c5c783030") << sql;
  }
  OnPrimary(Cluster(), QString("ALTER DATABASE %1 RESET bytea_output").arg(database).toUtf8());
}

// The alias's statement time-out goes with each statement of the program, inside its own
// transaction: every server connection of the pool cuts the program's statements, and a plain
// client of the same pool keeps the server's default on every one of them.
TEST_F(Pooler, StatementTimeOutCutsTheProgramsStatementsAndNoOneElses) {
  data::Alias alias = ClusterAlias(Cluster(), "limited", Cluster().host,
                                   QString::number(Cluster().poolerPort), database);
  alias.StatementTimeout = 1;
  auto limited = data::ConnectPostgres(alias, PasswordPrompt(Cluster()));
  const std::string cut = "canceling statement due to statement timeout";
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Failure([&] { limited->Execute("SELECT pg_sleep(3)"); }), cut) << round;
    // The server cursor, and a text of several statements that streams.
    EXPECT_EQ(Failure([&] { Scalar(*limited, "SELECT pg_sleep(3)"); }), cut) << round;
    EXPECT_EQ(Failure([&] { Scalar(*limited, "DO $$BEGIN END$$; SELECT pg_sleep(3)"); }), cut)
        << round;
    EXPECT_EQ(Scalar(*limited, "SELECT 7"), "7");
  }
  // VACUUM refuses a transaction block; it runs, without the limit.
  EXPECT_EQ(Failure([&] { limited->Execute("VACUUM pooled"); }), "succeeded");

  const QByteArray port = QByteArray::number(Cluster().poolerPort), user = Cluster().user.toUtf8(),
                   password = Cluster().password.toUtf8(), db = database.toUtf8();
  const char* keywords[] = {"host", "port", "dbname", "user", "password", "sslmode", nullptr};
  const char* values[] = {"127.0.0.1", port.constData(), db.constData(), user.constData(),
                          password.constData(), "disable", nullptr};
  PGconn* plain = PQconnectdbParams(keywords, values, 0);
  ASSERT_EQ(PQstatus(plain), CONNECTION_OK) << PQerrorMessage(plain);
  for (int round = 0; round < 10; ++round) {
    PGresult* shown = PQexec(plain, "SHOW statement_timeout");
    EXPECT_STREQ(PQgetvalue(shown, 0, 0), "0") << round;
    PQclear(shown);
  }
  PQfinish(plain);
}

}  // namespace
