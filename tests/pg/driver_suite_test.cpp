// The cases both drivers must answer alike: declared types onto field types, index definitions
// with each option the structure report shows, and opening a text whose last statement yields
// no result set (nothing of it is carried out).
#include "EngineFixture.h"

#include "data/Exceptions.h"
#include "data/RowStore.h"

using namespace data;
using pgtest::Engine;
using pgtest::EngineTest;

namespace {

struct ColumnCase {
  const char* declared;  // valid on SQLite and PostgreSQL
  TFieldType type;
  int size;
  // MariaDB's name for the same type where it has another; "" where it has none.
  const char* mariadb = nullptr;
};

const ColumnCase kColumns[] = {
    {"VARCHAR(30)", ftString, 30},   {"CHAR(5)", ftString, 5},
    {"TEXT", ftMemo, 0},             {"SMALLINT", ftSmallint, 0},
    {"INT2", ftSmallint, 0},         {"INTEGER", ftInteger, 0},
    {"INT4", ftInteger, 0},          {"BIGINT", ftBCD, 0},
    {"INT8", ftBCD, 0},              {"BOOLEAN", ftBoolean, 0},
    {"REAL", ftFloat, 0},            {"DOUBLE PRECISION", ftFloat, 0},
    {"FLOAT8", ftFloat, 0},          {"NUMERIC(10,2)", ftBCD, 2},
    {"DECIMAL(12,4)", ftBCD, 4},     {"MONEY", ftCurrency, 0, ""},
    {"DATE", ftDate, 0},             {"TIME", ftTime, 0},
    {"TIMESTAMP", ftDateTime, 0},    {"TIMESTAMPTZ", ftDateTime, 0, "DATETIME"},
    {"BYTEA", ftBlob, 0, "LONGBLOB"}, {"JSON", ftMemo, 0},
    {"JSONB", ftMemo, 0, "MEDIUMTEXT"}, {"XML", ftMemo, 0, "TINYTEXT"},
};

TEST_P(EngineTest, DeclaredTypesMapAlikeWithSizesAndNotNull) {
  QStringList columns;
  QList<const ColumnCase*> declared;  // the cases this engine can declare, in column order
  for (const ColumnCase& c : kColumns) {
    const char* type = IsMariadb() && c.mariadb ? c.mariadb : c.declared;
    if (*type == '\0') continue;
    const int i = int(declared.size());
    columns << QString("c%1 %2%3").arg(i).arg(type).arg(i % 2 ? " NOT NULL" : "");
    declared << &c;
  }
  Exec(("CREATE TABLE typed (" + columns.join(", ") + ")").toUtf8());

  const TableStructure structure = connection_->ReadStructure("typed");
  ASSERT_EQ(structure.Fields.size(), declared.size());
  for (int i = 0; i < int(declared.size()); ++i) {
    const FieldDef& field = structure.Fields[i];
    EXPECT_EQ(field.Name, QString("c%1").arg(i));
    EXPECT_EQ(field.DataType, declared[i]->type) << declared[i]->declared;
    EXPECT_EQ(field.Size, declared[i]->size) << declared[i]->declared;
    EXPECT_EQ(field.Required, i % 2 == 1) << declared[i]->declared;
  }
}

struct ExpectedIndex {
  const char* name;  // "@pk": the engine's name for the primary index (none on SQLite)
  IndexOptions options;
  const char* fields;
  const char* expression;
  const char* condition;
};

struct IndexCase {
  const char* title;
  std::vector<const char*> sqlite;
  std::vector<const char*> postgres;  // empty: the SQLite statements serve
  std::vector<ExpectedIndex> expected;
  QStringList defaultKey;
  std::vector<const char*> mariadb = {};  // empty: the SQLite statements serve
  // Which engines have such an index: MariaDB has no partial indexes nor expression keys
  // (MySQL 8 has those), and only it keys a prefix of a column.
  enum { Every, NotMariadb, MariadbOnly } engines = Every;
};

constexpr auto kPrimary = IndexOption::Primary | IndexOption::Unique;

const char kTable[] = "CREATE TABLE t (a INTEGER NOT NULL, b VARCHAR(20) NOT NULL, c TEXT)";

const std::vector<IndexCase> kIndexCases = {
    {"two-field primary key",
     {"CREATE TABLE t (a INTEGER NOT NULL, b VARCHAR(20) NOT NULL, c TEXT, PRIMARY KEY (a, b))"},
     {},
     {{"@pk", kPrimary, "a;b", "", ""}},
     {"a", "b"}},
    {"no index", {kTable}, {}, {}, {}},
    {"unique", {kTable, "CREATE UNIQUE INDEX t_unique ON t (b)"}, {},
     {{"t_unique", IndexOption::Unique, "b", "", ""}}, {}},
    {"descending", {kTable, "CREATE INDEX t_desc ON t (a DESC, b)"}, {},
     {{"t_desc", IndexOption::Descending, "a;b", "", ""}}, {}},
    {"case-insensitive",
     {kTable, "CREATE INDEX t_nocase ON t (b COLLATE NOCASE)"},
     {kTable,
      "CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false)",
      "CREATE INDEX t_nocase ON t (b COLLATE nocase)"},
     {{"t_nocase", IndexOption::CaseInsensitive, "b", "", ""}}, {},
     {"CREATE TABLE t (a INTEGER NOT NULL, b VARCHAR(20) COLLATE utf8mb4_general_ci NOT NULL,"
      " c TEXT)",
      "CREATE INDEX t_nocase ON t (b)"}},
    {"expression", {"CREATE TABLE t (a INTEGER, b TEXT)", "CREATE INDEX t_lower ON t (lower(b))"}, {},
     {{"t_lower", IndexOption::Expression, "", "lower(b)", ""}}, {}, {}, IndexCase::NotMariadb},
    {"partial", {kTable, "CREATE INDEX t_part ON t (a) WHERE a > 10"}, {},
     {{"t_part", {}, "a", "", "a > 10"}}, {}, {}, IndexCase::NotMariadb},
    // A key on a prefix of a column is named with the prefix's length, as declared.
    {"prefix", {kTable, "CREATE INDEX t_prefix ON t (b(5), c(12) DESC)"}, {},
     {{"t_prefix", IndexOption::Descending, "b(5);c(12)", "", ""}}, {}, {},
     IndexCase::MariadbOnly},
    {"primary first, then by name",
     {"CREATE TABLE t (a INTEGER NOT NULL PRIMARY KEY, b VARCHAR(20), c TEXT)",
      "CREATE INDEX zz_b ON t (b)", "CREATE UNIQUE INDEX ab_c ON t (c)"},
     {},
     {{"@pk", kPrimary, "a", "", ""}, {"ab_c", IndexOption::Unique, "c", "", ""},
      {"zz_b", {}, "b", "", ""}},
     {"a"}},
};

TEST_P(EngineTest, IndexDefinitionsReadAlike) {
  for (const IndexCase& c : kIndexCases) {
    SCOPED_TRACE(c.title);
    if (c.engines == (IsMariadb() ? IndexCase::NotMariadb : IndexCase::MariadbOnly)) continue;
    Exec("DROP TABLE IF EXISTS t");
    if (IsPostgres()) connection_->Execute("DROP COLLATION IF EXISTS nocase");
    const auto& statements = IsPostgres() && !c.postgres.empty()   ? c.postgres
                             : IsMariadb() && !c.mariadb.empty() ? c.mariadb
                                                                   : c.sqlite;
    for (const char* sql : statements) connection_->Execute(sql);
    const TableStructure structure = connection_->ReadStructure("t");
    ASSERT_EQ(structure.Indexes.size(), int(c.expected.size()));
    for (int i = 0; i < int(c.expected.size()); ++i) {
      const ExpectedIndex& want = c.expected[i];
      const IndexDef& got = structure.Indexes[i];
      const QString name = QString(want.name) != "@pk" ? want.name
                           : IsPostgres()                ? "t_pkey"
                           : IsMariadb()                 ? "PRIMARY"
                                                         : "";
      EXPECT_EQ(got.Name, name);
      EXPECT_EQ(int(got.Options), int(want.options)) << got.Name.toStdString();
      EXPECT_EQ(got.Fields, want.fields);
      EXPECT_EQ(got.Expression, want.expression);
      EXPECT_EQ(got.Condition, want.condition);
    }
    EXPECT_EQ(structure.DefaultIndexKey, c.defaultKey);
    // The refresh of the definitions alone reads the same.
    const QList<IndexDef> refreshed = connection_->ReadIndexes("t");
    ASSERT_EQ(refreshed.size(), structure.Indexes.size());
    for (int i = 0; i < refreshed.size(); ++i) {
      EXPECT_EQ(refreshed[i].Name, structure.Indexes[i].Name);
      EXPECT_EQ(refreshed[i].Fields, structure.Indexes[i].Fields);
      EXPECT_EQ(refreshed[i].Condition, structure.Indexes[i].Condition);
    }
  }
}

TEST_P(EngineTest, MissingTableIsAnEngineError) {
  EXPECT_THROW(connection_->ReadStructure("no_such_table"), EDBEngineError);
}

struct OpenCase {
  const char* sql;
  const char* firstValue;  // of the result set; nullptr: the text yields none
  int logRows;             // rows in `log` afterwards
  bool madeExists;         // whether table `made` exists afterwards
  // MariaDB refuses a text that runs data definition (which it commits at once) before the
  // statement whose result set it opens: nothing of it runs.
  bool mariadbRefuses = false;
};

const OpenCase kOpenCases[] = {
    {"", nullptr, 0, false},
    {"-- only a comment\n", nullptr, 0, false},
    {"INSERT INTO log VALUES (1)", nullptr, 0, false},
    {"INSERT INTO log VALUES (1); INSERT INTO log VALUES (2)", nullptr, 0, false},
    {"INSERT INTO log VALUES (1); -- nothing after it\n;", nullptr, 0, false},
    {"INSERT INTO log VALUES (1); SELECT count(*) FROM log", "1", 1, false},
    // The last statement can only be prepared once the earlier ones have run.
    {"CREATE TABLE made (a int); INSERT INTO made VALUES (1)", nullptr, 0, false},
    {"CREATE TABLE made (a int); INSERT INTO made VALUES (3); INSERT INTO log SELECT a FROM made",
     nullptr, 0, false},
    {"INSERT INTO log VALUES (1); CREATE TABLE made AS SELECT 5 AS a; SELECT a FROM made", "5", 1,
     true, true},
    // A transaction statement alone yields no result set either, and is not carried out.
    {"COMMIT", nullptr, 0, false},
};

TEST_P(EngineTest, OpenCarriesOutNothingWhenTheLastStatementYieldsNoResultSet) {
  Exec("CREATE TABLE log (entry int)");
  const auto count = [this](const char* table) {
    auto cursor = connection_->OpenCursor(QByteArray("SELECT count(*) FROM ") + table);
    RowStore rows(1);
    cursor->Fetch(rows, 1);
    return rows.Value(0, 0).toByteArray().toInt();
  };
  for (const OpenCase& c : kOpenCases) {
    SCOPED_TRACE(c.sql);
    if (IsMariadb() && c.mariadbRefuses) {
      EXPECT_THROW(connection_->OpenCursor(c.sql), EDatabaseError);
      EXPECT_EQ(count("log"), 0);
      EXPECT_FALSE(connection_->TableNames().contains("made"));
      continue;
    }
    std::unique_ptr<Cursor> cursor = connection_->OpenCursor(c.sql);
    ASSERT_EQ(cursor != nullptr, c.firstValue != nullptr);
    if (cursor) {
      RowStore rows(1);
      cursor->Fetch(rows, 1);
      EXPECT_EQ(rows.Value(0, 0), c.firstValue);
      cursor->Close();
    }
    EXPECT_EQ(count("log"), c.logRows);
    EXPECT_EQ(connection_->TableNames().contains("made"), c.madeExists);
    Exec("DROP TABLE IF EXISTS made");
    Exec("DELETE FROM log");
  }
}

// Texts whose Open fails half-way: in an earlier statement, when every statement prepares at
// once or when the last needs the earlier ones run first, and in the last statement's first
// row. Each leaves the database as it was.
const char* const kFailingOpens[] = {
    "INSERT INTO log VALUES (1); INSERT INTO strict VALUES (NULL); SELECT * FROM log",
    "INSERT INTO log VALUES (1); CREATE TABLE made (a int); INSERT INTO strict VALUES (NULL);"
    " SELECT * FROM log",
    "INSERT INTO log VALUES (1);"
    " SELECT abs(-9223372036854775807 - entry) FROM log WHERE entry = 1",
    "SELECT abs(-9223372036854775807 - n) FROM one",
    "INSERT INTO log VALUES (1); SELECT * FROM nowhere",
    "CREATE TABLE made (a int); SELECT * FROM made, nowhere",
    "INSERT INTO log VALUES (1); CREATE TABLE made AS SELECT 5 AS a;"
    " INSERT INTO strict VALUES (NULL); SELECT a FROM made",
    "CREATE TABLE made (a int); INSERT INTO made VALUES (1);"
    " SELECT abs(-9223372036854775807 - a) FROM made",
};

TEST_P(EngineTest, OpenThatFailsHalfWayLeavesTheDatabaseAsItWas) {
  Exec("CREATE TABLE log (entry int)");
  Exec("CREATE TABLE strict (a int NOT NULL)");
  Exec("CREATE TABLE one (n int)");
  Exec("INSERT INTO one VALUES (1)");
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "inside the user's transaction" : "outside a transaction");
    if (inTransaction) {
      Exec("BEGIN");
      Exec("INSERT INTO log VALUES (10)");
    }
    for (const char* sql : kFailingOpens) {
      SCOPED_TRACE(sql);
      // MariaDB refuses those with data definition before the last statement (see above).
      if (IsMariadb() && QByteArray(sql).contains("CREATE TABLE")) {
        EXPECT_THROW(connection_->OpenCursor(sql), EDatabaseError);
      } else {
        EXPECT_THROW(connection_->OpenCursor(sql), EDBEngineError);
      }
    }
    if (inTransaction) {
      // The user's transaction goes on, with only the user's own work in it.
      Exec("INSERT INTO log VALUES (20)");
      Exec("COMMIT");
    }
    auto cursor = connection_->OpenCursor("SELECT count(*), sum(entry) FROM log");
    RowStore rows(2);
    cursor->Fetch(rows, 1);
    cursor->Close();
    EXPECT_EQ(rows.Value(0, 0), inTransaction ? "2" : "0");
    if (inTransaction) {
      EXPECT_EQ(rows.Value(0, 1), "30");
    }
    EXPECT_FALSE(connection_->TableNames().contains("made"));
    Exec("DELETE FROM log");
  }
}

