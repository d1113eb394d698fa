// Gives the activation back to a window when another window, shown a moment earlier, takes it
// only once the window system has mapped it. On X11 a window's activation request made before it
// is mapped is deferred until the map arrives, so "show that window, then make this one active"
// ends with the wrong window active unless the late activation is handed back.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace forms {

class ActivationReturn : public QObject {
 public:
  // Watches `shown`, which was just shown; its first activation from now on returns the
  // activation to `owner` and puts the focus on `focus`. Nothing is watched when `shown` is
  // already active or on screen, since then no activation of it is still on its way.
  static void Arm(QWidget* shown, QWidget* owner, QWidget* focus);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  ActivationReturn(QWidget* shown, QWidget* owner, QWidget* focus);
  void Disarm();

  QPointer<QWidget> shown_;
  QPointer<QWidget> owner_;
  QPointer<QWidget> focus_;
};

}  // namespace forms
