// Nothing typed is lost: the statement boxes are kept across runs whichever way the program
// ends, emptying them on connecting can be undone, every run is recorded in the statement
// history and can be recalled into its box, and Ctrl+Return runs just the selected text
// while the buttons run the whole.
#include "ShellFixture.h"

#include "app/KeptStatementBoxes.h"
#include "app/StatementBoxText.h"
#include "results/frmOutput.h"
#include "userfiles/StatementBoxFile.h"
#include "userfiles/StatementHistory.h"

#include <QAction>
#include <QElapsedTimer>
#include <QProcess>
#include <csignal>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <functional>
#include <memory>

namespace {

using data::StatementBox;

class StatementKeepTest : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    AddSqliteAlias("work",
                   MakeDatabase("work.sqlite",
                                "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT);"
                                "INSERT INTO items VALUES (1, 'one'), (2, 'two'), (3, 'x');"));
  }

  // The program ends (already done) and starts again on the same user data.
  void NextRun() {
    DestroyWindowSet();
    forms::Application->Terminated = false;
    CreateWindowSet();
    StartProgram();
  }

  static void Type(QPlainTextEdit* box, const QString& text) {
    box->setFocus();
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(box, Qt::Key_Return);
      // QTest types ASCII only; other characters arrive as an input method would send them.
      bool ascii = true;
      for (QChar c : lines[i]) ascii = ascii && c.unicode() < 128;
      if (ascii)
        QTest::keyClicks(box, lines[i]);
      else
        box->insertPlainText(lines[i]);
    }
  }

  static void Ctrl(QPlainTextEdit* box, Qt::Key key) {
    QTest::keyClick(box, key, Qt::ControlModifier);
  }

  QString KeptFile() const { return dir.filePath("statement-boxes"); }
  QList<data::HistoryEntry> History() {
    return data::StatementHistory(dir.filePath("history.sqlite")).Recent(100);
  }

  // Selects `part` of the box's text, as a drag over it would.
  static void Select(QPlainTextEdit* box, const QString& part) {
    const qsizetype at = EditorText(box).indexOf(part);
    ASSERT_GE(at, 0);
    QTextCursor cursor(box->document());
    cursor.setPosition(static_cast<int>(at));
    cursor.setPosition(static_cast<int>(at + part.size()), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
  }

  void Execute(const QString& sql) {
    data::TQuery query;
    query.DatabaseName = "work";
    query.SQL.Add(sql);
    query.ExecSQL();
  }

  QString Scalar(const QString& sql) {
    data::TQuery query;
    query.DatabaseName = "work";
    query.SQL.Add(sql);
    query.Open();
    return QString::fromUtf8(query.Fields(0)->AsString());
  }
};

TEST_F(StatementKeepTest, TextsComeBackAfterEveryWayTheProgramEnds) {
  struct Way {
    const char* name;
    std::function<void()> end;
  };
  const Way ways[] = {
      {"Escape on a button", [] {
         frmMain->btnConnect->setFocus();
         QTest::keyClick(frmMain->btnConnect, Qt::Key_Escape);
       }},
      {"Alt+Q", [] {
         // An accelerator presses its button before the key returns.
         QTest::keyClick(frmMain, Qt::Key_Q, Qt::AltModifier);
       }},
      {"close box", [] { frmMain->close(); }},
  };
  for (const Way& way : ways) {
    StartProgram();
    ConnectTo("work");
    const QString result = QStringLiteral("SELECT 'Größe ✓' AS \"%1\"").arg(way.name);
    Type(frmMain->memResultSQL, result);
    Type(frmMain->memUpdateSQL, "UPDATE items\nSET name = 'it''s'");
    // Well within the save delay: only the end of the program saves them.
    way.end();
    EXPECT_TRUE(forms::Application->Terminated) << way.name;
    const std::optional<data::KeptStatements> kept = data::StatementBoxFile(KeptFile()).Load();
    ASSERT_TRUE(kept.has_value()) << way.name;  // saved as the program ended
    EXPECT_EQ(kept->Result, result) << way.name;
    NextRun();
    EXPECT_EQ(EditorText(frmMain->memResultSQL), result) << way.name;
    EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "UPDATE items\nSET name = 'it''s'") << way.name;
  }
}

