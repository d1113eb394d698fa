// "Statement History": the list narrows as one types, Up and Down in the filter field move
// through it, and the current entry is the one chosen. With BRODEX_SCREENSHOT_DIR set, the
// dialog is saved there as history.png for checking the look by eye.
#include "app/HistoryDialog.h"
#include "app/HistoryListModel.h"
#include "forms/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimeZone>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

using data::HistoryEntry;
using data::StatementBox;

// Every entry gets the same run time and 12 ms elapsed, so the cases differ only in alias,
// statement and the fields set afterwards, and each timed outcome below starts with "12 ms".
HistoryEntry Entry(const QString& alias, const QString& statement) {
  HistoryEntry entry;
  entry.Alias = alias;
  entry.RunAt = QDateTime(QDate(2026, 12, 17), QTime(9, 5, 30), Qt::UTC);
  entry.ElapsedMs = 12;
  entry.Statement = statement;
  return entry;
}

// The list is newest first: the dialog shows rows in this order (0, 1, 2, 3) and makes row 0
// current. Entry 0 spans several CRLF lines, 1 failed, 2 holds non-ASCII letters and 3 is lower
// case.
QList<HistoryEntry> Entries() {
  HistoryEntry update = Entry("Sales", "UPDATE orders\r\nSET state = 'shipped'\r\nWHERE id = 7");
  update.Box = StatementBox::Update;
  update.RowsChanged = 1;
  HistoryEntry failed = Entry("Sample", "SELECT * FROM nowhere");
  failed.Error = "no such table: nowhere";
  return {update, failed, Entry("Sample", "SELECT name, Größe FROM items ORDER BY name"),
          Entry("Sales", "select count(*) from ORDERS")};
}

