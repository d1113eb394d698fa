// Table structures read from real SQLite files: fields, key fields, index definitions.
#include "SqliteFixture.h"

#include "data/Exceptions.h"
#include "data/IndexSql.h"
#include "data/TTable.h"
#include "support/MessageThrown.h"

namespace data {
namespace {

using testing::SqliteFixture;

// Each table covers one key or index shape. two_key declares its key as (b, a), against column
// order. auto_key has AUTOINCREMENT and desc_key has a DESC key. no_rowid is WITHOUT ROWID with
// NOCASE on its key. indexed has a UNIQUE constraint plus indexes with DESC, COLLATE, expressions
// and WHERE conditions. Those conditions hide "WHERE" and ")" inside a string and a comment, and
// ix_all ends in a line comment.
const char* kSchema = R"sql(
CREATE TABLE two_key (a INTEGER, b VARCHAR(10), note TEXT, PRIMARY KEY (b, a));
CREATE TABLE rowid_key (id INTEGER PRIMARY KEY, name VARCHAR(20) NOT NULL);
INSERT INTO rowid_key VALUES (1, 'a'), (2, 'b');
CREATE TABLE auto_key (id INTEGER PRIMARY KEY AUTOINCREMENT, v REAL);
CREATE TABLE desc_key (id INTEGER PRIMARY KEY DESC, v REAL);
CREATE TABLE no_rowid (code TEXT PRIMARY KEY COLLATE NOCASE, n INT) WITHOUT ROWID;
CREATE TABLE no_index (x BLOB, y NUMERIC(10,2));
CREATE TABLE indexed (id INTEGER NOT NULL, name TEXT, city TEXT, born DATE,
                      UNIQUE (city, name));
CREATE UNIQUE INDEX ix_unique ON indexed (id);
CREATE INDEX ix_desc ON indexed (born DESC);
CREATE INDEX ix_nocase ON indexed (name COLLATE NOCASE);
CREATE INDEX "ix expr" ON indexed (lower(name), length(city) * 2);
CREATE INDEX ix_partial ON indexed (city) WHERE name <> 'x WHERE y' AND "city" IS NOT NULL
  /* WHERE ) */ AND (born > '2000-01-01' OR (id IN (1, 2)));
CREATE INDEX ix_all ON indexed (name COLLATE NOCASE DESC, lower(city)) WHERE id > 0 -- trailing
;
CREATE VIEW a_view AS SELECT id, name FROM indexed;
)sql";

// One expected IndexDef: fields are joined by ';' in key order ("b;a"). When any key is an
// expression, fields stay empty and expression holds the whole key list.
struct IndexExpectation {
  QString name;
  IndexOptions options;
  QString fields;
  QString expression;
  QString condition;
};

// SetUp builds one database from kSchema and keeps its alias. Every test in this fixture opens
// tables through that alias.
class SqliteStructureTest : public SqliteFixture {
 protected:
  void SetUp() override {
    SqliteFixture::SetUp();
    alias_ = MakeDatabase("structure", kSchema);
  }

  // Close comes first so one TTable can be reopened on another table. DatabaseName and TableName
  // are set before Open, which reads the structure.
  void OpenTable(const QString& name) {
    table_.Close();
    table_.DatabaseName = alias_;
    table_.TableName = name;
    table_.Open();
  }

  // Open alone must leave IndexDefs not updated, and Update must set the flag. The expected list
  // must be in the order IndexDefs returns, which for "indexed" is by name. ASSERT_EQ on the count
  // stops before Items(i) could run past the end.
  void ExpectIndexes(const QString& tableName, const QList<IndexExpectation>& expected) {
    OpenTable(tableName);
    EXPECT_FALSE(table_.IndexDefs.Updated);
    table_.IndexDefs.Update();
    EXPECT_TRUE(table_.IndexDefs.Updated);
    ASSERT_EQ(table_.IndexDefs.Count(), expected.size()) << tableName.toStdString();
    for (int i = 0; i < expected.size(); ++i) {
      const IndexDef& def = table_.IndexDefs.Items(i);
      const IndexExpectation& want = expected[i];
      const std::string where = tableName.toStdString() + " #" + std::to_string(i);
      EXPECT_EQ(def.Name, want.name) << where;
      EXPECT_EQ(def.Options.toInt(), want.options.toInt()) << where;
      EXPECT_EQ(def.Fields, want.fields) << where;
      EXPECT_EQ(def.Expression, want.expression) << where;
      EXPECT_EQ(def.Condition, want.condition) << where;
    }
  }