// A second copy of the program started while the first runs keeps its own file: neither
// overwrites the other, and each comes back to the copy that takes its place.
TEST_F(StatementKeepTest, TwoCopiesRunningAtOnceKeepTheirOwnTexts) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memResultSQL, "SELECT 'first copy'");
  QPlainTextEdit secondResult, secondUpdate;
  auto second = std::make_unique<KeptStatementBoxes>(&secondResult, &secondUpdate, nullptr);
  second->Restore();
  secondResult.setPlainText("SELECT 'second copy'");
  second->Flush();

  frmMain->close();  // the first copy ends, the second still runs
  ASSERT_TRUE(forms::Application->Terminated);
  NextRun();
  EXPECT_EQ(EditorText(frmMain->memResultSQL), "SELECT 'first copy'");
  EXPECT_EQ(data::StatementBoxFile(KeptFile()).Load().value_or(data::KeptStatements()).Result,
            "SELECT 'first copy'");

  second.reset();  // the second copy ends; a copy started beside the first takes its place
  QPlainTextEdit thirdResult, thirdUpdate;
  KeptStatementBoxes third(&thirdResult, &thirdUpdate, nullptr);
  third.Restore();
  EXPECT_EQ(EditorText(&thirdResult), "SELECT 'second copy'");
}

// A box text that sets a password is kept with its literals masked; a file kept in the clear
// by an earlier version is written again, masked, at the next start.
TEST_F(StatementKeepTest, PasswordsNeverReachTheKeptFile) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memResultSQL, "SELECT 'visible'");
  Type(frmMain->memUpdateSQL, "alter ROLE worker PASSWORD 'hunter2'");
  frmMain->close();
  QFile kept(KeptFile());
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  const QByteArray bytes = kept.readAll();
  kept.close();
  EXPECT_FALSE(bytes.contains("hunter2"));
  EXPECT_TRUE(bytes.contains("alter ROLE worker PASSWORD '********'"));
  EXPECT_TRUE(bytes.contains("SELECT 'visible'"));
  NextRun();
  EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "alter ROLE worker PASSWORD '********'");
  EXPECT_EQ(EditorText(frmMain->memResultSQL), "SELECT 'visible'");

  frmMain->close();
  ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
  kept.write(data::StatementBoxFile::Format(
      {"SELECT 1", "DO $$ BEGIN EXECUTE 'ALTER USER w PASSWORD ''hunter2'''; END $$"}));
  kept.close();
  NextRun();
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_FALSE(kept.readAll().contains("hunter2"));
}

TEST_F(StatementKeepTest, TextsAreSavedShortlyAfterAChange) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memResultSQL, "SELECT 1");
  EXPECT_FALSE(data::StatementBoxFile(KeptFile()).Load().has_value());  // not on every key
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(KeptFile()) && waited.elapsed() < 5000) QTest::qWait(50);
  const std::optional<data::KeptStatements> kept = data::StatementBoxFile(KeptFile()).Load();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Result, "SELECT 1");
  EXPECT_GE(waited.elapsed(), 900);
}

TEST_F(StatementKeepTest, EmptyingOnConnectingIsUndoneWithCtrlZ) {
  const QString longLine = "SELECT '" + QString(20000, QChar(u'w')) + "'";
  data::StatementBoxFile(KeptFile()).Save({longLine, "DELETE FROM items\nWHERE id = 3"});
  NextRun();
  EXPECT_EQ(EditorText(frmMain->memResultSQL), longLine);
  ConnectTo("work");
  ASSERT_TRUE(Connected());
  for (QPlainTextEdit* box : {frmMain->memResultSQL, frmMain->memUpdateSQL})
    EXPECT_TRUE(EditorText(box).isEmpty());
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Z);
  EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "DELETE FROM items\nWHERE id = 3");
  EXPECT_TRUE(EditorText(frmMain->memResultSQL).isEmpty());  // each box undoes its own
  Ctrl(frmMain->memResultSQL, Qt::Key_Z);
  EXPECT_EQ(EditorText(frmMain->memResultSQL), longLine);
}

