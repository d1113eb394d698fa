// Streaming results on the server (values, empty results and the engines' messages are in the
// driver contract): the catalogue readable while a large result is half read, closing that
// result without reading it to its end (and without ending the user's transaction), statements
// no server-side cursor can hold, COPY, and failures that arrive mid-stream.
#include "EngineFixture.h"
#include "PgTestServer.h"

#include "data/Exceptions.h"
#include "data/postgres/PostgresConnection.h"
#include "data/RowStore.h"
#include "support/MessageThrown.h"

#include <gmock/gmock.h>

using namespace data;
using pgtest::PostgresTest;

namespace {

constexpr char kMillion[] = "SELECT nextval('counter') AS n, g, 'row ' || g AS label"
                            " FROM generate_series(1, 1000000) AS g";

QByteArray Scalar(Connection& connection, const QByteArray& sql) {
  auto cursor = connection.OpenCursor(sql);
  RowStore rows(static_cast<int>(cursor->Columns().size()));
  cursor->Fetch(rows, 1);
  return rows.Value(0, 0).toByteArray();
}

// The messages both engines give are held in the driver contract; COPY is the server's alone.
TEST_F(PostgresTest, CopyIsEndedCleanlyOrRefusedAndTheConnectionCarriesOn) {
  struct Fault {
    const char* sql;
    const char* message;  // empty: no fault
  };
  const Fault faults[] = {
      {"COPY (SELECT 1) TO STDOUT", ""},
      {"CREATE TABLE made (a int); COPY made FROM STDIN",
       "COPY from stdin failed: COPY from the client is not supported"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.sql);
    const QString message = testsupport::MessageThrownBy<EDBEngineError>(
        [&] { connection_->Execute(fault.sql); });
    EXPECT_EQ(message, *fault.message ? QString(fault.message) : testsupport::kNothingThrown);
    connection_->Execute("DROP TABLE IF EXISTS made");
    EXPECT_EQ(Scalar(*connection_, "SELECT 40 + 2"), "42");
  }
}

TEST_F(PostgresTest, FailureMidStreamIsRaisedAndTheLinkRecovers) {
  // A server-side cursor in a transaction of its own, and one in the user's transaction.
  for (const char* begin : {"", "BEGIN"}) {
    SCOPED_TRACE(begin);
    if (*begin != '\0') connection_->Execute(begin);
    auto cursor = connection_->OpenCursor("SELECT 10 / (5000 - g) FROM generate_series(1, 10000) g");
    RowStore rows(1);
    EXPECT_EQ(testsupport::MessageThrownBy<EDBEngineError>([&] {
                while (cursor->Fetch(rows, 100)) {
                }
              }),
              "division by zero");
    // Rows before the failure arrived (a cursor hands them out a batch at a time).
    EXPECT_GT(rows.RowCount(), 0);
    EXPECT_LT(rows.RowCount(), 5000);
    EXPECT_FALSE(cursor->Fetch(rows, 100));
    if (*begin != '\0') connection_->Execute("ROLLBACK");
    EXPECT_EQ(Scalar(*connection_, "SELECT 1"), "1");
  }
}

TEST_F(PostgresTest, StatementsNoCursorCanHoldStillStream) {
  connection_->Execute("CREATE TABLE made (a int)");
  struct Case {
    const char* sql;
    int rows;
  };
  const Case cases[] = {
      {"INSERT INTO made SELECT g FROM generate_series(1, 3) g RETURNING a", 3},
      {"SHOW server_version_num", 1},
      {"EXPLAIN SELECT * FROM made", 1},
      {"SELECT 1; SELECT 2, 3", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    auto cursor = connection_->OpenCursor(c.sql);
    ASSERT_NE(cursor, nullptr);
    RowStore rows(static_cast<int>(cursor->Columns().size()));
    while (cursor->Fetch(rows, 100)) {
    }
    EXPECT_GE(rows.RowCount(), c.rows);
  }
  // The INSERT ran once, not once per way of trying it.
  EXPECT_EQ(Scalar(*connection_, "SELECT count(*) FROM made"), "3");
}

TEST_F(PostgresTest, CatalogueReadsWhileAMillionRowsStreamAndCloseStopsTheQuery) {
  connection_->Execute("CREATE SEQUENCE counter; CREATE TABLE other (x int PRIMARY KEY, y text)");
  auto* postgres = dynamic_cast<PostgresConnection*>(connection_.get());
  ASSERT_NE(postgres, nullptr);

  auto cursor = connection_->OpenCursor(kMillion);
  RowStore rows(3);
  EXPECT_TRUE(cursor->Fetch(rows, 1000));
  EXPECT_EQ(rows.Value(999, 1), "1000");

  const TableStructure structure = connection_->ReadStructure("other");
  EXPECT_EQ(structure.DefaultIndexKey, QStringList{"x"});
  EXPECT_TRUE(connection_->TableNames().contains("other"));
  // The server's witness: the stream's link and one more for the catalogue, no third.
  EXPECT_EQ(pgtest::ClientBackendsOn(pgtest::FreshDatabase().Database), 2);

  cursor->Close();
  // Every row the server produced took a number from the sequence: a result read to its end
  // would have taken all million of them.
  EXPECT_LT(Scalar(*connection_, "SELECT last_value FROM counter").toLongLong(), 1000000);
  // The link is free again: no third link for the next statement and stream.
  auto next = connection_->OpenCursor("SELECT 'again'");
  EXPECT_EQ(pgtest::ClientBackendsOn(pgtest::FreshDatabase().Database), 2);
}

TEST_F(PostgresTest, HalfReadStreamThatIsNoCursorEndsAndTheLinkCarriesOn) {
  connection_->Execute("CREATE TABLE made (a int)");
  // A data-changing WITH cannot be a cursor: this query streams in single-row mode, alone and
  // as the last statement of a text. (The server holds such a result whole before it sends
  // the first row, so there is no production left to stop; the close cancels what is left
  // to send.)
  for (const QByteArray& before : {QByteArray(), QByteArray("INSERT INTO made VALUES (1); ")}) {
    SCOPED_TRACE(before.toStdString());
    auto cursor = connection_->OpenCursor(
        before + "WITH w AS (INSERT INTO made VALUES (2) RETURNING a)"
                 " SELECT g FROM generate_series(1, 300000) g");
    RowStore rows(1);
    EXPECT_TRUE(cursor->Fetch(rows, 1000));
    cursor->Close();
    EXPECT_EQ(Scalar(*connection_, "SELECT 40 + 2"), "42");
  }
  // The statements before it in its text were carried out and are kept, as on SQLite.
  EXPECT_EQ(Scalar(*connection_, "SELECT count(*) FROM made WHERE a = 1"), "1");
}

TEST_F(PostgresTest, HalfReadCursorAfterEarlierStatementsEndsWithoutReadingOnAndKeepsThem) {
  connection_->Execute("CREATE SEQUENCE counter; CREATE TABLE made (a int)");
  auto cursor = connection_->OpenCursor(
      "INSERT INTO made VALUES (1); SELECT nextval('counter') FROM generate_series(1, 1000000)");
  RowStore rows(1);
  EXPECT_TRUE(cursor->Fetch(rows, 1000));
  cursor->Close();
  EXPECT_LT(Scalar(*connection_, "SELECT last_value FROM counter").toLongLong(), 1000000);
  EXPECT_EQ(Scalar(*connection_, "SELECT count(*) FROM made"), "1");
}

TEST_F(PostgresTest, ClosingInsideTheUsersTransactionKeepsTheTransaction) {
  connection_->Execute("CREATE SEQUENCE counter; CREATE TABLE kept (a int)");
  connection_->Execute("BEGIN; INSERT INTO kept VALUES (1)");
  auto cursor = connection_->OpenCursor(kMillion);
  RowStore rows(3);
  cursor->Fetch(rows, 10);
  cursor->Close();
  // The read ended without the rest of the rows being produced.
  EXPECT_LT(Scalar(*connection_, "SELECT last_value FROM counter").toLongLong(), 1000000);
  connection_->Execute("INSERT INTO kept VALUES (2); COMMIT");
  EXPECT_EQ(Scalar(*connection_, "SELECT count(*) FROM kept"), "2");
}

TEST_F(PostgresTest, TerminatedBackendMidStreamFailsClearlyAndReconnects) {
  auto cursor = connection_->OpenCursor(
      "SELECT pg_backend_pid(), g FROM generate_series(1, 1000000) AS g");
  RowStore rows(2);
  cursor->Fetch(rows, 1);
  const QByteArray pid = rows.Value(0, 0).toByteArray();

  auto killer = pgtest::Connect(pgtest::FreshDatabase());
  killer->Execute("SELECT pg_terminate_backend(" + pid + ")");
  const QString message = testsupport::MessageThrownBy<EDBEngineError>([&] {
    while (cursor->Fetch(rows, 10000)) {
    }
  });
  // The backend says why when it can; killed while its output is blocked, it just hangs up.
  EXPECT_THAT(message.toStdString(),
              ::testing::AnyOf("terminating connection due to administrator command",
                               ::testing::StartsWith("server closed the connection unexpectedly")));
  cursor.reset();

  // The next statement on the same connection finds a new backend.
  EXPECT_NE(Scalar(*connection_, "SELECT pg_backend_pid()"), pid);
}

}  // namespace

namespace {

TEST_F(PostgresTest, TransactionBegunWhileAResultWasOpenContinuesAfterItCloses) {
  auto cursor = connection_->OpenCursor("SELECT g FROM generate_series(1, 100000) g");
  connection_->Execute("BEGIN; CREATE TABLE pending (a int)");
  cursor->Close();
  connection_->Execute("INSERT INTO pending VALUES (1)");  // sees the uncommitted table
  EXPECT_EQ(Scalar(*connection_, "SELECT count(*) FROM pending"), "1");
  EXPECT_TRUE(connection_->TableNames().contains("pending"));
  // A failure aborts the transaction; the catalogue stays readable until the user ends it.
  EXPECT_THROW(connection_->Execute("INSERT INTO pending VALUES ('not a number')"), EDBEngineError);
  EXPECT_NO_THROW(connection_->TableNames());
  connection_->Execute("ROLLBACK");
  EXPECT_FALSE(connection_->TableNames().contains("pending"));
}

}  // namespace
