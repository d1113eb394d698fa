// A long statement run from the main window, cancelled in the program's own wait box: the box
// appears while the engine works, Escape in it cancels, and the failure reaches the statement
// error box with the engine's message; the time labels keep their text. When the box goes,
// the focus goes back to where it was.
#include "results/ResultsFixture.h"

#include "forms/WaitBox.h"
#include "structure/frmTables.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

namespace {

const char* const kBillion =
    "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 1000000000) "
    "SELECT count(*) FROM c";

class StatementCancel : public ResultsFixture {
 protected:
  // Presses Escape in the wait box once it is on screen; notes what the box said.
  void PressEscapeInTheWaitBox() {
    auto* poll = new QTimer(frmMain);
    QObject::connect(poll, &QTimer::timeout, [this, poll] {
      for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QDialog*>(window);
        auto* waitBox = dynamic_cast<forms::WaitBox*>(window);
        if (!box || !waitBox || !box->isVisible()) continue;
        shownWhat = waitBox->labWhat->text();
        QTest::keyClick(box, Qt::Key_Escape);
        poll->deleteLater();
        return;
      }
    });
    poll->start(50);
  }

  QString shownWhat;
};

TEST_F(StatementCancel, EscapeInTheWaitBoxEndsTheStatementWithTheEnginesMessage) {
  struct Case {
    bool update;
    QLabel* (*timeLabel)();
  };
  const Case cases[] = {
      {false, [] { return frmOutput->labQueryTime; }},
      {true, [] { return frmMain->labUpdateTime; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.update ? "update" : "result set");
    dialogs.Boxes.clear();
    c.timeLabel()->setText("kept");
    PressEscapeInTheWaitBox();
    c.update ? RunUpdateSql(kBillion) : RunResultSql(kBillion);
    EXPECT_TRUE(shownWhat.startsWith("Running WITH RECURSIVE")) << shownWhat.toStdString();
    ASSERT_EQ(dialogs.Boxes.size(), 1);
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Error");
    EXPECT_EQ(dialogs.Boxes[0].Text, "Error executing SQL statement.\rError: interrupted");
    EXPECT_EQ(c.timeLabel()->text(), "kept");
    EXPECT_FALSE(frmMain->qryMain->Active());
  }
  // The program goes on: the next statement runs.
  dialogs.Boxes.clear();
  RunResultSql("SELECT count(*) FROM items");
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
  EXPECT_EQ(frmMain->qryMain->Fields(0)->AsString(), "3");
}

// Without a window manager nothing else hands the focus back when the wait box closes: the
// next key would reach whatever window lies under the pointer (an Escape there can end the
// program). The control that had the focus has it again, in the active main window.
TEST_F(StatementCancel, TheFocusGoesBackToTheControlThatHadItWhenTheWaitBoxCloses) {
  struct Case {
    const char* name;
    QWidget* (*control)();
    std::function<void()> run;
  };
  const Case cases[] = {
      {"Ctrl+Return in the update box", [] { return static_cast<QWidget*>(frmMain->memUpdateSQL); },
       [] {
         frmMain->memUpdateSQL->setPlainText(kBillion);
         QTest::keyClick(frmMain->memUpdateSQL, Qt::Key_Return, Qt::ControlModifier);
       }},
      {"the result-set button", [] { return static_cast<QWidget*>(frmMain->btnExecSQLResult); },
       [] {
         frmMain->memResultSQL->setPlainText(kBillion);
         QTest::keyClick(frmMain->btnExecSQLResult, Qt::Key_Space);
       }},
  };
  // The table details window, shown on connecting, has had its late activation (which hands
  // the focus back to the result-set box once).
  QApplication::setActiveWindow(frmTables);
  QApplication::processEvents();  // the hand-back is posted: let it land before the first case
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QApplication::setActiveWindow(frmMain);
    c.control()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), c.control());
    dialogs.Boxes.clear();
    PressEscapeInTheWaitBox();
    c.run();
    ASSERT_FALSE(shownWhat.isEmpty());  // the wait box was there and took the focus
    shownWhat.clear();
    ASSERT_EQ(dialogs.Boxes.size(), 1);  // the cancelled statement's error box
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), frmMain);
    EXPECT_EQ(QApplication::focusWidget(), c.control());
  }
}

}  // namespace
