// The cursor cases both drivers must answer alike: values as stored (NULL is not empty, binary
// values keep their zero bytes, multi-byte text survives), the field types of expression
// columns, empty results, several statements in one text, the engine's own error text, rows in
// the batches asked, and a result closed half read.
#include "EngineFixture.h"

#include "data/Exceptions.h"
#include "data/RowStore.h"

using namespace data;
using pgtest::EngineTest;

namespace {

// Engines word the same fault differently; each case names every engine's text. MariaDB names
// a table with its database, which stands as "<db>" here.
struct ByEngine {
  const char* sqlite;
  const char* postgres;
  const char* mariadb;
};

class CursorContract : public EngineTest {
 protected:
  QString Pick(const ByEngine& texts) const {
    if (!IsMariadb()) return QString::fromUtf8(IsPostgres() ? texts.postgres : texts.sqlite);
    QString text = QString::fromUtf8(texts.mariadb);
    return text.replace("<db>", Scalar("SELECT DATABASE()"));
  }

  QByteArray Scalar(const QByteArray& sql) const {
    auto cursor = connection_->OpenCursor(sql);
    if (!cursor) return "(no result set)";
    RowStore rows(static_cast<int>(cursor->Columns().size()));
    cursor->Fetch(rows, 1);
    return rows.Value(0, 0).toByteArray();
  }

