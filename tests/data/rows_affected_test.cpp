// The rows an update run changed, as the statement history records them: each statement's
// own inserted, updated or deleted rows, summed over the text, never rows its triggers
// changed and never a count left over from an earlier statement.
#include "SqliteFixture.h"

#include "data/TQuery.h"

namespace data::testing {
namespace {

class RowsAffectedTest : public SqliteFixture {};

TEST_F(RowsAffectedTest, CountsTheStatementsOwnChanges) {
  MakeDatabase("db",
               "CREATE TABLE t (id INTEGER PRIMARY KEY, a TEXT);"
               "INSERT INTO t VALUES (1, 'x'), (2, 'x'), (3, 'y');"
               "CREATE TABLE log (what TEXT);"
               "CREATE TRIGGER t_del AFTER DELETE ON t BEGIN"
               "  INSERT INTO log VALUES ('a'); INSERT INTO log VALUES ('b'); END;");
  struct Case {
    const char* sql;
    std::int64_t rows;
  };
  const Case cases[] = {
      {"UPDATE t SET a = 'z' WHERE a = 'x'", 2},
      {"UPDATE t SET a = 'z' WHERE id = 99", 0},
      {"CREATE TABLE u (b)", 0},  // after an update that changed rows: no stale count
      {"INSERT INTO u VALUES (1); INSERT INTO u VALUES (2), (3)", 3},
      {"SELECT * FROM t", 0},
      {"DELETE FROM t WHERE id = 3", 1},  // its trigger's two rows are not counted
      {"INSERT INTO u SELECT id FROM t; DROP TABLE u", 2},
  };
  TQuery query;
  query.DatabaseName = "db";
  for (const Case& c : cases) {
    query.SQL.Clear();
    query.SQL.Add(c.sql);
    query.ExecSQL();
    EXPECT_EQ(query.RowsAffected, c.rows) << c.sql;
  }
}

}  // namespace
}  // namespace data::testing
