/*
 * Maps Ctrl with Return, Enter, Up or Down on a statement box to the actions given at
 * construction, by filtering the box's own events.
 */
#include "app/StatementBoxKeys.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

StatementBoxKeys::StatementBoxKeys(QPlainTextEdit* box, Actions actions)
    : QObject(box), actions_(std::move(actions)) {
  box->installEventFilter(this);
}

const std::function<void()>* StatementBoxKeys::ActionFor(int key) const {
  switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return &actions_.Run;
    case Qt::Key_Up:
      return &actions_.Older;
    case Qt::Key_Down:
      return &actions_.Newer;
    default:
      return nullptr;
  }
}

// ShortcutOverride is claimed too: otherwise a window-wide shortcut on the same keys would
// take them from the box before its key press arrives.
bool StatementBoxKeys::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
    return QObject::eventFilter(watched, event);
  auto* key = static_cast<QKeyEvent*>(event);
  // The keypad flag is dropped, so keypad Enter and keypad arrows count too; any further modifier,
  // such as Shift, makes no match.
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  const std::function<void()>* action =
      modifiers == Qt::ControlModifier ? ActionFor(key->key()) : nullptr;
  // A key whose action is empty goes on to the editor as usual.
  if (!action || !*action) return QObject::eventFilter(watched, event);
  event->accept();
  // Only the key press runs the action; the override is just accepted so that the press arrives.
  if (event->type() == QEvent::KeyPress) (*action)();
  return true;
}
