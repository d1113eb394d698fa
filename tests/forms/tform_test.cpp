// The form base: when FormShow and FormActivate run, what closing does, the handler guard,
// the cancel button and the stay-on-top style.
#include "data/Exceptions.h"
#include "forms/Application.h"
#include "forms/TForm.h"
#include "support/RecordingDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using forms::Application;

// Counts how often the base calls FormShow and FormActivate; with failInShow set, FormShow still
// counts before it throws, so a failing show is counted too.
class CountingForm : public forms::TForm {
 public:
  int shows = 0;
  int activations = 0;
  bool failInShow = false;

 protected:
  void FormShow() override {
    ++shows;
    if (failInShow) throw data::EDatabaseError("Table does not exist");
  }
  void FormActivate() override { ++activations; }
};

class TFormTest : public ::testing::Test {
 protected:
  // Application is shared by every test, so MainForm must not keep pointing at this fixture's
  // destroyed form and a Terminated flag must not carry into the next test.
  void TearDown() override {
    Application->MainForm = nullptr;
    Application->Terminated = false;
  }
  // Records each message box shown while the fixture lives, in Boxes, so a reported failure can be
  // checked instead of appearing on screen.
  forms::RecordingDialogs dialogs;
  CountingForm form;
};

TEST_F(TFormTest, FormShowRunsOnEachHiddenToShownChangeOnly) {
  form.Show();
  form.Show();  // already shown: brought to front only
  EXPECT_EQ(form.shows, 1);
  form.hide();
  form.Show();
  EXPECT_EQ(form.shows, 2);
}

TEST_F(TFormTest, MinimiseAndRestoreDoNotRunFormShow) {
  form.Show();
  form.showMinimized();
  form.showNormal();
  // Lets the window-state events from minimising and restoring arrive before the count is checked.
  QApplication::processEvents();
  EXPECT_EQ(form.shows, 1);
}

TEST_F(TFormTest, FailureInFormShowIsReportedAndTheFormStillShows) {
  Application->Title = "Brodex SQL query tool";
  form.failInShow = true;
  // The failure is caught inside Show and reported: the caption is Application->Title and the text
  // gains a full stop, "Table does not exist" becoming "Table does not exist.".
  form.Show();
  EXPECT_TRUE(form.isVisible());
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Caption, "Brodex SQL query tool");
  EXPECT_EQ(dialogs.Boxes[0].Text, "Table does not exist.");
}

TEST_F(TFormTest, ClosingHidesAFormAndShowingAgainRunsFormShow) {
  form.Show();
  // This form is not MainForm, so closing only hides it and Terminated stays false.
  form.Close();
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(Application->Terminated);
  form.Show();
  EXPECT_EQ(form.shows, 2);
}

TEST_F(TFormTest, ClosingTheMainFormEndsTheProgram) {
  Application->MainForm = &form;
  form.Show();
  form.Close();
  EXPECT_TRUE(Application->Terminated);
}

TEST_F(TFormTest, ActivationRunsFormActivate) {
  form.Show();
  QApplication::setActiveWindow(&form);
  QApplication::processEvents();
  EXPECT_TRUE(form.isActiveWindow());
  // At least once, as activation can be delivered more than once.
  EXPECT_GE(form.activations, 1);
}

TEST_F(TFormTest, GuardStopsTheHandlerAndReportsTheFailure) {
  std::vector<int> steps;
  // Guard runs the callable and stops at the throw, so step 2 never runs; the failure becomes one
  // message box and does not propagate out of Guard.
  forms::TForm::Guard([&] {
    steps.push_back(1);
    throw data::EDBEngineError("no such column: x");
    steps.push_back(2);
  });
  EXPECT_EQ(steps, std::vector<int>{1});
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Text, "no such column: x.");
}

TEST_F(TFormTest, GuardedSignalHandlerReportsInsteadOfUnwindingThroughQt) {
  QPushButton button;
  // Guarded wraps a callable for use as a slot, so the exception is reported before it would
  // unwind through Qt's signal dispatch.
  QObject::connect(&button, &QPushButton::clicked,
                   forms::TForm::Guarded([] { throw data::Exception("boom"); }));
  button.click();
  ASSERT_EQ(dialogs.Boxes.size(), 1);
  EXPECT_EQ(dialogs.Boxes[0].Text, "boom.");
}

TEST_F(TFormTest, EscapePressesTheCancelButtonWhereTheFocusedControlLeavesIt) {
  auto* list = new QListWidget;
  auto* edit = new QLineEdit;
  auto* memo = new QPlainTextEdit;
  auto* cancel = new QPushButton("Cancel");
  auto* layout = new QVBoxLayout(&form);
  layout->addWidget(list);
  layout->addWidget(edit);
  layout->addWidget(memo);
  layout->addWidget(cancel);
  int clicks = 0;
  QObject::connect(cancel, &QPushButton::clicked, [&] { ++clicks; });
  form.SetCancelButton(cancel);
  form.Show();

  // Each case gives the focused control, the modifiers and the total clicks expected after its
  // Escape: 1 from the list, 2 from the button itself, still 2 with Shift, still 2 from the
  // multi-line editor.
  struct Case {
    QWidget* focus;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  } cases[] = {{list, Qt::NoModifier, 1},
               {cancel, Qt::NoModifier, 2},
               {list, Qt::ShiftModifier, 2},
               {memo, Qt::NoModifier, 2}};  // a multi-line editor keeps Escape
  for (const Case& c : cases) {
    c.focus->setFocus();
    QTest::keyClick(c.focus, Qt::Key_Escape, c.modifiers);
    EXPECT_EQ(clicks, c.clicks);
  }
  // A disabled cancel button is not pressed, so the count stays at 2.
  cancel->setEnabled(false);
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(clicks, 2);
}

TEST_F(TFormTest, StayOnTopChangesAtOnceWithoutAnotherFormShow) {
  form.Show();
  // Changing window flags hides a Qt widget; the checks show the form visible again afterwards
  // without FormShow running a second time.
  form.SetStayOnTop(true);
  EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.isVisible());
  form.SetStayOnTop(false);
  EXPECT_FALSE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.shows, 1);
}

}  // namespace
