// A server-side cursor reads ahead: FETCH requests go out before the rows already here are
// handed out. Whatever the reader's steps against those batches, every row arrives once and in
// order, and the link is clean afterwards - read to the end, closed half read, or failed.
#include "EngineFixture.h"
#include "PgTestServer.h"

#include "data/Exceptions.h"
#include "data/RowStore.h"
#include "support/MessageThrown.h"

using namespace data;
using pgtest::PostgresTest;

namespace {

QByteArray Series(int rows) {
  return "SELECT g FROM generate_series(1, " + QByteArray::number(rows) + ") g";
}

QByteArray Scalar(Connection& connection, const QByteArray& sql) {
  auto cursor = connection.OpenCursor(sql);
  RowStore rows(1);
  cursor->Fetch(rows, 1);
  return rows.Value(0, 0).toByteArray();
}

// Row i holds the text of i + 1.
void ExpectCounting(const RowStore& rows, int count) {
  ASSERT_EQ(rows.RowCount(), count);
  for (int i = 0; i < count; ++i) ASSERT_EQ(rows.Value(i, 0), QByteArray::number(i + 1)) << i;
}

// The links the connection holds, as the server counts its client backends on the test's
// database.
int ServerLinks() { return pgtest::ClientBackendsOn(pgtest::FreshDatabase().Database); }

TEST_F(PostgresTest, EveryRowOnceAndInOrderWhateverTheReadersSteps) {
  // Counts around the ends of the first batch, of later batches, and of read-ahead requests.
  const int counts[] = {0,    1,    63,   64,   65,   576,  577,  4160,
                        4161, 4672, 4673, 5696, 5697, 7744, 7745, 12000};
  const int steps[] = {1, 50, 512, 1000, 1000000};
  int links = 0;
  for (int count : counts) {
    for (int step : steps) {
      SCOPED_TRACE(testing::Message() << count << " rows in steps of " << step);
      auto cursor = connection_->OpenCursor(Series(count));
      RowStore rows(1);
      int calls = 0;
      while (cursor->Fetch(rows, step)) ASSERT_LE(++calls, count / step + 1);
      ExpectCounting(rows, count);
      EXPECT_FALSE(cursor->Fetch(rows, step));
      EXPECT_EQ(rows.RowCount(), count);
      if (links == 0) links = ServerLinks();
    }
  }
  // Each ended cursor gave its link back ready for the next statement.
  EXPECT_EQ(Scalar(*connection_, "SELECT 'next'"), "next");
  EXPECT_EQ(ServerLinks(), links);
}

TEST_F(PostgresTest, ClosingAfterReadingFarLeavesTheLinkReady) {
  // A table, not a set-returning function: the server reads it row by row.
  connection_->Execute("CREATE TABLE counting AS " + Series(100000));
  int links = 0;
  for (int wanted : {1, 100, 1000, 5000, 6000, 30000}) {
    SCOPED_TRACE(wanted);
    auto cursor = connection_->OpenCursor("SELECT g FROM counting");
    RowStore rows(1);
    while (rows.RowCount() < wanted) ASSERT_TRUE(cursor->Fetch(rows, 700));
    ExpectCounting(rows, static_cast<int>(rows.RowCount()));
    cursor->Close();
    EXPECT_FALSE(cursor->Fetch(rows, 700));
    // The next statement gets its own answer, not rows the closed cursor had asked for.
    EXPECT_EQ(Scalar(*connection_, "SELECT 'next'"), "next");
    if (links == 0) links = ServerLinks();
  }
  EXPECT_EQ(ServerLinks(), links);
}

TEST_F(PostgresTest, FailureAnywhereInTheReadAheadComesAfterTheRowsBeforeIt) {
  for (int failAt : {65, 600, 4161, 5000, 5697, 7000, 9000}) {
    SCOPED_TRACE(failAt);
    const QByteArray at = QByteArray::number(failAt);
    auto cursor = connection_->OpenCursor("SELECT 10 / (" + at + " - g) FROM generate_series(1, " +
                                          at + " + 5000) g");
    RowStore rows(1);
    EXPECT_EQ(testsupport::MessageThrownBy<EDBEngineError>([&] {
                while (cursor->Fetch(rows, 300)) {
                }
              }),
              "division by zero");
    ASSERT_LT(rows.RowCount(), failAt);
    for (int i = 0; i < rows.RowCount(); ++i)
      ASSERT_EQ(rows.Value(i, 0), QByteArray::number(10 / (failAt - (i + 1)))) << i;
    EXPECT_FALSE(cursor->Fetch(rows, 300));
    EXPECT_EQ(Scalar(*connection_, "SELECT 'next'"), "next");
  }
}

}  // namespace
