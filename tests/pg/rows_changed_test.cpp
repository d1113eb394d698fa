// The rows an update run changed, alike on both engines: each statement's own inserted,
// updated or deleted rows summed over the text; statements that change no rows count none,
// and no count is left over from an earlier statement.
#include "EngineFixture.h"

namespace {

using pgtest::Engine;

class RowsChangedTest : public pgtest::EngineTest {};

TEST_P(RowsChangedTest, EachStatementsOwnRowsSummed) {
  Exec("CREATE TABLE rc_items (id INTEGER PRIMARY KEY, a TEXT)");
  struct Case {
    const char* sql;
    std::int64_t rows;
  };
  const Case cases[] = {
      {"INSERT INTO rc_items VALUES (1, 'x'), (2, 'x'), (3, 'y')", 3},
      {"UPDATE rc_items SET a = 'z' WHERE a = 'x'", 2},
      {"UPDATE rc_items SET a = 'z' WHERE id = 99", 0},
      {"CREATE TABLE rc_more (b INTEGER)", 0},
      {"INSERT INTO rc_more VALUES (1); INSERT INTO rc_more VALUES (2), (3)", 3},
      {"SELECT * FROM rc_items", 0},
      {"DELETE FROM rc_items WHERE id = 3; DROP TABLE rc_more", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(connection_->Execute(c.sql), c.rows) << c.sql;
}

INSTANTIATE_TEST_SUITE_P(EveryEngine, RowsChangedTest, pgtest::AllEngines(), pgtest::EngineName);

}  // namespace
