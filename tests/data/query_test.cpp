// TQuery over SQLite: results, lazy fetching, parameters, statements without result set,
// and the notifications that viewers rely on.
#include "SqliteFixture.h"

#include "data/Exceptions.h"
#include "data/TDataSource.h"
#include "data/TQuery.h"
#include "support/MessageThrown.h"

namespace data {
namespace {

using testing::SqliteFixture;

// Each of the three items holds something the tests need. Item 1 has a NULL note. Item 2 has a
// NULL price and NULL data. Item 3 has an empty name, an empty blob and an empty note. The log
// table starts with no rows, so its count shows whether a statement ran.
const char* kRows = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), price REAL, data BLOB, note TEXT);
INSERT INTO items VALUES (1, 'one', 1.5, x'00ff00', NULL);
INSERT INTO items VALUES (2, 'two', NULL, NULL, 'memo ' || char(10) || 'text');
INSERT INTO items VALUES (3, '', 3.0, x'', '');
CREATE TABLE log (entry TEXT);
)sql";

// query_ takes the fresh alias of each test in SetUp; Count reuses that alias.
class QueryTest : public SqliteFixture {
 protected:
  void SetUp() override {
    SqliteFixture::SetUp();
    query_.DatabaseName = MakeDatabase("rows", kRows);
  }

  void SetSql(const QString& sql) {
    query_.SQL.Clear();
    query_.SQL.Add(sql);
  }

  // Counts with a TQuery of its own, so query_'s result and position stay as they were. The table
  // name is pasted into the SQL, and the first field is read as an integer.
  int Count(const QString& table) {
    TQuery count;
    count.DatabaseName = query_.DatabaseName;
    count.SQL.Add("SELECT count(*) FROM " + table);
    count.Open();
    return count.Fields(0)->AsString().toInt();
  }

  TQuery query_;
};

TEST_F(QueryTest, ValuesTypesAndNulls) {
  SetSql("SELECT id, name, price, data, note, id * 2 AS twice, 'x' || name AS label FROM items");
  query_.Open();
  ASSERT_EQ(query_.FieldCount(), 7);
  // The declared VARCHAR(20) gives an ftString of size 20. The computed columns follow their
  // values: id * 2 is an integer and the concatenation is a string.
  const TFieldType types[] = {ftInteger, ftString, ftFloat, ftBlob, ftMemo, ftInteger, ftString};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(query_.Fields(i)->DataType(), types[i]) << i;
  EXPECT_EQ(query_.Fields(1)->Size(), 20);

  // The length 3 is needed: built from a plain char pointer, the byte array would stop at the
  // first zero byte.
  EXPECT_EQ(query_.Fields(3)->AsString(), QByteArray("\x00\xff\x00", 3));
  EXPECT_TRUE(query_.Fields(4)->IsNull());
  EXPECT_EQ(query_.Fields(2)->AsString(), "1.5");
  query_.Next();
  EXPECT_TRUE(query_.Fields(2)->IsNull());
  EXPECT_TRUE(query_.Fields(3)->IsNull());
  EXPECT_EQ(query_.Fields(4)->AsString(), "memo \ntext");
  query_.Next();
  // Empty values are values, not NULLs.
  EXPECT_FALSE(query_.Fields(1)->IsNull());
  EXPECT_FALSE(query_.Fields(3)->IsNull());
  EXPECT_EQ(query_.Fields(3)->AsString(), QByteArray());
  // SaveToStream appends to the bytes already there, so "pre" plus id 3 gives "pre3".
  QByteArray stream("pre");
  query_.Fields(0)->SaveToStream(stream);
  EXPECT_EQ(stream, "pre3");
  EXPECT_FALSE(query_.Eof());
  // A Next past the last row sets Eof but leaves RecNo on the last record, index 2, since records
  // count from zero.
  query_.Next();
  EXPECT_TRUE(query_.Eof());
  EXPECT_EQ(query_.RecNo(), 2);
}

TEST_F(QueryTest, EmptyResultHasFieldsAndNoRecord) {
  SetSql("SELECT * FROM log");
  query_.Open();
  EXPECT_TRUE(query_.Active());
  EXPECT_EQ(query_.FieldCount(), 1);
  EXPECT_TRUE(query_.IsEmpty());
  EXPECT_TRUE(query_.Eof());
  // With no record, RecNo is -1 and every field reads as NULL.
  EXPECT_EQ(query_.RecNo(), -1);
  EXPECT_TRUE(query_.Fields(0)->IsNull());
}

