// Start-up: the window set and the guarded report window step.
#include "ShellFixture.h"

#include "data/Exceptions.h"
#include "results/frmOutput.h"
#include "structure/frmReport.h"

#include <stdexcept>

namespace {

using StartupTest = ShellFixture;

TEST_F(StartupTest, WindowSetIsCreatedHiddenWithTheMainWindowFirst) {
  EXPECT_EQ(forms::Application->Title, "Brodex SQL query tool");
  EXPECT_EQ(forms::Application->MainForm, frmMain);
  // Each pointer is cast to QWidget* because the braced list needs one element type, and the three
  // windows are of different form classes.
  for (QWidget* window : {static_cast<QWidget*>(frmMain), static_cast<QWidget*>(frmOutput),
                          static_cast<QWidget*>(frmTables)}) {
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
  }
  EXPECT_EQ(frmMain->windowTitle(), "SQL thing");
}

TEST_F(StartupTest, ReportWindowFailureIsShownAsInformationAndReportsStayOff) {
  struct Case {
    const char* message;
    const char* text;
  } cases[] = {
      {"No default printer", "Error initialising reports. The structure listing will not be "
                             "available.\rNo default printer"},
      {"", "Error initialising reports. The structure listing will not be available.\r"},
  };
  TfrmReport* const created = frmReport;  // the report unit still owns it: put back below
  // Each case throws data::Exception carrying its message; the shown text is the fixed sentence, a
  // CR, then that message, so an empty message leaves the text ending in the CR.
  for (const Case& c : cases) {
    dialogs.Boxes.clear();
    // Starting from true means the check below sees the failure switch reports off, not a leftover
    // false.
    ReportsAvailable = true;
    CreateReportWindow([&]() -> TfrmReport* { throw data::Exception(c.message); });
    EXPECT_FALSE(ReportsAvailable);
    EXPECT_EQ(frmReport, nullptr);
    ASSERT_EQ(dialogs.Boxes.size(), 1);
    EXPECT_EQ(dialogs.Boxes[0].Caption, "Information");
    EXPECT_EQ(dialogs.Boxes[0].Icon, forms::MsgIcon::Information);
    EXPECT_EQ(dialogs.Boxes[0].Text, QString::fromUtf8(c.text));
  }
  frmReport = created;
}

TEST_F(StartupTest, ReportWindowSuccessMakesReportsAvailableSilently) {
  // Starting from false proves that a successful creation is what sets the flag.
  ReportsAvailable = false;
  // CreateReportForm is the real factory, unlike the throwing lambdas above.
  CreateReportWindow(CreateReportForm);
  EXPECT_TRUE(ReportsAvailable);
  EXPECT_NE(frmReport, nullptr);
  EXPECT_FALSE(frmReport->isVisible());
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

TEST_F(StartupTest, ReportWindowFailureOfAnotherKindIsNotHandledThere) {
  // A std::bad_alloc is not turned into a message: it leaves CreateReportWindow before any box is
  // shown.
  EXPECT_THROW(CreateReportWindow([]() -> TfrmReport* { throw std::bad_alloc(); }),
               std::bad_alloc);
  EXPECT_TRUE(dialogs.Boxes.isEmpty());
}

}  // namespace
