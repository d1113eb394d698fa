#include "forms/ActivationReturn.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace forms {

void ActivationReturn::Arm(QWidget* shown, QWidget* owner, QWidget* focus) {
  const QWindow* window = shown->windowHandle();
  if (!shown->isVisible() || shown->isActiveWindow() || (window && window->isExposed())) return;
  new ActivationReturn(shown, owner, focus);
}

ActivationReturn::ActivationReturn(QWidget* shown, QWidget* owner, QWidget* focus)
    : QObject(shown), shown_(shown), owner_(owner), focus_(focus) {
  shown->installEventFilter(this);
}

// The user's own press or key on the shown window means it should keep what it gets; hiding it
// ends the wait as well.
bool ActivationReturn::eventFilter(QObject* watched, QEvent* event) {
  if (watched != shown_) return false;
  switch (event->type()) {
    case QEvent::WindowActivate:
      if (owner_) {
        owner_->activateWindow();
        if (focus_) focus_->setFocus();
      }
      Disarm();
      break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Hide:
      Disarm();
      break;
    default:
      break;
  }
  return false;
}

void ActivationReturn::Disarm() {
  if (shown_) shown_->removeEventFilter(this);
  deleteLater();
}

}  // namespace forms
