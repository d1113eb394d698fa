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

const char* kRows = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(20), price REAL, data BLOB, note TEXT);
INSERT INTO items VALUES (1, 'one', 1.5, x'00ff00', NULL);
INSERT INTO items VALUES (2, 'two', NULL, NULL, 'memo ' || char(10) || 'text');
INSERT INTO items VALUES (3, '', 3.0, x'', '');
CREATE TABLE log (entry TEXT);
)sql";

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
  const TFieldType types[] = {ftInteger, ftString, ftFloat, ftBlob, ftMemo, ftInteger, ftString};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(query_.Fields(i)->DataType(), types[i]) << i;
  EXPECT_EQ(query_.Fields(1)->Size(), 20);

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
  QByteArray stream("pre");
  query_.Fields(0)->SaveToStream(stream);
  EXPECT_EQ(stream, "pre3");
  EXPECT_FALSE(query_.Eof());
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
  EXPECT_EQ(query_.RecNo(), -1);
  EXPECT_TRUE(query_.Fields(0)->IsNull());
}

TEST_F(QueryTest, OpenFetchesASmallBatchAndMovesBothWays) {
  SetSql(
      "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 1000000) "
      "SELECT x, 'row ' || x FROM n");
  query_.Open();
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
  query_.MoveBy(499999);
  EXPECT_EQ(query_.Fields(0)->AsString(), "500000");
}

TEST_F(QueryTest, ParametersFailBeforeReachingTheEngine) {
  SetSql("INSERT INTO log VALUES (:entry)");
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { query_.ExecSQL(); }),
            "No value for parameter 'entry'");
  SetSql("DELETE FROM items WHERE name = :n");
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
  query_.ParamCheck = false;
  SetSql("SELECT :p");  // SQLite's own parameter, unbound: NULL
  query_.Open();
  EXPECT_TRUE(query_.Fields(0)->IsNull());
}

TEST_F(QueryTest, OpenOnAStatementWithoutResultFailsBeforeRunningIt) {
  SetSql("INSERT INTO log VALUES ('ran')");
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { query_.Open(); }),
            "Error creating cursor handle");
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(Count("log"), 0);
}

TEST_F(QueryTest, ExecSqlRunsStatementsAndDiscardsResults) {
  SetSql("INSERT INTO log VALUES ('a'); INSERT INTO log SELECT name FROM items");
  query_.ExecSQL();
  EXPECT_FALSE(query_.Active());
  EXPECT_EQ(Count("log"), 4);
  SetSql("SELECT * FROM items");
  query_.ExecSQL();
  EXPECT_FALSE(query_.Active());
}

TEST_F(QueryTest, SeveralStatementsRunInTurnAndTheLastGivesTheResult) {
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
  int stateChanges = 0;
  source.OnStateChange = [&] { ++stateChanges; };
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
  EXPECT_GE(stateChanges, 1);
  const int beforeClose = stateChanges;
  query_.Close();
  EXPECT_EQ(stateChanges, beforeClose + 1);
  EXPECT_EQ(seen.size(), 4);  // closing sends no data change

  source.OnDataChange = [](TField*) { throw EDatabaseError("viewer failed"); };
  EXPECT_EQ(testsupport::MessageThrownBy<EDatabaseError>([&] { query_.Open(); }),
            "viewer failed");
  EXPECT_FALSE(query_.Active());
}

}  // namespace
}  // namespace data
