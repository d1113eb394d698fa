// Whether the user's transaction is open, while results of every kind are open on the
// connection: a server cursor's own transaction is the program's, but a result read inside the
// user's transaction keeps that transaction open and visible until it ends.
#include "EngineFixture.h"

#include "data/RowStore.h"

namespace {

using pgtest::PostgresTest;

class PostgresTransactionState : public PostgresTest {};

TEST_F(PostgresTransactionState, AnOpenResultShowsTheUsersTransactionAndOnlyThatOne) {
  struct Case {
    const char* before;  // run first, for its effect
    const char* query;   // opened and left half read
    bool userTransaction;
  };
  const Case cases[] = {
      // A server cursor in a transaction of its own, and a stream outside any transaction.
      {"", "SELECT g FROM generate_series(1, 5000) g", false},
      {"", "SHOW search_path", false},
      // The same inside the user's transaction: declared there, or streamed there.
      {"BEGIN", "SELECT g FROM generate_series(1, 5000) g", true},
      {"BEGIN", "SHOW search_path", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + " / " + c.query);
    if (*c.before) connection_->Execute(c.before);
    std::unique_ptr<data::Cursor> cursor = connection_->OpenCursor(c.query);
    ASSERT_NE(cursor, nullptr);
    data::RowStore rows(static_cast<int>(cursor->Columns().size()));
    cursor->Fetch(rows, 1);
    EXPECT_EQ(connection_->InTransaction(), c.userTransaction) << "while the result is open";
    // Other work goes on beside the open result, on a link of its own.
    EXPECT_FALSE(connection_->TableNames().contains("no_such_table"));
    cursor->Close();
    EXPECT_EQ(connection_->InTransaction(), c.userTransaction) << "after the result ended";
    if (c.userTransaction) connection_->Execute("ROLLBACK");
    EXPECT_FALSE(connection_->InTransaction());
  }
}

}  // namespace
