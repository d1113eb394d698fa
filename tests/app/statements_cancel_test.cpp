// A long statement run from the main window, cancelled in the program's own wait box: the box
// appears while the engine works, Escape in it cancels, and the failure reaches the statement
// error box with the engine's message; the time labels keep their text.
#include "results/ResultsFixture.h"

#include "forms/WaitBox.h"

#include <QLabel>
#include <QTimer>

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

}  // namespace