// A statement that begins, ends or marks a transaction before the last statement of an Open
// text: the text is refused before any of it runs, with a message naming the statement (never
// an internal name), outside and inside the user's transaction. ExecSQL runs such texts.
struct TransactionTextCase {
  const char* sql;
  const char* named;
};

const TransactionTextCase kTransactionTexts[] = {
    {"INSERT INTO log VALUES (1); CREATE TABLE made (a int); COMMIT; SELECT * FROM made", "COMMIT"},
    {"BEGIN; INSERT INTO log VALUES (1); SELECT * FROM log", "BEGIN"},
    {"begin transaction; SELECT 1", "BEGIN"},
    {"INSERT INTO log VALUES (1); ROLLBACK; SELECT * FROM log", "ROLLBACK"},
    {"INSERT INTO log VALUES (1); END; SELECT * FROM log", "END"},
    {"/* note */ Commit -- done\n; SELECT 1", "COMMIT"},
    {"SAVEPOINT mine; INSERT INTO log VALUES (1); RELEASE mine; SELECT * FROM log", "SAVEPOINT"},
    {"INSERT INTO log VALUES (1); RELEASE SAVEPOINT mine; SELECT 1", "RELEASE"},
    {"START TRANSACTION; SELECT 1", "START TRANSACTION"},
};

