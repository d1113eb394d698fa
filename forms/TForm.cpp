#include "forms/TForm.h"

#include "forms/Application.h"
#include "forms/Fonts.h"
#include "forms/ProgramIcon.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QShowEvent>

namespace forms {

TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window) {
  setFont(BaseFont());
  setWindowIcon(ProgramIcon());
}

void TForm::Show() {
  show();
  BringToFront();
}

void TForm::Close() { close(); }

void TForm::BringToFront() {
  raise();
  activateWindow();
}

void TForm::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& failure) {
    Application->HandleException(failure);
  } catch (...) {
    Application->ShowErrorMessage(QStringLiteral("Unknown failure"));
  }
}

void TForm::SetCancelButton(QAbstractButton* button) { cancelButton_ = button; }

void TForm::SetStayOnTop(bool onTop) {
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
  const bool visible = isVisible();
  restyling_ = true;
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (visible) show();
  restyling_ = false;
}

// Spontaneous show/hide events come from the window system (minimise, restore); only the
// program's own show() and hide() change whether the form counts as shown.
void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous() || shown_ || restyling_) return;
  shown_ = true;
  Guard([this] { FormShow(); });
}

void TForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous() && !restyling_) shown_ = false;
}

void TForm::closeEvent(QCloseEvent* event) {
  event->accept();  // the form is hidden, never destroyed
  if (this == Application->MainForm) Application->Terminate();
}

void TForm::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    Guard([this] { FormActivate(); });
  }
}

namespace {

// A multi-line editor takes every key for itself, Escape included, as it does in a dialog:
// Escape while typing a statement must not press the window's cancel button.
bool FocusWantsAllKeys(const QWidget* focus) {
  return (qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QTextEdit*>(focus));
}

}  // namespace

// Reaches the form only when the focused control left the key unused.
void TForm::keyPressEvent(QKeyEvent* event) {
  const bool plainEscape = event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier;
  if (plainEscape && FocusWantsAllKeys(focusWidget())) {
    event->accept();
    return;
  }
  if (plainEscape && cancelButton_ && cancelButton_->isEnabled() && cancelButton_->isVisible()) {
    cancelButton_->click();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace forms
