// Running statements from the main window: the results window follows qryMain, times are
// shown, and every failure of a run lands in the statement error box.
#include "results/ResultsFixture.h"

#include <QLabel>
#include <QRegularExpression>

namespace {

// Matches a whole, possibly negative, count of milliseconds followed by " ms", such as "250 ms" or
// "-2 ms"; the exact value differs from run to run, so only its form is checked.
const QRegularExpression kTime("^-?[0-9]+ ms$");

// Adds nothing to ResultsFixture: the items table with its three rows, the grid helpers and the
// recorded boxes all come from there.
class StatementRun : public ResultsFixture {};

TEST_F(StatementRun, SelectShowsRowsAndTime) {
  // Overwriting the label first makes sure the run writes a fresh time and does not leave an old
  // text that happens to match.
  frmOutput->labQueryTime->setText("old");
  RunResultSql("SELECT id, name FROM items ORDER BY id");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_TRUE(frmOutput->isVisible());
  EXPECT_TRUE(kTime.match(frmOutput->labQueryTime->text()).hasMatch())
      << frmOutput->labQueryTime->text().toStdString();
  // Column titles follow the select list order, not the table's.
  EXPECT_EQ(GridTitles(), QStringList({"id", "name"}));
  EXPECT_EQ(GridRows(), 3);
  EXPECT_EQ(Grid()->model()->index(2, 1).data().toString(), "three");
  EXPECT_TRUE(frmMain->qryMain->Active());
}

TEST_F(StatementRun, SecondRunReplacesTheRows) {
  RunResultSql("SELECT id FROM items");
  // Different column order and a single filtered row: any titles or rows left from the first run
  // would show up in the checks below.
  RunResultSql("SELECT name, id\nFROM items\nWHERE id = 2");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_EQ(GridTitles(), QStringList({"name", "id"}));
  ASSERT_EQ(GridRows(), 1);
  EXPECT_EQ(Grid()->model()->index(0, 0).data().toString(), "two");
}

TEST_F(StatementRun, UpdateRunEmptiesAnOpenResultsWindowAndShowsItsTime) {
  RunResultSql("SELECT * FROM items");
  ASSERT_TRUE(frmOutput->isVisible());
  // Kept so the test can show that an update run writes only labUpdateTime and leaves the results
  // window's own time alone.
  const QString queryTime = frmOutput->labQueryTime->text();
  RunUpdateSql("UPDATE items SET name = 'changed' WHERE id = 2");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_TRUE(frmOutput->isVisible());
  // The results window stays visible but empty, because qryMain is closed by the update run.
  EXPECT_EQ(GridRows(), 0);
  EXPECT_FALSE(frmMain->qryMain->Active());
  EXPECT_TRUE(kTime.match(frmMain->labUpdateTime->text()).hasMatch());
  EXPECT_EQ(frmOutput->labQueryTime->text(), queryTime);
  // Reads the row back to confirm the update was carried out, not only timed.
  EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 2"), "changed");
}

TEST_F(StatementRun, QueryRunAsUpdateShowsOnlyItsTime) {
  // A statement that returns rows, run through the update path, is only timed: the results window
  // is not opened and qryMain stays closed.
  RunUpdateSql("SELECT * FROM items");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_TRUE(kTime.match(frmMain->labUpdateTime->text()).hasMatch());
  EXPECT_FALSE(frmOutput->isVisible());
  EXPECT_FALSE(frmMain->qryMain->Active());
}

TEST_F(StatementRun, FailuresOfAResultRunGoToTheErrorBox) {
  struct Case {
    const char* sql;
    const char* message;
    int logRowsAfter;  // what the engine carried out before the failure
  };
  const Case cases[] = {
      // Refused as a result set before the engine carries anything out: trying again can
      // never store the row twice.
      {"INSERT INTO log VALUES ('ran')", "Error creating cursor handle", 0},
      {"INSERT INTO log VALUES ('ran'); INSERT INTO log VALUES ('twice')",
       "Error creating cursor handle", 0},
      // Refused before the engine sees it: the program never supplies parameter values.
      {"INSERT INTO log VALUES (:name)", "No value for parameter 'name'", 0},
      {"SELECT * FROM items WHERE name = :name", "No value for parameter 'name'", 0},
      // Passed to the engine as it is, empty or not.
      {"", "Error creating cursor handle", 0},
      {"SELECT * FROM nowhere", "no such table: nowhere", 0},
  };
  // Set once before the loop: every failing case must leave it as it was, so any case that wrote a
  // time would also fail the later cases.
  frmOutput->labQueryTime->setText("kept");
  for (const Case& c : cases) {
    // Cleared for each case so the size check counts only this statement's box.
    dialogs.Boxes.clear();
    RunResultSql(c.sql);
    ASSERT_EQ(dialogs.Boxes.size(), 1) << c.sql;
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Error");
    EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Error);
    EXPECT_EQ(dialogs.Boxes[0].Text, StatementError(c.message)) << c.sql;
    EXPECT_FALSE(frmOutput->isVisible()) << c.sql;
    EXPECT_FALSE(frmMain->qryMain->Active()) << c.sql;
    EXPECT_EQ(frmOutput->labQueryTime->text(), "kept");
    // Counts the rows in log to show what ran before the failure; every case expects 0, so none of
    // these statements stored anything.
    EXPECT_EQ(Scalar("SELECT count(*) FROM log").toInt(), c.logRowsAfter) << c.sql;
  }
}