TEST_F(QueryTest, OpenFetchesASmallBatchAndMovesBothWays) {
  SetSql(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
      "SELECT x, 'row ' || x FROM n");
  query_.Open();
  // Open reads only a first batch, between 1 and 100 of the million rows. MoveTo then reads up to
  // its target: index 999999 holds x = 1000000, and at that point all million rows have been
  // fetched.
  EXPECT_GE(query_.FetchedCount(), 1);
  EXPECT_LE(query_.FetchedCount(), 100);
  EXPECT_FALSE(query_.AllFetched());

  query_.MoveTo(999999);
  EXPECT_EQ(query_.RecNo(), 999999);
  EXPECT_EQ(query_.Fields(1)->AsString(), "row 1000000");
  EXPECT_EQ(query_.FetchedCount(), 1000000);

  query_.MoveTo(2000000);  // beyond the end: the last record, and Eof
  EXPECT_EQ(query_.RecNo(), 999999);
  EXPECT_TRUE(query_.Eof());
  EXPECT_TRUE(query_.AllFetched());

  query_.First();
  EXPECT_EQ(query_.RecNo(), 0);
  EXPECT_EQ(query_.Fields(0)->AsString(), "1");
  // MoveBy counts from the current record: from index 0 by 499999 reaches index 499999, where x =
  // 500000.
  query_.MoveBy(499999);
  EXPECT_EQ(query_.Fields(0)->AsString(), "500000");
}

TEST_F(QueryTest, ParametersFailBeforeReachingTheEngine) {
  SetSql("INSERT INTO log VALUES (:entry)");
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { query_.ExecSQL(); }),
            "No value for parameter 'entry'");
  SetSql("DELETE FROM items WHERE name = :n");
  // The missing :n fails Open before the engine runs the DELETE, so all 3 items are still there.
  EXPECT_THROW(query_.Open(), EDatabaseError);
  EXPECT_EQ(Count("items"), 3);
  // A doubled colon is one literal colon; quoted colons are text.
  SetSql("INSERT INTO log VALUES ('a::b' || '::' || ':c')");
  query_.ExecSQL();
  SetSql("SELECT entry FROM log");
  query_.Open();
  EXPECT_EQ(query_.Fields(0)->AsString(), "a::b:::c");
}

TEST_F(QueryTest, ParamCheckOffPassesColonsThrough) {
  // With the check off, ":p" goes to SQLite unchanged.
  query_.ParamCheck = false;
  SetSql("SELECT :p");  // SQLite's own parameter, unbound: NULL
  query_.Open();
  EXPECT_TRUE(query_.Fields(0)->IsNull());
}

TEST_F(QueryTest, OpenOnAStatementWithoutResultFailsBeforeRunningIt) {
  SetSql("INSERT INTO log VALUES ('ran')");
  // Count("log") staying 0 proves that the INSERT never ran, and not that it ran and was then
  // rejected.
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { query_.Open(); }),
            "Error creating cursor handle");
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(Count("log"), 0);
}

TEST_F(QueryTest, ExecSqlRunsStatementsAndDiscardsResults) {
  // Both statements run: 1 row plus the 3 item names gives 4. A SELECT run by ExecSQL leaves the
  // query inactive.
  SetSql("INSERT INTO log VALUES ('a'); INSERT INTO log SELECT name FROM items");
  query_.ExecSQL();
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(Count("log"), 4);
  SetSql("SELECT * FROM items");
  query_.ExecSQL();
  EXPECT_FALSE(query_.Active());
}

TEST_F(QueryTest, SeveralStatementsRunInTurnAndTheLastGivesTheResult) {
  // The earlier statements run first, so the SELECT sees 5 and returns 10. The trailing comment
  // and the empty ";;" statements add nothing, so the later INSERT brings the count to exactly 2.
  SetSql("CREATE TABLE later (a); INSERT INTO later VALUES (5); SELECT a * 2 FROM later; -- end");
  query_.Open();
  EXPECT_EQ(query_.Fields(0)->AsString(), "10");
  SetSql("INSERT INTO later VALUES (6);;");
  query_.ExecSQL();
  EXPECT_EQ(Count("later"), 2);
}

TEST_F(QueryTest, OpenResultOutlivesTheSessionsConnection) {
  SetSql("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 100000) "
         "SELECT x FROM n");
  query_.Open();
  Session::Default().CloseDatabases();
  // Row 50000 lies far past the first batch, so it is read after CloseDatabases. Index 50000 holds
  // x = 50001.
  query_.MoveTo(50000);
  EXPECT_EQ(query_.Fields(0)->AsString(), "50001");
  query_.Close();
}

TEST_F(QueryTest, EngineErrorsCarryTheEnginesMessage) {
  SetSql("SELECT * FROM nothing_here");
  EXPECT_EQ(testsupport::MessageThrownBy<EDBEngineError>([&] { query_.Open(); }),
            "no such table: nothing_here");
  query_.DatabaseName = "NoSuchAlias";
  EXPECT_THROW(query_.Open(), EDatabaseError);
}

