// The wait box as the user meets it: what runs, elapsed seconds, rows read where there are
// rows, and Cancel, which Escape and the window's close box press as well.
#include "data/Exceptions.h"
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

// Against a call that can be abandoned (a server connection), the first press asks the
// engine to cancel and the box says what pressing again does; the second press abandons.
TEST(WaitBoxTest, AfterCancelTheBoxSaysThatPressingAgainAbandonsTheConnection) {
  int interrupts = 0;
  int abandons = 0;
  data::RunLongWork("Running SELECT pg_sleep(60)", [&] {
    data::LongWork& work = *data::LongWork::Current();
    data::InterruptHook hook([&] { ++interrupts; }, "cancelled", [&] { ++abandons; });
    WaitBox box;
    box.Show(work);
    EXPECT_TRUE(box.labCancelling->isHidden());
    QTest::mouseClick(box.btnCancel, Qt::LeftButton);
    EXPECT_EQ(interrupts, 1);
    EXPECT_EQ(abandons, 0);
    EXPECT_EQ(box.btnCancel->text(), "&Abandon connection");
    EXPECT_FALSE(box.labCancelling->isHidden());
    EXPECT_EQ(box.labCancelling->text(),
              "Cancelling... The server has not answered yet. Pressing again abandons the "
              "connection; after 5 s without an answer it is abandoned by itself.");
    box.Refresh(work);  // stays said while the box is refreshed
    EXPECT_FALSE(box.labCancelling->isHidden());
    QTest::mouseClick(box.btnCancel, Qt::LeftButton);
    EXPECT_EQ(interrupts, 1);
    EXPECT_EQ(abandons, 1);
    EXPECT_TRUE(work.Abandoned());
    box.Hide();
    // The next work starts with a plain Cancel again.
    data::LongWork next("Running SELECT 1");
    box.Show(next);
    EXPECT_EQ(box.btnCancel->text(), "Cancel");
    EXPECT_TRUE(box.labCancelling->isHidden());
    box.Hide();
  });
}

// Work whose connection was abandoned fails with words that say so, not the engine's words
// for a link shut under it (which blame the server).
TEST(WaitBoxTest, AbandonedWorkFailsSayingTheUserAbandonedIt) {
  try {
    data::RunLongWork("Running SELECT 1", [&] {
      data::InterruptHook hook([] {}, "cancelled", [] {});
      data::LongWork::Current()->Cancel();
      data::LongWork::Current()->Cancel();
      throw data::EDBEngineError("server closed the connection unexpectedly");
    });
    ADD_FAILURE() << "the work did not fail";
  } catch (const data::EDBEngineError& failure) {
    EXPECT_EQ(failure.Message, data::kAbandonedMessage);
  }
}

}  // namespace
}  // namespace forms