TEST_F(StatementKeepTest, CtrlReturnRunsTheSelectionAlone) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memResultSQL, "SELECT name FROM items WHERE id = 2\nthis is no statement");
  Select(frmMain->memResultSQL, "SELECT name FROM items WHERE id = 2");
  Ctrl(frmMain->memResultSQL, Qt::Key_Return);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  ASSERT_TRUE(frmMain->qryMain->Active());
  EXPECT_EQ(QString::fromUtf8(frmMain->qryMain->Fields(0)->AsString()), "two");

  Type(frmMain->memUpdateSQL,
       "UPDATE items SET name = 'changed'\nWHERE id = 1;\nDELETE FROM items");
  Select(frmMain->memUpdateSQL, "UPDATE items SET name = 'changed'\nWHERE id = 1");
  QTest::keyClick(frmMain->memUpdateSQL, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_EQ(Scalar("SELECT count(*) FROM items"), "3");
  EXPECT_EQ(Scalar("SELECT name FROM items WHERE id = 1"), "changed");
  // The whole text runs again once nothing is selected.
  frmMain->memUpdateSQL->moveCursor(QTextCursor::End);
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Return);
  EXPECT_EQ(Scalar("SELECT count(*) FROM items"), "0");
}

// A selected "DELETE FROM items" out of "DELETE FROM items WHERE id = 3" must not empty the
// table: the buttons, clicked or reached by their accelerators, run the box's entire text.
TEST_F(StatementKeepTest, TheButtonsRunTheEntireTextWhateverIsSelected) {
  struct Way {
    const char* name;
    std::function<void(QPushButton*)> press;
  };
  const Way ways[] = {
      {"click", [](QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }},
      {"accelerator", [](QPushButton* button) {
         const Qt::Key key = button == frmMain->btnExecSQLResult ? Qt::Key_R : Qt::Key_U;
         QApplication::setActiveWindow(frmMain);  // the results window took the activation
         QTest::keyClick(frmMain, key, Qt::AltModifier);
         QTest::qWait(300);  // an accelerator presses its button as a click animates
       }},
  };
  StartProgram();
  ConnectTo("work");
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    dialogs.Boxes.clear();
    frmMain->memUpdateSQL->clear();
    Type(frmMain->memUpdateSQL, "DELETE FROM items WHERE id = 3");
    frmMain->memResultSQL->clear();
    Type(frmMain->memResultSQL, "SELECT name FROM items WHERE id = 2 UNION ALL SELECT 'second'");
    Select(frmMain->memUpdateSQL, "DELETE FROM items");
    way.press(frmMain->btnExecSQLUpdate);
    EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    EXPECT_EQ(Scalar("SELECT group_concat(id) FROM items"), "1,2");
    Select(frmMain->memResultSQL, "SELECT name FROM items WHERE id = 2");
    way.press(frmMain->btnExecSQLResult);
    EXPECT_TRUE(dialogs.Boxes.isEmpty()) << dialogs.Boxes.value(0).Text.toStdString();
    ASSERT_TRUE(frmMain->qryMain->Active());
    frmMain->qryMain->Last();
    EXPECT_EQ(frmMain->qryMain->FetchedCount(), 2);
    Execute("INSERT INTO items VALUES (3, 'x')");
  }
}

