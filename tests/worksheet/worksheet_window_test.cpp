// The worksheet on SQLite, through its keys and clicks and the real threaded runner.
#include "WorksheetFixture.h"

#include "data/TField.h"
#include "data/TQuery.h"
#include "support/SqliteFile.h"
#include "worksheet/ColumnFit.h"
#include "worksheet/KeptWorksheets.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <optional>
#include <QHeaderView>

namespace {

// Each test gets a new SQLite file with three items whose notes are an empty string (id 1), NULL
// (id 2) and "a;b" (id 3), an alias "Shop" on that file, and a worksheet opened on it.
class WorksheetTest : public WorksheetFixture {
 protected:
  void SetUp() override {
    WorksheetFixture::SetUp();
    const QString path = dir.filePath("shop.sqlite");
    ASSERT_TRUE(testsupport::MakeSqliteFile(
        path,
        "create table item(id integer primary key, name text, note text);"
        "insert into item values (1, 'pen', ''), (2, 'ink', null), (3, 'pad', 'a;b');"));
    data::Alias alias;
    alias.Name = "Shop";
    alias.Driver = "SQLITE";
    alias.Path = path;
    AddAlias(alias);
    Open("Shop");
  }
};

// F5 runs the script one statement at a time: the update touches ids 3 and 4 (id > 2), so 2 rows;
// the error is at column 3 because its line is indented by two spaces; only the select opens a
// result tab.
TEST_F(WorksheetTest, ScriptListsEachStatementAndStopsAtTheLocatedError) {
  EXPECT_EQ(worksheet->windowTitle(), "Worksheet \u2014 Shop \u2014 Untitled[*]");
  Type("insert into item values (4, 'cap', 'x');\n"
       "select id, name from item order by id;\n"
       "update item set note = 'y' where id > 2;\n"
       "  select * from missing;\n"
       "delete from item;\n");
  Press(Qt::Key_F5);
  EXPECT_EQ(MessagesWithoutTimes(),
            QStringList({"1 row affected in N ms", "4 rows returned in N ms",
                         "2 rows affected in N ms",
                         "Error at line 4, column 3: no such table: missing"}));
  EXPECT_EQ(ResultTabs(), QStringList({"Messages", "Result 1"}));
  EXPECT_EQ(worksheet->ResultGrid(1)->model()->rowCount(), 4);
  // The statement after the error did not run; the focus stayed in the editor.
  EXPECT_TRUE(worksheet->memSQL->hasFocus());
  // The count of 4 shows that the insert stayed and that the delete after the error never ran; no
  // message box was shown either.
  Type("select count(*) from item");
  Press(Qt::Key_F5);
  EXPECT_EQ(Shown(1, 0, 0), "4");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

// The run gives two messages, one for each statement; clicking the second, the error, moves the
// cursor to the start of the failing statement and gives the focus back to the editor.
TEST_F(WorksheetTest, ClickingAnErrorPutsTheCursorOnItsStatement) {
  const QString script = "select 1;\nselect nothing from nowhere;\n";
  Type(script);
  PutCursorAt(0);
  Press(Qt::Key_F5);
  ASSERT_EQ(worksheet->lstMessages->count(), 2);
  QListWidgetItem* error = worksheet->lstMessages->item(1);
  QTest::mouseClick(worksheet->lstMessages->viewport(), Qt::LeftButton, {},
                    worksheet->lstMessages->visualItemRect(error).center());
  EXPECT_EQ(worksheet->memSQL->textCursor().position(), script.indexOf("select nothing"));
  EXPECT_TRUE(worksheet->memSQL->hasFocus());
}

// Ctrl+Return runs only the statement around the cursor: a cursor inside 'a;b' or inside the "--
// one; two" comment still picks the whole two-line first statement, which finds item 3; each run
// leaves a single message.
TEST_F(WorksheetTest, StatementAtCursorKeepsSemicolonsInStringsAndComments) {
  const QString script =
      "select note from item where note = 'a;b' -- one; two\n"
      "  and id = 3;\n"
      "select 'other';\n";
  Type(script);
  struct Case {
    qsizetype cursor;
    const char* message;
    const char* firstCell;
  } cases[] = {
      {script.indexOf("a;b") + 1, "1 row returned in N ms", "a;b"},
      {script.indexOf("one; two") + 4, "1 row returned in N ms", "a;b"},
      {script.indexOf("'other'"), "1 row returned in N ms", "other"},
  };
  for (const Case& c : cases) {
    PutCursorAt(c.cursor);
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(MessagesWithoutTimes(), QStringList({c.message})) << c.cursor;
    EXPECT_EQ(Shown(1, 0, 0), c.firstCell) << c.cursor;
  }
  // The key ran the statement and typed no line break.
  EXPECT_EQ(worksheet->memSQL->toPlainText(), script);
}

// Row 0 is item 1 with its empty note and row 1 is item 2 with its NULL note; the grid shows them
// differently.
TEST_F(WorksheetTest, NullIsShownDimmedAndApartFromAnEmptyString) {
  Type("select id, note from item where id in (1, 2) order by id");
  Press(Qt::Key_F5);
  EXPECT_EQ(Shown(1, 0, 1), "");      // the empty string
  EXPECT_EQ(Shown(1, 1, 1), "NULL");  // the NULL
  // Only the look changes: the model, and so copying, keep a NULL empty.
  const QModelIndex null = worksheet->ResultGrid(1)->model()->index(1, 1);
  EXPECT_EQ(null.data().toString(), "");
}

// Column "a" is as wide as ColumnFit gives for header "a" and value "x"; the long run of w's would
// need more than the maximum, so its column is capped at fit.maximum.
TEST_F(WorksheetTest, ColumnsAreFittedToTheirFirstValuesWithinAMaximum) {
  Type("select 'x' as a, printf('%.500c', 'w') as wide");
  Press(Qt::Key_F5);
  forms::TDBGrid* grid = worksheet->ResultGrid(1);
  const ColumnFit fit;
  EXPECT_EQ(grid->columnWidth(0),
            fit.Width(grid->horizontalHeader()->fontMetrics().horizontalAdvance("a"),
                      {grid->fontMetrics().horizontalAdvance("x")}));
  EXPECT_EQ(grid->columnWidth(1), fit.maximum);
  // The elided value is whole in the tooltip (up to the grid's tooltip length).
  EXPECT_EQ(grid->model()->index(0, 1).data(Qt::ToolTipRole).toString(), QString(200, 'w'));
}

// The mark, and the Commit and Rollback actions, follow only the worksheet's own open transaction;
// Ctrl+Alt+R rolls back, and its message reports 0 rows, and Ctrl+Alt+C commits the delete, so the
// later count is 0.
TEST_F(WorksheetTest, TransactionMarkShowsWhileATransactionIsOpen) {
  EXPECT_FALSE(MarkShown());
  EXPECT_FALSE(worksheet->actCommit->isEnabled());
  Type("begin; insert into item values (9, 'mop', null)");
  Press(Qt::Key_F5);
  EXPECT_TRUE(MarkShown());
  EXPECT_TRUE(worksheet->actRollback->isEnabled());
  // The main window's connection does not see the uncommitted row.
  {
    // A separate query on "Shop" still counts 3 rows while the worksheet's insert is not
    // committed.
    data::TQuery other;
    other.DatabaseName = "Shop";
    other.SQL.Add("select count(*) from item");
    other.Open();
    EXPECT_EQ(other.Fields(0)->AsString(), "3");
  }
  Press(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);  // Rollback
  EXPECT_FALSE(MarkShown());
  EXPECT_EQ(MessagesWithoutTimes(), QStringList({"0 rows affected in N ms"}));
  Type("begin; delete from item");
  Press(Qt::Key_F5);
  Press(Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);  // Commit
  EXPECT_FALSE(MarkShown());
  Type("select count(*) from item");
  Press(Qt::Key_F5);
  EXPECT_EQ(Shown(1, 0, 0), "0");
}

TEST_F(WorksheetTest, ClosingWithATransactionOpenAsksAndCancelKeepsIt) {
  Type("begin; delete from item where id = 1");
  Press(Qt::Key_F5);
  // Marking the text unmodified leaves the open transaction as the only reason to ask; each answer
  // is an index into Commit, Roll back, Cancel.
  worksheet->memSQL->document()->setModified(false);
  dialogs.QuestionAnswers = {2};  // Cancel
  EXPECT_FALSE(worksheet->close());
  ASSERT_EQ(dialogs.Questions.size(), 1);
  EXPECT_EQ(dialogs.Questions[0].Answers, QStringList({"Commit", "Roll back", "Cancel"}));
  EXPECT_TRUE(MarkShown());
  dialogs.QuestionAnswers = {1};  // Roll back
  // Roll back lets the window close and undoes the delete: a new query counts all 3 items again.
  EXPECT_TRUE(worksheet->close());
  data::TQuery other;
  other.DatabaseName = "Shop";
  other.SQL.Add("select count(*) from item");
  other.Open();
  EXPECT_EQ(other.Fields(0)->AsString(), "3");
}

TEST_F(WorksheetTest, DocumentLoadsAndSavesItsBytesBackAndAsksBeforeLosingChanges) {
  const QString file = dir.filePath("script.sql");
  // Loading decodes the 8-bit "é" and shows LF line ends; saving writes back the same bytes, CR LF
  // included, with the typed text after them.
  const QByteArray bytes = "select 'caf\xe9';\r\nselect 2;\r\n";  // the 8-bit code page, CR LF
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
  }
  worksheet->LoadDocument(file);
  EXPECT_EQ(worksheet->memSQL->toPlainText(), "select 'caf\u00e9';\nselect 2;\n");
  EXPECT_EQ(worksheet->windowTitle(), "Worksheet \u2014 Shop \u2014 script.sql[*]");
  EXPECT_FALSE(worksheet->isWindowModified());
  // Ctrl+End puts the cursor after the last line break, so "-- z" goes at the very end, with no
  // line end of its own.
  QTest::keyClick(worksheet->memSQL, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClicks(worksheet->memSQL, "-- z");
  EXPECT_TRUE(worksheet->isWindowModified());
  dialogs.QuestionAnswers = {2};  // Cancel: the window stays
  EXPECT_FALSE(worksheet->close());
  Press(Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(worksheet->isWindowModified());
  QFile in(file);
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  EXPECT_EQ(in.readAll(), bytes + "-- z");
}

}  // namespace

namespace {

// What the kept file holds once the worksheet has kept itself (waits up to a few seconds).
QList<KeptWorksheet> KeptOnceWritten() {
  const KeptWorksheetsFile file(KeptWorksheetsFile::DefaultPath());
  // Polls every 50 ms for up to about five seconds until the file holds something, then loads it
  // once more; it returns an empty list if nothing was written by then.
  for (int waited = 0; waited < 5000 && file.Load().isEmpty(); waited += 50) QTest::qWait(50);
  return file.Load();
}

TEST_F(WorksheetTest, TypedTextIsKeptWhileTheWindowRunsAndComesBackAfterAnUncleanEnd) {
  QTest::keyClicks(worksheet->memSQL, "select 'kept';");
  // Nothing closes the worksheet: what the file holds now is what a killed program leaves.
  const QList<KeptWorksheet> kept = KeptOnceWritten();
  ASSERT_EQ(kept.size(), 1);
  EXPECT_EQ(kept[0].Alias, "Shop");
  EXPECT_EQ(kept[0].Text, "select 'kept';");
  EXPECT_TRUE(kept[0].Modified);

  delete worksheet;
  Open("Sample");
  // Restoring onto a worksheet opened on "Sample" takes the kept alias "Shop" and keeps the text
  // marked modified.
  worksheet->Restore(kept[0]);
  EXPECT_EQ(worksheet->Alias(), "Shop");
  EXPECT_EQ(worksheet->memSQL->toPlainText(), "select 'kept';");
  EXPECT_TRUE(worksheet->isWindowModified());
  // Closed by the user (discarding the text), it is kept no more.
  dialogs.QuestionAnswers = {1};
  EXPECT_TRUE(worksheet->close());
  EXPECT_TRUE(KeptWorksheetsFile(KeptWorksheetsFile::DefaultPath()).Load().isEmpty());
}

}  // namespace

namespace {

TEST_F(WorksheetTest, ParametersAreAskedForAndRememberedInTheWorksheet) {
  QList<QStringList> asked;
  QList<QHash<QString, QString>> offered;
  QList<std::optional<QString>> answers = {"2", "3", std::nullopt};
  // Replaces the parameter dialog: records the names asked and the values offered, and answers
  // from the list in order; an empty answer returns false, which cancels.
  worksheet->AskParameterValues = [&](const QStringList& names, QHash<QString, QString>& values) {
    asked << names;
    offered << values;
    const std::optional<QString> answer = answers.takeFirst();
    if (answer) values["id"] = *answer;
    return answer.has_value();
  };
  // ":id" appears twice but is asked for once; the answer 2 finds "ink" and the answer 3 finds
  // "pad".
  Type("select name from item where id = :id or id = :id");
  Press(Qt::Key_F5);
  EXPECT_EQ(Shown(1, 0, 0), "ink");
  Press(Qt::Key_F5);
  EXPECT_EQ(Shown(1, 0, 0), "pad");
  EXPECT_EQ(asked, QList<QStringList>({{"id"}, {"id"}}));
  // The second time the dialog offers the value given the first time.
  EXPECT_EQ(offered.value(1).value("id"), "2");
  Press(Qt::Key_F5);  // cancelled: nothing runs
  EXPECT_EQ(MessagesWithoutTimes(),
            QStringList({"Error at line 1, column 1: No value for parameter 'id'"}));
}

}  // namespace
