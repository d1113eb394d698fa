#include "forms/AcceleratorPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QShortcutEvent>

namespace forms {

void AcceleratorPress::Install() {
  QCoreApplication* application = QCoreApplication::instance();
  if (application == nullptr || application->findChild<AcceleratorPress*>()) return;
  application->installEventFilter(new AcceleratorPress(application));
}

bool AcceleratorPress::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  auto* button = qobject_cast<QAbstractButton*>(watched);
  // Only a button's own accelerator reaches the button as a shortcut event.
  if (button == nullptr || !button->isEnabled()) return false;
  if (static_cast<QShortcutEvent*>(event)->isAmbiguous()) return false;  // Qt moves the focus
  if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
    button->setFocus(Qt::ShortcutFocusReason);
  button->click();
  return true;
}

}  // namespace forms
