// Alt plus an underlined letter presses its button at once, without Qt's 100 ms animated
// press, and otherwise as Qt does: a disabled button stays unpressed, a letter two buttons
// share moves the focus instead of pressing, a check box toggles and takes the focus.
#include "forms/AcceleratorPress.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class AcceleratorPressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layout and every widget are children of window_, which deletes them when the fixture
    // ends.
    auto* layout = new QVBoxLayout(&window_);
    edit_ = new QLineEdit(&window_);
    run_ = new QPushButton(QStringLiteral("&Run"), &window_);
    blob_ = new QCheckBox(QStringLiteral("Show &BLOB data"), &window_);
    off_ = new QPushButton(QStringLiteral("&Off"), &window_);
    // Off is disabled so that Alt+O can show that a disabled button stays unpressed.
    off_->setEnabled(false);
    // Save and Send both underline S, so Alt+S finds two buttons for one letter.
    save_ = new QPushButton(QStringLiteral("&Save"), &window_);
    send_ = new QPushButton(QStringLiteral("&Send"), &window_);
    for (QWidget* widget : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(run_),
                            static_cast<QWidget*>(blob_), static_cast<QWidget*>(off_),
                            static_cast<QWidget*>(save_), static_cast<QWidget*>(send_)})
      layout->addWidget(widget);
    window_.show();
    // ASSERT stops the test here if the window is never exposed, so no key is sent to a window
    // that is not on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
    window_.activateWindow();
    // The focus starts in the edit so each test can tell whether a press moved it.
    edit_->setFocus();
    forms::AcceleratorPress::Install();
  }
  // TearDown deletes the instance found among qApp's children, so none carries over into the next
  // test's SetUp.
  void TearDown() override { delete qApp->findChild<forms::AcceleratorPress*>(); }

  QWidget window_;
  QLineEdit* edit_ = nullptr;
  QPushButton* run_ = nullptr;
  QCheckBox* blob_ = nullptr;
  QPushButton* off_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* send_ = nullptr;
};

TEST_F(AcceleratorPressTest, TheButtonIsPressedBeforeTheKeyReturns) {
  QSignalSpy clicked(run_, &QAbstractButton::clicked);
  // keyClick sends the press and the release before it returns, so a count read at once shows
  // whether the click was held back.
  QTest::keyClick(edit_, Qt::Key_R, Qt::AltModifier);
  EXPECT_EQ(clicked.count(), 1) << "the press waited for the animation";
  EXPECT_FALSE(run_->isDown());
  EXPECT_TRUE(edit_->hasFocus()) << "a push button pressed by its letter took the focus";
  // 200 ms is twice Qt's 100 ms press animation.
  QTest::qWait(200);  // nothing more arrives once Qt's animation would have ended
  EXPECT_EQ(clicked.count(), 1);
}

TEST_F(AcceleratorPressTest, ACheckBoxTogglesAtOnceAndTakesTheFocus) {
  QTest::keyClick(edit_, Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(blob_->isChecked());
  EXPECT_TRUE(blob_->hasFocus());
  // Sent to the edit again although the focus is now on the check box; the letter still reaches it
  // and unticks it.
  QTest::keyClick(edit_, Qt::Key_B, Qt::AltModifier);
  EXPECT_FALSE(blob_->isChecked());
}

TEST_F(AcceleratorPressTest, DisabledAndSharedLettersPressNothing) {
  QSignalSpy offClicked(off_, &QAbstractButton::clicked);
  QSignalSpy saveClicked(save_, &QAbstractButton::clicked);
  QSignalSpy sendClicked(send_, &QAbstractButton::clicked);
  QTest::keyClick(edit_, Qt::Key_O, Qt::AltModifier);
  QTest::keyClick(edit_, Qt::Key_S, Qt::AltModifier);
  QTest::qWait(200);
  EXPECT_EQ(offClicked.count(), 0);
  // Summed so that a press of either Save or Send fails the check.
  EXPECT_EQ(saveClicked.count() + sendClicked.count(), 0) << "a shared letter pressed a button";
  EXPECT_TRUE(save_->hasFocus() || send_->hasFocus()) << "a shared letter did not move the focus";
}

}  // namespace
