// What assistive technology reads, through Qt's accessibility interface: every control of
// the program's windows has a name (its caption or its role), the statement boxes are
// labelled, and the label drawn black in a light palette follows a dark one.
#include "ShellFixture.h"

#include "forms/LoginDialog.h"
#include "hexdump/HexDump.h"
#include "results/frmOutput.h"

#include "forms/TDBGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face ? face->text(QAccessible::Name) : QString();
}

// A control the user works with; the parts inside another control (a list's scroll bars,
// a tab widget's tab bar) belong to it and are read through it.
bool IsControl(const QWidget* widget) {
  return qobject_cast<const QAbstractButton*>(widget) ||
         qobject_cast<const QAbstractItemView*>(widget) ||
         qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
         qobject_cast<const QTabWidget*>(widget) || qobject_cast<const THexDump*>(widget);
}

bool InsideAnotherControl(const QWidget* widget, const QWidget* window) {
  for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
    if (IsControl(up)) return true;
  return false;
}

// "window: control" for each control without a name; empty when all have one.
QStringList Unnamed(QWidget* window) {
  QStringList unnamed;
  int controls = 0;
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    if (!IsControl(widget) || InsideAnotherControl(widget, window)) continue;
    ++controls;
    if (AccessibleName(widget).trimmed().isEmpty())
      unnamed << window->metaObject()->className() + QStringLiteral(": ") +
                     widget->metaObject()->className() + u' ' + widget->objectName();
  }
  if (controls == 0) unnamed << window->metaObject()->className() + QStringLiteral(": none found");
  return unnamed;
}

using AccessibleNames = ShellFixture;

TEST_F(AccessibleNames, EveryControlOfEveryWindowHasOne) {
  QString user = "alice";
  forms::LoginDialog login("Sales", user);
  for (QWidget* window : std::initializer_list<QWidget*>{frmMain, frmOutput, frmTables, &login})
    EXPECT_EQ(Unnamed(window), QStringList()) << window->metaObject()->className();
}

TEST_F(AccessibleNames, ControlsAreReadByCaptionOrRole) {
  struct Case {
    QWidget* widget;
    const char* name;
  } cases[] = {
      {frmMain->lstAliases, "Aliases"},
      {frmMain->memResultSQL, "Statement that returns a result set"},
      {frmMain->memUpdateSQL, "Update statement"},
      {frmMain->btnExecSQLResult, "SQL Returns a result set"},
      {frmMain->btnQuit, "Quit"},
      {frmOutput->grdOutput, "Result rows"},
      {frmOutput->memBlob, "BLOB data as text"},
      {frmOutput->HexView, "BLOB data as hex"},
      {frmOutput->chkShowBlob, "Show BLOB data"},
      {frmTables->lstTables, "Tables"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AccessibleName(c.widget), c.name) << c.widget->metaObject()->className();
}

TEST_F(AccessibleNames, UpdateTimeLabelFollowsADarkPalette) {
  QPalette dark = frmMain->palette();
  const QColor light(235, 235, 235);
  dark.setColor(QPalette::Window, QColor(40, 40, 40));
  dark.setColor(QPalette::WindowText, light);
  frmMain->setPalette(dark);
  frmMain->labUpdateTime->setText("1234 ms");
  const QImage image = frmMain->labUpdateTime->grab().toImage();
  int lightInk = 0, darkInk = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int grey = qGray(image.pixel(x, y));
      lightInk += grey > 200;
      darkInk += grey < 20;
    }
  EXPECT_GT(lightInk, 0);
  EXPECT_EQ(darkInk, 0);  // no black text on the dark window
}

}  // namespace