TEST_P(EngineTest, OpenRefusesTextsThatEndOrBeginTransactionsBeforeAnythingRuns) {
  Exec("CREATE TABLE log (entry int)");
  for (bool inTransaction : {false, true}) {
    SCOPED_TRACE(inTransaction ? "inside the user's transaction" : "outside a transaction");
    if (inTransaction) Exec("BEGIN");
    for (const TransactionTextCase& c : kTransactionTexts) {
      SCOPED_TRACE(c.sql);
      try {
        connection_->OpenCursor(c.sql);
        ADD_FAILURE() << "opened";
      } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message, QString("A text that returns a result set cannot hold %1: run %1 on "
                                     "its own").arg(c.named));
      }
    }
    if (inTransaction) {
      Exec("INSERT INTO log VALUES (7)");
      Exec("ROLLBACK");
    }
    auto cursor = connection_->OpenCursor("SELECT count(*) FROM log");
    RowStore rows(1);
    cursor->Fetch(rows, 1);
    cursor->Close();
    EXPECT_EQ(rows.Value(0, 0), "0");
    EXPECT_FALSE(connection_->TableNames().contains("made"));
  }
  // As ExecSQL, the same text runs as written.
  connection_->Execute("BEGIN; INSERT INTO log VALUES (1); CREATE TABLE made (a int); COMMIT");
  EXPECT_TRUE(connection_->TableNames().contains("made"));
}