  // Keys come back in column order, not key order. So two_key, keyed (b, a), yields "a", "b".
  QStringList KeyFields() {
    QStringList keys;
    for (int i = 0; i < table_.FieldCount(); ++i)
      if (table_.Fields(i)->IsIndexField()) keys << table_.Fields(i)->FieldName();
    return keys;
  }

  QString alias_;
  TTable table_;
};

// A primary key carries both bits, so a descending or case-insensitive primary key adds its bit to
// this pair.
constexpr IndexOptions kPrimary = IndexOption::Primary | IndexOption::Unique;

// Primary keys have an empty name, and a view or an unindexed table has none. The UNIQUE
// constraint shows up as sqlite_autoindex_indexed_1. ix_partial's condition is kept verbatim,
// newline and comment included. ix_all's condition stops before its trailing line comment.
TEST_F(SqliteStructureTest, IndexDefinitionsPerTable) {
  ExpectIndexes("two_key", {{"", kPrimary, "b;a", "", ""}});
  ExpectIndexes("rowid_key", {{"", kPrimary, "id", "", ""}});
  ExpectIndexes("desc_key", {{"", kPrimary | IndexOption::Descending, "id", "", ""}});
  ExpectIndexes("no_rowid", {{"", kPrimary | IndexOption::CaseInsensitive, "code", "", ""}});
  ExpectIndexes("no_index", {});
  ExpectIndexes("a_view", {});
  ExpectIndexes(
      "indexed",
      {
          {"ix expr", IndexOption::Expression, "", "lower(name), length(city) * 2", ""},
          {"ix_all", IndexOption::Descending | IndexOption::CaseInsensitive | IndexOption::Expression,
           "", "name COLLATE NOCASE DESC, lower(city)", "id > 0"},
          {"ix_desc", IndexOption::Descending, "born", "", ""},
          {"ix_nocase", IndexOption::CaseInsensitive, "name", "", ""},
          {"ix_partial", {}, "city", "",
           "name <> 'x WHERE y' AND \"city\" IS NOT NULL\n  /* WHERE ) */ AND (born > "
           "'2000-01-01' OR (id IN (1, 2)))"},
          {"ix_unique", IndexOption::Unique, "id", "", ""},
          {"sqlite_autoindex_indexed_1", IndexOption::Unique, "city;name", "", ""},
      });
}

// Size comes from the declared length: VARCHAR(10) gives 10, and NUMERIC(10,2) gives 2, its scale.
// no_rowid.code is required without NOT NULL, while the rowid alias rowid_key.id is not.
TEST_F(SqliteStructureTest, FieldsWithTypesRequiredAndKeyFields) {
  struct FieldCase {
    const char* table;
    const char* field;
    TFieldType type;
    std::uint16_t size;
    bool required;
  };
  const FieldCase cases[] = {
      {"two_key", "b", ftString, 10, false},   {"two_key", "note", ftMemo, 0, false},
      {"rowid_key", "id", ftInteger, 0, false}, {"rowid_key", "name", ftString, 20, true},
      {"auto_key", "id", ftAutoInc, 0, false},  {"auto_key", "v", ftFloat, 0, false},
      {"desc_key", "id", ftInteger, 0, false},  {"no_rowid", "code", ftMemo, 0, true},
      {"no_index", "x", ftBlob, 0, false},      {"no_index", "y", ftBCD, 2, false},
      {"indexed", "id", ftInteger, 0, true},    {"indexed", "born", ftDate, 0, false},
  };
  for (const FieldCase& c : cases) {
    OpenTable(c.table);
    const TField* field = table_.FindField(c.field);
    ASSERT_NE(field, nullptr) << c.table << "." << c.field;
    EXPECT_EQ(field->DataType(), c.type) << c.table << "." << c.field;
    EXPECT_EQ(field->Size(), c.size) << c.table << "." << c.field;
    EXPECT_EQ(field->Required(), c.required) << c.table << "." << c.field;
    EXPECT_EQ(table_.FetchedCount(), 0) << "a table is opened for its structure, not its rows";
  }
  OpenTable("two_key");
  EXPECT_EQ(KeyFields(), QStringList({"a", "b"}));
  OpenTable("rowid_key");
  EXPECT_EQ(KeyFields(), QStringList({"id"}));
  OpenTable("no_index");
  EXPECT_EQ(KeyFields(), QStringList());
  OpenTable("indexed");  // unique indexes are no primary key
  EXPECT_EQ(KeyFields(), QStringList());
}

// The list starts with a stray entry to show that GetTableNames replaces it rather than appending.
// Names come back sorted, tables and views alike.
TEST_F(SqliteStructureTest, TableNamesAreTablesAndViewsSortedWithoutSystemObjects) {
  QStringList names{"left over"};
  Session::Default().GetTableNames(alias_, "*.*", true, false, names);
  EXPECT_EQ(names, QStringList({"a_view", "auto_key", "desc_key", "indexed", "no_index",
                                "no_rowid", "rowid_key", "two_key"}));
}

// The first name, quote and semicolon included, opens as one table with one field. The second
// names no table, so Open throws. victim still being listed shows that no part of either name ran
// as a statement.
TEST_F(SqliteStructureTest, HostileTableNameIsOnlyAName) {
  const QString alias = MakeDatabase("hostile", R"sql(
    CREATE TABLE "x"";DROP TABLE victim;--" (a INT);
    CREATE TABLE victim (b INT);
  )sql");
  table_.DatabaseName = alias;
  table_.TableName = "x\";DROP TABLE victim;--";
  table_.Open();
  EXPECT_EQ(table_.FieldCount(), 1);
  table_.Close();
  table_.TableName = "victim\"; DROP TABLE victim; --";
  EXPECT_THROW(table_.Open(), EDBEngineError);
  QStringList names;
  Session::Default().GetTableNames(alias, "*.*", true, false, names);
  EXPECT_TRUE(names.contains("victim"));
}

// The message is the engine's own text. After the failed Open the table is not active.
TEST_F(SqliteStructureTest, MissingTableFailsAndStaysClosed) {
  table_.DatabaseName = alias_;
  table_.TableName = "nowhere";
  EXPECT_EQ(testsupport::MessageThrownBy<EDBEngineError>([&] { table_.Open(); }),
            "no such table: nowhere");
  EXPECT_FALSE(table_.Active());
}

// keyList is the text inside the parentheses after the table name, trimmed. A "(" inside a quoted
// name does not count, and nested parentheses stay whole. The condition is what follows WHERE,
// without a trailing comment. An unclosed key list gives both parts empty.
TEST(ParseCreateIndex, KeyListAndConditionFromTheStatementText) {
  struct Case {
    const char* sql;
    const char* keyList;
    const char* condition;
  };
  const Case cases[] = {
      {"CREATE INDEX i ON t(a)", "a", ""},
      {"CREATE INDEX \"on(\" ON \"t(\" ( a , b ) ", "a , b", ""},
      {"CREATE INDEX i ON t(f(a, (b)), c) WHERE (a) > 1", "f(a, (b)), c", "(a) > 1"},
      {"CREATE INDEX i ON t(a) WHERE b = ')' -- c", "a", "b = ')'"},
      {"CREATE INDEX i ON t(a) WHERE [where] = 1 AND `x` = \"y\"\"z\"", "a",
       "[where] = 1 AND `x` = \"y\"\"z\""},
      {"create index i on t(a)where a<>0", "a", "a<>0"},
      {"CREATE INDEX i ON t(a", "", ""},
  };
  for (const Case& c : cases) {
    const IndexSqlParts parts = ParseCreateIndex(c.sql);
    EXPECT_EQ(parts.keyList, c.keyList) << c.sql;
    EXPECT_EQ(parts.condition, c.condition) << c.sql;
  }
}

}  // namespace
}  // namespace data