TEST_F(StatementRun, FailedUpdateKeepsItsTimeAndClosesTheResult) {
  RunResultSql("SELECT * FROM items");
  frmMain->labUpdateTime->setText("kept");
  RunUpdateSql("UPDATE nowhere SET x = 1");
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Text, StatementError("no such table: nowhere"));
  EXPECT_EQ(frmMain->labUpdateTime->text(), "kept");
  EXPECT_FALSE(frmMain->qryMain->Active());
  // The earlier result set is closed even though the update fails, so the grid is emptied.
  EXPECT_EQ(GridRows(), 0);
}

TEST_F(StatementRun, DoubledColonReachesTheEngineAsOneColon) {
  // SQLite reads ":v" as its own parameter, unbound and so NULL; "::v" it would refuse.
  RunResultSql("SELECT ::v AS value, 'a:b' AS text");
  // value(0) yields an empty entry when the list is empty, so the message can be printed without
  // indexing past the end.
  EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
  ASSERT_TRUE(frmMain->qryMain->Active());
  // A NULL here shows that "::v" reached the engine as the unbound parameter ":v".
  EXPECT_TRUE(frmMain->qryMain->Fields(0)->IsNull());
  EXPECT_EQ(frmMain->qryMain->Fields(1)->AsString(), "a:b");
}

TEST_F(StatementRun, MillionRowResultOpensOnItsFirstRowsAndScrollsToTheEnd) {
  RunResultSql(
      "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1000000)\n"
      "SELECT n, 'row ' || n AS label FROM s");
  ASSERT_TRUE(dialogs.Boxes.isEmpty());
  ASSERT_TRUE(frmOutput->isVisible());
  // Only part of the million rows is read on opening: fewer than 10000 are fetched and not all of
  // them.
  EXPECT_FALSE(frmMain->qryMain->AllFetched());
  EXPECT_LT(frmMain->qryMain->FetchedCount(), 10000);
  EXPECT_EQ(Grid()->model()->index(0, 1).data().toString(), "row 1");

  // Ctrl+End moves to the last row, which needs every row fetched; the last of 1000000 rows is
  // expected at RecNo 999999, so RecNo counts from zero here.
  QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
  ASSERT_EQ(GridRows(), 1000000);
  EXPECT_EQ(frmMain->qryMain->RecNo(), 999999);
  // Scrolling is carried out through events, so they are processed before checking that the
  // current cell lies inside the visible viewport.
  QApplication::processEvents();
  EXPECT_TRUE(Grid()->viewport()->rect().intersects(Grid()->visualRect(Grid()->currentIndex())));
}

}  // namespace