// The words of a transaction statement inside another statement are no such statement: a
// trigger's or routine's body, a string.
TEST_P(EngineTest, OpenRunsTextsWithTransactionWordsInsideStatements) {
  Exec("CREATE TABLE log (entry int)");
  // MariaDB's routines are data definition, which an Open text holds only last: there the
  // words stand in a string of an earlier statement.
  const char* routine =
      IsPostgres() ? "CREATE FUNCTION f() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; END;"
                     " SELECT 'COMMIT', f()"
      : IsMariadb() ? "SET @note = 'ROLLBACK; COMMIT'; SELECT 'COMMIT', 1"
                    : "CREATE TRIGGER t AFTER INSERT ON log BEGIN SELECT 1; END;"
                      " SELECT 'COMMIT', 1";
  auto cursor = connection_->OpenCursor(routine);
  ASSERT_NE(cursor, nullptr);
  RowStore rows(2);
  cursor->Fetch(rows, 1);
  cursor->Close();
  EXPECT_EQ(rows.Value(0, 0), "COMMIT");
  EXPECT_EQ(rows.Value(0, 1), "1");
}

TEST_P(EngineTest, OpenThatFailsAfterEarlierStatementsRanUndoesThem) {
  Exec("CREATE TABLE log (entry int)");
  EXPECT_THROW(connection_->OpenCursor("INSERT INTO log VALUES (1); SELECT * FROM nowhere"),
               EDBEngineError);
  if (IsMariadb()) {
    EXPECT_THROW(connection_->OpenCursor("CREATE TABLE made (a int); SELECT * FROM made, nowhere"),
                 EDatabaseError);
  } else {
    EXPECT_THROW(connection_->OpenCursor("CREATE TABLE made (a int); SELECT * FROM made, nowhere"),
                 EDBEngineError);
  }
  EXPECT_FALSE(connection_->TableNames().contains("made"));
  auto cursor = connection_->OpenCursor("SELECT count(*) FROM log");
  RowStore rows(1);
  cursor->Fetch(rows, 1);
  EXPECT_EQ(rows.Value(0, 0), "0");
}

TEST_P(EngineTest, OpenInsideTheUsersTransactionLeavesItGoing) {
  Exec("CREATE TABLE log (entry int)");
  Exec("BEGIN");
  Exec("INSERT INTO log VALUES (1)");
  EXPECT_EQ(connection_->OpenCursor("INSERT INTO log VALUES (2)"), nullptr);
  EXPECT_EQ(connection_->OpenCursor("CREATE TABLE made (a int); INSERT INTO made VALUES (1)"),
            nullptr);
  EXPECT_THROW(connection_->OpenCursor("INSERT INTO log VALUES (3); SELECT * FROM nowhere"),
               EDBEngineError);
  Exec("INSERT INTO log VALUES (4)");
  Exec("COMMIT");
  // The rows of the statements the user carried out, and none of those Open refused.
  auto cursor = connection_->OpenCursor("SELECT sum(entry), count(*) FROM log");
  RowStore rows(2);
  cursor->Fetch(rows, 1);
  EXPECT_EQ(rows.Value(0, 0), "5");
  EXPECT_EQ(rows.Value(0, 1), "2");
  EXPECT_FALSE(connection_->TableNames().contains("made"));
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, EngineTest, pgtest::AllEngines(), pgtest::EngineName);

}  // namespace