  // The engine's message for running `sql` (through a cursor or as a statement), empty when it
  // did not fail.
  QString FailureOf(const QByteArray& sql, bool viaCursor) {
    try {
      if (viaCursor) {
        connection_->OpenCursor(sql);
      } else {
        connection_->Execute(sql);
      }
    } catch (const EDBEngineError& error) {
      return error.Message;
    }
    return QString();
  }
};

TEST_P(CursorContract, ValuesArriveAsStoredWithTheirTypes) {
  Exec("CREATE TABLE sample (id int, name varchar(10), note text, raw bytea, price numeric(6,2))",
       nullptr,
       "CREATE TABLE sample (id int, name varchar(10), note text, raw blob, price numeric(6,2))");
  Exec("INSERT INTO sample VALUES (1, 'one', NULL, x'00ff410a00', 12.50),"
       " (2, '', 'zwölf € ✓', x'', NULL)",
       "INSERT INTO sample VALUES (1, 'one', NULL, '\\x00ff410a00'::bytea, 12.50),"
       " (2, '', 'zwölf € ✓', ''::bytea, NULL)");
  auto cursor = connection_->OpenCursor("SELECT id, name, note, raw, price FROM sample ORDER BY id");
  ASSERT_NE(cursor, nullptr);
  QList<TFieldType> types;
  for (const FieldDef& column : cursor->Columns()) types << column.DataType;
  EXPECT_EQ(types, QList<TFieldType>({ftInteger, ftString, ftMemo, ftBlob, ftBCD}));
  EXPECT_EQ(cursor->Columns().value(1).Name, "name");
  EXPECT_EQ(cursor->Columns().value(1).Size, 10);

  RowStore rows(5);
  EXPECT_FALSE(cursor->Fetch(rows, 100));
  ASSERT_EQ(rows.RowCount(), 2);
  EXPECT_EQ(rows.Value(0, 0), "1");
  EXPECT_EQ(rows.Value(0, 1), "one");
  EXPECT_TRUE(rows.IsNull(0, 2));
  EXPECT_EQ(rows.Value(0, 3).toByteArray(), QByteArray("\x00\xff\x41\x0a\x00", 5));
  // SQLite keeps a number, not its scale.
  EXPECT_EQ(QString::fromUtf8(rows.Value(0, 4).toByteArray()), Pick({"12.5", "12.50", "12.50"}));
  // Empty values are values: only NULL is NULL.
  EXPECT_FALSE(rows.IsNull(1, 1));
  EXPECT_EQ(rows.Value(1, 1).size(), 0);
  EXPECT_EQ(QString::fromUtf8(rows.Value(1, 2).toByteArray()), QString("zwölf € ✓"));
  EXPECT_FALSE(rows.IsNull(1, 3));
  EXPECT_EQ(rows.Value(1, 3).size(), 0);
  EXPECT_TRUE(rows.IsNull(1, 4));
}

TEST_P(CursorContract, ExpressionColumnsHaveTheirEnginesTypes) {
  struct Column {
    const char* sqlite;
    const char* postgres;
    const char* mariadb;
    TFieldType sqliteType;  // SQLite: the storage class of the first row's value
    TFieldType postgresType;
    TFieldType mariadbType;  // MariaDB: x'01' is a binary string of its length
  };
  const Column columns[] = {
      {"1.25", "1.25", "1.25", ftFloat, ftBCD, ftBCD},
      {"x'01'", "'\\x01'::bytea", "x'01'", ftBlob, ftBlob, ftVarBytes},
      {"NULL", "NULL", "NULL", ftString, ftMemo, ftString},
      {"'a'", "'a'", "'a'", ftString, ftMemo, ftString},
      {"7", "7", "7", ftInteger, ftInteger, ftInteger},
      {"'a' || 'b'", "'a' || 'b'", "concat('a', 'b')", ftString, ftMemo, ftString},
  };
  const auto pick = [this](const auto& sqlite, const auto& postgres, const auto& mariadb) {
    return IsMariadb() ? mariadb : IsPostgres() ? postgres : sqlite;
  };
  QStringList select;
  for (const Column& column : columns)
    select << pick(column.sqlite, column.postgres, column.mariadb);
  auto cursor = connection_->OpenCursor(("SELECT " + select.join(", ")).toUtf8());
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(cursor->Columns().size(), int(std::size(columns)));
  for (int i = 0; i < int(std::size(columns)); ++i) {
    EXPECT_EQ(cursor->Columns()[i].DataType,
              pick(columns[i].sqliteType, columns[i].postgresType, columns[i].mariadbType))
        << select[i].toStdString();
  }
}

TEST_P(CursorContract, EmptyResultHasItsColumnsAndStatementsBeforeItRan) {
  // A statement without a result set is refused before it runs.
  EXPECT_EQ(connection_->OpenCursor("CREATE TABLE made (a int)"), nullptr);
  EXPECT_FALSE(connection_->TableNames().contains("made"));
  Exec("CREATE TABLE made (a int)");

  // Statements before the result set are carried out on the way to it.
  auto cursor = connection_->OpenCursor("INSERT INTO made VALUES (7); SELECT a FROM made WHERE a < 0");
  ASSERT_NE(cursor, nullptr);
  ASSERT_EQ(cursor->Columns().size(), 1);
  EXPECT_EQ(cursor->Columns()[0].Name, "a");
  RowStore rows(1);
  EXPECT_FALSE(cursor->Fetch(rows, 10));
  EXPECT_EQ(rows.RowCount(), 0);
  EXPECT_FALSE(cursor->Fetch(rows, 10));
  EXPECT_EQ(rows.RowCount(), 0);
  EXPECT_EQ(Scalar("SELECT count(*) FROM made"), "1");
}

TEST_P(CursorContract, SeveralStatementsRunInTurnAndTheLastGivesTheResult) {
  struct Case {
    const char* sql;
    QList<QByteArray> firstRow;
  };
  // MariaDB commits at once around CREATE TABLE, which an Open text may hold only last; a
  // temporary table is the session's own and commits nothing.
  const Case cases[] = {
      {"SELECT 1; SELECT 2, 3", {"2", "3"}},
      {"CREATE TABLE later (a int); INSERT INTO later VALUES (5); SELECT a * 2 FROM later; -- end",
       {"10"}},
      {"INSERT INTO later VALUES (6);; SELECT count(*) FROM later", {"2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    QByteArray sql = c.sql;
    if (IsMariadb()) sql.replace("CREATE TABLE", "CREATE TEMPORARY TABLE");
    auto cursor = connection_->OpenCursor(sql);
    ASSERT_NE(cursor, nullptr);
    ASSERT_EQ(cursor->Columns().size(), c.firstRow.size());
    RowStore rows(static_cast<int>(c.firstRow.size()));
    while (cursor->Fetch(rows, 100)) {
    }
    ASSERT_EQ(rows.RowCount(), 1);
    for (int i = 0; i < c.firstRow.size(); ++i) EXPECT_EQ(rows.Value(0, i), c.firstRow[i]);
  }
}

TEST_P(CursorContract, EngineMessagesAndTheConnectionCarriesOn) {
  struct Fault {
    const char* sql;
    ByEngine message;
    bool viaCursor;
  };
  const char* const syntax =
      "You have an error in your SQL syntax; check the manual that corresponds to your MariaDB"
      " server version for the right syntax to use near 'SELEC 1' at line 1";
  const ByEngine missing = {"no such table: nope", "relation \"nope\" does not exist",
                           "Table '<db>.nope' doesn't exist"};
  const Fault faults[] = {
      {"SELEC 1", {"near \"SELEC\": syntax error", "syntax error at or near \"SELEC\"", syntax},
       false},
      {"SELEC 1", {"near \"SELEC\": syntax error", "syntax error at or near \"SELEC\"", syntax},
       true},
      {"SELECT * FROM nope", missing, true},
      {"SELECT * FROM nope", missing, false},
      {"CREATE TABLE made (a int); CREATE TABLE made (a int)",
       {"table made already exists", "relation \"made\" already exists",
        "Table 'made' already exists"},
       false},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(testing::Message() << fault.sql << (fault.viaCursor ? " (cursor)" : ""));
    EXPECT_EQ(FailureOf(fault.sql, fault.viaCursor), Pick(fault.message));
    Exec("DROP TABLE IF EXISTS made");
    EXPECT_EQ(Scalar("SELECT 40 + 2"), "42");
  }
}

TEST_P(CursorContract, FetchHandsOutRowsInTheBatchesAsked) {
  Exec("CREATE TABLE five (g int); INSERT INTO five VALUES (1), (2), (3), (4), (5)");
  auto cursor = connection_->OpenCursor("SELECT g FROM five ORDER BY g");
  RowStore rows(1);
  EXPECT_TRUE(cursor->Fetch(rows, 2));
  EXPECT_EQ(rows.RowCount(), 2);
  EXPECT_TRUE(cursor->Fetch(rows, 2));
  EXPECT_EQ(rows.RowCount(), 4);
  EXPECT_FALSE(cursor->Fetch(rows, 2));
  ASSERT_EQ(rows.RowCount(), 5);
  EXPECT_EQ(rows.Value(4, 0), "5");
  EXPECT_FALSE(cursor->Fetch(rows, 2));
  EXPECT_EQ(rows.RowCount(), 5);
}

TEST_P(CursorContract, ResultClosedHalfReadLetsTheTableBeChangedAndHandsOutNoMore) {
  Exec("CREATE TABLE big AS WITH RECURSIVE n(g) AS"
       " (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 200000) SELECT g FROM n",
       "CREATE TABLE big AS SELECT g FROM generate_series(1, 200000) g",
       "CREATE TABLE big AS SELECT seq AS g FROM seq_1_to_200000");
  // A close that left the result open would keep the table locked; fail instead of waiting.
  if (IsPostgres()) connection_->Execute("SET lock_timeout = '5s'");
  if (IsMariadb()) connection_->Execute("SET SESSION lock_wait_timeout = 5");
  for (int read : {1, 1000, 20000}) {
    SCOPED_TRACE(read);
    auto cursor = connection_->OpenCursor("SELECT g FROM big");
    RowStore rows(1);
    while (rows.RowCount() < read) ASSERT_TRUE(cursor->Fetch(rows, 700));
    const qsizetype kept = rows.RowCount();
    cursor->Close();
    EXPECT_FALSE(cursor->Fetch(rows, 700));
    EXPECT_EQ(rows.RowCount(), kept);
    EXPECT_EQ(rows.Value(kept - 1, 0), QByteArray::number(kept));
    EXPECT_NO_THROW(Exec("ALTER TABLE big ADD COLUMN extra int"));
    Exec("ALTER TABLE big DROP COLUMN extra");
  }
  EXPECT_EQ(Scalar("SELECT count(*) FROM big"), "200000");
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, CursorContract, pgtest::AllEngines(), pgtest::EngineName);

}  // namespace