TEST_F(QueryTest, ChangingTheStatementCloses) {
  SetSql("SELECT * FROM items");
  query_.Open();
  // Clearing the SQL closes the query and drops its fields.
  query_.SQL.Clear();
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(query_.FieldCount(), 0);
  query_.Close();  // closing a closed query does nothing
  EXPECT_FALSE(query_.Active());
}

TEST_F(QueryTest, DataChangeArrivesInsideTheOperationAndCanFailIt) {
  TDataSource source;
  source.SetDataSet(&query_);
  QStringList seen;
  int opened = 0, closed = 0;
  source.OnOpened = [&] { ++opened; };
  source.OnClosed = [&] { ++closed; };
  // Each notification records the id of the current record, or "empty".
  source.OnDataChange = [&](TField*) {
    seen << (query_.IsEmpty() ? QString("empty") : QString(query_.Fields(0)->AsString()));
  };
  SetSql("SELECT id FROM items");
  query_.Open();
  query_.Next();
  query_.Next();
  query_.Next();  // at the end: no move, no notification
  query_.First();
  EXPECT_EQ(seen, QStringList({"1", "2", "3", "1"}));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 0);
  query_.Close();
  EXPECT_EQ(closed, 1);
  query_.Close();  // closing a closed query says nothing
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(seen.size(), 4);  // closing sends no data change

  // An exception from a viewer passes out of Open with its own message, and the query is left
  // closed.
  source.OnDataChange = [](TField*) { throw EDatabaseError("viewer failed"); };
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { query_.Open(); }),
            "viewer failed");
  EXPECT_FALSE(query_.Active());
}

// Each notification says what happened, in the order it happened: rows arrive before the move
// onto them, and the move before its data change. Rows read before an engine failure are
// announced too, since the dataset keeps them.
TEST_F(QueryTest, SourcesHearWhatHappenedInOrder) {
  TDataSource source;
  source.SetDataSet(&query_);
  QStringList events;
  source.OnOpened = [&] { events << QString("opened with %1").arg(query_.FetchedCount()); };
  source.OnClosed = [&] { events << QString("closed, active %1").arg(query_.Active()); };
  source.OnRowsAppended = [&](std::int64_t first, std::int64_t count) {
    events << QString("rows %1+%2 of %3").arg(first).arg(count).arg(query_.FetchedCount());
  };
  source.OnRecordMoved = [&](std::int64_t from, std::int64_t to) {
    events << QString("moved %1>%2 at %3").arg(from).arg(to).arg(query_.RecNo());
  };
  source.OnDataChange = [&](TField*) { events << "data"; };
  // abs() of the smallest integer overflows: the engine fails on row 4000 of 5000.
  SetSql("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 4999) "
         "SELECT CASE WHEN n = 4000 THEN abs(-9223372036854775807 - 1) ELSE n END AS v FROM s");
  query_.Open();
  const std::int64_t first = query_.FetchedCount();
  ASSERT_GT(first, 0);
  ASSERT_LT(first + 10, 4000);
  // The target lies past the first batch, so more rows are fetched. The asserts check that this
  // fetch stopped short of the failing row.
  query_.MoveTo(first + 10);
  const std::int64_t second = query_.FetchedCount();
  ASSERT_GT(second, first + 10);
  ASSERT_LT(second, 4000);
  query_.MoveBy(-1);
  query_.MoveBy(0);  // no move, no notification
  // Last fails but keeps the rows read before the failure, and they are still announced as
  // appended.
  EXPECT_THROW(query_.Last(), EDBEngineError);
  ASSERT_EQ(query_.FetchedCount(), 4000);
  query_.FetchMore(10);  // the failure ended the result: nothing more arrives
  query_.Close();

  const auto n = [](std::int64_t value) { return QString::number(value); };
  // The first batch arrives inside "opened" with no rows event of its own. Each move is followed
  // by one data change. MoveBy(0) and FetchMore after the failure add nothing. Close reports the
  // query as already inactive and sends no data change.
  EXPECT_EQ(events, QStringList({
                        "opened with " + n(first),
                        "data",
                        "rows " + n(first) + "+" + n(second - first) + " of " + n(second),
                        "moved 0>" + n(first + 10) + " at " + n(first + 10),
                        "data",
                        "moved " + n(first + 10) + ">" + n(first + 9) + " at " + n(first + 9),
                        "data",
                        "rows " + n(second) + "+" + n(4000 - second) + " of 4000",
                        "closed, active 0",
                    }));
}

}  // namespace
}  // namespace data
