// Statements and the results window over PostgreSQL: rows, the BLOB panel on bytea and text,
// the failures of a result run, and a streamed result of a million rows.
#include "ResultsFixture.h"

#include "PgTestServer.h"
#include "hexdump/HexDump.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// Fixture that builds a fresh PostgreSQL database with the items and log tables, registers it
// under the alias "pgresults" and points the main query at it, so each test starts from the same
// two rows and an empty log.
class OutputPostgres : public ResultsFixture {
 protected:
  void SetUp() override {
    // The check comes before the base SetUp, so a machine without the server binaries skips the
    // test without making any windows or databases.
    if (!pgtest::ServerBinariesPresent()) GTEST_SKIP() << "no PostgreSQL server binaries";
    ResultsFixture::SetUp();
    data::Alias alias = pgtest::FreshDatabase();
    auto connection = pgtest::Connect(alias);
    // Row 1's bytea holds a zero byte between "AB" and "CD", five bytes in all. Row 2 has NULL in
    // both large columns, which the panel shows as "<No Value>".
    connection->Execute(R"sql(
      DROP TABLE IF EXISTS items, log;
      CREATE TABLE items (id integer PRIMARY KEY, name varchar(20), note text, data bytea);
      INSERT INTO items VALUES (1, 'one', 'memo text', '\x4142004344'::bytea),
                               (2, 'two', NULL, NULL);
      CREATE TABLE log (entry text);
    )sql");
    // The alias is renamed only after the setup connection is made. The results window and LogRows
    // then reach this database by the name "pgresults", with the prompt supplying the server's
    // password.
    alias.Name = "pgresults";
    data::Session::Default().Aliases().Add(alias);
    data::Session::Default().SetLoginPrompt(pgtest::PasswordPrompt(pgtest::Server()));
    frmMain->qryMain->DatabaseName = alias.Name;
  }

  // Counts through a query of its own, apart from the results window's query, so rows a refused or
  // failed run might have written still show up.
  int LogRows() {
    data::TQuery count;
    count.DatabaseName = "pgresults";
    count.SQL.Add("SELECT count(*) FROM log");
    count.Open();
    return count.Fields(0)->AsString().toInt();
  }
};

TEST_F(OutputPostgres, RowsAndTheBlobPanel) {
  RunResultSql("SELECT id, name, note, data FROM items ORDER BY id");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  EXPECT_TRUE(frmOutput->isVisible());
  EXPECT_TRUE(frmOutput->labQueryTime->text().endsWith(" ms"));
  EXPECT_EQ(GridTitles(), QStringList({"id", "name", "note", "data"}));
  EXPECT_EQ(GridRows(), 2);
  ASSERT_TRUE(frmOutput->chkShowBlob->isChecked());

  // Column 3 is data. The hex page holds all five bytes, while the text page stops at the zero
  // byte and shows "AB".
  Grid()->setCurrentIndex(Grid()->model()->index(0, 3));
  EXPECT_EQ(frmOutput->pcData->currentWidget(), frmOutput->tsHex);
  ASSERT_EQ(frmOutput->HexView->DataLength(), 5);
  EXPECT_EQ(QByteArray(static_cast<const char*>(frmOutput->HexView->Data()), 5),
            QByteArray("AB\0CD", 5));
  EXPECT_EQ(frmOutput->memBlob->toPlainText(), "AB");

  Grid()->setCurrentIndex(Grid()->model()->index(0, 2));
  EXPECT_EQ(frmOutput->pcData->currentWidget(), frmOutput->tsText);
  EXPECT_EQ(frmOutput->memBlob->toPlainText(), "memo text");

  // Row 1 of note is NULL, so the tabs are disabled and the text page shows "<No Value>".
  Grid()->setCurrentIndex(Grid()->model()->index(1, 2));
  EXPECT_EQ(frmOutput->memBlob->toPlainText(), "<No Value>");
  EXPECT_FALSE(frmOutput->pcData->isEnabled());
}

TEST_F(OutputPostgres, FailuresOfAResultRun) {
  struct Case {
    const char* sql;
    const char* message;
    int logRowsAfter;
  };
  // Each case must produce exactly one message box, leave the window hidden and leave log empty.
  // Insert statements, even two in a row, are refused as result runs.
  const Case cases[] = {
      // Refused before the server carries anything out.
      {"INSERT INTO log VALUES ('ran')", "Error creating cursor handle", 0},
      {"INSERT INTO log VALUES ('ran'); INSERT INTO log VALUES ('twice')",
       "Error creating cursor handle", 0},
      {"SELECT * FROM items WHERE id = :id", "No value for parameter 'id'", 0},
      {"SELECT * FROM nowhere", "relation \"nowhere\" does not exist", 0},
  };
  for (const Case& c : cases) {
    dialogs.Boxes.clear();
    RunResultSql(c.sql);
    ASSERT_EQ(dialogs.Boxes.size(), 1) << c.sql;
    EXPECT_EQ(dialogs.Boxes[0].Text, StatementError(c.message)) << c.sql;
    EXPECT_FALSE(frmOutput->isVisible());
    EXPECT_EQ(LogRows(), c.logRowsAfter) << c.sql;
  }
}

// An update run leaves the results window shown but empties its grid from 2 rows to 0.
TEST_F(OutputPostgres, UpdateRunEmptiesTheOpenResult) {
  RunResultSql("SELECT * FROM items");
  ASSERT_EQ(GridRows(), 2);
  RunUpdateSql("INSERT INTO log VALUES ('x')");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_TRUE(frmOutput->isVisible());
  EXPECT_EQ(GridRows(), 0);
  EXPECT_TRUE(frmMain->labUpdateTime->text().endsWith(" ms"));
  EXPECT_EQ(LogRows(), 1);
}

TEST_F(OutputPostgres, MillionRowResultStreamsAndScrollsToTheEnd) {
  RunResultSql("SELECT g, 'row ' || g AS label FROM generate_series(1, 1000000) AS g");
  ASSERT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  // Streaming: once the query opens, fewer than 10,000 of the million rows have been fetched.
  EXPECT_FALSE(frmMain->qryMain->AllFetched());
  EXPECT_LT(frmMain->qryMain->FetchedCount(), 10000);
  // Ctrl+End fetches to the last row, at index 999,999, whose label is "row 1000000".
  QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(GridRows(), 1000000);
  EXPECT_EQ(Grid()->model()->index(999999, 1).data().toString(), "row 1000000");
  // A second run closes the result at once, whatever is left of it.
  RunResultSql("SELECT g FROM generate_series(1, 1000000) AS g");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_FALSE(frmMain->qryMain->AllFetched());
}

}  // namespace
