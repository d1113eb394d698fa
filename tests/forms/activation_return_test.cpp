// Handing the activation back after a window shown a moment earlier takes it late: once only,
// and never when that window was already on screen.
#include "forms/ActivationReturn.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ActivationReturnTest : public ::testing::Test {
 protected:
  ActivationReturnTest() : edit(new QLineEdit(&owner)) {
    new QVBoxLayout(&owner);
    owner.layout()->addWidget(edit);
    for (QWidget* window : {&owner, &bystander}) window->setWindowFlag(Qt::Window);
  }

  static void Activate(QWidget* window) {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }

  // The window system's late activation of a window that had no screen yet when it was shown.
  static void LateActivation(QWidget* window) {
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(window, &activate);
    QApplication::processEvents();
  }

  QWidget owner;
  QLineEdit* edit;
  QWidget bystander;
  QWidget late;
};

TEST_F(ActivationReturnTest, LateActivationGoesBackToTheOwnerOnce) {
  late.setAttribute(Qt::WA_DontShowOnScreen);  // shown, but not on screen yet
  late.show();
  Activate(&owner);
  Activate(&bystander);
  forms::ActivationReturn::Arm(&late, &owner, edit);

  LateActivation(&late);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  EXPECT_EQ(QApplication::focusWidget(), edit);

  Activate(&bystander);
  LateActivation(&late);  // a later activation is the user's own: left alone
  EXPECT_TRUE(bystander.isActiveWindow());
}

TEST_F(ActivationReturnTest, WindowAlreadyOnScreenIsNotWatched) {
  Activate(&owner);
  Activate(&late);
  Activate(&bystander);
  forms::ActivationReturn::Arm(&late, &owner, edit);

  Activate(&late);
  EXPECT_TRUE(late.isActiveWindow());
  EXPECT_FALSE(owner.isActiveWindow());
}

}  // namespace
