// The worksheet on PostgreSQL: a script with a dollar-quoted body, notices and counts, the
// statement at the cursor inside that body, and the transaction mark on its own connection.
#include "../WorksheetFixture.h"

#include "PgTestServer.h"
#include "data/TField.h"
#include "data/TQuery.h"

#include <QAction>

namespace {

class WorksheetPostgres : public WorksheetFixture {
 protected:
  void SetUp() override {
    // Skips before the fixture's SetUp runs, so the temporary registry and the wait box runner are
    // not set up.
    if (!pgtest::ServerBinariesPresent()) GTEST_SKIP() << "no PostgreSQL server binaries";
    WorksheetFixture::SetUp();
    data::Alias alias = pgtest::FreshDatabase();
    // Row 1 gets an empty note and row 2 a NULL note, which the grid checks below tell apart.
    pgtest::Connect(alias)->Execute(R"sql(
      DROP TABLE IF EXISTS item;
      CREATE TABLE item (id integer PRIMARY KEY, note text);
      INSERT INTO item VALUES (1, ''), (2, NULL);
    )sql");
    // The fresh database's alias is registered again under the name the worksheet opens.
    alias.Name = "pgsheet";
    AddAlias(alias);
    data::Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    Open("pgsheet");
  }

  // Reads through its own TQuery rather than the worksheet's connection, so it sees only committed
  // rows.
  QString CountSeenByAnotherConnection() {
    data::TQuery other;
    other.DatabaseName = "pgsheet";
    other.SQL.Add("SELECT count(*) FROM item");
    other.Open();
    return other.Fields(0)->AsString();
  }
};

TEST_F(WorksheetPostgres, ScriptWithDollarBodyNoticesCountsAndOneLocatedError) {
  Type("CREATE OR REPLACE FUNCTION twice(n int) RETURNS int AS $fn$\n"
       "BEGIN RETURN n * 2; END; $fn$ LANGUAGE plpgsql;\n"
       "DROP TABLE IF EXISTS nothing_here;\n"
       "INSERT INTO item VALUES (3, E'it\\'s; fine'), (4, 'x');\n"
       "SELECT twice(id), note FROM item ORDER BY id;\n"
       "SELECT 1/0;\n");
  Press(Qt::Key_F5);
  EXPECT_EQ(MessagesWithoutTimes(),
            QStringList({"0 rows affected in N ms",
                         "NOTICE: table \"nothing_here\" does not exist, skipping",
                         "0 rows affected in N ms", "2 rows affected in N ms",
                         "4 rows returned in N ms",
                         "Error at line 6, column 1: division by zero"}));
  // Tab 1 holds the SELECT's rows: twice(1) is 2, and an empty note shows as empty while a NULL
  // note shows as NULL. The E'' escape yields it's; fine, with its semicolon kept inside the
  // literal.
  EXPECT_EQ(Shown(1, 0, 0), "2");
  EXPECT_EQ(Shown(1, 0, 1), "");
  EXPECT_EQ(Shown(1, 1, 1), "NULL");
  EXPECT_EQ(Shown(1, 2, 1), "it's; fine");
}

TEST_F(WorksheetPostgres, StatementAtCursorInsideADollarBody) {
  const QString script =
      "DO $$ BEGIN PERFORM 1; RAISE NOTICE 'inside; body'; END $$;\nSELECT 'next';\n";
  Type(script);
  // The cursor sits inside the $$ body, whose semicolons do not end the statement, so Ctrl+Return
  // runs only the DO block.
  PutCursorAt(script.indexOf("RAISE"));
  Press(Qt::Key_Return, Qt::ControlModifier);
  // The notice keeps its inner semicolon, and no message comes from SELECT 'next'.
  EXPECT_EQ(MessagesWithoutTimes(),
            QStringList({"NOTICE: inside; body", "0 rows affected in N ms"}));
}

TEST_F(WorksheetPostgres, TransactionMarkOnTheWorksheetsOwnConnection) {
  Type("BEGIN; DELETE FROM item");
  Press(Qt::Key_F5);
  EXPECT_TRUE(MarkShown());
  // The delete is uncommitted, so another connection still counts both rows.
  EXPECT_EQ(CountSeenByAnotherConnection(), "2");
  // A failed statement aborts the transaction but leaves it open until it is ended.
  Type("SELECT nothing");
  Press(Qt::Key_F5);
  EXPECT_TRUE(MarkShown());
  // Ctrl+Alt+R ends the transaction; a count of 2 afterwards shows the delete was never committed.
  Press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
  EXPECT_FALSE(MarkShown());
  EXPECT_EQ(CountSeenByAnotherConnection(), "2");
}

}  // namespace