TEST_F(StatementKeepTest, CtrlReturnPressesTheBoxsButton) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memResultSQL, "SELECT id FROM items");
  QTest::keyClick(frmMain->memResultSQL, Qt::Key_Return);  // a plain Return is a line break
  EXPECT_FALSE(frmMain->qryMain->Active());
  Ctrl(frmMain->memResultSQL, Qt::Key_Return);
  EXPECT_TRUE(frmMain->qryMain->Active());
  EXPECT_EQ(EditorText(frmMain->memResultSQL), "SELECT id FROM items\n");

  frmMain->labUpdateTime->clear();
  Type(frmMain->memUpdateSQL, "DELETE FROM items WHERE id = 3");
  QTest::keyClick(frmMain->memUpdateSQL, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
  EXPECT_TRUE(frmMain->labUpdateTime->text().endsWith(" ms"));
  EXPECT_FALSE(frmMain->qryMain->Active());
  EXPECT_EQ(Scalar("SELECT count(*) FROM items"), "2");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(StatementKeepTest, RunsAreRecordedWithTheirOutcome) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memResultSQL, "SELECT * FROM items");
  Ctrl(frmMain->memResultSQL, Qt::Key_Return);
  frmMain->memResultSQL->selectAll();
  Type(frmMain->memResultSQL, "SELECT * FROM nowhere");
  Ctrl(frmMain->memResultSQL, Qt::Key_Return);
  Type(frmMain->memUpdateSQL, "UPDATE items\nSET name = 'q' WHERE id > 1");
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Return);
  frmMain->memUpdateSQL->selectAll();
  Type(frmMain->memUpdateSQL, "ALTER USER alice PASSWORD 'secret'");  // fails on SQLite too
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Return);
  ASSERT_EQ(dialogs.Boxes.size(), 2);  // the failures were shown as before

  const QList<data::HistoryEntry> history = History();
  ASSERT_EQ(history.size(), 3);  // not the password statement
  const data::HistoryEntry& update = history[0];
  EXPECT_EQ(update.Box, StatementBox::Update);
  EXPECT_EQ(update.Alias, "work");
  EXPECT_EQ(update.Statement, "UPDATE items\r\nSET name = 'q' WHERE id > 1");
  EXPECT_EQ(update.RowsChanged, 2);
  EXPECT_FALSE(update.Error.has_value());
  EXPECT_EQ(QString::number(*update.ElapsedMs) + " ms", frmMain->labUpdateTime->text());
  EXPECT_LE(qAbs(update.RunAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
  const data::HistoryEntry& failed = history[1];
  EXPECT_EQ(failed.Box, StatementBox::Result);
  EXPECT_EQ(failed.Error, "no such table: nowhere");
  EXPECT_TRUE(failed.ElapsedMs.has_value());
  const data::HistoryEntry& query = history[2];
  EXPECT_EQ(query.Statement, "SELECT * FROM items");
  EXPECT_EQ(QString::number(*query.ElapsedMs) + " ms", frmOutput->labQueryTime->text());
  EXPECT_FALSE(query.RowsChanged.has_value());
  EXPECT_FALSE(query.Error.has_value());
}

TEST_F(StatementKeepTest, CtrlUpAndDownStepThroughTheBoxsEarlierStatements) {
  StartProgram();
  ConnectTo("work");
  QPlainTextEdit* box = frmMain->memResultSQL;
  for (const char* sql : {"SELECT 1", "SELECT 2\nFROM items"}) {
    box->selectAll();
    Type(box, sql);
    Ctrl(box, Qt::Key_Return);
  }
  Type(frmMain->memUpdateSQL, "DELETE FROM nowhere");
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Return);

  box->selectAll();
  Type(box, "half typed");
  Ctrl(box, Qt::Key_Up);
  EXPECT_EQ(EditorText(box), "SELECT 2\nFROM items");
  Ctrl(box, Qt::Key_Up);
  EXPECT_EQ(EditorText(box), "SELECT 1");
  Ctrl(box, Qt::Key_Up);  // the oldest stays
  EXPECT_EQ(EditorText(box), "SELECT 1");
  Ctrl(box, Qt::Key_Down);
  Ctrl(box, Qt::Key_Down);
  EXPECT_EQ(EditorText(box), "half typed");
  Ctrl(box, Qt::Key_Up);
  Ctrl(box, Qt::Key_Z);  // a step is an edit like any other
  EXPECT_EQ(EditorText(box), "half typed");

  Ctrl(frmMain->memUpdateSQL, Qt::Key_Up);  // each box has its own statements
  EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "DELETE FROM nowhere");
}

