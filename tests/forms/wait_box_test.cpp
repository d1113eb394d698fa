// The wait box as the user meets it: what runs, elapsed seconds, rows read where there are
// rows, and Cancel, which Escape and the window's close box press as well.
#include "data/LongWork.h"
#include "forms/WaitBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace forms {
namespace {

TEST(WaitBoxTest, ShowsTheWorkAndItsRowsOnlyWhereThereAreRows) {
  WaitBox box;
  data::LongWork statement("Running SELECT pg_sleep(60)");
  box.Show(statement);
  EXPECT_TRUE(box.isVisible());
  EXPECT_TRUE(box.isModal());
  EXPECT_EQ(box.labWhat->text(), "Running SELECT pg_sleep(60)");
  EXPECT_EQ(box.labElapsed->text(), "Elapsed: 0 s");
  EXPECT_TRUE(box.labRows->isHidden());
  box.Hide();
  EXPECT_FALSE(box.isVisible());

  data::LongWork fetch("Reading all rows");
  fetch.SetRows(0);
  box.Show(fetch);
  EXPECT_FALSE(box.labRows->isHidden());
  fetch.SetRows(1234567);
  box.Refresh(fetch);
  EXPECT_EQ(box.labRows->text(), "Rows read: " + QLocale().toString(1234567));
  box.Hide();
}

TEST(WaitBoxTest, CancelEscapeAndTheCloseBoxCancelTheWorkAndTheBoxStaysUntilItEnds) {
  enum class Press { Button, Escape, CloseBox };
  for (const Press press : {Press::Button, Press::Escape, Press::CloseBox}) {
    SCOPED_TRACE(static_cast<int>(press));
    WaitBox box;
    data::LongWork work("Running UPDATE big SET x = x + 1");
    box.Show(work);
    ASSERT_FALSE(work.Cancelled());
    if (press == Press::Button) QTest::mouseClick(box.btnCancel, Qt::LeftButton);
    if (press == Press::Escape) QTest::keyClick(&box, Qt::Key_Escape);
    if (press == Press::CloseBox) {
      QCloseEvent close;
      QApplication::sendEvent(&box, &close);
      EXPECT_FALSE(close.isAccepted());
    }
    EXPECT_TRUE(work.Cancelled());
    // The engine has the last word: the box closes when the work has ended.
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(box.btnCancel->text(), "Cancelling...");
    box.Hide();
  }
}

}  // namespace
}  // namespace forms