TEST(HistoryDialog, FilterNarrowsAsOneTypes) {
  HistoryDialog dialog(Entries());
  EXPECT_EQ(dialog.ShownRows(), QList<int>({0, 1, 2, 3}));
  ASSERT_TRUE(dialog.Chosen().has_value());
  EXPECT_EQ(dialog.Chosen()->Statement, Entries()[0].Statement);  // the newest is current
  struct Case {
    const char* typed;
    QList<int> rows;
  };
  // Each word must match the statement or the alias. For "sales  set", "sales" matches entries 0
  // and 3 by alias, but "set" matches only entry 0's statement, which gives {0}. For "SELECT
  // sample", entry 3 fails on its alias and entry 0 is an UPDATE, which leaves {1, 2}.
  const Case cases[] = {
      {"orders", {0, 3}},         // any case
      {"sales  set", {0}},        // every word, in the statement or the alias
      {"größe", {2}},
      {"SELECT sample", {1, 2}},
      {"nothing like it", {}},
      {"", {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    // Clearing first means each case filters on its own words only, not on the last case's text
    // plus these.
    dialog.edtFilter->clear();
    dialog.edtFilter->insert(QString::fromUtf8(c.typed));  // as typed (keyClicks is ASCII only)
    EXPECT_EQ(dialog.ShownRows(), c.rows) << c.typed;
    // With no shown rows there is no current entry; otherwise the first shown row becomes current.
    if (c.rows.isEmpty()) {
      EXPECT_FALSE(dialog.Chosen().has_value()) << c.typed;
    } else {
      ASSERT_TRUE(dialog.Chosen().has_value()) << c.typed;
      EXPECT_EQ(dialog.Chosen()->Statement, Entries()[c.rows.first()].Statement) << c.typed;
    }
  }
}

TEST(HistoryDialog, ArrowsInTheFilterFieldMoveThroughTheShownRows) {
  HistoryDialog dialog(Entries());
  // "sample" shows rows 1 and 2 with row 1 current; Down moves to row 2 and Up comes back to row
  // 1.
  QTest::keyClicks(dialog.edtFilter, "sample");
  QTest::keyClick(dialog.edtFilter, Qt::Key_Down);
  EXPECT_EQ(dialog.Chosen()->Statement, Entries()[2].Statement);
  QTest::keyClick(dialog.edtFilter, Qt::Key_Up);
  EXPECT_EQ(dialog.Chosen()->Statement, Entries()[1].Statement);
  EXPECT_EQ(dialog.edtFilter->text(), "sample");  // the keys did not reach the field
}

TEST(HistoryDialog, ReturnTakesTheCurrentEntry) {
  HistoryDialog dialog(Entries());
  dialog.show();
  // "count" leaves only row 3 shown, so Return accepts with that entry.
  QTest::keyClicks(dialog.edtFilter, "count");
  QTest::keyClick(dialog.edtFilter, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen()->Statement, Entries()[3].Statement);
}

TEST(HistoryDialog, OutcomeSaysHowTheRunEnded) {
  const QList<HistoryEntry> entries = Entries();
  // Without an elapsed time the outcome is the error alone, with no "ms" part.
  HistoryEntry early = Entry("a", "x");
  early.ElapsedMs.reset();
  early.Error = "No value for parameter 'id'";
  HistoryEntry many = Entry("a", "x");
  many.RowsChanged = 25000;
  EXPECT_EQ(HistoryDialog::OutcomeText(entries[0]), "12 ms, 1 row changed");
  EXPECT_EQ(HistoryDialog::OutcomeText(entries[1]), "12 ms, Error: no such table: nowhere");
  EXPECT_EQ(HistoryDialog::OutcomeText(entries[2]), "12 ms");
  EXPECT_EQ(HistoryDialog::OutcomeText(early), "Error: No value for parameter 'id'");
  EXPECT_EQ(HistoryDialog::OutcomeText(many), "12 ms, 25000 rows changed");
}

TEST(HistoryDialog, ListShowsEachRunOnOneLine) {
  forms::InstallFontSubstitutes();
  HistoryDialog dialog(Entries());
  dialog.show();
  const QAbstractItemModel* list = dialog.lvHistory->model();
  EXPECT_EQ(list->index(0, 1).data().toString(), "Sales");
  // Entry 0's statement goes on past its first line, so the column shows "UPDATE orders…", while
  // the tooltip keeps the whole statement.
  EXPECT_EQ(list->index(0, 3).data().toString(), "UPDATE orders…");
  EXPECT_EQ(list->index(0, 3).data(Qt::ToolTipRole).toString(), Entries()[0].Statement);
  EXPECT_EQ(list->index(3, 3).data().toString(), "select count(*) from ORDERS");
  // The screenshot is taken after typing "s", so it shows the filter in use.
  const QString folder = qEnvironmentVariable("BRODEX_SCREENSHOT_DIR");
  if (!folder.isEmpty()) {
    QTest::keyClicks(dialog.edtFilter, "s");
    EXPECT_TRUE(dialog.grab().save(QDir(folder).filePath("history.png")));
  }
}

// The statement column draws the first line that holds anything, cut short, and says with
// "…" when the statement goes on.
TEST(HistoryDialog, FirstLineOfTheStatementCutShort) {
  // The cases at exactly `most` and `most` + 1 characters pin the cut: a line of `most` characters
  // stays whole, and one more adds "…". In the second case the leading blank lines are skipped and
  // runs of spaces and tabs become one space; trailing blank lines do not count as the statement
  // going on.
  const qsizetype most = HistoryListModel::kLineChars;
  struct Case {
    QString statement;
    QString line;
  };
  const Case cases[] = {
      {"SELECT 1", "SELECT 1"},
      {"\r\n  \n\tSELECT   a,\tb\r\nFROM t", "SELECT a, b…"},
      {"SELECT 1\n\n  \n", "SELECT 1"},
      {"-- note\nSELECT 1", "-- note…"},
      {QString(most, 'x'), QString(most, 'x')},
      {QString(most + 1, 'x'), QString(most, 'x') + "…"},
      {QString(5000000, 'y') + "\nmore", QString(most, 'y') + "…"},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HistoryListModel::FirstLine(c.statement), c.line) << c.statement.left(40).toStdString();
}

// Ten thousand entries: listed one line each, and narrowed as with a few.
TEST(HistoryDialog, TenThousandEntriesListAndNarrow) {
  // Even indices get alias "Sample" and odd ones "Sales", so both aliases are spread across the
  // whole list.
  QList<HistoryEntry> entries;
  for (int i = 0; i < 10000; ++i)
    entries << Entry(i % 2 ? "Sales" : "Sample", QString("SELECT %1\nFROM t").arg(i));
  HistoryDialog dialog(entries);
  dialog.show();
  EXPECT_EQ(dialog.lvHistory->model()->rowCount(), 10000);
  EXPECT_EQ(dialog.Chosen()->Statement, entries[0].Statement);
  // Only "SELECT 9999" holds "9999", since no smaller number below 10000 contains it, so exactly
  // row 9999 remains.
  QTest::keyClicks(dialog.edtFilter, "9999");
  EXPECT_EQ(dialog.ShownRows(), QList<int>({9999}));
}

}  // namespace