// A statement beyond what the history stores comes back as its stored beginning, and the
// program says so, whether it is stepped onto or chosen from the list.
TEST_F(StatementKeepTest, ARecalledStatementSaysWhenOnlyItsBeginningWasKept) {
  StartProgram();
  ConnectTo("work");
  QPlainTextEdit* box = frmMain->memResultSQL;
  const QString huge = "SELECT '" + QString(100000, 'x') + "' AS long";
  const QString kept = huge.first(data::StatementHistory::kStoredBytes);
  box->setPlainText(huge);
  Ctrl(box, Qt::Key_Return);
  box->setPlainText("SELECT 1");
  Ctrl(box, Qt::Key_Return);
  ASSERT_EQ(History().size(), 2);
  dialogs.Boxes.clear();

  Ctrl(box, Qt::Key_Up);
  EXPECT_EQ(EditorText(box), "SELECT 1");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  Ctrl(box, Qt::Key_Up);
  EXPECT_EQ(EditorText(box), kept);
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Information");
  EXPECT_EQ(dialogs.Boxes[0].Text,
            "The history kept only the first 65536 of this statement's 100017 characters.");
  EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Information);

  box->setPlainText("typed");
  historyList.Answers = {1};
  frmMain->History1->trigger();
  EXPECT_EQ(EditorText(box), kept);
  ASSERT_EQ(dialogs.Boxes.size(), 2);
  EXPECT_EQ(dialogs.Boxes[1].Text, dialogs.Boxes[0].Text);
}

TEST_F(StatementKeepTest, HistoryMenuPutsTheChosenStatementIntoItsBox) {
  StartProgram();
  ConnectTo("work");
  Type(frmMain->memUpdateSQL, "UPDATE items\nSET name = 'h'");
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Return);
  Type(frmMain->memResultSQL, "SELECT name FROM items");
  Ctrl(frmMain->memResultSQL, Qt::Key_Return);
  frmMain->memUpdateSQL->clear();
  Type(frmMain->memUpdateSQL, "typed meanwhile");

  historyList.Answers = {1, std::nullopt};
  frmMain->History1->trigger();
  ASSERT_EQ(historyList.Requests.size(), 1);
  EXPECT_EQ(historyList.Requests[0].size(), 2);
  EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "UPDATE items\nSET name = 'h'");
  EXPECT_EQ(EditorText(frmMain->memResultSQL), "SELECT name FROM items");
  EXPECT_EQ(QApplication::focusWidget(), frmMain->memUpdateSQL);
  Ctrl(frmMain->memUpdateSQL, Qt::Key_Z);
  EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "typed meanwhile");

  frmMain->History1->trigger();  // cancelled: nothing changes
  EXPECT_EQ(EditorText(frmMain->memUpdateSQL), "typed meanwhile");

  QStringList items;
  for (QAction* action : frmMain->PopupMenu1->actions())
    items << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(items.mid(5, 2), QStringList({"-", "History..."}));
}

}  // namespace

namespace {

// The built program, ended by SIGTERM (a log-out, a shutdown) right after it loaded a file
// into the result-set box: the text is kept although no window was closed.
TEST(StatementKeepProgram, EndedBySigtermKeepsTheTexts) {
  QTemporaryDir config;
  const QString sqlFile = config.filePath("start.sql");
  {
    QFile file(sqlFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SELECT 'kept on SIGTERM'\r\nFROM items");
  }
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("BRODEX_CONFIG_DIR", config.path());
  env.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(BRODEX_SQL_PROGRAM, {sqlFile});
  ASSERT_TRUE(program.waitForStarted());
  // The alias file appears once the windows are being made, after the handler is in place.
  QElapsedTimer waited;
  waited.start();
  while (!QFile::exists(config.filePath("aliases.ini")) && waited.elapsed() < 20000)
    QTest::qWait(20);
  ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
  ASSERT_TRUE(program.waitForFinished(20000));
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  const std::optional<data::KeptStatements> kept =
      data::StatementBoxFile(config.filePath("statement-boxes")).Load();
  ASSERT_TRUE(kept.has_value());
  EXPECT_EQ(kept->Result, "SELECT 'kept on SIGTERM'\nFROM items");
}

}  // namespace
